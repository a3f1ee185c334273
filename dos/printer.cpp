#include "dos/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/errors.h"
#include "dos/sysio.h"

#include <cstring>

namespace dos {

std::optional<PrinterChoice> ParsePrinterChoice(std::string_view text) {
  struct Prefix { std::string_view text; PrinterChoice::Kind kind; };
  constexpr Prefix kPrefixes[] = {{"cups:", PrinterChoice::Kind::Cups},
                                  {"device:", PrinterChoice::Kind::Device},
                                  {"file:", PrinterChoice::Kind::File}};
  for (const Prefix& p : kPrefixes) {
    if (!text.starts_with(p.text)) continue;
    std::string_view where = text.substr(p.text.size());
    if (where.empty()) return std::nullopt;
    return PrinterChoice{p.kind, std::string(where)};
  }
  return std::nullopt;
}

PrinterChoice DefaultPrinterChoice(const std::optional<std::string>& serviceDefault,
                                   const std::vector<std::filesystem::path>& writableDevices,
                                   const std::filesystem::path& folder) {
  if (serviceDefault && !serviceDefault->empty())
    return {PrinterChoice::Kind::Cups, *serviceDefault};
  if (!writableDevices.empty()) return {PrinterChoice::Kind::Device, writableDevices.front()};
  return {PrinterChoice::Kind::File, (folder / kPrinterFile).string()};
}

std::vector<std::filesystem::path> WritablePrinterDevices() {
  std::vector<std::filesystem::path> found;
  for (const char* path : {"/dev/lp0", "/dev/usb/lp0"}) {
    struct stat st;
    if (::stat(path, &st) == 0 && S_ISCHR(st.st_mode) && ::access(path, W_OK) == 0)
      found.emplace_back(path);
  }
  return found;
}

uint8_t StatusFromParallelRegister(int raw) {
  // The register has acknowledge and error active low; the BIOS turns both
  // round, so an idle printer (0xD8 on the lines) reads 90 hex.
  return static_cast<uint8_t>((raw & 0xF8) ^ (lpt::kAcknowledge | lpt::kIoError));
}

uint8_t StatusFromUsbPortStatus(int raw) {
  // A USB printer has no busy or acknowledge line: it is never busy between
  // writes, so only paper, select and error tell.
  uint8_t status = lpt::kNotBusy;
  if (raw & LP_POUTPA) status |= lpt::kPaperOut;
  if (raw & LP_PSELECD) status |= lpt::kSelected;
  if (!(raw & LP_PERRORP)) status |= lpt::kIoError;
  return status;
}

uint8_t StatusFromQueue(const QueueState& queue) {
  if (!queue.exists) return lpt::kTimeOut;
  uint8_t status = lpt::kReady;
  const bool working = queue.state == 3 || queue.state == 4;
  if (!working || !queue.accepting) status &= ~lpt::kSelected;
  for (const std::string& reason : queue.reasons) {
    std::string_view keyword = reason;
    bool error = false;
    for (std::string_view severity : {"-error", "-warning", "-report"}) {
      if (keyword.ends_with(severity)) {
        error = severity == "-error";
        keyword.remove_suffix(severity.size());
        break;
      }
    }
    if (error) status |= lpt::kIoError;
    if (keyword == "media-empty") status |= lpt::kPaperOut;
    if (keyword == "offline" || keyword == "paused") status &= ~lpt::kSelected;
  }
  return status;
}

namespace {

// A text file, replaced whole by each job: a job cut short by a full disk
// or a crash leaves the last whole printout in place.
class FileDestination : public PrinterDestination {
 public:
  explicit FileDestination(std::filesystem::path path) : path_(std::move(path)) {}

  uint8_t Status() override { return lpt::kReady; }
  void Begin() override {
    pending_.clear();
    file_.reset();
    file_ = std::make_unique<Replacement>(Folder(), path_);
  }
  void Put(std::string_view bytes) override { pending_.append(bytes); }
  bool FlushDue() const override { return pending_.size() >= kFlushSize; }
  void Flush() override {
    // Handed over before writing: a write that fails is not repeated twice.
    std::string out;
    out.swap(pending_);
    if (file_) file_->Write(out);
  }
  void End() override {
    Flush();
    if (file_) file_->Commit();
    file_.reset();
  }
  void Abandon() noexcept override {
    pending_.clear();
    file_.reset();
  }
  std::string Describe() const override { return "the file " + path_.string(); }

