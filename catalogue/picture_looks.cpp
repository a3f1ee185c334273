/*
 * Decodes pictures on one to four worker threads and gathers their looks by listing index. Add
 * queues a job when the head names a known format. A worker decodes it, reading through a Blocks
 * cache whose fetches take turns on reading_, and stores the look under mutex_. Finish sets
 * closing_, wakes and joins every worker, then hands over the looks.
 */
#include "catalogue/picture_looks.h"

#include <algorithm>
#include <cstring>

namespace catalogue {
namespace {

// A decoder asks for a few bytes at a time; the file is read a block at a time.
class Blocks {
 public:
  Blocks(BytesAt read, std::mutex& turn) : read_(std::move(read)), turn_(turn) {}
  size_t operator()(uint64_t offset, std::span<char> into) {
    // A read outside the held block fetches at least 256 KiB from the asked offset; only that
    // fetch waits its turn with the other workers.
    if (offset < start_ || offset >= start_ + block_.size()) {
      std::lock_guard lock(turn_);
      start_ = offset;
      block_ = read_(offset, std::max<size_t>(into.size(), 256 << 10));
    }
    const size_t n = std::min<size_t>(into.size(), start_ + block_.size() - offset);
    std::memcpy(into.data(), block_.data() + (offset - start_), n);
    return n;
  }

 private:
  BytesAt read_;
  std::mutex& turn_;
  uint64_t start_ = 0;
  std::string block_;
};

}  // namespace

PictureLooks::PictureLooks(bool thumbnails, const pictures::Limits& limits)
    : thumbnails_(thumbnails), limits_(limits) {
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  for (unsigned i = 0; i < cores; ++i) workers_.emplace_back([this] { Work(); });
}

PictureLooks::~PictureLooks() { Finish(); }

void PictureLooks::Add(size_t index, std::string_view head, BytesAt read) {
  const auto format = pictures::FormatOf(head);
  if (!format || !read) return;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{index, *format, std::move(read)});
  }
  wake_.notify_one();
}

void PictureLooks::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return closing_ || !jobs_.empty(); });
      // Waking with no job left means closing_ is set, so the worker ends; jobs still queued are
      // run first.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    pictures::Look look =
        pictures::LookAt(job.format, pictures::ReadAt(Blocks(std::move(job.read), reading_)), thumbnails_, limits_);
    std::lock_guard lock(mutex_);
    // Jobs finish out of order, so the vector grows to the highest index seen, and files with no
    // job stay empty.
    if (looks_.size() <= job.index) looks_.resize(job.index + 1);
    looks_[job.index] = std::move(look);
  }
}

std::vector<std::optional<pictures::Look>> PictureLooks::Finish() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (auto& w : workers_)
    if (w.joinable()) w.join();
  return std::move(looks_);
}

void ApplyLook(PictureFacts& facts, const std::optional<pictures::Look>& look) {
  if (!look) return;
  if (look->width && look->height) {
    facts.width = look->width;
    facts.height = look->height;
  }
  facts.thumbnail = look->thumbnail;
}

}  // namespace catalogue
