#pragma once
// DOS run-time error numbers and the exception that carries one. The bottom
// of the DOS layer: everything else in it reports failures this way.
#include <stdexcept>
#include <string>

namespace dos {

// DOS run-time error numbers the program meets.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kPrinterOutOfPaper = 27,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kDiskFull = 61,
  kDeviceUnavailable = 68,
  kDiskNotReady = 71,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
  // Further BASIC numbers for failures the handler does not know: they end
  // the program rather than pretend the operation worked.
  kBadFileMode = 54,
  kDeviceIOError = 57,
  kFileAlreadyExists = 58,
  kTooManyFiles = 67,
};

// A failure as it travels up when no handler takes it.
struct RunError : std::runtime_error {
  explicit RunError(int n) : std::runtime_error("DOS error " + std::to_string(n)), number(n) {}
  int number;
};

}  // namespace dos
