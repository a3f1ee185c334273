#pragma once
// DOS run-time error numbers and the exception that carries one. The bottom
// of the DOS layer: everything else in it reports failures this way.
#include <stdexcept>
#include <string>

namespace dos {

// DOS run-time error numbers the program meets.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  // The printer cannot take the job now (BASIC's device time-out): a device
  // nobody reads, a printer unplugged, a pipe whose reader went away. The
  // printer is off line, and the print job says so as the check before a
  // job does.
  kPrinterNotReady = 24,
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

// A failure as it travels up when no handler takes it. `cause` is the
// system's own word for it where there was one ("No space left on device").
struct RunError : std::runtime_error {
  explicit RunError(int n, std::string why = {})
      : std::runtime_error("DOS error " + std::to_string(n)), number(n), cause(std::move(why)) {}
  int number;
  std::string cause;
};

// For people: what a DOS error number means, when the system said nothing.
inline std::string ErrorNumberText(int number) {
  switch (number) {
    case kFileNotFound: return "file not found";
    case kInputPastEnd: return "input past end of file";
    case kBadFileName: return "bad file name";
    case kDiskFull: return "disk full";
    case kDeviceUnavailable: return "device unavailable";
    case kDiskNotReady: return "disk not ready";
    case kPathFileAccessError: return "path/file access error";
    case kPathNotFound: return "path not found";
    case kDeviceIOError: return "device I/O error";
    case kTooManyFiles: return "too many files";
    default: return "DOS error " + std::to_string(number);
  }
}

}  // namespace dos
