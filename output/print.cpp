#include "output/print.h"

#include <algorithm>
#include <functional>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "catalogue/folder_holds.h"
#include "catalogue/status.h"
#include "output/print_pages.h"

namespace output {
namespace {

// The printer went off line during the job and the user chose not to go on.
struct JobStopped {};

// LPT1's output for one job: lines of at most 137 characters, each ended
// by CR LF; a longer one goes on on the next line. What cannot be sent goes
// to the error handler, whose retry sends it again; a printer that went
// away is off line, and `backOnLine` asks the user. A job that is not
// finished (an error took the user back to the main screen) is given up.
class PrintChannel {
 public:
  PrintChannel(dos::PrinterDestination& port, dos::Dos& dos, const std::function<bool()>& backOnLine)
      : port_(port), dos_(dos), backOnLine_(backOnLine) {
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
          dos_.Fail(e);  // the handler's, as any failure's; back here to send again
          continue;
        }
      }
      if (!backOnLine_ || !backOnLine_()) throw JobStopped{};
    }
  }

  dos::PrinterDestination& port_;
  dos::Dos& dos_;
  const std::function<bool()>& backOnLine_;
  bool open_ = false;
};

}  // namespace

namespace {

void SendJob(context::Context& ctx, dos::PrinterDestination* port, const std::function<bool()>& backOnLine) {
  // Opened between two changes of another session, and counted as opened:
  // the header's totals are those of the lines printed.
  catalogue::CatalogueFiles files(ctx.dos);
  int handle = 0;
  {
    dos::Dos::Hold hold = catalogue::HoldForReading(ctx.dos);
    catalogue::RecountIfChanged(files, ctx.state.status, ctx.state.settings);
    handle = files.Open(catalogue::kCatalogueFile, dos::OpenMode::Input);
  }
  std::vector<std::string>& pageLines = ctx.state.PageLines;
  if (pageLines.size() < static_cast<size_t>(context::kPageLines)) pageLines.resize(context::kPageLines);
  const PageTotals totals{ctx.state.DateText, ctx.state.status.VolumeCount,
                          ctx.state.status.FileCount, ctx.state.status.ByteTotalText};
  auto clearPage = [&] {
    std::fill(pageLines.begin() + 1, pageLines.begin() + kLinesPerPage + 2, std::string());
  };

  PrintChannel printer(*port, ctx.dos, backOnLine);
  printer.Line(ctx.state.settings.PrinterSetup);
  int pageNumber = 1;
  printer.Lines(PageHeader(totals, pageNumber));
  clearPage();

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

void PrintJob(context::Context& ctx, const std::function<bool()>& backOnLine) {
  dos::PrinterDestination* port = ctx.Printer();
  if (port == nullptr) return;
  try {
    SendJob(ctx, port, backOnLine);
  } catch (const JobStopped&) {
    // The printer went off line and the user left it so: the job is given up.
    try {
      ctx.dos.Quiet().CloseAll();
    } catch (const dos::RunError&) {
      // Nothing of this job is open any more that a retry could help.
    }
  }
}

}  // namespace output
