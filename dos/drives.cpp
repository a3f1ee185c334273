/*
 * Turns the text given to DIR into a Place, lists the removable media mounted now, and finds a
 * folder's volume label and serial. Floppy letters use the most recently mounted medium and walk
 * each DOS path component by its real name or its short name. Any other text names a folder
 * relative to the catalogue folder, the home folder or the root; a path that is not a folder is
 * split at the disk image or partition it runs through. Mount data comes from
 * /proc/self/mountinfo. A label comes from the FAT device, udev's links or the folder's name, and
 * is always shaped by LabelText.
 */
#include "dos/drives.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dos/fat.h"
#include "dos/names.h"
#include "dos/vfat.h"
#include "dos/volume_id.h"

namespace dos {
namespace fs = std::filesystem;

namespace {

std::string Trim(std::string_view s) {
  // Strips blanks and tabs only; an all-blank text gives an empty string.
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::string HomeFolder() {
  // A HOME that is set but empty falls through to the password entry; an empty result makes
  // FindPlace refuse "~/" paths.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid())) return pw->pw_dir;
  return {};
}

std::string UserName() {
  // An empty result leaves RemovableMedia looking under /media alone.
  if (const char* user = std::getenv("USER"); user && *user) return user;
  if (const passwd* pw = ::getpwuid(::getuid())) return pw->pw_name;
  return {};
}

bool IsDirectory(const fs::path& p) {
  struct stat st;
  // stat follows links, so a link to a folder counts; a missing path or any stat failure is false.
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The subfolder of `folder` that a DOS path component names: its own name
// in any case, or its short name.
std::optional<fs::path> FindSubfolder(const fs::path& folder, std::string_view component) {
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename());
  // A folder that cannot be listed, or is only partly listed, matches nothing.
  if (ec) return std::nullopt;
  std::vector<std::string> shorts = ShortNames(names);
  // Pass 0 tries every real name before any short name, so a folder whose own name matches wins
  // over another whose short name does; entries that are not folders are passed over in both
  // passes.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string& candidate = pass == 0 ? names[i] : shorts[i];
      if (EqualNoCase(candidate, component) && IsDirectory(folder / names[i]))
        return folder / names[i];
    }
  }
  return std::nullopt;
}

std::optional<Place> FloppyPlace(char letter, std::string_view rest, const MediaList& media) {
  // The text after the last separator is the pattern and is never walked: "PICS\*.GIF" walks
  // "PICS\" and keeps "*.GIF".
  auto sep = rest.find_last_of("\\/");
  std::string_view dosPath = sep == std::string_view::npos ? std::string_view{} : rest.substr(0, sep + 1);
  Place place;
  place.letter = letter;
  place.pattern = std::string(sep == std::string_view::npos ? rest : rest.substr(sep + 1));
  std::vector<fs::path> mounted = media ? media() : std::vector<fs::path>{};
  // No medium mounted means the drive is not ready, so there is no place.
  if (mounted.empty()) return std::nullopt;
  fs::path folder = mounted.front();
  std::string shown = std::string(1, letter) + ":\\";
  std::string component;
  // Empty and "." components leave the folder as it is, and ".." fails. Each other step adds the
  // component in upper case to the shown path and the real name to volumeFolder: component "pics"
  // matching folder "Pics" gives "A:\PICS" and "\Pics".
  auto step = [&]() -> bool {
    if (component.empty() || component == ".") return true;
    if (component == "..") return false;  // never above the medium's root
    auto sub = FindSubfolder(folder, component);
    if (!sub) return false;
    folder = *sub;
    if (shown.back() != '\\') shown += '\\';
    shown += UpperAscii(component);
    if (place.volumeFolder.back() != '\\') place.volumeFolder += '\\';
    place.volumeFolder += folder.filename().string();
    component.clear();
    return true;
  };
  for (char c : dosPath) {
    if (c == '\\' || c == '/') {
      if (!step()) return std::nullopt;
      component.clear();
    } else {
      component += c;
    }
  }
  place.folder = folder;
  // The label stays the medium's root even when a subfolder is listed.
  place.labelFolder = mounted.front();
  place.directoryText = shown;
  return place;
}

// A folder path that runs through a regular file or a block device names a
// folder inside the disk that file or device holds: `image`, and the steps
// inside it. False when the path names no such place.
bool IsDisk(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode));
}

