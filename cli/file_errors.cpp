/*
 * Turns the DOS layer's error numbers into words and writes the messages that commands use for
 * file trouble and for a folder with no catalogue. Both message writers return kTrouble, so a
 * command can return their result directly.
 */
#include "cli/file_errors.h"

#include <ostream>

#include "catalogue/file_names.h"
#include "cli/text_out.h"
#include "dos/errors.h"
#include "dos/names.h"

namespace cli {

std::string DosErrorText(int number) {
  switch (number) {
    case dos::kFileNotFound: return "no such file";
    case dos::kPathNotFound: return "no such folder";
    case dos::kPathFileAccessError:
      return "cannot be used: access refused, or not a regular file (a folder, a pipe, a device, a broken link)";
    case dos::kBadFileName: return "not a name a file can have";
    case dos::kDiskFull: return "the disk is full";
    case dos::kDiskNotReady: return "the disk is not ready";
    case dos::kDeviceIOError: return "input/output error";
    case dos::kTooManyFiles: return "too many open files";
    case dos::kFileAlreadyExists: return "exists already";
    // A number not listed is shown as "DOS error N".
    default: return "DOS error " + std::to_string(number);
  }
}

int FileError(Io io, std::string_view name, int dosError) {
  io.err << "pictdex: " << Printable(name) << ": " << DosErrorText(dosError) << "\n";
  return kTrouble;
}

int NoCatalogue(Io io, const Folder& folder) {
  io.err << "pictdex: no catalogue in " << Printable(folder.string()) << " (no " << catalogue::kCatalogueFile
         << " nor " << catalogue::kSettingsFile << "); `pictdex init` starts one\n";
  return kTrouble;
}

// FindNoCase matches either name in any letter case; the result is true only when neither file is
// found.
bool HasNoCatalogue(const Folder& folder) {
  return !dos::FindNoCase(folder, catalogue::kCatalogueFile) && !dos::FindNoCase(folder, catalogue::kSettingsFile);
}

}  // namespace cli
