#pragma once
// A disk whose names hold what a Linux file system allows and a catalogue
// line must survive: quotes, commas, blanks, control bytes, escape
// sequences, bytes that are not UTF-8, names alike but for case, long
// names, links that lead nowhere or in a circle, a pipe, an unreadable
// file, a folder named like a picture.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// Makes the disk in `folder` (created); returns how many pictures a listing
// of "*.GIF" must show: the regular files and the link to one.
inline int MakeHostileDisk(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  const std::vector<std::string> pictures{
      "a\"b.gif", "c,d.gif", "e f.gif", "\x1b[31mred\x1b[0m.gif", "\x07\x08\x7f.gif",
      "\x1b]0;title\x07.gif", "caf\xe9.gif", "\xff\xfe.gif", "Same.gif", "SAME.GIF", "same.Gif",
      "a very long name of a picture.gif", "x.y.z.gif", "new\nline.gif", "cr\r.gif",
      "\"\"\"\".gif", ",,,.gif", "   .gif", "unreadable.gif"};
  size_t size = 1;
  for (const auto& name : pictures) {
    std::ofstream(folder / name, std::ios::binary) << std::string(size, 'G');
    size += 54321;
  }
  ::chmod((folder / "unreadable.gif").c_str(), 0);
  fs::create_symlink("a\"b.gif", folder / "link.gif");
  fs::create_symlink("nowhere.gif", folder / "dangling.gif");
  fs::create_symlink("loop.gif", folder / "loop.gif");
  fs::create_directories(folder / "SUB.GIF");
  ::mkfifo((folder / "pipe.gif").c_str(), 0644);
  return static_cast<int>(pictures.size()) + 1;
}

}  // namespace testsupport