bool SplitAtImage(const fs::path& folder, fs::path& image, std::vector<std::string>& steps, int& partition) {
  // Walks up from the deepest component until a path exists, gathering the missing names. That
  // first existing path must be a file or block device: "/m/stick.img/PICS" with stick.img a file
  // gives image stick.img and steps {"PICS"}.
  fs::path p = folder.lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  std::vector<std::string> inside;
  for (; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    struct stat st;
    if (::stat(p.c_str(), &st) == 0) {
      if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) return false;
      image = p;
      steps.assign(inside.rbegin(), inside.rend());
      return true;
    }
    // Errors other than a missing entry, such as no permission, end the search with no image.
    if (errno != ENOENT && errno != ENOTDIR) return false;
    // "stick.img@2": partition 2 of stick.img, where no file has that name.
    if (auto n = PartitionSuffix(p.filename().string()); n && IsDisk(p.parent_path() / n->first)) {
      image = p.parent_path() / n->first;
      partition = n->second;
      steps.assign(inside.rbegin(), inside.rend());
      return true;
    }
    inside.push_back(p.filename().string());
  }
  return false;
}

}  // namespace

std::optional<std::pair<std::string, int>> PartitionSuffix(std::string_view name) {
  const size_t at = name.rfind('@');
  // One to three digits after '@', with at least one character before it: "x@1000" fails the
  // length test.
  if (at == std::string_view::npos || at == 0 || at + 1 == name.size() || name.size() - at > 4) return std::nullopt;
  int n = 0;
  for (char c : name.substr(at + 1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // "x@0" and "x@012" are refused, so each number has one spelling.
  if (n < 1 || name[at + 1] == '0') return std::nullopt;
  return std::pair{std::string(name.substr(0, at)), n};
}

std::optional<Place> FindPlace(std::string_view text, const fs::path& catalogueFolder,
                               const MediaList& media) {
  std::string t = Trim(text);
  std::optional<Place> place;
  // OR-ing 0x20 lowercases an ASCII letter for the range test; drive letters other than A and B
  // name nothing.
  if (t.size() >= 2 && t[1] == ':' && ((t[0] | 0x20) >= 'a' && (t[0] | 0x20) <= 'z')) {
    char letter = UpperAscii(t[0]);
    if (letter != 'A' && letter != 'B') return std::nullopt;
    place = FloppyPlace(letter, std::string_view(t).substr(2), media);
  } else {
    place.emplace();
    // Only '/' separates the folder from the pattern on this path.
    auto slash = t.rfind('/');
    std::string folderText = slash == std::string::npos ? std::string() : t.substr(0, slash + 1);
    place->pattern = slash == std::string::npos ? t : t.substr(slash + 1);
    fs::path folder;
    if (folderText.empty()) {
      // The catalogue folder itself, as the program lists it for its own
      // files: no disk, and never the folders below it.
      folder = catalogueFolder;
      // Only a pattern with no folder lists the catalogue folder alone.
      place->allFolders = false;
    } else if (folderText.starts_with("~/")) {
      std::string home = HomeFolder();
      if (home.empty()) return std::nullopt;
      folder = fs::path(home) / folderText.substr(2);
    } else if (folderText.starts_with("/")) {
      folder = folderText;
    } else {
      folder = catalogueFolder / folderText;
    }
    place->folder = folder;
    place->labelFolder = folder;
    place->directoryText = folder.lexically_normal().string();
    // The split's result is not checked: when no image is found, image stays empty and the place
    // is still returned.
    if (!IsDirectory(folder)) SplitAtImage(folder, place->image, place->imageFolder, place->partition);
  }
  if (!place) return std::nullopt;
  if (place->pattern.empty()) place->pattern = "*.*";
  if (!IsValidPattern(place->pattern)) return std::nullopt;
  return place;
}

namespace {
std::string UnescapeOctal(std::string_view field) {
  std::string decoded;
  for (size_t i = 0; i < field.size(); ++i) {
    // mountinfo writes blanks and similar characters as a backslash and three octal digits, so
    // "MY\040DISK" becomes "MY DISK"; a backslash without three digits is kept as it is.
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      decoded += static_cast<char>(std::stoi(std::string(field.substr(i + 1, 3)), nullptr, 8));
      i += 3;
    } else {
      decoded += field[i];
    }
  }
  return decoded;
}
}  // namespace

std::vector<Mount> Mounts(std::string_view mountinfo) {
  std::vector<Mount> mounts;
  std::istringstream in{std::string(mountinfo)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id, parent, devno, root, point, word;
    // Lines with fewer than five fields are skipped.
    if (!(fields >> id >> parent >> devno >> root >> point)) continue;
    Mount m;
    m.point = UnescapeOctal(point);
    // Optional fields run up to a lone "-"; the type and source follow it.
    while (fields >> word && word != "-") {
    }
    std::string type, source;
    if (word == "-" && fields >> type >> source) {
      m.type = type;
      m.source = UnescapeOctal(source);
    }
    mounts.push_back(std::move(m));
  }
  return mounts;
}

std::vector<fs::path> MountPoints(std::string_view mountinfo) {
  std::vector<fs::path> points;
  for (const Mount& m : Mounts(mountinfo)) points.push_back(m.point);
  return points;
}

std::vector<fs::path> RemovableMedia(const std::vector<fs::path>& mounts, std::string_view user) {
  std::vector<fs::path> roots;
  if (!user.empty()) {
    roots.push_back(fs::path("/run/media") / user);
    roots.push_back(fs::path("/media") / user);
  }
  roots.emplace_back("/media");
  std::vector<fs::path> media;
  // Goes newest first, so the newest mount is first in the result.
  for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
    fs::path parent = it->parent_path();
    // Only mounts directly inside an automount root count; a mount on a root itself is passed
    // over, and a point mounted twice appears once.
    if (std::find(roots.begin(), roots.end(), parent) == roots.end()) continue;
    if (std::find(roots.begin(), roots.end(), *it) != roots.end()) continue;
    if (std::find(media.begin(), media.end(), *it) == media.end()) media.push_back(*it);
  }
  return media;
}

