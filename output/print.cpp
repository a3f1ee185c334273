#include "output/print.h"

#include <algorithm>

#include "catalogue/file_names.h"
#include "catalogue/files.h"
#include "output/print_pages.h"

namespace output {
namespace {

// LPT1's output for one job: lines of at most 137 characters, each ended
// by CR LF; a longer one goes on on the next line. What cannot be sent goes
// to the error handler, whose retry sends it again. A job that is not
// finished (an error took the user back to the main screen) is given up.
class PrintChannel {
 public:
  PrintChannel(dos::PrinterDestination& port, dos::Dos& dos) : port_(port), dos_(dos) {
    dos_.Retrying([&] { port_.Begin(); });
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
      if (port_.FlushDue()) dos_.Retrying([&] { port_.Flush(); });
    } while (!text.empty());
  }
  void Lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) Line(line);
  }
  void Finish() {
    dos_.Retrying([&] { port_.Flush(); });
    dos_.Retrying([&] { port_.End(); });
    open_ = false;
  }

 private:
  dos::PrinterDestination& port_;
  dos::Dos& dos_;
  bool open_ = false;
};

}  // namespace

void PrintJob(context::Context& ctx) {
  dos::PrinterDestination* port = ctx.Printer();
  if (port == nullptr) return;
  std::vector<std::string>& pageLines = ctx.state.PageLines;
  if (pageLines.size() < static_cast<size_t>(context::kPageLines)) pageLines.resize(context::kPageLines);
  const PageTotals totals{ctx.state.DateText, ctx.state.status.VolumeCount,
                          ctx.state.status.FileCount, ctx.state.status.ByteTotalText};
  auto clearPage = [&] {
    std::fill(pageLines.begin() + 1, pageLines.begin() + kLinesPerPage + 2, std::string());
  };

  PrintChannel printer(*port, ctx.dos);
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

}  // namespace output
