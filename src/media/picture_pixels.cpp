/*
 * Carries out the pixel steps the loader runs in order: decoding by format, the alpha merge with a
 * mask, the "*" and "#" conversions, then the opaque rectangle and the alpha test. Every picture
 * is 32-bit pixels with alpha in the top byte, which is the byte MergeAlpha writes and
 * OpaqueRectOf tests with a shift by 24.
 */
#include "media/picture_pixels.h"

#include <algorithm>

#include "platform/picture/jpeg_codec.h"
#include "platform/picture/png_codec.h"
#include "platform/picture/tga_decoder.h"

namespace kw {

bool DecodePicture(TPictureFormat format, const uint8_t* data, size_t size, TBitmap32& out) {
  switch (format) {
    case TPictureFormat::Bmp: return DecodeBmp(data, size, out);
    case TPictureFormat::Jpeg: return DecodeJpeg(data, size, out);
    case TPictureFormat::Png: return DecodePng(data, size, out);
    case TPictureFormat::Tga: return DecodeTga(data, size, out);
  }
  // Reached only for a format value outside the four enumerators; `out` is emptied so nothing of
  // an earlier picture stays.
  out = TBitmap32();
  return false;
}

namespace {

// Adding 1 before dividing by 3 rounds to nearest: 10, 10, 11 gives 32 / 3 = 10 (mean 10.33); 10,
// 11, 11 gives 33 / 3 = 11 (mean 10.67).
uint32_t GreyOf(uint32_t c) { return (ColourRed(c) + ColourGreen(c) + ColourBlue(c) + 1) / 3; }

}  // namespace

bool ReadAlphaMask(const uint8_t* data, size_t size, TIndexedPicture& mask) {
  // An indexed BMP gives its stored indices directly; only a BMP without indices falls through to
  // the grey levels.
  if (DecodeBmpIndices(data, size, mask)) return true;
  TBitmap32 picture;
  if (!DecodeBmp(data, size, picture)) return false;
  mask.Width = picture.Width;
  mask.Height = picture.Height;
  // Each row is padded to an even length (width 5 gives stride 6); the padding bytes stay 0.
  mask.Stride = (picture.Width + 1) & ~1;
  mask.Indices.assign(size_t(mask.Stride) * size_t(mask.Height), 0);
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x)
      mask.Indices[size_t(y) * size_t(mask.Stride) + size_t(x)] = uint8_t(GreyOf(picture.At(x, y)));
  return true;
}

bool MergeAlpha(TBitmap32& colours, const TIndexedPicture& mask) {
  if (colours.Empty() || colours.Width != mask.Width || colours.Height != mask.Height) return false;
  for (int y = 0; y < colours.Height; ++y)
    for (int x = 0; x < colours.Width; ++x) {
      uint32_t& c = colours.At(x, y);
      // The low 24 bits keep the colour; the mask byte becomes the top byte, the alpha.
      c = (c & 0x00FFFFFFu) | (uint32_t(mask.At(x, y)) << 24);
    }
  return true;
}

void MakeSilhouette(TBitmap32& picture) {
  // Multiplying by 0x01010101 copies the alpha byte into all four bytes: alpha 0x80 gives
  // 0x80808080.
  for (uint32_t& c : picture.Pixels) c = 0x01010101u * ColourAlpha(c);
}

void MakeGrey(TBitmap32& picture) {
  for (uint32_t& c : picture.Pixels) {
    const uint32_t g = GreyOf(c);
    c = ColourRGBA(g, g, g, ColourAlpha(c));
  }
}

// One pass over the rows: each row is searched from the left for its first non-transparent pixel
// and, only when it has one, from the right down to that pixel. An empty picture gives the whole
// rectangle {0, 0, -1, -1}.
TKwRect OpaqueRectOf(const TBitmap32& picture) {
  const TKwRect whole{0, 0, picture.Width - 1, picture.Height - 1};
  int left = picture.Width, top = picture.Height, right = -1, bottom = -1;
  for (int y = 0; y < picture.Height; ++y) {
    const uint32_t* row = &picture.Pixels[size_t(y) * size_t(picture.Width)];
    int first = -1, last = -1;
    for (int x = 0; x < picture.Width; ++x)
      if (row[x] >> 24) {
        first = x;
        break;
      }
    if (first < 0) continue;
    for (int x = picture.Width - 1; x >= first; --x)
      if (row[x] >> 24) {
        last = x;
        break;
      }
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    // Rows are visited top to bottom, so the latest row with a visible pixel is the bottom.
    bottom = y;
  }
  if (right < 0) return whole;
  return TKwRect{left, top, right, bottom};
}

// Stops at the first pixel that is not fully opaque; an empty picture answers false.
bool HasAlphaChannel(const TBitmap32& picture) {
  for (uint32_t c : picture.Pixels)
    if (ColourAlpha(c) != 0xFF) return true;
  return false;
}

}  // namespace kw
