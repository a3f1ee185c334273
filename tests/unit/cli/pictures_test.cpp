// `show` and the contact sheet on a catalogue whose GIF.DB holds thumbnails:
// the drawings' escape sequences, and the sheet read back as HTML (and, where
// a browser is at hand, looked at as a picture).
#include <glib.h>
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>
#include <png.h>

#include <clocale>
#include <fstream>
#include <regex>
#include <sstream>

#include "catalogue/lines.h"
#include "cli/contact_sheet.h"
#include "cli/show.h"
#include "support/case_name.h"
#include "support/fixture.h"
#include "support/made_pictures.h"

namespace {

using catalogue::CatalogueLine;
using catalogue::FactsStore;
using catalogue::PictureFacts;
using catalogue::VolumeName;
using testsupport::kBlue;
using testsupport::kRed;
using testsupport::Rgb;

// Holds markup, quotes and an ampersand, so the sheet must escape it both in alt text and in
// captions.
constexpr const char* kHostileName = "<script>alert(\"1\")</script> & 'x'.jpg";

// Facts for one picture, at a fixed 300000 bytes and 400x200. The catalogue line is built from the
// short name, and an empty thumbnail stands for a picture without one.
PictureFacts Picture(std::string_view volume, std::string shortName, std::string longName, std::string thumbnail) {
  PictureFacts f;
  f.volume = VolumeName(volume);
  f.line = CatalogueLine(shortName, 300000, volume);
  f.shortName = std::move(shortName);
  f.longName = std::move(longName);
  f.size = 300000;
  f.width = 400;
  f.height = 200;
  f.thumbnail = std::move(thumbnail);
  return f;
}

// HOLIDAY: a red-and-blue picture, one of a hostile name, one without a
// thumbnail; OLDDISK: a line catalogued before GIF.DB.
class WithThumbnails : public ::testing::Test {
 protected:
  // The thumbnail is 160x80, half red and half blue, stored as JPEG at quality 85. GIF.DB gets
  // facts for HOLIDAY alone, so OLDDISK's TREE has a catalogue line but no facts.
  void SetUp() override {
    folder.WriteDefaultSettings();
    const std::string thumb = pictures::EncodeJpeg(testsupport::Halves(160, 80, kRed, kBlue), 85);
    std::vector<PictureFacts> holiday = {Picture("HOLIDAY", "BEACH", "Red and blue.jpg", thumb),
                                         Picture("HOLIDAY", "SCRIPT~1", kHostileName, thumb),
                                         Picture("HOLIDAY", "BROKEN", "Broken.png", "")};
    std::vector<std::string> lines;
    for (const auto& p : holiday) lines.push_back(p.line);
    lines.push_back(CatalogueLine("TREE", 5000, "OLDDISK"));
    // The catalogue lines are written sorted, not in the order they were built.
    std::sort(lines.begin(), lines.end());
    folder.WriteQuoted("GIF.CAT", lines);
    folder.WriteQuoted("GIF.VOL", {catalogue::HeaderLine(), catalogue::VolumeLine("HOLIDAY", 900, 3),
                                   catalogue::VolumeLine("OLDDISK", 5, 1)});
    FactsStore::Open((folder.Path() / "GIF.DB").string(), FactsStore::Access::Write)
        ->PutVolume(VolumeName("HOLIDAY"), holiday);
  }
  // Runs show, expects kOk, and returns what went to standard output. Standard error is shown on
  // failure.
  std::string Show(std::vector<std::string> patterns, cli::ShowOptions options) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::Show(folder.Path(), patterns, {}, options, cli::Io{out, err}), cli::kOk) << err.str();
    return out.str();
  }
  // Runs the contact sheet with the given filter, which by default keeps every line.
  std::string Sheet(cli::FactFilter filter = {}) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::ContactSheet(folder.Path(), filter, cli::Io{out, err}), cli::kOk) << err.str();
    return out.str();
  }
  testsupport::TempFolder folder;
};

// Every colour a drawing sets in 24 bits.
std::vector<Rgb> TrueColours(const std::string& text) {
  std::vector<Rgb> out;
  // Matches an SGR sequence setting foreground (38) or background (48) in 24 bits, with other
  // parameters allowed before it, and captures the three numbers. For example, ESC[1;38;2;255;0;0m
  // gives 255, 0, 0.
  static const std::regex sgr("\x1b\\[(?:[0-9;]*;)?[34]8;2;([0-9]+);([0-9]+);([0-9]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), sgr); it != std::sregex_iterator(); ++it)
    out.push_back(Rgb{uint8_t(std::stoi((*it)[1])), uint8_t(std::stoi((*it)[2])), uint8_t(std::stoi((*it)[3]))});
  return out;
}

// A difference under 60 in each channel allows for the losses of JPEG and of the drawing.
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 60 && std::abs(a.g - b.g) < 60 && std::abs(a.b - b.b) < 60; }
bool HasColour(const std::vector<Rgb>& colours, Rgb c) {
  return std::any_of(colours.begin(), colours.end(), [&](Rgb x) { return Near(x, c); });
}

