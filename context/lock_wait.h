#pragma once
// A command that finds another session in the middle of a change of the
// catalogue waits for it on the screen: a message in the program's own
// colours, the clock running, Esc (or the right button) gives the command up
// and returns to the main screen with nothing changed; when the other
// session is done the message goes and the command goes on by itself.
#include "context/context.h"
#include "dos/folder_lock.h"

namespace context {

class ScreenLockWait : public dos::LockWait {
 public:
  explicit ScreenLockWait(Context& ctx) : ctx_(ctx) {}
  void Busy(dos::LockMode mode) override;
  void Over() override;

 private:
  void Close();
  Context& ctx_;
  int window_ = 0;
};

// The message's texts, centred on rows 1 and 3 of its window.
inline constexpr std::string_view kLockBusyMessage = "Another Session Is Changing The Catalog";
inline constexpr std::string_view kLockBusyHint = "Please Wait  -  Esc To Cancel";

}  // namespace context
