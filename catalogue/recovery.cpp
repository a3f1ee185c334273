#include "catalogue/recovery.h"

#include <string>
#include <utility>
#include <vector>

#include "catalogue/file_names.h"
#include "dos/dos.h"

namespace catalogue {

void RecoverCatalogueFiles(dos::Dos& dos) {
  // T.CAT is the whole sorted catalogue of an add; TEMP.CAT is the new
  // catalogue of a deletion (in an add it only ever holds the new lines).
  const std::vector<std::pair<std::string, std::vector<std::string>>> pairs{
      {std::string(kCatalogueFile), {"T.CAT", "TEMP.CAT"}},
      {std::string(kVolumeFile), {"TEMP.VOL"}},
  };
  dos.FinishCutReplacements(pairs);

  // With the target in place a leftover is stale: it was cut before the old
  // file went, and keeping it would let a later cut pick an old copy.
  for (const auto& [target, candidates] : pairs) {
    if (!dos.Exists(target)) continue;
    for (const std::string& leftover : candidates)
      if (dos.Exists(leftover)) {
        try {
          dos.Delete(leftover);
        } catch (const dos::RunError&) {
          // One that cannot go now is no danger to this run; try next start.
        }
      }
  }
  dos.RemoveLeftoverTemporaries();
}

}  // namespace catalogue