struct Drawing {
  const char* name;
  const char* locale;  // LC_CTYPE while drawing
  cli::ShowOptions options;
  bool escapes;      // any escape sequence at all
  bool trueColour;   // red and blue set in 24 bits
  bool sixelFrame;   // DCS ... q ... ST
  bool beyondAscii;  // symbols other than ASCII
};

class ShowDrawings : public WithThumbnails, public ::testing::WithParamInterface<Drawing> {};

TEST_P(ShowDrawings, DrawTheThumbnailAsAsked) {
  const Drawing& d = GetParam();
  // The locale is saved and put back right after drawing, so later tests keep theirs. The test is
  // skipped where the locale does not exist.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, d.locale)) GTEST_SKIP() << "no locale " << d.locale;
  const std::string out = Show({"beach"}, d.options);
  std::setlocale(LC_CTYPE, before.c_str());
  // The first output line is the catalogue line, with BEACH padded. The drawing is everything
  // after it.
  ASSERT_TRUE(out.starts_with("BEACH   ")) << out;
  const std::string drawing = out.substr(out.find('\n') + 1);
  EXPECT_EQ(drawing.find('\x1b') != std::string::npos, d.escapes);
  const auto colours = TrueColours(drawing);
  EXPECT_EQ(HasColour(colours, kRed) && HasColour(colours, kBlue), d.trueColour) << colours.size() << " colours";
  // A sixel frame: ESC P (DCS), then a 'q' after it, then ESC backslash (ST) after that.
  const size_t dcs = drawing.find("\x1bP");
  EXPECT_EQ(dcs != std::string::npos && drawing.find('q', dcs) != std::string::npos &&
                drawing.find("\x1b\\", dcs) != std::string::npos,
            d.sixelFrame);
  // Any byte at or above 0x80 means symbols beyond ASCII.
  EXPECT_EQ(std::any_of(drawing.begin(), drawing.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }),
            d.beyondAscii);
}

// Every drawing is asked at 20x8. terminal stays false unless given.
cli::ShowOptions Options(const char* format, const char* colors, bool terminal = false) {
  cli::ShowOptions o;
  o.format = format;
  o.colors = colors;
  o.size = std::make_pair(20, 8);
  o.terminal = terminal;
  return o;
}

// In the C locale, symbols still use escapes and true colour but stay ASCII. Colours "none" keeps
// escapes but sets no 24-bit red or blue. Sixels carry no true-colour SGR and no high bytes. An
// empty format and empty colours off a terminal give no escapes at all.
INSTANTIATE_TEST_SUITE_P(
    Show, ShowDrawings,
    ::testing::Values(Drawing{"SymbolsInTruecolour", "C.UTF-8", Options("symbols", "full"), true, true, false, true},
                      Drawing{"AsciiWithoutUtf8", "C", Options("symbols", "full"), true, true, false, false},
                      Drawing{"NoColours", "C.UTF-8", Options("symbols", "none"), true, false, false, true},
                      Drawing{"SixelFrame", "C.UTF-8", Options("sixels", "full"), true, false, true, false},
                      Drawing{"NoTerminalLinesAlone", "C.UTF-8", Options("", ""), false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WithThumbnails, ShowOfLinesWithoutThumbnailsGivesTheLinesAlone) {
  const std::string out = Show({"broken", "tree"}, Options("symbols", "full"));
  // BROKEN and TREE each give only their line: exactly two line ends and no escape.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
}

// The sheet as libxml2's HTML parser reads it.
struct Parsed {
  // Parsed as UTF-8, with errors and warnings silenced and no network access. doc may be null,
  // which each test asserts against.
  explicit Parsed(const std::string& html)
      : doc(htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "utf-8",
                           HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET)) {}
  ~Parsed() { xmlFreeDoc(doc); }
  // Evaluates the XPath and returns each node's text content, or else the named attribute. A
  // missing attribute gives "".
  std::vector<std::string> All(const char* xpath, const char* attribute = nullptr) {
    std::vector<std::string> out;
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    xmlXPathObjectPtr found = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), context);
    for (int i = 0; found && found->nodesetval && i < found->nodesetval->nodeNr; ++i) {
      xmlNodePtr node = found->nodesetval->nodeTab[i];
      xmlChar* text = attribute ? xmlGetProp(node, reinterpret_cast<const xmlChar*>(attribute)) : xmlNodeGetContent(node);
      out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      xmlFree(text);
    }
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(context);
    return out;
  }
  htmlDocPtr doc;
};

