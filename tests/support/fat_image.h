#pragma once
// FAT disk images made the way people make them, with dosfstools' mkfs.fat
// and mtools, and mtools' own mdir as an independent reading of them.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// Runs a tool and returns its standard output; nullopt when it fails.
inline std::optional<std::string> RunTool(const std::vector<std::string>& args) {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::close(out[0]);
    // mkfs.fat lives in sbin; mtools checks a geometry no drive of its table has.
    std::string path = std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    ::setenv("PATH", (path + ":/usr/sbin:/sbin").c_str(), 1);
    ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

class FatImage {
 public:
  // `fatBits` 12, 16 or 32; `label` empty for none; `serial` as "1A2B3C4D".
  FatImage(std::filesystem::path path, int fatBits, const std::string& label = "",
           const std::string& serial = "")
      : path_(std::move(path)) {
    std::filesystem::create_directories(path_.parent_path());
    // The smallest sizes each type allows with one sector a cluster.
    std::string kb = fatBits == 12 ? "1440" : fatBits == 16 ? "4200" : "34000";
    std::vector<std::string> args{"mkfs.fat", "-F", std::to_string(fatBits), "-C"};
    if (fatBits != 12) args.insert(args.end(), {"-s", "1"});
    if (!label.empty()) args.insert(args.end(), {"-n", label});
    if (!serial.empty()) args.insert(args.end(), {"-i", serial});
    args.insert(args.end(), {path_.string(), kb});
    ok_ = RunTool(args).has_value();
  }
  bool Ok() const { return ok_; }
  const std::filesystem::path& Path() const { return path_; }

  // A file of `size` bytes at `name` ("PHOTOS/x.gif") on the disk.
  FatImage& Copy(const std::string& name, size_t size) {
    std::filesystem::path source = path_.string() + ".source";
    std::ofstream(source, std::ios::binary) << std::string(size, 'G');
    Tool({"mcopy", "-i", path_.string(), source.string(), "::" + name});
    std::filesystem::remove(source);
    return *this;
  }
  // A file holding `bytes`.
  FatImage& CopyBytes(const std::string& name, const std::string& bytes) {
    std::filesystem::path source = path_.string() + ".source";
    std::ofstream(source, std::ios::binary) << bytes;
    Tool({"mcopy", "-i", path_.string(), source.string(), "::" + name});
    std::filesystem::remove(source);
    return *this;
  }
  FatImage& Folder(const std::string& name) { return Tool({"mmd", "-i", path_.string(), "::" + name}); }
  FatImage& Delete(const std::string& name) { return Tool({"mdel", "-i", path_.string(), "::" + name}); }
  FatImage& Attribute(const std::string& flags, const std::string& name) {
    return Tool({"mattrib", "-i", path_.string(), flags, "::" + name});
  }
  // mdir's listing of a folder ("/" or "/PHOTOS").
  std::string Mdir(const std::string& folder = "/") const {
    return RunTool({"mdir", "-i", path_.string(), "::" + folder}).value_or("");
  }
  // The same for the folder and every folder below it.
  std::string MdirTree(const std::string& folder = "/") const {
    return RunTool({"mdir", "-/", "-i", path_.string(), "::" + folder}).value_or("");
  }

 private:
  FatImage& Tool(const std::vector<std::string>& args) {
    ok_ = ok_ && RunTool(args).has_value();
    return *this;
  }
  std::filesystem::path path_;
  bool ok_ = false;
};

// A disk image of `mb` MiB with the partition table that sfdisk makes of
// `script` ("label: dos" or "label: gpt", then one line a partition).
inline bool MakePartitionedImage(const std::filesystem::path& path, int mb, const std::string& script) {
  std::filesystem::create_directories(path.parent_path());
  { std::ofstream(path, std::ios::binary | std::ios::trunc); }
  std::filesystem::resize_file(path, static_cast<uintmax_t>(mb) << 20);
  const std::filesystem::path scriptFile = path.string() + ".sfdisk";
  std::ofstream(scriptFile) << script;
  bool ok = RunTool({"sh", "-c", "sfdisk -q \"$0\" < \"$1\"", path.string(), scriptFile.string()}).has_value();
  std::filesystem::remove(scriptFile);
  return ok;
}

// A FAT file system made inside an image from sector `start` on, `kb` long,
// labelled, with a file of `size` bytes named `file` on it when one is named.
inline bool MakeFatAt(const std::filesystem::path& path, uint64_t start, uint64_t kb, const std::string& label,
                      const std::string& file = "", size_t size = 0) {
  if (!RunTool({"mkfs.fat", "-n", label, "--offset", std::to_string(start), path.string(), std::to_string(kb)}))
    return false;
  if (file.empty()) return true;
  const std::filesystem::path source = path.string() + ".source";
  std::ofstream(source, std::ios::binary) << std::string(size, 'G');
  bool ok = RunTool({"mcopy", "-i", path.string() + "@@" + std::to_string(start * 512), source.string(),
                     "::" + file})
                .has_value();
  std::filesystem::remove(source);
  return ok;
}

// What mdir shows: the label ("" for none), the serial number's text, each
// file as "BASE.EXT size YYYY-MM-DD HH:MM", bytes free.
struct MdirListing {
  std::string label;
  std::string serial;
  std::vector<std::string> files;
  uint64_t bytesFree = 0;
};

inline MdirListing ParseMdir(const std::string& text) {
  MdirListing m;
  std::istringstream in(text);
  std::string line;
  bool entries = false;
  auto digits = [](const std::string& s) {
    std::string d;
    for (char c : s)
      if (c >= '0' && c <= '9') d += c;
    return d.empty() ? uint64_t{0} : std::stoull(d);
  };
  while (std::getline(in, line)) {
    if (line.starts_with(" Volume in drive : is ")) {
      m.label = line.substr(22);
      m.label.erase(m.label.find_last_not_of(' ') + 1);
    } else if (line.starts_with(" Volume Serial Number is ")) {
      m.serial = line.substr(25, 9);
    } else if (line.starts_with("Directory for ")) {
      entries = true;
    } else if (line.starts_with("Total files listed:")) {
      entries = false;
    } else if (line.find("bytes free") != std::string::npos) {
      m.bytesFree = digits(line);
    } else if (entries && line.size() > 12 && line[0] != ' ' && line.find("<DIR>") == std::string::npos) {
      std::string base = line.substr(0, 8), ext = line.substr(9, 3);
      base.erase(base.find_last_not_of(' ') + 1);
      ext.erase(ext.find_last_not_of(' ') + 1);
      std::istringstream rest(line.substr(12));
      uint64_t size = 0;
      std::string date, time;
      rest >> size >> date >> time;
      if (time.size() == 4) time = "0" + time;
      std::string name = base + (ext.empty() ? "" : "." + ext);
      for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      m.files.push_back(name + " " + std::to_string(size) + " " + date + " " + time);
    }
  }
  return m;
}

}  // namespace testsupport
