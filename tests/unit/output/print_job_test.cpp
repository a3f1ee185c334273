// The print job's exact output: pages of 200 lines in four columns, the
// form feed after a full page only, Esc before a row, the set-up characters,
// and paper running out half way.
#include <gtest/gtest.h>

#include <vector>

#include "context/context.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "output/print.h"
#include "support/fixture.h"
#include "support/printer.h"

namespace {

struct Job {
  testsupport::TempFolder folder;
  kit::FakeClock clock;
  kit::HeadlessBackend backend{clock};
  kit::Kit kit{backend, clock};
  std::vector<int> errors;
  bool giveUp = false;
  dos::Dos dos{folder.Path(), [this](int number) {
                 errors.push_back(number);
                 if (giveUp) throw context::BackToMainScreen{};
               }};
  context::ProgramState state;
  context::Context ctx{kit, dos, state};
  std::shared_ptr<testsupport::CapturePrinter> printer = std::make_shared<testsupport::CapturePrinter>();

  Job() {
    ctx.SetPrinter(printer);
    state.PageLines.assign(context::kPageLines, "");
    state.DateText = "Sat 12/12/26";
    state.status = {1, 0, 3, 0, " 3", "", " .5 M", "", ""};
  }
  // A catalogue of n lines: "L1", "L2", ... made 27 wide.
  void Catalogue(int n) {
    std::vector<std::string> lines;
    for (int k = 1; k <= n; ++k) lines.push_back(Line(k));
    folder.WriteQuoted("GIF.CAT", lines);
    state.status.FileCount = n;
  }
  static std::string Line(int k) {
    std::string name = "L" + std::to_string(k);
    name.resize(8, ' ');
    return name + "   12k  VOLUME     ";
  }
  // The job's output as lines, CR LF taken off each.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const std::string& out = printer->lastJob;
    size_t start = 0;
    for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(out.substr(start, end - start));
    EXPECT_EQ(start, out.size()) << "output does not end in CR LF";
    return lines;
  }
};

std::string Row(const std::string& a, const std::string& b = "", const std::string& c = "",
                const std::string& d = "") {
  const std::string gap(7, ' ');
  return "    " + a + gap + b + gap + c + gap + d;
}

constexpr const char* kHeadings =
    "    FileName  Size  Volume.....       FileName  Size  Volume.....       "
    "FileName  Size  Volume.....       FileName  Size  Volume.....";

// Where each page header starts, by its "Page" number.
std::vector<int> PageNumbersAt(const std::vector<std::string>& lines) {
  std::vector<int> pages;
  for (const auto& line : lines)
    if (line.starts_with("    PICTDEX V1.1")) pages.push_back(std::stoi(line.substr(line.size() - 3)));
  return pages;
}

TEST(PrintJob, PagesOfFiftyRowsInFourColumns) {
  struct Case {
    int lines;
    std::vector<int> pages;
    size_t total;       // printer lines, the set-up line included
    int formFeeds;
  };
  // set-up 1, header 4 per page, rows, then 3 blank lines or blank + form feed.
  const Case cases[] = {
      {0, {1}, 1 + 4, 0},
      {1, {1}, 1 + 4 + 1 + 3, 0},
      {50, {1}, 1 + 4 + 50 + 3, 0},
      {51, {1}, 1 + 4 + 50 + 3, 0},
      {199, {1}, 1 + 4 + 50 + 3, 0},
      {200, {1}, 1 + 4 + 50 + 2, 1},
      {201, {1, 2}, 1 + 4 + 50 + 2 + 4 + 1 + 3, 1},
      {400, {1, 2}, 1 + 2 * (4 + 50 + 2), 2},
  };
  for (const Case& c : cases) {
    Job job;
    job.Catalogue(c.lines);
    output::PrintJob(job.ctx);
    const auto lines = job.Lines();
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(lines.size(), c.total);
    EXPECT_EQ(PageNumbersAt(lines), c.pages);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), c.formFeeds);
    EXPECT_EQ(job.printer->ended, 1);
  }
}

