// The resource pack reader. The directory is read into memory and its
// fields taken with TByteReader, each checked against the bytes that remain,
// so a damaged directory raises EKwStoreError instead of reading memory or
// allocating what the file cannot hold; a damaged entry reads as none.
#include "media/resource_pack.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/base/byte_reader.h"
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

namespace kw {

namespace {

// The smallest directory record: name length, a one-byte name, offset, size.
constexpr uint64_t kMinRecordBytes = 4 + 1 + 4 + 4;

// Logs and raises a directory fault: the field, the file offset where it
// starts, and what is wrong with it.
[[noreturn]] void DirectoryFault(const std::string& fileName, const char* field, uint64_t offset,
                                 const char* problem) {
  char message[512];
  std::snprintf(message, sizeof message, "pack %s: %s at offset %llu %s", fileName.c_str(), field,
                static_cast<unsigned long long>(offset), problem);
  KwLog("%s", message);
  throw EKwStoreError(message);
}

// The `count` bytes at `offset` of the stream; false when they cannot be
// read whole or held (the caller has checked them against the file size).
bool ReadAt(std::ifstream& stream, uint64_t offset, uint64_t count, std::vector<uint8_t>& out) {
  try {
    out.resize(size_t(count));
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  stream.clear();
  stream.seekg(std::streamoff(offset));
  if (stream) stream.read(reinterpret_cast<char*>(out.data()), std::streamsize(count));
  const bool whole = stream && uint64_t(stream.gcount()) == count;
  stream.clear();
  return whole;
}

// Opens the file and takes its size once; none when either fails.
std::unique_ptr<std::ifstream> OpenPackStream(const std::filesystem::path& path,
                                              const std::string& fileName, uint64_t& size) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    KwLog("pack %s: not a file", fileName.c_str());
    return nullptr;
  }
  auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*stream) {
    KwLog("pack %s: cannot be opened", fileName.c_str());
    return nullptr;
  }
  stream->seekg(0, std::ios::end);
  const std::streamoff end = stream->tellg();
  if (!*stream || end < 0) {
    KwLog("pack %s: size cannot be taken", fileName.c_str());
    return nullptr;
  }
  stream->seekg(0);
  size = uint64_t(end);
  return stream;
}

}  // namespace

void TKwStore::Close() {
  // Entries of an earlier pack must never be read against a new file.
  stream_.reset();
  entries_.clear();
  streamSize_ = 0;
  dirOffset_ = 0;
}

void TKwStore::Open(const std::string& fileName) {
  Close();
  fileName_ = fileName;
  // A game ships without a pack as often as with one: no message then.
  const auto path = ResolveGamePath(fileName);
  if (!path) {
    KwLog("pack %s: not found, working from loose files", fileName.c_str());
    return;
  }
  stream_ = OpenPackStream(*path, fileName_, streamSize_);
}

void TKwStore::OpenPath(const std::filesystem::path& path) {
  Close();
  fileName_ = path.string();
  stream_ = OpenPackStream(path, fileName_, streamSize_);
}

bool TKwStore::ReadDirectory() {
  if (!stream_) return true;
  // On any failure below nothing of the directory stays in use.
  entries_.clear();
  dirOffset_ = 0;

  const auto fault = [this](const char* field, uint64_t offset, const char* problem) {
    DirectoryFault(fileName_, field, offset, problem);
  };
  if (streamSize_ < 4) fault("trailer", 0, "is missing (the file is shorter than 4 bytes)");
  const uint64_t trailerAt = streamSize_ - 4;
  std::vector<uint8_t> bytes;
  if (!ReadAt(*stream_, trailerAt, 4, bytes)) fault("trailer", trailerAt, "could not be read");
  const int32_t dirOffset = TByteReader(bytes).I32();
  if (dirOffset < 0 || uint64_t(dirOffset) > trailerAt) fault("directory offset", trailerAt, "lies outside the file");

  // Records are read up to the file's end, trailer included, as the format
  // has always been read: the directory is that whole tail of the file.
  if (!ReadAt(*stream_, uint64_t(dirOffset), streamSize_ - uint64_t(dirOffset), bytes))
    fault("directory", uint64_t(dirOffset), "could not be read");
  TByteReader in(bytes);
  uint64_t fieldAt = 0;
  // Reads one field, raising with its name and file offset when it runs
  // past the end; `fieldAt` keeps that offset for the checks on its value.
  const auto field = [&](const char* name, auto read) {
    fieldAt = uint64_t(dirOffset) + in.Position();
    const auto value = read();
    if (in.Failed()) fault(name, fieldAt, "runs past the end of the file");
    return value;
  };
  const auto i32 = [&] { return in.I32(); };

  const int32_t count = field("directory count", i32);
  if (count < 0) fault("directory count", fieldAt, "is negative");
  // Guard the allocation: each record needs at least kMinRecordBytes.
  if (!in.Holds(uint64_t(count), kMinRecordBytes)) fault("directory count", fieldAt, "is more than the file can hold");

  std::vector<TRecordInfo> entries;
  entries.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    TRecordInfo record;
    const int32_t nameLength = field("name length", i32);
    if (nameLength <= 0) fault("name length", fieldAt, "is not positive");
    record.Name = std::string(field("name", [&] { return in.Chars(size_t(nameLength)); }));
    record.Offset = field("entry offset", [&] { return in.U32(); });
    record.Size = field("entry size", i32);
    if (record.Size < 0) fault("entry size", fieldAt, "is negative");
    entries.push_back(std::move(record));
  }

  entries_ = std::move(entries);
  dirOffset_ = dirOffset;
  return true;
}

int TKwStore::IndexOf(std::string_view name) const {
  if (!stream_) return -1;
  const std::string wanted = AsciiUpperCase(name);
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].Name == wanted) return int(i);
  return -1;
}

bool TKwStore::ReadEntry(std::string_view name, std::vector<uint8_t>& out, uint64_t maxBytes) {
  out.clear();
  const int index = IndexOf(name);
  if (index < 0) return false;
  return ReadEntryAt(size_t(index), out, maxBytes);
}

bool TKwStore::ReadEntryAt(size_t index, std::vector<uint8_t>& out, uint64_t maxBytes) {
  out.clear();
  if (!stream_ || index >= entries_.size()) return false;
  const TRecordInfo& record = entries_[index];
  const uint64_t size = uint64_t(uint32_t(record.Size));
  // An empty entry reads nothing, so where it claims to start does not matter.
  if (size == 0) return true;
  const uint64_t end = uint64_t(record.Offset) + size;
  if (end > streamSize_) {
    KwLog("pack %s: entry %s (offset %u, size %d) runs past the end of the file (%llu bytes)", fileName_.c_str(),
          record.Name.c_str(), record.Offset, record.Size, static_cast<unsigned long long>(streamSize_));
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!ReadAt(*stream_, record.Offset, std::min(size, maxBytes), bytes)) {
    // The file shrank under us or the disk failed: as damaged as a bad size.
    KwLog("pack %s: entry %s could not be read whole", fileName_.c_str(), record.Name.c_str());
    return false;
  }
  out = std::move(bytes);
  return true;
}

bool TKwStore::ExtractTo(std::string_view name, std::ostream& stream) {
  std::vector<uint8_t> bytes;
  if (!ReadEntry(name, bytes)) return false;
  if (!bytes.empty()) stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(stream);
}

}  // namespace kw
