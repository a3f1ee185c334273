/*
 * Turns a res/ folder into the two resource files. LoadProject checks the sources, the writers
 * build both images in memory, and only if every check passes are they written to disk. Each file
 * goes to a .tmp name first and is then renamed onto its real name. Any fault prints a message to
 * errors and returns exit code 1.
 */
#include "tools/pictdexrc/build.h"

#include <fstream>
#include <system_error>

#include "resources/writer.h"
#include "tools/pictdexrc/project.h"

namespace pictdexrc {
namespace {

namespace fs = std::filesystem;

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::ostream& errors) {
  fs::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check catches write errors that surface only when the stream is flushed.
    out.close();
    if (!out) {
      errors << path.string() << ": cannot be written\n";
      std::error_code ignored;
      // Removes the partial temporary file. Failure to remove it is ignored, since the write error
      // is already reported.
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    errors << path.string() << ": " << ec.message() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int BuildResources(const fs::path& resDir, const fs::path& outDir, std::ostream& errors) {
  const Project project = LoadProject(resDir);
  if (!project.faults.empty()) {
    for (const Fault& f : project.faults) errors << f.Text() << "\n";
    errors << project.faults.size() << (project.faults.size() == 1 ? " fault" : " faults")
           << " in " << resDir.string() << "; nothing written\n";
    return 1;
  }
  // The API file's resource pointers are 16 bits: everything must lie in its first 64K.
  std::vector<uint8_t> api, help;
  try {
    api = resources::WriteApi(project.Api());
    help = resources::WriteHelp(project.Topics());
  } catch (const resources::WriteError& e) {
    errors << resDir.string() << ": " << e.what() << "\n";
    return 1;
  }
  // A 65,536-byte image is already one byte too many.
  if (api.size() > 0xFFFF) {
    errors << resDir.string() << ": the resources take " << api.size() << " bytes, more than the 65,535 a resource file can address\n";
    return 1;
  }
  std::error_code ec;
  // A failure here is left to WriteFile, which then reports that the file cannot be written.
  fs::create_directories(outDir, ec);
  // The API file is written first. If the help file then fails, the new API file is already in
  // place.
  if (!WriteFile(outDir / kApiFileName, api, errors) || !WriteFile(outDir / kHelpFileName, help, errors)) return 1;
  return 0;
}

}  // namespace pictdexrc
