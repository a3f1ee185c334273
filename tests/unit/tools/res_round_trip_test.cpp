// The real res/ sources compiled, read back through the program's own
// readers, and dumped: every resource must come back as the sources say.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "resources/api_reader.h"
#include "resources/help_reader.h"
#include "resources/writer.h"
#include "tools/pictdexrc/build.h"
#include "resources/cp437.h"

using resources::Cp437ToUtf8;
#include "tools/pictdexrc/dump.h"
#include "tools/pictdexrc/project.h"

namespace pictdexrc {
namespace {

namespace fs = std::filesystem;

// Keeps the loaded Project for the whole suite, so sources can be compared with what the readers
// return. It is made with new in SetUpTestSuite and deleted in TearDownTestSuite.
class RealSources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Unlike Compiled, setup does not stop on faults. CompileWithoutFaults reports them, and the
    // images are still written from what loaded.
    project_ = new Project(LoadProject(PICTDEX_RES_DIR));
    api_ = resources::WriteApi(project_->Api());
    help_ = resources::WriteHelp(project_->Topics());
  }
  static void TearDownTestSuite() { delete project_; }
  // Joins each fault's text, one per line, for the failure message.
  static std::string FaultList() {
    std::string all;
    for (const Fault& f : project_->faults) all += f.Text() + "\n";
    return all;
  }
  static Project* project_;
  static std::vector<uint8_t> api_, help_;
};
Project* RealSources::project_ = nullptr;
std::vector<uint8_t> RealSources::api_, RealSources::help_;

TEST_F(RealSources, CompileWithoutFaults) { EXPECT_TRUE(project_->faults.empty()) << FaultList(); }

TEST_F(RealSources, EveryMenuReadsBackAsWritten) {
  // An empty menu map would let the loop below pass without checking anything.
  ASSERT_FALSE(project_->menus.menus.empty());
  for (const auto& [number, source] : project_->menus.menus) {
    const auto loaded = resources::ReadMenu(api_, number);
    ASSERT_EQ(loaded.error, resources::kLoadOk) << "menu " << number;
    EXPECT_EQ(*loaded.value, source.menu) << "menu " << number;
  }
  // Menu settings are stored apart from the menus and are compared separately by menu number.
  for (const auto& [number, settings] : project_->menus.settings) {
    const auto loaded = resources::ReadMenuSettings(api_, number);
    ASSERT_EQ(loaded.error, resources::kLoadOk) << "settings " << number;
    EXPECT_EQ(*loaded.value, settings) << "settings " << number;
  }
}

TEST_F(RealSources, EveryFormReadsBackAsWritten) {
  ASSERT_EQ(project_->forms.size(), 6u);
  for (const auto& [number, source] : project_->forms) {
    const auto loaded = resources::ReadForm(api_, number);
    ASSERT_EQ(loaded.error, resources::kLoadOk) << "form " << number;
    EXPECT_EQ(*loaded.value, source.form) << "form " << number;
  }
}

TEST_F(RealSources, EveryTopicReadsBackAsWritten) {
  const auto topics = project_->Topics();
  ASSERT_GT(topics.size(), 6u);
  for (const auto& [number, topic] : topics) {
    const auto loaded = resources::ReadTopic(help_, number, resources::HelpRequest{});
    ASSERT_EQ(loaded.error, resources::kLoadOk) << "topic " << number;
    // Takes a copy so the two writer-computed stream lengths can be cleared before comparing.
    resources::Topic read = *loaded.value;
    // The writer works out the stream lengths; everything else is the source's.
    EXPECT_GT(read.header.attrStreamLength, 0) << "topic " << number;
    EXPECT_GT(read.header.charStreamLength, 0) << "topic " << number;
    // With both lengths zeroed, equality holds only if the source topic also carries zero in both.
    read.header.attrStreamLength = read.header.charStreamLength = 0;
    EXPECT_EQ(read, topic) << "topic " << number;
  }
}

TEST_F(RealSources, ApiDumpNamesEveryItemAndField) {
  const std::string dump = DumpApi(api_);
  for (const auto& [number, source] : project_->menus.menus) {
    EXPECT_NE(dump.find("[menu " + std::to_string(number) + "]"), std::string::npos);
    for (const auto& item : source.menu.items) {
      // The dump shows item text converted from CP437 to UTF-8 and wrapped in quotes.
      EXPECT_NE(dump.find("\"" + Cp437ToUtf8(item.text) + "\""), std::string::npos) << item.text;
    }
  }
  for (const auto& [number, source] : project_->forms) {
    EXPECT_NE(dump.find("[form " + std::to_string(number) + "] fields " + std::to_string(source.form.fields.size())),
              std::string::npos);
    for (const auto& f : source.form.fields) {
      // The expected line uses the caption with trailing spaces removed. Fields are separated by
      // two spaces.
      std::string caption = f.caption;
      while (!caption.empty() && caption.back() == ' ') caption.pop_back();
      const std::string line = "field " + std::to_string(f.fieldNumber) + "  " + FieldKindName(f.kind) +
                               "  caption \"" + Cp437ToUtf8(caption) + "\"";
      EXPECT_NE(dump.find(line), std::string::npos) << line;
      const std::string place = "offset " + std::to_string(f.offset) + "  size " + std::to_string(f.size);
      EXPECT_NE(dump.find(place), std::string::npos) << place;
    }
  }
}

TEST_F(RealSources, HelpDumpShowsEveryTopicAndItsArt) {
  const std::string dump = DumpHelp(help_);
  for (const auto& [number, topic] : project_->Topics()) {
    const std::string head = "[topic " + std::to_string(number) + "] " +
                             (topic.header.IsHelpWindow() ? "help" : "screen") + ", title \"" +
                             Cp437ToUtf8(topic.title) + "\"";
    EXPECT_NE(dump.find(head), std::string::npos) << head;
    for (int r = 0; r < topic.contentRows; ++r) {
      // chars holds contentRows rows of contentColumns bytes each, so with 70 columns row 2 starts
      // at byte 140.
      const auto begin = topic.chars.begin() + static_cast<long>(r) * topic.contentColumns;
      // Each content row must appear in the dump whole, between bars.
      const std::string row = "|" + Cp437ToUtf8(std::string(begin, begin + topic.contentColumns)) + "|";
      EXPECT_NE(dump.find(row), std::string::npos) << "topic " << number << " row " << r + 1;
    }
  }
}

TEST_F(RealSources, BuildWritesTheFilesTheReadersTake) {
  // The process id keeps concurrent runs from sharing a directory. remove_all clears anything left
  // by an earlier run.
  const fs::path out = fs::path(testing::TempDir()) / ("pictdexrc_build_" + std::to_string(::getpid()));
  fs::remove_all(out);
  std::ostringstream errors;
  ASSERT_EQ(BuildResources(PICTDEX_RES_DIR, out, errors), 0) << errors.str();
  // Each file on disk must match the in-memory image byte for byte.
  for (const auto& [name, expected] : {std::pair{kApiFileName, api_}, std::pair{kHelpFileName, help_}}) {
    std::ifstream in(out / name, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, expected) << name;
  }
  // After a successful build no temporary file is left beside PICTDEX.API.
  EXPECT_FALSE(fs::exists(out / (std::string(kApiFileName) + ".tmp")));
}

}  // namespace
}  // namespace pictdexrc
