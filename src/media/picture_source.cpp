/*
 * Finds a picture's bytes as a loose file or a pack entry: Locate tries the requested name as a
 * loose file first, then the upper-cased name in the pack, and remembers which one answered, so
 * that ReadCompanion fetches the frame file and mask partner from the same place.
 */
#include "media/picture_source.h"

#include "media/resource_pack.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

namespace kw {

bool TPictureSource::ReadLoose(const std::string& name, std::vector<uint8_t>& bytes, uint64_t maxBytes) const {
  bytes.clear();
  const auto file = ResolveGamePath(name, gameFolder_);
  std::error_code error;
  // A missing file is no error and is not logged; only a file that is there but cannot be read is.
  if (!file || !std::filesystem::is_regular_file(*file, error)) return false;
  if (!ReadWholeFile(*file, bytes, maxBytes)) {
    KwLog("picture %s: cannot read %s", name.c_str(), file->string().c_str());
    return false;
  }
  return true;
}

bool TPictureSource::ReadPack(const std::string& name, std::vector<uint8_t>& bytes, uint64_t maxBytes) const {
  bytes.clear();
  if (!store_) return false;
  const int index = store_->IndexOf(name);
  // A missing entry, or one larger than `maxBytes`, is refused before any byte is read.
  if (index < 0 || uint64_t(store_->Entries()[size_t(index)].Size) > maxBytes) return false;
  // A damaged entry is as good as none; the store has logged it.
  return store_->ReadEntry(name, bytes);
}

bool TPictureSource::Locate(const std::string& requested, const std::string& upper, std::vector<uint8_t>& bytes) {
  if (ReadLoose(requested, bytes, kMaxPictureBytes)) {
    fromPack_ = false;
    name_ = requested;
    return true;
  }
  if (ReadPack(upper, bytes, kMaxPictureBytes)) {
    fromPack_ = true;
    name_ = upper;
    return true;
  }
  return false;
}

bool TPictureSource::ReadCompanion(const std::string& name, std::vector<uint8_t>& bytes, uint64_t maxBytes) const {
  return fromPack_ ? ReadPack(name, bytes, maxBytes) : ReadLoose(name, bytes, maxBytes);
}

}  // namespace kw
