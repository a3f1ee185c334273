#pragma once
// The pictures of a volume looked at while the read goes on: each picture
// handed in is decoded on a worker thread (one per core, a few at most, so
// that the memory each decode may take stays well bounded), and the looks
// are collected in the order of the listing.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/facts_store.h"
#include "pictures/pictures.h"

namespace catalogue {

// Up to `count` bytes of a file from `offset`; fewer at its end.
using BytesAt = std::function<std::string(uint64_t offset, size_t count)>;

class PictureLooks {
 public:
  // `thumbnails` false: the dimensions alone, from the pictures' heads.
  explicit PictureLooks(bool thumbnails, const pictures::Limits& limits = {});
  ~PictureLooks();
  PictureLooks(const PictureLooks&) = delete;
  PictureLooks& operator=(const PictureLooks&) = delete;

  // The file at `index` of the listing, read through `read`, when its head
  // announces a picture; other files are passed over at once. The reads of
  // all files take turns, since a disk image's reader serves one at a time;
  // the decoding goes on side by side.
  void Add(size_t index, std::string_view head, BytesAt read);
  // Waits for every look; the n-th is the n-th file's, none for a file
  // that is no picture.
  std::vector<std::optional<pictures::Look>> Finish();

 private:
  struct Job {
    size_t index = 0;
    pictures::Format format = pictures::Format::Gif;
    BytesAt read;
  };
  void Work();

  const bool thumbnails_;
  const pictures::Limits limits_;
  std::mutex mutex_;
  std::mutex reading_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool closing_ = false;
  std::vector<std::optional<pictures::Look>> looks_;
  std::vector<std::thread> workers_;
};

// A picture's row takes its look: the dimensions as seen where the picture
// gave them (else it keeps what its header said), and the thumbnail.
void ApplyLook(PictureFacts& facts, const std::optional<pictures::Look>& look);

}  // namespace catalogue
