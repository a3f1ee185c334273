// Every load of the resource file on arbitrary bytes, for resource numbers
// 0 to 3. Beyond the sanitizers' checks: a load gives a value exactly when it
// reports success, and whatever it gives writes and reads back unchanged.
#include <cstdlib>

#include "resources/api_reader.h"
#include "resources/writer.h"

namespace {

using resources::ApiContents;
using File = std::optional<std::vector<uint8_t>>;

template <class T>
std::optional<T> Checked(const resources::Loaded<T>& loaded) {
  if (loaded.value.has_value() != (loaded.error == resources::kLoadOk)) std::abort();
  if (!loaded.value && loaded.error != resources::kLoadNotFound) std::abort();
  return loaded.value;
}

template <class T, class Read>
void RoundTrip(const T& value, std::map<int, T> ApiContents::*section, Read read) {
  ApiContents contents;
  (contents.*section)[1] = value;
  const File file = resources::WriteApi(contents);
  const auto back = read(file, 1);
  if (!back.value || !(*back.value == value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const File file = std::vector<uint8_t>(data, data + size);
  for (int resource = 0; resource <= 3; ++resource) {
    if (const auto s = Checked(resources::ReadMenuSettings(file, resource)))
      RoundTrip(*s, &ApiContents::menuSettings, resources::ReadMenuSettings);
    if (const auto m = Checked(resources::ReadMenu(file, resource)))
      RoundTrip(*m, &ApiContents::menus, resources::ReadMenu);
    if (const auto f = Checked(resources::ReadForm(file, resource)))
      RoundTrip(*f, &ApiContents::forms, resources::ReadForm);
    Checked(resources::ReadMenuSet(file, resource));
  }
  return 0;
}
