#pragma once
// The catalogue's file operations over the DOS layer: read item (the reading
// rule), write line (the writing rule), at end, delete file, run command.
// Failures go to the DOS layer's error callback at the point of failure, as
// every file operation's do; reading past the end is error 62.
#include <functional>
#include <string>
#include <string_view>

#include "dos/dos.h"

namespace catalogue {

class CatalogueFiles {
 public:
  explicit CatalogueFiles(dos::Dos& dos) : dos_(dos) {}

  int Open(std::string_view dosName, dos::OpenMode mode) { return dos_.Open(dosName, mode); }
  void Close(int handle) { dos_.Close(handle); }
  void CloseAll() { dos_.CloseAll(); }

  // One text item by the reading rule; with none left, error 62 goes to the
  // callback and the read is tried again when it returns.
  std::string ReadItem(int handle);
  // True when no item is left.
  bool AtEnd(int handle) { return dos_.AtEof(handle); }
  // The text in double quotes, then CR LF. Nothing inside is escaped.
  void WriteLine(int handle, std::string_view text);

  // Reads `in` to its end and writes each item to `out` as WriteLine would,
  // leaving out those `drop` says. Stretches of lines already in the written
  // form are copied as they stand, so a large file is copied at disk speed.
  void CopyItems(int in, int out, const std::function<bool(std::string_view item)>& drop);

  void DeleteFile(std::string_view dosName) { dos_.Delete(dosName); }
  void RunCommand(std::string_view commandLine) { dos_.RunCommand(commandLine); }
  bool Exists(std::string_view dosName) const { return dos_.Exists(dosName); }

  dos::Dos& Dos() { return dos_; }

 private:
  dos::Dos& dos_;
};

}  // namespace catalogue
