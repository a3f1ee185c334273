// Pop-up menus loaded from the resource file. (Being built: loads and pop-ups
// do nothing yet.)
#include "kit/kit.h"

namespace kit {

void Kit::KitLoadMenuSettings(std::string_view, int) {}
void Kit::KitLoadMenu(std::string_view, int, int) {}
void Kit::KitPopupMenu(int, int, int, int, int, int) {}
void Kit::KitCloseMenu() {}
void Kit::DrawMenu() {}
int Kit::MenuInput(const Input&) { return 0; }

}  // namespace kit
