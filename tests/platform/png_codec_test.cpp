/*
 * Tests the PNG codec. A round trip must keep every pixel and its alpha, with red in the low byte
 * of each 32-bit pixel. Grey and palette files written by libpng must expand to RGBA. Any cut,
 * corrupt or oversized file must fail and leave an empty picture. The encoder refuses an empty
 * picture and WritePngFile writes a file that decodes back. Test files come from the codec itself,
 * from libpng's simplified API, or from chunks built by hand.
 */
#include "platform/picture/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

#include "support/pack_writer.h"
#include "support/temp_folder.h"

namespace kw {
namespace {

// Every channel, alpha included, depends on both x and y, so a lost or swapped channel changes
// some pixel.
TBitmap32 TestPicture(int width, int height) {
  TBitmap32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.At(x, y) = ColourRGBA(x * 37 + y, y * 11 + 3, (x ^ y) * 5, (x * 29 + y * 13) & 0xFF);
  return picture;
}

// EXPECT rather than ASSERT, so a failed encode still returns whatever bytes it produced.
std::string Encoded(const TBitmap32& picture) {
  std::string bytes;
  EXPECT_TRUE(EncodePng(picture, bytes));
  return bytes;
}

bool Decode(const std::string& bytes, TBitmap32& out) {
  return DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
}

// A PNG written by libpng itself in another format than ours.
std::string LibpngEncoded(png_uint_32 format, int width, int height, const void* pixels,
                          const void* colormap = nullptr, int colormapEntries = 0) {
  // The simplified API needs a zeroed png_image with its version set.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = format;
  image.colormap_entries = png_uint_32(colormapEntries);
  png_alloc_size_t length = 0;
  // The first call, with no buffer, only measures the length. The second writes into a buffer of
  // that size, and resize trims it to the length actually written. A stride of 0 means tightly
  // packed rows.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &length, 0, pixels, 0, colormap));
  std::string out(length, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &length, 0, pixels, 0, colormap));
  out.resize(length);
  return out;
}

// A chunk is a big-endian data length, the 4-byte type, the data, and a CRC32 over the type and
// data.
void AppendChunk(std::string& png, const char* type, const std::string& data) {
  auto be32 = [&](uint32_t v) {
    for (int i = 3; i >= 0; --i) png.push_back(char((v >> (8 * i)) & 0xFF));
  };
  be32(uint32_t(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A tiny, well-formed-looking file whose header claims a given size.
std::string ClaimedSize(uint32_t width, uint32_t height) {
  // The 8-byte PNG signature.
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  for (uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) ihdr.push_back(char((v >> (8 * i)) & 0xFF));
  // The fields are bit depth 8, colour type 6, and compression, filter and interlace all 0.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  AppendChunk(png, "IHDR", ihdr);
  // An 8-byte zlib stream, far too small for any claimed size above a few pixels.
  AppendChunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  AppendChunk(png, "IEND", "");
  return png;
}

TEST(PngCodec, RoundTripKeepsEveryPixelAndAlpha) {
  // The sizes include a single pixel and odd widths, so row edges are exercised.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 33}}) {
    const TBitmap32 picture = TestPicture(w, h);
    TBitmap32 back;
    ASSERT_TRUE(Decode(Encoded(picture), back)) << w << "x" << h;
    ASSERT_EQ(back.Width, w);
    ASSERT_EQ(back.Height, h);
    EXPECT_EQ(back.Pixels, picture.Pixels) << w << "x" << h;
  }
}

TEST(PngCodec, RedLandsInTheLowByte) {
  const uint8_t rgba[] = {0x11, 0x22, 0x33, 0x44};
  TBitmap32 out;
  ASSERT_TRUE(Decode(LibpngEncoded(PNG_FORMAT_RGBA, 1, 1, rgba), out));
  // The file bytes R = 11, G = 22, B = 33, A = 44 become 0x44332211. So red sits in bits 0 to 7
  // and alpha in bits 24 to 31.
  EXPECT_EQ(out.Pixels[0], 0x44332211u);
}

TEST(PngCodec, GreyAndPaletteFilesExpandToRgba) {
  const uint8_t grey[] = {0, 128, 255};
  TBitmap32 out;
  ASSERT_TRUE(Decode(LibpngEncoded(PNG_FORMAT_GRAY, 3, 1, grey), out));
  // Grey 128 becomes 0xFF808080: the grey value is copied into all three colour channels, and
  // alpha is opaque.
  EXPECT_EQ(out.Pixels, (std::vector<uint32_t>{0xFF000000u, 0xFF808080u, 0xFFFFFFFFu}));

  // Palette with transparency (tRNS): index 0 clear, index 1 half red.
  const uint8_t palette[] = {0, 0, 0, 0, 255, 0, 0, 128};
  // Index 1 at position 0 and index 0 at position 1 put the clear entry in pixel 1.
  const uint8_t indices[] = {1, 0, 1, 1};
  ASSERT_TRUE(Decode(LibpngEncoded(PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, 2, 2, indices, palette, 2), out));
  ASSERT_EQ(out.Width, 2);
  EXPECT_EQ(ColourAlpha(out.Pixels[1]), 0u);
  // Red 255 fills the low byte and alpha 128 the top byte, which gives 0x800000FF.
  EXPECT_EQ(out.Pixels[0], 0x800000FFu);
  EXPECT_EQ(out.Pixels[3], 0x800000FFu);
}

TEST(PngCodec, BrokenFilesFailWithAnEmptyPicture) {
  const std::string good = Encoded(TestPicture(9, 9));
  TBitmap32 out;
  // Every truncation fails (the last chunk, IEND, is the only one not needed).
  for (size_t keep = 0; keep + 12 < good.size(); ++keep) {
    // Out is refilled before each attempt, so each failure must clear it again.
    out = TestPicture(2, 2);
    EXPECT_FALSE(Decode(good.substr(0, keep), out)) << "kept " << keep << " bytes";
    EXPECT_TRUE(out.Empty());
    EXPECT_TRUE(out.Pixels.empty());
  }
  // A flipped byte in the image data breaks its checksum.
  std::string flipped = good;
  // Twenty bytes from the end is 8 bytes before IEND, which is inside the image data chunk.
  flipped[good.size() - 20] ^= 0x5A;
  EXPECT_FALSE(Decode(flipped, out));
  EXPECT_FALSE(Decode("not a png at all", out));
  // A null pointer with zero length is refused.
  EXPECT_FALSE(DecodePng(nullptr, 0, out));
}

TEST(PngCodec, SidesAboveTheLimitAreRefused) {
  TBitmap32 out;
  // A side of 16384 is the largest the decoder accepts.
  TBitmap32 atLimit(16384, 1, 0xFF0000FFu);
  ASSERT_TRUE(Decode(Encoded(atLimit), out));
  EXPECT_EQ(out.Width, 16384);
  for (auto [w, h] : {std::pair{16385, 1}, std::pair{1, 16385}}) {
    // The encoder still writes these over-limit pictures, since Encoded expects success; only the
    // decoder refuses them.
    EXPECT_FALSE(Decode(Encoded(TBitmap32(w, h, 0xFFFFFFFFu)), out)) << w << "x" << h;
    EXPECT_TRUE(out.Empty());
  }
  // A header that claims far more than the file can hold.
  EXPECT_FALSE(Decode(ClaimedSize(16384, 16384), out));
  // A width far beyond the limit must be refused before any pixel memory is requested.
  EXPECT_FALSE(Decode(ClaimedSize(0x7FFFFFFF, 1), out));
}

TEST(PngCodec, EncodeRefusesAnEmptyPictureAndWritesFiles) {
  std::string bytes = "x";
  // Fails and clears the output string that held "x".
  EXPECT_FALSE(EncodePng(TBitmap32(), bytes));
  EXPECT_TRUE(bytes.empty());

  test::TTempFolder folder;
  const TBitmap32 picture = TestPicture(5, 4);
  ASSERT_TRUE(WritePngFile(folder / "shot.png", picture));
  TBitmap32 back;
  ASSERT_TRUE(Decode(test::TTempFolder::Read(folder / "shot.png"), back));
  EXPECT_EQ(back.Pixels, picture.Pixels);
  // Writing into a folder that does not exist fails.
  EXPECT_FALSE(WritePngFile(folder / "no" / "such" / "folder.png", picture));
}

}  // namespace
}  // namespace kw
