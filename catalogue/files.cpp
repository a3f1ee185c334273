#include "catalogue/files.h"

#include <algorithm>
#include <cstring>

#include "catalogue/reading_rule.h"
#include "catalogue/writing_rule.h"

namespace catalogue {
namespace {

// One open file of the DOS layer seen as a byte source for the reading rule.
class DosSource {
 public:
  DosSource(dos::Dos& dos, int handle) : dos_(dos), handle_(handle) {}
  std::optional<uint8_t> Peek() { return dos_.Peek(handle_); }
  std::optional<uint8_t> Get() { return dos_.Get(handle_); }
  void SkipUntil(std::string_view stops) { dos_.SkipUntil(handle_, stops); }

 private:
  dos::Dos& dos_;
  int handle_;
};

}  // namespace

std::string CatalogueFiles::ReadItem(int handle) {
  if (auto line = WholeQuotedLine(dos_.Buffered(handle))) {
    std::string item(line->text);
    dos_.Skip(handle, line->length);
    return item;
  }
  return dos_.Retrying([&] {
    if (dos_.AtEof(handle)) throw dos::RunError(dos::kInputPastEnd);
    DosSource source(dos_, handle);
    return ReadItemFrom(source);
  });
}

void CatalogueFiles::WriteLine(int handle, std::string_view text) {
  dos_.Write(handle, WrittenLine(text));
}

void CatalogueFiles::CopyItems(int in, int out,
                               const std::function<bool(std::string_view)>& drop) {
  for (;;) {
    std::string_view ahead = dos_.Buffered(in);
    if (ahead.empty()) return;
    // The written form of lines from here on, copied in one piece.
    size_t stretch = 0;
    while (auto line = WholeQuotedLine(ahead.substr(stretch))) {
      const bool written = line->length == line->text.size() + kWrittenLineExtra;
      if (!written || drop(line->text)) break;
      stretch += line->length;
    }
    if (stretch > 0) {
      dos_.Write(out, ahead.substr(0, stretch));
      dos_.Skip(in, stretch);
      continue;
    }
    // One line that is dropped, or not in the written form: item by item.
    std::string item = ReadItem(in);
    if (!drop(item)) WriteLine(out, item);
  }
}

}  // namespace catalogue
