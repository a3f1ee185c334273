#pragma once
// The read-volume screen: read the disk in the default drive into the
// catalogue, change the default drive, or go back.
#include <string>
#include <string_view>

#include "context/context.h"

namespace screens {

// Returns when the screen is left; its window is closed on every way out.
void ReadVolumeScreen(context::Context& ctx);

// The text of the default-drive line at row 5: the drive runs up to the
// message area's frame and no further; a longer one shows its end, the
// folder that tells it apart, behind "...".
std::string DefaultDriveText(std::string_view defaultDrive);

}  // namespace screens
