#include "catalogue/files.h"

#include "catalogue/reading_rule.h"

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
  return dos_.Retrying([&] {
    if (dos_.AtEof(handle)) throw dos::RunError(dos::kInputPastEnd);
    DosSource source(dos_, handle);
    return ReadItemFrom(source);
  });
}

void CatalogueFiles::WriteLine(int handle, std::string_view text) {
  std::string line;
  line.reserve(text.size() + 4);
  line += '"';
  line += text;
  line += "\"\r\n";
  dos_.Write(handle, line);
}

}  // namespace catalogue
