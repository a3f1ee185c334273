#pragma once
// The print screen: the printer check first, then each press of the print
// button prints the whole catalogue.
#include "context/context.h"

namespace screens {

// Asks until LPT1 is ready or the user gives up; sets PrinterOnLine.
void CheckPrinter(context::Context& ctx);

void PrintCatalogue(context::Context& ctx);

}  // namespace screens
