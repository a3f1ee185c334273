#pragma once
// LPT1 for tests: keeps every byte that goes out, and can run out of paper.
#include <string>
#include <string_view>

#include "dos/errors.h"
#include "dos/printer.h"
#include "kit/printer.h"

namespace testsupport {

class CapturePrinter : public dos::PrinterDestination {
 public:
  int status = kit::kPrinterReadyStatus;
  int statusAsked = 0;
  int notReadyFor = 0;   // asks answered "off line" before `status` is given
  int failuresLeft = 0;  // flushes that fail with paper out before one succeeds
  int goneFor = 0;       // flushes that find the printer gone (not ready) before one succeeds
  int jobs = 0, ended = 0, abandoned = 0;
  std::string printed;   // what was sent, all jobs
  std::string lastJob;   // what the last ended job sent

  uint8_t Status() override { return static_cast<uint8_t>(++statusAsked <= notReadyFor ? 0x10 : status); }
  void Begin() override { ++jobs; pending_.clear(); current_.clear(); }
  void Put(std::string_view bytes) override { pending_.append(bytes); }
  bool FlushDue() const override { return !pending_.empty(); }
  void Flush() override {
    if (goneFor > 0) {
      --goneFor;
      notReadyFor = statusAsked + 1;   // off line when next asked, then back
      throw dos::RunError(dos::kPrinterNotReady);
    }
    if (failuresLeft > 0) {
      --failuresLeft;
      throw dos::RunError(dos::kPrinterOutOfPaper);
    }
    printed += pending_;
    current_ += pending_;
    pending_.clear();
  }
  void End() override { Flush(); ++ended; lastJob = current_; }
  void Abandon() noexcept override { ++abandoned; pending_.clear(); }
  std::string Describe() const override { return "the file /tmp/LPT1.PRN"; }

 private:
  std::string pending_, current_;
};

}  // namespace testsupport
