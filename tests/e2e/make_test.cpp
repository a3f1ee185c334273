// The Makefile's own targets as a newcomer and CI use them: the demo that
// `make run` starts on, and the warnings CI builds with. The build itself is
// taken as made (`-o build`): these run on the suite's own build.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>

#include "e2e/tmux.h"
#include "support/case_name.h"
#include "support/fixture.h"

namespace {

int Make(const std::vector<std::string>& arguments, std::string* output = nullptr) {
  std::vector<std::string> argv{"make", "--no-print-directory", "-C", PICTDEX_SOURCE_DIR};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  int status = 0;
  const std::string out = e2e::Run(argv, &status);
  if (output) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct DemoCase {
  const char* name;
  const char* target;
  bool keepsTheLastSession;
};

class Demo : public testing::TestWithParam<DemoCase> {};

// What a session changed (here a volume gone and a file left) is gone at the
// next `make run`; `make demo` leaves the folder as the user left it.
TEST_P(Demo, RunStartsOnAFreshCopyAndDemoKeepsTheFolder) {
  testsupport::TempFolder folder;
  const std::string demo = "DEMO=" + (folder.Path() / "demo").string();
  const std::string build = std::string("BUILD=") + PICTDEX_BUILD_DIR;
  std::string out;
  ASSERT_EQ(Make({"-o", "build", "demo", build, demo}, &out), 0) << out;
  const std::string volumes = folder.Read("demo/GIF.VOL");
  ASSERT_NE(volumes.find("FAMILY"), std::string::npos);
  folder.WriteQuoted("demo/GIF.VOL", {std::string(26, ' ')});
  folder.Write("demo/LEFT.TXT", "left by the last session\r\n");

  // The program itself stops at once here: its output is no terminal.
  Make({"-o", "build", GetParam().target, build, demo}, &out);

  EXPECT_TRUE(folder.Has("demo/GIF.CFG")) << out;
  EXPECT_EQ(folder.Has("demo/LEFT.TXT"), GetParam().keepsTheLastSession) << out;
  EXPECT_EQ(folder.Read("demo/GIF.VOL") == volumes, !GetParam().keepsTheLastSession) << out;
}

INSTANTIATE_TEST_SUITE_P(Targets, Demo,
                         testing::Values(DemoCase{"Run", "run", false}, DemoCase{"Demo", "demo", true}),
                         testsupport::ByName());

std::string CachedWerror(const std::filesystem::path& build) {
  std::ifstream in(build / "CMakeCache.txt");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("PICTDEX_WERROR:")) return line.substr(line.find('=') + 1);
  return "";
}

// A tree configured once without warnings as errors builds with them as soon
// as CI builds it, and only then.
TEST(Ci, BuildsWithWarningsAsErrorsWhateverTheTreeCached) {
  testsupport::TempFolder folder;
  const std::filesystem::path tree = folder.Path() / "build";
  std::string out;
  e2e::Run({"cmake", "-S", PICTDEX_SOURCE_DIR, "-B", tree.string(), "-G", "Ninja", "-DPICTDEX_WERROR=OFF",
            "-DPICTDEX_TESTS=OFF", "-DPICTDEX_BENCH=OFF"});
  ASSERT_EQ(CachedWerror(tree), "OFF");
  const struct {
    const char* ci;
    const char* cached;
  } steps[] = {{"CI=", "OFF"}, {"CI=false", "OFF"}, {"CI=true", "ON"}};
  for (const auto& step : steps) {
    ASSERT_EQ(Make({"configure", "BUILD=" + tree.string(), step.ci}, &out), 0) << out;
    EXPECT_EQ(CachedWerror(tree), step.cached) << step.ci;
  }
}

}  // namespace
