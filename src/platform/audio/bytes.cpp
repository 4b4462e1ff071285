/*
 * Implements the two byte inputs: one reads a block in memory through a pointer, the other a
 * window of an open FILE that starts at `start` and is `size` bytes long. Each keeps its own
 * position within [0, size], and fseek-style moves are shared through SeekTarget. Reads are
 * clamped to what is left, so the end of the window acts as end of file. The factories choose the
 * kind: memory, with or without a shared owner that keeps the bytes alive, or a file that is
 * opened and measured before its window is fixed.
 */
#include "platform/audio/bytes.h"

#include <algorithm>
#include <cstring>

namespace kw {

namespace {

// An unknown whence gives -1, which callers refuse like any negative target; e.g. offset -4 from
// SEEK_END on 100 bytes gives 96.
int64_t SeekTarget(int64_t offset, int whence, int64_t pos, int64_t size) {
  switch (whence) {
    case SEEK_SET: return offset;
    case SEEK_CUR: return pos + offset;
    case SEEK_END: return size + offset;
    default: return -1;
  }
}

class TMemoryAudioBytes final : public TAudioBytes {
 public:
  // `owner`, when given, holds the bytes at `data` and is kept until this
  // object goes.
  TMemoryAudioBytes(const void* data, size_t size, std::string label, std::shared_ptr<const void> owner = {})
      : data_(static_cast<const uint8_t*>(data)),
        size_(data ? size : 0),
        label_(std::move(label)),
        owner_(std::move(owner)) {}

  size_t Read(void* out, size_t count) override {
    // Seek keeps pos_ within [0, size_], so the difference is never negative; at the end n is 0
    // and nothing is copied.
    size_t n = std::min<size_t>(count, size_t(size_ - pos_));
    if (n) std::memcpy(out, data_ + pos_, n);
    pos_ += int64_t(n);
    return n;
  }
  bool Seek(int64_t offset, int whence) override {
    int64_t target = SeekTarget(offset, whence, pos_, int64_t(size_));
    // Moving to exactly size_ (the end) is allowed; any other target outside [0, size_] is refused
    // with the position unchanged.
    if (target < 0 || target > int64_t(size_)) return false;
    pos_ = target;
    return true;
  }
  int64_t Tell() const override { return pos_; }
  int64_t Size() const override { return int64_t(size_); }
  const std::string& Label() const override { return label_; }

 private:
  const uint8_t* data_;
  size_t size_;
  int64_t pos_ = 0;
  std::string label_;
  // Keeps the shared vector alive so that data_ stays valid; it is empty for plain memory bytes.
  std::shared_ptr<const void> owner_;
};

class TFileAudioBytes final : public TAudioBytes {
 public:
  TFileAudioBytes(FILE* file, int64_t start, int64_t size, std::string label)
      : file_(file), start_(start), size_(size), label_(std::move(label)) {}
  // Owns the FILE handed over by OpenFileAudioBytes.
  ~TFileAudioBytes() override { std::fclose(file_); }

  size_t Read(void* out, size_t count) override {
    size_t n = std::min<size_t>(count, size_t(size_ - pos_));
    if (n == 0) return 0;
    // The FILE is repositioned only when needed: before the first read, after a Seek that moved,
    // or after a short read. Reads that follow one another skip the fseeko.
    if (!positioned_) {
      // start_ + pos_ maps the window to the file; e.g. a window at 1000 with pos 24 reads from
      // file byte 1024.
      if (fseeko(file_, start_ + pos_, SEEK_SET) != 0) return 0;
      positioned_ = true;
    }
    size_t got = std::fread(out, 1, n, file_);
    // After a short read the file position is uncertain, so the next read seeks again.
    if (got < n) positioned_ = false;
    pos_ += int64_t(got);
    return got;
  }
  bool Seek(int64_t offset, int whence) override {
    int64_t target = SeekTarget(offset, whence, pos_, size_);
    if (target < 0 || target > size_) return false;
    // Seeking to the current position leaves the FILE where it is.
    if (target != pos_) positioned_ = false;
    pos_ = target;
    return true;
  }
  int64_t Tell() const override { return pos_; }
  int64_t Size() const override { return size_; }
  const std::string& Label() const override { return label_; }

 private:
  FILE* file_;
  int64_t start_;
  int64_t size_;
  int64_t pos_ = 0;
  bool positioned_ = false;
  std::string label_;
};

}  // namespace

std::unique_ptr<TAudioBytes> MakeMemoryAudioBytes(const void* data, size_t size, std::string label) {
  return std::make_unique<TMemoryAudioBytes>(data, size, std::move(label));
}

std::unique_ptr<TAudioBytes> MakeSharedAudioBytes(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                                  std::string label) {
  if (!bytes) return nullptr;
  // Taken before `bytes` is moved into the owner argument, because argument order is unspecified
  // and the move would empty it.
  const uint8_t* data = bytes->data();
  const size_t size = bytes->size();
  return std::make_unique<TMemoryAudioBytes>(data, size, std::move(label), std::move(bytes));
}

std::unique_ptr<TAudioBytes> OpenFileAudioBytes(const std::string& path, uint64_t offset,
                                                uint64_t length) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  // The size is measured by seeking to the end; the first Read seeks back because positioned_
  // starts false.
  if (fseeko(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return nullptr;
  }
  int64_t fileSize = ftello(file);
  // An offset equal to the size gives an empty window, which is allowed.
  if (fileSize < 0 || int64_t(offset) > fileSize) {
    std::fclose(file);
    return nullptr;
  }
  int64_t size = fileSize - int64_t(offset);
  // Length 0, or more than what follows the offset, reads to the end; e.g. a 5000-byte file at
  // offset 1000 with length 10000 gives 4000 bytes.
  if (length != 0 && int64_t(length) < size) size = int64_t(length);
  return std::make_unique<TFileAudioBytes>(file, int64_t(offset), size, path);
}

}  // namespace kw
