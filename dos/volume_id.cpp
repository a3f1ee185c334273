#include "dos/volume_id.h"

#include <blkid.h>

#include <cstring>
#include <memory>

#include "dos/fat.h"

namespace dos {

std::optional<VolumeId> ProbeVolumeId(const std::filesystem::path& path) {
  std::unique_ptr<blkid_struct_probe, void (*)(blkid_probe)> probe(
      blkid_new_probe_from_filename(path.c_str()), blkid_free_probe);
  if (!probe) return std::nullopt;
  blkid_probe_enable_superblocks(probe.get(), 1);
  blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID |
                                                     BLKID_SUBLKS_TYPE);
  if (blkid_do_safeprobe(probe.get()) != 0) return std::nullopt;
  const char* type = nullptr;
  if (blkid_probe_lookup_value(probe.get(), "TYPE", &type, nullptr) != 0 ||
      std::strcmp(type, "vfat") != 0)
    return std::nullopt;
  VolumeId id;
  const char* value = nullptr;
  if (blkid_probe_lookup_value(probe.get(), "LABEL", &value, nullptr) == 0) id.label = value;
  if (blkid_probe_lookup_value(probe.get(), "UUID", &value, nullptr) == 0)
    id.serial = SerialFromText(value);
  return id;
}

}  // namespace dos
