// Writes a few small, valid resource and help files as the fuzzers' seeds:
// make_corpus <folder> fills <folder>/api, <folder>/help and a folder for
// each kind of picture.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "resources/writer.h"
#include "support/made_pictures.h"

namespace {

using namespace resources;
namespace fs = std::filesystem;

// Creates the parent folders first, so a seed in a new subfolder such as api or gif can be
// written. The stream is opened in binary mode so the bytes go out untranslated.
void Save(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Four items in order: one left at its defaults, a normal item, a separator with no text, and a
// checked item.
Menu SmallMenu() {
  return Menu{8, {MenuItem{}, MenuItem{kItemNormal, 3, 'R', "Read"}, MenuItem{kItemSeparator, 0, 0, ""},
                  MenuItem{kItemChecked, 4, 'Q', "Quit"}}};
}

Form SmallForm() {
  // Both labels are padded with spaces to 20 characters. The numbers are used as given; the fuzz
  // targets only need them to read back unchanged.
  FieldRecord entry{"Drive               ", 'D', 2, 3, 22, 0, 0x1F, 0x4E, 5, 0, 1, 3, 0, 1, 0, 0, 0, 0, 22};
  FieldRecord button{"OK                  ", 'O', 4, 3, 6, 0, 0x1F, 0x4E, 5, 0, 2, 6, 0, 2, 0, 0, 0, 22, 2};
  return Form{{entry, button}};
}

// The frame is two larger than the content in each direction. chars and attrs each get rows *
// columns cells, the count help_fuzz demands. Attribute and character vary by cell index: in a 2
// by 10 topic, cells 0 and 9 get attribute 136, and cells 0, 7 and 14 get character 28.
Topic SmallTopic(int rows, int columns, const std::string& title) {
  Topic t;
  t.header.bits = 0x4000 | 0x10 | 1;
  t.header.attr = 0x1F;
  t.header.row = 3;
  t.header.column = 5;
  t.header.rows = static_cast<uint8_t>(rows + 2);
  t.header.columns = static_cast<uint8_t>(columns + 2);
  t.header.contentRows = static_cast<uint8_t>(rows);
  t.header.contentColumns = static_cast<uint8_t>(columns);
  t.header.flags = 0x400;
  t.header.titlePosition = 2;
  t.title = title;
  t.contentRows = rows;
  t.contentColumns = columns;
  for (int i = 0; i < rows * columns; ++i) {
    t.attrs.push_back(i % 9 == 0 ? 136 : 0x1F);
    t.chars.push_back(i % 7 == 0 ? 28 : static_cast<uint8_t>('a' + i % 26));
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count prints the usage line and exits with 2, writing nothing.
  if (argc != 2) {
    std::cerr << "usage: make_corpus <folder>\n";
    return 2;
  }
  const fs::path root = argv[1];
  ApiContents all;
  all.menuSettings[1] = MenuSettings{};
  all.menus[1] = SmallMenu();
  all.forms[1] = SmallForm();
  all.forms[2] = Form{};
  Save(root / "api" / "all_sections", WriteApi(all));
  ApiContents menus;
  menus.menus[3] = SmallMenu();
  Save(root / "api" / "menu_3", WriteApi(menus));
  ApiContents forms;
  forms.forms[2] = SmallForm();
  Save(root / "api" / "form_2", WriteApi(forms));
  // Bodies without a directory, for resource number 0.
  ApiContents bare;
  bare.menus[1] = SmallMenu();
  const auto withDirectory = WriteApi(bare);
  // 82 + 2 + 2 + 10 + 2 + 2 is 100, so the seed is everything the writer produced after its first
  // 100 bytes.
  Save(root / "api" / "menu_body", std::vector<uint8_t>(withDirectory.begin() + 82 + 2 + 2 + 10 + 2 + 2,
                                                        withDirectory.end()));

  // Topic 2 is left out, so a read of topics 0 to 3 also meets a number the file lacks and must
  // report it as not found.
  Save(root / "help" / "three_topics",
       WriteHelp({{0, SmallTopic(2, 10, "Index")}, {1, SmallTopic(4, 20, "Read")}, {3, SmallTopic(1, 1, "")}}));
  // The one-topic form, which help_fuzz reads with fileMode 1 at topic 0.
  Save(root / "help" / "one_topic", WriteTopic(SmallTopic(3, 12, "Own file")));

  using namespace testsupport;
  // The picture helpers return text strings; this turns one into the byte vector Save takes.
  auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  Save(root / "gif" / "transparent", text(Gif(40, 20, kRed, false)));
  Save(root / "gif" / "interlaced", text(Gif(24, 36, kBlue, true)));
  Save(root / "jpeg" / "halves", text(pictures::EncodeJpeg(Halves(48, 32, kRed, kBlue), 80)));
  Save(root / "jpeg" / "exif_thumbnail",
       text(JpegWithExif(Halves(32, 24, kRed, kBlue), ExifSegment(6, pictures::EncodeJpeg(Halves(16, 12, kGreen, kRed), 70)))));
  Save(root / "png" / "halves", text(Png(Halves(30, 20, kRed, kBlue))));
  Save(root / "png" / "transparent", text(Png(Halves(20, 30, kGreen, kBlue), 10)));
  return 0;
}