 private:
  static constexpr size_t kFlushSize = 1 << 16;
  std::filesystem::path Folder() const {
    std::filesystem::path folder = path_.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
  }
  std::filesystem::path path_;
  std::unique_ptr<Replacement> file_;
  std::string pending_;
};

// A line printer device. Each line goes out as it is printed, so paper
// running out stops the job at the line it hit.
class DeviceDestination : public PrinterDestination {
 public:
  explicit DeviceDestination(std::filesystem::path device) : device_(std::move(device)) {}

  uint8_t Status() override {
    Fd fd(::open(device_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return lpt::kTimeOut;
    int raw = 0;
    if (::ioctl(fd.Get(), LPGETSTATUS, &raw) != 0) {
      // A device with no status to give (a serial line, a pipe) counts as
      // ready once it opens for writing.
      return lpt::kReady;
    }
    return device_.string().starts_with("/dev/usb/") ? StatusFromUsbPortStatus(raw)
                                                    : StatusFromParallelRegister(raw);
  }
  void Begin() override {
    pending_.clear();
    written_ = 0;
    Connect();
  }
  void Put(std::string_view bytes) override { pending_.append(bytes); }
  bool FlushDue() const override { return !pending_.empty(); }
  void Flush() override {
    if (!fd_) Connect();  // the printer went away and may be back
    while (written_ < pending_.size()) {
      ssize_t n = ::write(fd_.Get(), pending_.data() + written_, pending_.size() - written_);
      if (n < 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        fd_ = Fd();
        throw RunError(FailureNumber(err), std::strerror(err));
      }
      written_ += static_cast<size_t>(n);
    }
    pending_.clear();
    written_ = 0;
  }
  void End() override {
    Flush();
    fd_ = Fd();
  }
  void Abandon() noexcept override {
    pending_.clear();
    written_ = 0;
    fd_ = Fd();
  }
  std::string Describe() const override { return "the printer device " + device_.string(); }

 private:
  // Opened without waiting: a device nobody reads (a pipe) would hold the
  // open for ever. Once open, writes wait for the printer as they should.
  void Connect() {
    fd_ = Fd(::open(device_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd_) throw RunError(FailureNumber(errno), std::strerror(errno));
    ::fcntl(fd_.Get(), F_SETFL, ::fcntl(fd_.Get(), F_GETFL) & ~O_NONBLOCK);
  }
  // The line printer drivers say "out of paper" as ENOSPC; a printer that is
  // not there, or went away half-way, is a printer that is not ready.
  static int FailureNumber(int err) {
    switch (err) {
      case ENOSPC: return kPrinterOutOfPaper;
      case EPIPE: case ENXIO: case ENODEV: case ENOENT: case EIO: case EAGAIN: case EBUSY:
        return kPrinterNotReady;
      default: return kDeviceFault;
    }
  }
  std::filesystem::path device_;
  Fd fd_;
  std::string pending_;
  size_t written_ = 0;
};

}  // namespace

std::unique_ptr<PrinterDestination> FilePrinter(std::filesystem::path path) {
  return std::make_unique<FileDestination>(std::move(path));
}

std::unique_ptr<PrinterDestination> DevicePrinter(std::filesystem::path device) {
  return std::make_unique<DeviceDestination>(std::move(device));
}

std::unique_ptr<PrinterDestination> ChooseLpt1(const char* setting, const std::filesystem::path& folder) {
  PrinterChoice choice;
  if (setting != nullptr && *setting != '\0') {
    std::optional<PrinterChoice> chosen = ParsePrinterChoice(setting);
    if (!chosen) return nullptr;
    choice = *chosen;
  } else {
    choice = DefaultPrinterChoice(CupsDefaultPrinter(), WritablePrinterDevices(), folder);
  }
  switch (choice.kind) {
    case PrinterChoice::Kind::Cups: return CupsPrinter(choice.where);
    case PrinterChoice::Kind::Device: return DevicePrinter(choice.where);
    case PrinterChoice::Kind::File: {
      std::filesystem::path path = choice.where;
      return FilePrinter(path.is_relative() ? folder / path : path);
    }
  }
  return nullptr;
}

}  // namespace dos
