/*
 * Lpt1Port takes sole ownership of one dos::PrinterDestination and forwards each kit::PrinterPort
 * call to it unchanged, so the kit can drive Begin, Put, Flush and End without knowing the DOS
 * layer.
 */
#pragma once
// The printer destination of the DOS layer as the kit's LPT1.
#include <memory>

#include "dos/printer.h"
#include "kit/printer.h"

namespace app {

class Lpt1Port : public kit::PrinterPort {
 public:
  explicit Lpt1Port(std::unique_ptr<dos::PrinterDestination> destination)
      : destination_(std::move(destination)) {}
  int Status() override { return destination_->Status(); }
  void Begin() override { destination_->Begin(); }
  void Put(std::string_view bytes) override { destination_->Put(bytes); }
  bool FlushDue() const override { return destination_->FlushDue(); }
  void Flush() override { destination_->Flush(); }
  void End() override { destination_->End(); }
  void Abandon() noexcept override { destination_->Abandon(); }
  std::string Describe() const override { return destination_->Describe(); }

 private:
  // Every member dereferences this pointer, so the constructor must be given a non-null
  // destination.
  std::unique_ptr<dos::PrinterDestination> destination_;
};

}  // namespace app
