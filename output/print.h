#pragma once
// The printed catalogue: one print job, the pages to LPT1.
#include "context/context.h"

namespace output {

// One print job: the set-up characters, then the catalogue's pages, read
// from the catalogue file a page at a time. Esc before a row of a full page
// ends it there. LPT1 must be ready.
void PrintJob(context::Context& ctx);

}  // namespace output
