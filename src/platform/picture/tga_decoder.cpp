// The TGA reader: the 18-byte header, the image id, the colour map, then
// the pixels in file order (packets for the RLE kinds), decoded into a run
// of colour words and then laid out in the order the descriptor names.
// Every read goes through TByteReader, checked against the bytes given.
#include "platform/picture/tga_decoder.h"

#include <algorithm>
#include <vector>

#include "platform/base/byte_reader.h"
#include "platform/base/log.h"
#include "platform/picture/picture_limits.h"

namespace kw {

namespace {

// The fixed header: id length, map type, picture type, first map index, map length, map entry
// bits, four origin bytes, width, height, depth and descriptor, 18 bytes in all.
constexpr size_t kHeaderBytes = 18;

// Picture types 1 and 9, 2 and 10, 3 and 11 give these three kinds; whether the data is run-length
// encoded is kept apart in Rle.
enum class TKind { Mapped, TrueColour, Grey };

struct TTgaHeader {
  TKind Kind = TKind::TrueColour;
  bool Rle = false;
  int Width = 0, Height = 0;
  int Depth = 0;         // bits a pixel in the file
  int AlphaBits = 0;     // attribute bits the descriptor declares
  bool TopDown = false;  // descriptor bit 5
  bool RightToLeft = false;
  std::vector<uint32_t> Map;  // colour map, already as colour words
  // The index the first map entry answers to; PixelAt subtracts it from each stored index.
  int MapFirst = 0;
};

// Widens a 5-bit channel to 8 bits with rounding: 0 gives 0, 1 gives 8, 16 gives 132 and 31 gives
// 255.
uint32_t Scale5(uint32_t v) { return (v * 255 + 15) / 31; }

// One stored pixel of `bits` bits (true colour or a colour-map entry).
uint32_t ColourOf(const uint8_t* p, int bits) {
  switch (bits) {
    case 15:
    case 16: {
      // A little-endian word with red in bits 10-14, green in bits 5-9 and blue in bits 0-4.
      const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
      // Only 16-bit pixels take alpha from bit 15 (set is 0xFF, clear is 0); 15-bit pixels are
      // opaque.
      const uint32_t a = bits == 16 && (v & 0x8000) ? 0xFF : (bits == 16 ? 0 : 0xFF);
      return ColourRGBA(Scale5((v >> 10) & 31), Scale5((v >> 5) & 31), Scale5(v & 31), a);
    }
    // Stored in blue, green, red order.
    case 24: return ColourRGBA(p[2], p[1], p[0], 0xFF);
    case 32: return ColourRGBA(p[2], p[1], p[0], p[3]);
    default: return 0xFF000000u;
  }
}

// Fills h and leaves the reader at the first pixel byte; false, with a log line, for an unknown
// type or depth, a colour map running past the end, no pixel data or a size the shared check
// refuses.
bool ReadHeader(TByteReader& in, TTgaHeader& h) {
  if (!in.Holds(kHeaderBytes)) return false;
  const int idLength = in.U8(), mapType = in.U8(), type = in.U8();
  const int mapFirst = in.U16(), mapLength = in.U16(), mapBits = in.U8();
  in.Skip(4);  // the picture's origin on screen
  h.Width = in.U16();
  h.Height = in.U16();
  h.Depth = in.U8();
  const uint8_t descriptor = in.U8();
  h.AlphaBits = descriptor & 0x0F;
  h.RightToLeft = (descriptor & 0x10) != 0;
  h.TopDown = (descriptor & 0x20) != 0;
  // Types 9 to 11 are the run-length forms of 1 to 3; any other type is refused by the switch
  // below.
  h.Rle = type >= 9;
  switch (type) {
    case 1: case 9: h.Kind = TKind::Mapped; break;
    case 2: case 10: h.Kind = TKind::TrueColour; break;
    case 3: case 11: h.Kind = TKind::Grey; break;
    default: KwLog("tga: picture type %d not supported", type); return false;
  }
  // Mapped pictures need 8-bit indices and a colour map present; grey takes 8 bits, or 16 as grey
  // followed by alpha.
  const bool depthOk = (h.Kind == TKind::Mapped && h.Depth == 8 && mapType == 1 &&
                        (mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32)) ||
                       (h.Kind == TKind::TrueColour && (h.Depth == 15 || h.Depth == 16 || h.Depth == 24 || h.Depth == 32)) ||
                       (h.Kind == TKind::Grey && (h.Depth == 8 || h.Depth == 16));
  if (!depthOk) {
    KwLog("tga: %d bits a pixel (map type %d, %d-bit entries) not supported for type %d", h.Depth, mapType,
          mapBits, type);
    return false;
  }
  in.Skip(size_t(idLength));
  // A map in a true-colour or grey file is still stepped over so that the pixels start in the
  // right place, but it is not kept.
  if (mapType == 1) {
    const size_t entryBytes = (size_t(mapBits) + 7) / 8;
    // For example 256 entries of 24 bits take 768 bytes.
    const std::span<const uint8_t> map = in.Bytes(size_t(mapLength) * entryBytes);
    if (in.Failed()) {
      KwLog("tga: colour map runs past the end of the file");
      return false;
    }
    if (h.Kind == TKind::Mapped) {
      h.MapFirst = mapFirst;
      h.Map.resize(size_t(mapLength));
      for (int i = 0; i < mapLength; ++i) h.Map[size_t(i)] = ColourOf(&map[size_t(i) * entryBytes], mapBits);
    }
  }
  if (in.AtEnd()) {
    KwLog("tga: no pixel data");
    return false;
  }
  return PictureSizeAllowed("tga", h.Width, h.Height, in.Remaining(), h.Rle ? 128 : 8);
}

uint32_t PixelAt(const TTgaHeader& h, const uint8_t* p) {
  switch (h.Kind) {
    case TKind::Mapped: {
      // Indices below MapFirst or past the map's end give opaque black instead of reading outside
      // the map.
      const int index = p[0] - h.MapFirst;
      return index >= 0 && size_t(index) < h.Map.size() ? h.Map[size_t(index)] : 0xFF000000u;
    }
    case TKind::Grey:
      return ColourRGBA(p[0], p[0], p[0], h.Depth == 16 ? p[1] : 0xFF);
    case TKind::TrueColour:
      return ColourOf(p, h.Depth);
  }
  return 0;
}

// Pixels in file order, from where the header left the reader; returns how
// many the file held.
size_t ReadPixels(TByteReader& in, const TTgaHeader& h, std::vector<uint32_t>& seq) {
  // Bytes a pixel, rounded up: 15 bits take 2.
  const size_t bytes = (size_t(h.Depth) + 7) / 8;
  const size_t total = seq.size();
  size_t n = 0;
  if (!h.Rle) {
    for (; n < total; ++n) {
      const std::span<const uint8_t> pixel = in.Bytes(bytes);
      // A pixel cut short ends the read, so n counts only whole pixels.
      if (in.Failed()) break;
      seq[n] = PixelAt(h, pixel.data());
    }
    return n;
  }
  // Packets may run on from one row into the next.
  while (n < total && !in.AtEnd()) {
    const uint8_t packet = in.U8();
    // The low 7 bits hold the count less one: 0x83 is a repeated pixel 4 times, 0x05 a raw run of
    // 6 pixels.
    const size_t count = size_t(packet & 0x7F) + 1;
    if (packet & 0x80) {
      const std::span<const uint8_t> pixel = in.Bytes(bytes);
      if (in.Failed()) break;
      const uint32_t c = PixelAt(h, pixel.data());
      // A packet running past the picture's last pixel is cut at total.
      for (size_t i = 0; i < count && n < total; ++i) seq[n++] = c;
    } else {
      for (size_t i = 0; i < count && n < total; ++i) {
        const std::span<const uint8_t> pixel = in.Bytes(bytes);
        if (in.Failed()) break;
        seq[n++] = PixelAt(h, pixel.data());
      }
    }
  }
  return n;
}

// Kinds whose pixels hold an alpha value; mapped pictures count whatever their entry size.
bool CarriesAlpha(const TTgaHeader& h) {
  return (h.Kind == TKind::TrueColour && (h.Depth == 16 || h.Depth == 32)) ||
         (h.Kind == TKind::Grey && h.Depth == 16) || h.Kind == TKind::Mapped;
}

}  // namespace

bool DecodeTga(const uint8_t* data, size_t size, TBitmap32& out) {
  // Cleared first so that every false return leaves out empty.
  out = TBitmap32();
  TTgaHeader h;
  TByteReader in(data, size);
  if (!ReadHeader(in, h)) return false;
  // Zero-filled, so pixels past a short read stay transparent black.
  std::vector<uint32_t> seq(size_t(h.Width) * size_t(h.Height), 0);
  const size_t read = ReadPixels(in, h, seq);
  if (read == 0) {
    KwLog("tga: not one pixel could be read");
    return false;
  }
  if (read < seq.size()) KwLog("tga: file cut short, %zu of %zu pixels", read, seq.size());
  // With no alpha bits declared and every read alpha 0, the alpha is taken as absent and the read
  // pixels made opaque; a single nonzero alpha keeps all of them as stored.
  if (h.AlphaBits == 0 && CarriesAlpha(h)) {
    bool anyAlpha = false;
    for (size_t i = 0; i < read && !anyAlpha; ++i) anyAlpha = ColourAlpha(seq[i]) != 0;
    if (!anyAlpha)
      for (size_t i = 0; i < read; ++i) seq[i] |= 0xFF000000u;
  }
  TBitmap32 picture(h.Width, h.Height, 0);
  for (int r = 0; r < h.Height; ++r) {
    // Without bit 5 the file runs bottom-up: with a height of 4, file rows 0 to 3 land on picture
    // rows 3 to 0.
    const int y = h.TopDown ? r : h.Height - 1 - r;
    const uint32_t* src = &seq[size_t(r) * size_t(h.Width)];
    uint32_t* dst = &picture.Pixels[size_t(y) * size_t(h.Width)];
    // Bit 4 mirrors each row: file pixel 0 goes to the row's last column.
    if (h.RightToLeft) {
      for (int x = 0; x < h.Width; ++x) dst[h.Width - 1 - x] = src[x];
    } else {
      std::copy(src, src + h.Width, dst);
    }
  }
  // out receives the picture only once it is fully laid out.
  out = std::move(picture);
  return true;
}

}  // namespace kw
