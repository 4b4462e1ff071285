/*
 * Checks a picture size claimed by a header in three steps, logging each refusal: no area, then
 * the fixed limits, then what the file's bytes could describe.
 */
#include "platform/picture/picture_limits.h"

#include "platform/base/log.h"

namespace kw {

bool PictureSizeAllowed(const char* format, int64_t width, int64_t height, uint64_t dataBytes,
                        uint64_t pixelsPerByte) {
  if (width <= 0 || height <= 0) {
    KwLog("%s: no picture (%lldx%lld)", format, static_cast<long long>(width), static_cast<long long>(height));
    return false;
  }
  // Both sides are checked before they are multiplied, so the product stays at most 2^28 and
  // cannot overflow.
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels) {
    KwLog("%s: refused size %lldx%lld (at most %lld on a side, %lld pixels)", format,
          static_cast<long long>(width), static_cast<long long>(height),
          static_cast<long long>(kMaxPictureSide), static_cast<long long>(kMaxPicturePixels));
    return false;
  }
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  // For example, 2048×2048 at 1024 pixels a byte needs at least 4096 bytes of data.
  if (pixels > uint64_t(kFreePicturePixels) && pixels / pixelsPerByte > dataBytes) {
    KwLog("%s: %lldx%lld cannot come from %llu bytes", format, static_cast<long long>(width),
          static_cast<long long>(height), static_cast<unsigned long long>(dataBytes));
    return false;
  }
  return true;
}

}  // namespace kw