namespace {
std::string ReadText(const fs::path& p) {
  // A file that cannot be read gives empty text and so no mounts.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

std::vector<fs::path> MountedMedia() {
  return RemovableMedia(MountPoints(ReadText("/proc/self/mountinfo")), UserName());
}

std::string LabelText(std::string_view raw) {
  // A label never starts with a blank (DOS's LABEL refuses one): a folder
  // named " LEAD" is the volume LEAD.
  raw.remove_prefix(std::min(raw.size(), raw.find_first_not_of(' ')));
  std::string out;
  // Stops at 11 characters of output, however long the input is.
  for (size_t i = 0; i < raw.size() && out.size() < 11; ++i) {
    auto u = static_cast<unsigned char>(raw[i]);
    // A UTF-8 lead byte and its continuation bytes become one '_': "Café" gives "CAF_".
    if (u >= 0xC0) {
      while (i + 1 < raw.size() && (static_cast<unsigned char>(raw[i + 1]) & 0xC0) == 0x80) ++i;
      out += '_';
    } else if (u < 0x20 || u >= 0x7F ||
               std::string_view("\"*+,./:;<=>?[\\]|").find(raw[i]) != std::string_view::npos) {
      out += '_';
    } else {
      out += UpperAscii(raw[i]);
    }
  }
  if (out.find_first_not_of(' ') == std::string::npos) return "NO_NAME";
  return out;
}

std::string UnescapeUdev(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    // Only a lowercase "\x" with two hex digits is undone: "My\x20Stick" becomes "My Stick".
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      out += static_cast<char>(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

namespace {
// The name of udev's link in `links` to the block device `device`.
std::optional<std::string> UdevLinkTo(const char* links, dev_t device) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(links, ec)) {
    struct stat dev;
    // stat follows each link to its device; the first block device whose number equals `device`
    // gives the link's name.
    if (::stat(e.path().c_str(), &dev) == 0 && S_ISBLK(dev.st_mode) && dev.st_rdev == device)
      return UnescapeUdev(e.path().filename().string());
  }
  return std::nullopt;
}
}  // namespace

FolderVolume FolderVolumeId(const fs::path& folder) {
  std::error_code ec;
  fs::path canonical = fs::canonical(folder, ec);
  // A folder that cannot be made canonical is still matched by its normal form.
  if (ec) canonical = folder.lexically_normal();
  FolderVolume v;
  auto mounts = Mounts(ReadText("/proc/self/mountinfo"));
  // The last mount on a point is the one seen there.
  auto mount = std::find_if(mounts.rbegin(), mounts.rend(),
                            [&](const Mount& m) { return m.point == canonical; });
  struct stat st;
  if (mount != mounts.rend() && ::stat(canonical.c_str(), &st) == 0) {
    // The device is read only for FAT mounts whose source is a path.
    if ((mount->type == "vfat" || mount->type == "msdos") && mount->source.starts_with('/')) {
      if (std::optional<VolumeId> id = ProbeVolumeId(mount->source)) {
        v.label = id->label;
        v.serial = id->serial;
      }
    }
    if (!v.serial && (mount->type == "vfat" || mount->type == "msdos"))
      v.serial = ReadVfatSerial(canonical);
    // The udev links are tried for any file system type, but only for values that are still
    // missing.
    if (v.label.empty()) v.label = UdevLinkTo("/dev/disk/by-label", st.st_dev).value_or("");
    if (!v.serial)
      if (auto uuid = UdevLinkTo("/dev/disk/by-uuid", st.st_dev)) v.serial = SerialFromText(*uuid);
  }
  if (v.label.empty()) {
    v.label = canonical.filename().string();
    // A path ending in a separator has an empty file name, so its parent's name is used instead.
    if (v.label.empty()) v.label = canonical.parent_path().filename().string();
  }
  v.label = LabelText(v.label);
  return v;
}

}  // namespace dos
