#pragma once
// Control flow that crosses many frames on purpose: the end of the program,
// the way back to the main screen, the end of a scripted run. None is a
// failure, so none derives from std::exception: a handler of failures never
// takes one by mistake, and `catch (const kit::Unwind&)` names them all.
namespace kit {

struct Unwind {
  virtual ~Unwind() = default;
};

}  // namespace kit
