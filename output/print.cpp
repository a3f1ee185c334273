#include "output/print.h"

#include <algorithm>
#include <array>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "output/print_pages.h"

namespace output {
using context::kResourceFile;

namespace {

constexpr int kPrintScreen = 8;
constexpr int kPrintForm = 4;
constexpr int kPrintButton = 4;

// The printer went off line during the job and the user chose not to go on.
struct JobStopped {};

// LPT1's output for one job: lines of at most 137 characters, each ended
// by CR LF; a longer one goes on on the next line. What cannot be sent goes
// to the error handler, whose retry sends it again; a printer that went
// away is off line, with the same question as before a job. A job that is
// not finished (an error took the user back to the main screen) is given up.
class PrintChannel {
 public:
  PrintChannel(kit::PrinterPort& port, context::Context& ctx) : port_(port), ctx_(ctx), dos_(ctx.dos) {
    Send([&] { port_.Begin(); });
    open_ = true;
  }
  ~PrintChannel() {
    if (open_) port_.Abandon();
  }
  PrintChannel(const PrintChannel&) = delete;
  PrintChannel& operator=(const PrintChannel&) = delete;

  void Line(std::string_view text) {
    do {
      const std::string_view piece = text.substr(0, kPrintWidth);
      text.remove_prefix(piece.size());
      port_.Put(piece);
      port_.Put("\r\n");
      if (port_.FlushDue()) Send([&] { port_.Flush(); });
    } while (!text.empty());
  }
  void Lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Line(line);
  }
  void Finish() {
    Send([&] { port_.Flush(); });
    Send([&] { port_.End(); });
    open_ = false;
  }

 private:
  template <class Op>
  void Send(Op&& op) {
    for (;;) {
      dos_.NoteDoing("printing to " + port_.Describe());
      try {
        op();
        return;
      } catch (const dos::RunError& e) {
        if (e.number != dos::kPrinterNotReady) {
          dos_.Fail(e);   // the handler's, as any failure's; back here to send again
          continue;
        }
      }
      CheckPrinter(ctx_);
      if (ctx_.state.PrinterOnLine == 0) throw JobStopped{};
    }
  }

  kit::PrinterPort& port_;
  context::Context& ctx_;
  dos::Dos& dos_;
  bool open_ = false;
};

// Where the pages go, under the prompt: the end of a long path is the part
// that tells.
void ShowDestination(kit::Kit& kit, const kit::PrinterPort* port) {
  constexpr int kRow = 4, kColumn = 5;
  constexpr size_t kRoom = 46;
  if (port == nullptr) return;
  std::string text = "Pages go to " + port->Describe();
  if (text.size() > kRoom) text = "..." + text.substr(text.size() - (kRoom - 3));
  text.resize(kRoom, ' ');
  kit.KitWindowPrint(kRow, kColumn, kit::KitColor(1, 7), text);
}

}  // namespace

void CheckPrinter(context::Context& ctx) {
  for (;;) {
    ctx.state.PrinterOnLine = ctx.kit.KitPrinterReady(0);
    if (ctx.state.PrinterOnLine == 1) return;
    ctx.kit.Beep();
    ctx.kit.KitMousePlace(13, 35);
    ctx.kit.KitMouseShow();
    const int answer = ctx.kit.KitDialog(0, 0, kit::KitColor(15, 6), kit::KitColor(14, 6),
                                         "Printer OFF LINE - Turn Printer ON", "Ok - Printer ON",
                                         'O', "Exit To Last Menu", 'E');
    if (answer != 1) return;
  }
}

namespace {

void SendJob(context::Context& ctx, kit::PrinterPort* port) {
  std::vector<std::string>& pageLines = ctx.state.PageLines;
  if (pageLines.size() < static_cast<size_t>(context::kPageLines)) pageLines.resize(context::kPageLines);
  const PageTotals totals{ctx.state.DateText, ctx.state.status.VolumeCount,
                          ctx.state.status.FileCount, ctx.state.status.ByteTotalText};
  auto clearPage = [&] {
    std::fill(pageLines.begin() + 1, pageLines.begin() + kLinesPerPage + 2, std::string());
  };

  PrintChannel printer(*port, ctx);
  printer.Line(ctx.state.settings.PrinterSetup);
  int pageNumber = 1;
  printer.Lines(PageHeader(totals, pageNumber));
  clearPage();

  catalogue::CatalogueFiles files(ctx.dos);
  const int handle = files.Open(catalogue::kCatalogueFile, dos::OpenMode::Input);
  int held = 0;
  bool stopped = false;
  while (!stopped && !files.AtEnd(handle)) {
    pageLines[++held] = files.ReadItem(handle);
    if (held < kLinesPerPage) continue;
    for (int row = 1; row <= kRowsPerPage && !stopped; ++row) {
      if (ctx.kit.PollKey() == kit::key::Esc) stopped = true;
      else printer.Line(PageRow(pageLines, row));
    }
    if (stopped) break;
    printer.Lines(FullPageEnd());
    held = 0;
    if (files.AtEnd(handle)) break;
    printer.Lines(PageHeader(totals, ++pageNumber));
    clearPage();
  }
  if (!stopped && held > 0) {
    for (int row = 1; row <= std::min(held, kRowsPerPage); ++row) printer.Line(PageRow(pageLines, row));
    printer.Lines(LastPageEnd());
  }
  files.Close(handle);
  printer.Finish();
}

}  // namespace

void PrintJob(context::Context& ctx) {
  kit::PrinterPort* port = ctx.kit.Printer();
  if (port == nullptr) return;
  try {
    SendJob(ctx, port);
  } catch (const JobStopped&) {
    // The printer went off line and the user left it so: the job is given up.
    try {
      ctx.dos.Quiet().CloseAll();
    } catch (const dos::RunError&) {
    }
  }
}

void PrintCatalogue(context::Context& ctx) {
  kit::Kit& kit = ctx.kit;
  CheckPrinter(ctx);
  if (ctx.state.PrinterOnLine == 0) return;

  kit.KitHelpScreen(kPrintScreen, ctx.state.HelpRequest);
  const int window = kit.CurrentWindow();
  // The form's record: one 16-bit integer, 1 once the form is loaded.
  std::array<uint8_t, 2> record{};
  kit.KitSetFormData(window, record);
  kit.KitLoadForm(kResourceFile, kPrintForm, window);
  record = {1, 0};
  kit.KitSetFocus(kPrintButton);
  kit.KitShowForm();
  kit.KitMouseShow();
  kit.KitMousePlace(17, 64);

  ShowDestination(kit, kit.Printer());
  bool printed = false;
  for (;;) {
    kit.KitWindowPrint(3, 5, kit::KitColor(4, 7), "Select Print Mode =>>");
    const context::Choice choice = context::WaitForChoice(ctx);
    if (choice.kind == context::Choice::Leave) break;
    if (choice.kind == context::Choice::Button && choice.value == kPrintButton) {
      kit.KitWindowPrint(3, 5, kit::KitColor(31, 4), " * P R I N T I N G * ");
      PrintJob(ctx);
      printed = true;
    }
    if (printed) kit.KitSetFieldState(kPrintButton, 1);
    kit.KitSetFocus(kPrintButton);
  }
  kit.KitCloseWindow(window);
}

}  // namespace output
