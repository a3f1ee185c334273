#pragma once
// LPT1 on this machine: the system's print service, a printer device, or a
// text file in the catalogue folder. Each reports the status byte of a PC's
// printer port, and takes a print job as one raw stream of plain characters.
//
// Failures are thrown as RunError: paper out is 27, the job retried after
// the user has put paper in; a device or service that fails otherwise is a
// device fault, which ends the program.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

inline constexpr int kDeviceFault = 25;

// Bits of the status byte (as the BIOS gives it, not the raw port register).
namespace lpt {
inline constexpr uint8_t kTimeOut = 0x01, kIoError = 0x08, kSelected = 0x10, kPaperOut = 0x20,
                         kAcknowledge = 0x40, kNotBusy = 0x80;
inline constexpr uint8_t kReady = kNotBusy | kSelected;
}  // namespace lpt

class PrinterDestination {
 public:
  virtual ~PrinterDestination() = default;
  virtual uint8_t Status() = 0;
  // A job: Begin, Put (never fails), Flush (sends what was put; after a
  // failure the unsent rest stays queued for the next call), End.
  virtual void Begin() = 0;
  virtual void Put(std::string_view bytes) = 0;
  virtual bool FlushDue() const = 0;
  virtual void Flush() = 0;
  virtual void End() = 0;
  // Gives the job up: a file keeps its old contents, a queued job is cancelled.
  virtual void Abandon() noexcept = 0;
  // For people: "the print service's printer NAME", a path.
  virtual std::string Describe() const = 0;
};

struct PrinterChoice {
  enum class Kind { Cups, Device, File };
  Kind kind = Kind::File;
  std::string where;  // the queue's name or a path
  bool operator==(const PrinterChoice&) const = default;
};

// "cups:NAME", "device:PATH" or "file:PATH"; anything else is no choice.
std::optional<PrinterChoice> ParsePrinterChoice(std::string_view text);

// The file LPT1 is when there is no printer.
inline constexpr std::string_view kPrinterFile = "LPT1.PRN";

// What LPT1 is when nobody says: the print service's default printer, else
// the first writable printer device, else the file in the catalogue folder.
PrinterChoice DefaultPrinterChoice(const std::optional<std::string>& serviceDefault,
                                   const std::vector<std::filesystem::path>& writableDevices,
                                   const std::filesystem::path& folder);

// The printer devices of this machine that this user may write to.
std::vector<std::filesystem::path> WritablePrinterDevices();

// The raw status register of a parallel port (Linux LPGETSTATUS) as the
// BIOS byte: the acknowledge and error lines read the other way round.
uint8_t StatusFromParallelRegister(int raw);
// A USB printer's port status (paper empty, select, not error only).
uint8_t StatusFromUsbPortStatus(int raw);

// A print service queue as the scheduler describes it.
struct QueueState {
  bool exists = false;
  int state = 0;            // 3 idle, 4 processing, 5 stopped
  bool accepting = false;
  std::vector<std::string> reasons;
};
uint8_t StatusFromQueue(const QueueState& queue);

// The destinations.
std::unique_ptr<PrinterDestination> FilePrinter(std::filesystem::path path);
std::unique_ptr<PrinterDestination> DevicePrinter(std::filesystem::path device);
std::unique_ptr<PrinterDestination> CupsPrinter(std::string queue);
// The print service's default printer, if it has one.
std::optional<std::string> CupsDefaultPrinter();

// LPT1 as `setting` (PICTDEX_PRINTER, may be null or empty) says, or as
// DefaultPrinterChoice finds it. A setting that names nothing: nullptr.
std::unique_ptr<PrinterDestination> ChooseLpt1(const char* setting, const std::filesystem::path& folder);

}  // namespace dos
