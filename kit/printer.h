#pragma once
// LPT1 as the kit knows it. The program hands the kit a port (the way it
// hands over the file source); what stands behind it, a print service, a
// device or a file, is none of the kit's business.
#include <memory>
#include <string>
#include <string_view>

namespace kit {

// Not busy and selected, with no error, paper-out, acknowledge or time-out bit.
inline constexpr int kPrinterReadyStatus = 0x90;

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // The status byte as the PC's printer services report it.
  virtual int Status() = 0;
  // One job: Begin, any number of Put (which never fails) and Flush, then End.
  // Flush sends what was put; when it fails, the unsent rest stays queued and
  // calling it again carries on from there. Failures are thrown by the layer
  // behind the port, in its own terms.
  virtual void Begin() = 0;
  virtual void Put(std::string_view bytes) = 0;
  virtual bool FlushDue() const = 0;
  virtual void Flush() = 0;
  virtual void End() = 0;
  // A job given up half way: nothing more goes out, and a file keeps what
  // it held before the job.
  virtual void Abandon() noexcept = 0;
  // Where the pages go, for people: a printer's name, a device, a file.
  virtual std::string Describe() const { return "LPT1"; }
};

// The kit's hold on LPT1.
class PrinterSlot {
 public:
  void SetPrinterPort(std::shared_ptr<PrinterPort> port) { port_ = std::move(port); }
  // 1 only when the printer's status byte is exactly 90 hex; printer 0 is
  // LPT1, the only one there is.
  int KitPrinterReady(int printer) {
    return printer == 0 && port_ && port_->Status() == kPrinterReadyStatus ? 1 : 0;
  }
  // Only meaningful once KitPrinterReady has said 1.
  PrinterPort* Printer() { return port_.get(); }

 private:
  std::shared_ptr<PrinterPort> port_;
};

}  // namespace kit
