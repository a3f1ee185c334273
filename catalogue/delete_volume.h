#pragma once
// The delete screen (main menu code 1103): the volume names a page at a
// time, a name typed exactly as listed, and that volume taken out of both
// catalogue files.
namespace context {
class Context;
}

namespace catalogue {

void DeleteVolume(context::Context& ctx);

}  // namespace catalogue