TEST(PrintJob, FiftyOneLinesPutLine51BesideLine1) {
  Job job;
  job.Catalogue(51);
  output::PrintJob(job.ctx);
  const auto lines = job.Lines();
  ASSERT_EQ(lines.size(), 58u);
  EXPECT_EQ(lines[0], "");  // no set-up characters
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], kHeadings);
  EXPECT_EQ(lines[5], Row(Job::Line(1), Job::Line(51)));
  EXPECT_EQ(lines[6], Row(Job::Line(2)));
  EXPECT_EQ(lines[54], Row(Job::Line(50)));
  EXPECT_EQ(lines[55], "");
  EXPECT_EQ(lines[56], "");
  EXPECT_EQ(lines[57], "");
}

TEST(PrintJob, AFullPageEndsWithAFormFeedAndTheNextStartsAfresh) {
  Job job;
  job.Catalogue(201);
  output::PrintJob(job.ctx);
  const auto lines = job.Lines();
  EXPECT_EQ(lines[5], Row(Job::Line(1), Job::Line(51), Job::Line(101), Job::Line(151)));
  EXPECT_EQ(lines[54], Row(Job::Line(50), Job::Line(100), Job::Line(150), Job::Line(200)));
  EXPECT_EQ(lines[55], "");
  EXPECT_EQ(lines[56], "\f");
  EXPECT_TRUE(lines[57].ends_with("Page   2"));
  // Page 2's buffer was cleared: nothing of page 1 beside line 201.
  EXPECT_EQ(lines[61], Row(Job::Line(201)));
  EXPECT_EQ(lines.size(), 65u);
  // The whole job as bytes: CR LF after every line, the form feed on its own.
  EXPECT_NE(job.printer->lastJob.find("\r\n\r\n\f\r\n    PICTDEX V1.1"), std::string::npos);
}

TEST(PrintJob, SetUpCharactersGoFirstOnALineOfTheirOwn) {
  Job job;
  job.state.settings.PrinterSetup = "\x1b\x0f";
  job.Catalogue(1);
  output::PrintJob(job.ctx);
  EXPECT_TRUE(job.printer->lastJob.starts_with("\x1b\x0f\r\n    PICTDEX V1.1"));
}

TEST(PrintJob, EscDuringAFullPageStopsBeforeTheNextRowWithoutAFormFeed) {
  Job job;
  job.Catalogue(250);
  // The first row's poll takes a key that is not Esc; the third finds Esc.
  job.backend.Key('x').Idle(1).Key(kit::key::Esc);
  output::PrintJob(job.ctx);
  auto lines = job.Lines();
  ASSERT_EQ(lines.size(), 1u + 4 + 2);
  EXPECT_EQ(lines[5], Row(Job::Line(1), Job::Line(51), Job::Line(101), Job::Line(151)));
  EXPECT_EQ(lines[6], Row(Job::Line(2), Job::Line(52), Job::Line(102), Job::Line(152)));
  EXPECT_EQ(job.printer->ended, 1);
  EXPECT_EQ(job.dos.Quiet().Exists("GIF.CAT"), true);

  // The next job starts again at page 1 and runs to its end.
  output::PrintJob(job.ctx);
  lines = job.Lines();
  EXPECT_EQ(PageNumbersAt(lines), (std::vector<int>{1, 2}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 1);
}

TEST(PrintJob, PaperOutRetriesTheInterruptedOutputAndTheJobGoesOn) {
  Job plain;
  plain.Catalogue(230);
  output::PrintJob(plain.ctx);

  Job job;
  job.Catalogue(230);
  job.printer->failuresLeft = 2;
  output::PrintJob(job.ctx);
  EXPECT_EQ(job.errors, (std::vector<int>{27, 27}));
  EXPECT_EQ(job.printer->lastJob, plain.printer->lastJob);
}

TEST(PrintJob, CancelAfterPaperOutGivesTheJobUp) {
  Job job;
  job.Catalogue(230);
  job.printer->failuresLeft = 1;
  job.giveUp = true;
  EXPECT_THROW(output::PrintJob(job.ctx), context::BackToMainScreen);
  EXPECT_EQ(job.printer->abandoned, 1);
  EXPECT_EQ(job.printer->ended, 0);
}

}  // namespace
