#pragma once
// The printed catalogue: one print job, the pages to LPT1.
#include <functional>

#include "context/context.h"

namespace output {

// One print job: the set-up characters, then the catalogue's pages, read
// from the catalogue file a page at a time. Esc before a row of a full page
// ends it there. LPT1 must be ready. When the printer goes away during the
// job, `backOnLine` asks the user and says whether it is back; without it,
// or when it is not, the job is given up.
void PrintJob(context::Context& ctx, const std::function<bool()>& backOnLine = {});

}  // namespace output
