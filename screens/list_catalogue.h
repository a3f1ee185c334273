#pragma once
// The listing screen: the whole catalogue in two
// columns of 16 lines, or the volume names in four columns of 16, a page at
// a time, read from the files as they are listed.
namespace context {
class Context;
}

namespace screens {

void ListCatalogue(context::Context& ctx);

}  // namespace screens
