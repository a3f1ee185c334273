#pragma once
// LPT1 as the kit knows it: a status byte. The program hands the kit where to
// read it (the way it hands over the file source); the printer itself, a
// print service, a device or a file, is the DOS layer's.
#include <functional>

namespace kit {

// Not busy and selected, with no error, paper-out, acknowledge or time-out bit.
inline constexpr int kPrinterReadyStatus = 0x90;

// The kit's hold on LPT1.
class PrinterSlot {
 public:
  // The status byte as the PC's printer services report it; none: no printer.
  using StatusSource = std::function<int()>;
  void SetPrinterStatus(StatusSource status) { status_ = std::move(status); }
  // 1 only when the printer's status byte is exactly 90 hex; printer 0 is
  // LPT1, the only one there is.
  int KitPrinterReady(int printer) {
    return printer == 0 && status_ && status_() == kPrinterReadyStatus ? 1 : 0;
  }

 private:
  StatusSource status_;
};

}  // namespace kit
