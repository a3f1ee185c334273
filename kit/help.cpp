// The help viewer: topics of the help file as windows, and the pager. (Being built.)
#include "kit/kit.h"

namespace kit {

void Kit::KitHelpScreen(int, const resources::HelpRequest&) { errorCode_ = 53; }
void Kit::KitHelpPager() {}

}  // namespace kit
