/*
 * Identifies a volume's label and serial number by probing the superblock over a byte range of a
 * file or device with libblkid. Only FAT, exFAT, NTFS and ISO 9660 volumes are answered; anything
 * else, or a failed probe, gives nullopt. The serial comes from the volume's UUID text through
 * SerialFromText, using only the low half of the NTFS UUID.
 */
#include "dos/volume_id.h"

#include <blkid.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "dos/fat.h"

namespace dos {

std::optional<VolumeId> ProbeVolumeId(const std::filesystem::path& path, uint64_t offset, uint64_t length) {
  // The probe reads through our descriptor and leaves it to us to close.
  struct Fd {
    int fd;
    ~Fd() {
      if (fd >= 0) ::close(fd);
    }
  } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return std::nullopt;
  // Declared after the file, so the probe is freed before its descriptor is closed.
  std::unique_ptr<blkid_struct_probe, void (*)(blkid_probe)> probe(blkid_new_probe(), blkid_free_probe);
  if (!probe) return std::nullopt;
  // A partition is probed where it lies.
  if (blkid_probe_set_device(probe.get(), file.fd, static_cast<blkid_loff_t>(offset),
                             static_cast<blkid_loff_t>(length)) != 0)
    return std::nullopt;
  blkid_probe_enable_superblocks(probe.get(), 1);
  blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID |
                                                     BLKID_SUBLKS_TYPE);
  // safeprobe succeeds only when exactly one file system is found; nothing found, an ambiguous
  // result or an error all give nullopt.
  if (blkid_do_safeprobe(probe.get()) != 0) return std::nullopt;
  const char* type = nullptr;
  if (blkid_probe_lookup_value(probe.get(), "TYPE", &type, nullptr) != 0) return std::nullopt;
  const std::string_view kind = type;
  // File systems that are recognized but not in this list also give nullopt.
  if (kind != "vfat" && kind != "exfat" && kind != "ntfs" && kind != "iso9660") return std::nullopt;
  VolumeId id;
  const char* value = nullptr;
  // Without a label the label stays at its default.
  if (blkid_probe_lookup_value(probe.get(), "LABEL", &value, nullptr) == 0) id.label = value;
  if (blkid_probe_lookup_value(probe.get(), "UUID", &value, nullptr) == 0) {
    // NTFS keeps 64 bits; DOS and Windows show the low 32 of them.
    std::string_view uuid = value;
    if (kind == "ntfs" && uuid.size() == 16) {
      // For the 16 hex digits "0123456789ABCDEF", characters 8 to 15 become "89AB-CDEF".
      std::string low(uuid.substr(8, 4));
      id.serial = SerialFromText(low + "-" + std::string(uuid.substr(12, 4)));
    } else {
      // Other types' UUID text is handed over as it stands.
      id.serial = SerialFromText(uuid);
    }
  }
  return id;
}

}  // namespace dos