TEST_F(WithThumbnails, ContactSheetHoldsEachPictureGroupedByVolume) {
  const std::string html = Sheet();
  Parsed sheet(html);
  ASSERT_TRUE(sheet.doc);
  // One heading per volume, in catalogue order.
  EXPECT_EQ(sheet.All("//h2"), (std::vector<std::string>{"HOLIDAY", "OLDDISK"}));
  EXPECT_EQ(sheet.All("//script").size(), 0u) << "a name is never markup";
  // Only two images, since BROKEN has no thumbnail and TREE no facts.
  EXPECT_EQ(sheet.All("//img", "alt"), (std::vector<std::string>{"Red and blue.jpg", kHostileName}));
  // A placeholder for the picture without a thumbnail and the line without facts.
  EXPECT_EQ(sheet.All("//div[@class='none']", "aria-label"), (std::vector<std::string>{"Broken.png", "TREE"}));
  const auto captions = sheet.All("//figcaption");
  // One caption per catalogue line, four in all.
  ASSERT_EQ(captions.size(), 4u);
  // The long name and the rest are separate elements whose texts xmlNodeGetContent joins with no
  // gap.
  EXPECT_NE(captions[0].find("Red and blue.jpgBEACH · HOLIDAY · 300000 bytes · 400x200"), std::string::npos)
      << captions[0];
  for (const std::string& src : sheet.All("//img", "src")) {
    ASSERT_TRUE(src.starts_with("data:image/jpeg;base64,"));
    gsize size = 0;
    // 23 is the length of "data:image/jpeg;base64,".
    guchar* bytes = g_base64_decode(src.c_str() + 23, &size);
    const auto image = pictures::DecodeThumbnail(std::string(reinterpret_cast<char*>(bytes), size));
    g_free(bytes);
    ASSERT_TRUE(image);
    // The embedded thumbnail keeps its stored 160x80.
    EXPECT_EQ(image->width, 160);
    EXPECT_EQ(image->height, 80);
  }
  // No "://" means nothing outside the page is fetched. The page also sets an A4 print size.
  EXPECT_EQ(html.find("://"), std::string::npos) << "nothing to fetch";
  EXPECT_NE(html.find("@page { size: A4"), std::string::npos);
}

TEST_F(WithThumbnails, ContactSheetTakesTheVolumeAndFindsFilters) {
  struct Case {
    const char* name;
    cli::FactFilter filter;
    std::vector<std::string> headings;
    size_t figures;
  };
  // Every HOLIDAY picture is exactly 400x200, so atLeast keeps all three, while TREE has no facts
  // and drops out. With smaller at 1000, no figure stays, and so no heading either.
  cli::FactFilter holiday, large, tiny;
  holiday.volume = "HOLIDAY";
  large.atLeast = std::make_pair(400, 200);
  tiny.smaller = 1000;
  for (const Case& c : {Case{"volume", holiday, {"HOLIDAY"}, 3}, Case{"at least", large, {"HOLIDAY"}, 3},
                        Case{"smaller", tiny, {}, 0}}) {
    Parsed sheet(Sheet(c.filter));
    EXPECT_EQ(sheet.All("//h2"), c.headings) << c.name;
    EXPECT_EQ(sheet.All("//figure").size(), c.figures) << c.name;
  }
}

// The sheet in a real browser: the thumbnails' red and blue are on its screenshot.
TEST_F(WithThumbnails, ContactSheetOpensInABrowser) {
  // The test is skipped rather than failed where chromium is missing.
  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium is not installed (make test installs it)";
  const auto page = folder.Path() / "sheet.html";
  std::ofstream(page) << Sheet();
  const auto shot = folder.Path() / "shot.png";
  // Runs headless in the folder with HOME there, stopped after 120 seconds, and takes an 800x600
  // screenshot of the local page. Its output goes to browser.log, shown if the run is skipped.
  const std::string command = "cd '" + folder.Path().string() +
                              "' && HOME=. timeout 120 chromium --headless --no-sandbox --disable-gpu "
                              "--hide-scrollbars --window-size=800,600 --screenshot=shot.png file://" +
                              page.string() + " >browser.log 2>&1";
  if (std::system(command.c_str()) != 0 || !std::filesystem::exists(shot))
    GTEST_SKIP() << "chromium could not run here: " << folder.Read("browser.log");
  // Read through libpng's simplified API, converted to 3-byte RGB.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  size_t red = 0, blue = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const Rgb c{rgb[i], rgb[i + 1], rgb[i + 2]};
    red += Near(c, kRed);
    blue += Near(c, kBlue);
  }
  // Two thumbnails of 160x80 are on the first screen: half of each red, half blue.
  EXPECT_GT(red, 2u * 60 * 60);
  EXPECT_GT(blue, 2u * 60 * 60);
}

TEST(HtmlEscaped, EscapesEveryMarkupCharacter) {
  // Each of the five markup characters becomes an entity, with the apostrophe written numerically.
  EXPECT_EQ(cli::HtmlEscaped("a<b>&\"c'd"), "a&lt;b&gt;&amp;&quot;c&#39;d");
}

}  // namespace
