// LPT1 through the system's print service, by libcups: its scheduler knows
// the printers, their state and whatever stands between them and the paper.
#include <cups/cups.h>

#include "dos/errors.h"
#include "dos/printer.h"

namespace dos {
namespace {

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

Http Connect() {
  return Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           5000, nullptr));
}

std::string PrinterUri(const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", queue.c_str());
  return uri;
}

QueueState AskQueue(http_t* http, const std::string& queue) {
  QueueState result;
  if (http == nullptr) return result;
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               PrinterUri(queue).c_str());
  static const char* const kWanted[] = {"printer-state", "printer-state-reasons",
                                        "printer-is-accepting-jobs"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                kWanted);
  ipp_t* response = cupsDoRequest(http, request, "/");
  if (response != nullptr && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
    result.exists = true;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
      result.state = ippGetInteger(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
      result.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD))
      for (int i = 0; i < ippGetCount(a); ++i) result.reasons.emplace_back(ippGetString(a, i, nullptr));
  }
  ippDelete(response);
  return result;
}

// One raw document per job, streamed to the scheduler as it is printed, so
// no printout is ever held whole in memory.
class CupsDestination : public PrinterDestination {
 public:
  explicit CupsDestination(std::string queue) : queue_(std::move(queue)) {}
  ~CupsDestination() override { Abandon(); }

  uint8_t Status() override {
    Http http = Connect();
    return StatusFromQueue(AskQueue(http.get(), queue_));
  }

  void Begin() override {
    Abandon();
    http_ = Connect();
    if (!http_) throw RunError(kDeviceFault);
    job_ = cupsCreateJob(http_.get(), queue_.c_str(), "PICTDEX catalogue", 0, nullptr);
    if (job_ == 0 || cupsStartDocument(http_.get(), queue_.c_str(), job_, "GIF.CAT",
                                       CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
      Abandon();
      throw RunError(kDeviceFault);
    }
  }

  void Put(std::string_view bytes) override { pending_.append(bytes); }
  bool FlushDue() const override { return pending_.size() >= kFlushSize; }

  void Flush() override {
    if (pending_.empty()) return;
    // The scheduler takes the job whatever the paper; asking it before each
    // piece is how a printer that has run out stops the job here.
    if (PaperOut()) throw RunError(kPrinterOutOfPaper);
    if (cupsWriteRequestData(http_.get(), pending_.data(), pending_.size()) != HTTP_STATUS_CONTINUE)
      throw RunError(kDeviceFault);
    pending_.clear();
  }

  void End() override {
    Flush();
    if (cupsFinishDocument(http_.get(), queue_.c_str()) != IPP_STATUS_OK) {
      Abandon();
      throw RunError(kDeviceFault);
    }
    job_ = 0;
    http_.reset();
  }

  void Abandon() noexcept override {
    pending_.clear();
    if (job_ != 0 && http_) {
      // The open document request has to go first; a second connection
      // cancels what the first had begun.
      http_.reset();
      Http cancel = Connect();
      if (cancel) cupsCancelJob2(cancel.get(), queue_.c_str(), job_, 0);
    }
    job_ = 0;
    http_.reset();
  }

  std::string Describe() const override { return "the print service's printer " + queue_; }

 private:
  static constexpr size_t kFlushSize = 1 << 16;

  bool PaperOut() {
    Http http = Connect();
    return (StatusFromQueue(AskQueue(http.get(), queue_)) & lpt::kPaperOut) != 0;
  }

  std::string queue_;
  Http http_;
  int job_ = 0;
  std::string pending_;
};

}  // namespace

std::unique_ptr<PrinterDestination> CupsPrinter(std::string queue) {
  return std::make_unique<CupsDestination>(std::move(queue));
}

std::optional<std::string> CupsDefaultPrinter() {
  Http http = Connect();
  if (!http) return std::nullopt;
  const char* name = cupsGetDefault2(http.get());
  if (name == nullptr || *name == '\0') return std::nullopt;
  return std::string(name);
}

}  // namespace dos
