#pragma once
// The delete screen: the volume names a page at a
// time, a name typed exactly as listed, and that volume taken out of both
// catalogue files.
namespace context {
class Context;
}

namespace screens {

void DeleteVolume(context::Context& ctx);

}  // namespace screens
