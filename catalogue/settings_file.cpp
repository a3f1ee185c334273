// The settings file, read and written in this one place: five lines by the
// writing rule, each without the blanks at the end of its value.
#include <sys/stat.h>

#include <array>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/lines.h"
#include "catalogue/settings.h"
#include "catalogue/writing_rule.h"
#include "dos/sysio.h"

namespace catalogue {
namespace {

std::string SettingsFileBytes(const SettingsLines& lines) {
  std::string bytes;
  for (const std::string& line : lines) AppendWrittenLine(bytes, WithoutTrailingBlanks(line));
  return bytes;
}

}  // namespace

void ReadSettings(CatalogueFiles& files, context::Settings& settings) {
  int handle = files.Open(kSettingsFile, dos::OpenMode::Input);
  // Each line is taken as it is read: a file cut short keeps what stood
  // before the cut (a three-line file still gives its drive).
  const std::string drive = files.ReadItem(handle);
  settings.DefaultDrive = WithoutTrailingBlanks(drive);
  settings.record.SetText(1, drive);
  std::string printerCodes;
  for (int cell = 2; cell <= 4; ++cell) {
    printerCodes = files.ReadItem(handle);
    settings.record.SetText(cell, printerCodes);
  }
  settings.FilePattern = WithoutTrailingBlanks(files.ReadItem(handle));
  files.Close(handle);
  settings.PrinterSetup = PrinterCodeCharacters(printerCodes);
}

SettingsLines SavedSettingsLines(const context::Settings& settings) {
  return {settings.record.Text(1), settings.record.Text(2), settings.record.Text(3), settings.record.Text(4),
          settings.FilePattern};
}

void WriteSettingsFile(dos::Dos& dos, const SettingsLines& lines) {
  const std::string bytes = SettingsFileBytes(lines);
  dos.Retrying([&] {
    const std::filesystem::path path = dos.Resolve(kSettingsFile);
    // A settings file that is a link is not replaced by a file of its own:
    // the catalogue's files that are links are never changed.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      throw dos::RunError(dos::kPathFileAccessError, "it is a link, and nothing is written through a link");
    dos::Replacement file(dos.Folder(), path);
    file.Write(bytes);
    file.Commit();
  });
}

bool WriteNewSettingsFile(dos::Dos& dos, const SettingsLines& lines) {
  const std::string bytes = SettingsFileBytes(lines);
  return dos.Retrying([&] {
    if (dos.Exists(kSettingsFile)) return false;
    dos::Replacement file(dos.Folder(), dos.Resolve(kSettingsFile));
    file.Write(bytes);
    return file.CommitIfAbsent();
  });
}

}  // namespace catalogue
