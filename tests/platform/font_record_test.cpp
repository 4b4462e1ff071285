/*
 * Tests the binary font record, which holds a header with the "KWFN" magic, one fixed-size entry
 * per glyph for all 256 glyphs, and then the atlas. The reader must refuse a record that is cut
 * short, has extra bytes or has any field out of range, and it must leave the output font
 * unchanged when it refuses. The writer refuses any font its own reader would reject. The damage
 * cases overwrite single little-endian 16-bit fields at known offsets.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/canvas/bitmap_font.h"
#include "platform/picture/png_codec.h"

namespace kw {
namespace {

// A small font: glyph c sits in column c % 16, row c / 16 of 4x6 cells.
TBitmapFont SmallFont() {
  // The 64 by 96 atlas holds 16 by 16 cells of 4 by 6 pixels, one per glyph.
  TBitmapFont font;
  font.Name = "Small";
  font.CellHeight = 7;
  font.Atlas = TBitmap32(64, 96, 0x00FFFFFFu);
  for (int c = 0; c < 256; ++c) {
    TGlyph& g = font.Glyphs[size_t(c)];
    g.X = int16_t((c % 16) * 4);
    g.Y = int16_t((c / 16) * 6);
    // Each field varies with c, so a swapped or shifted field shows up in some glyph. W stays at 4
    // or below and H at 6 or below, so every glyph fits its cell.
    g.W = int16_t(c % 5);
    g.H = int16_t(c % 7);
    // This gives offsets from -1 to 1, so negative offsets are covered too.
    g.OffsetX = int16_t(c % 3 - 1);
    g.OffsetY = int16_t(c % 4);
    g.Advance = int16_t(c % 9);
    // Each glyph's corner pixel gets its own value, so a misplaced atlas pixel changes the
    // comparison.
    font.Atlas.At(g.X, g.Y) = 0xFFFFFFFFu - uint32_t(c);
  }
  return font;
}

std::string Record(const TBitmapFont& font) {
  std::string bytes;
  EXPECT_TRUE(WriteFontRecord(font, bytes));
  return bytes;
}

// Writes v low byte first at byte offset at. This is the field layout the damage cases assume.
void PutI16(std::string& bytes, size_t at, int16_t v) {
  bytes[at] = char(uint16_t(v) & 0xFF);
  bytes[at + 1] = char(uint16_t(v) >> 8);
}

// The header is 16 bytes. Each glyph entry is 14 bytes: X, Y, W, H, OffsetX, OffsetY and Advance
// as 16-bit values in that order.
constexpr size_t kHeader = 16;
constexpr size_t kGlyph = 14;

TEST(FontRecord, RoundTripKeepsMetricsAndAtlas) {
  const TBitmapFont font = SmallFont();
  const std::string bytes = Record(font);
  ASSERT_EQ(bytes.substr(0, 4), "KWFN");
  TBitmapFont back;
  // The name set before reading survives, so the record neither stores nor clears the name.
  back.Name = "Kept";
  ASSERT_TRUE(ReadFontRecord(bytes, back));
  EXPECT_EQ(back.Name, "Kept");
  EXPECT_EQ(back.CellHeight, 7);
  for (int c = 0; c < 256; ++c) {
    const TGlyph& a = font.Glyphs[size_t(c)];
    const TGlyph& b = back.Glyphs[size_t(c)];
    EXPECT_EQ(std::tie(a.X, a.Y, a.W, a.H, a.OffsetX, a.OffsetY, a.Advance),
              std::tie(b.X, b.Y, b.W, b.H, b.OffsetX, b.OffsetY, b.Advance))
        << "glyph " << c;
  }
  EXPECT_EQ(back.Atlas.Width, 64);
  EXPECT_EQ(back.Atlas.Pixels, font.Atlas.Pixels);
}

TEST(FontRecord, TruncatedOrExtendedRecordsFail) {
  const std::string bytes = Record(SmallFont());
  // The loop steps one byte at a time through the header and the first 8 bytes of glyph data, then
  // 97 bytes at a time through the rest.
  for (size_t keep = 0; keep < bytes.size(); keep += (keep < kHeader + 8 ? 1 : 97)) {
    TBitmapFont out;
    EXPECT_FALSE(ReadFontRecord(std::string_view(bytes).substr(0, keep), out)) << "kept " << keep;
  }
  TBitmapFont out;
  // Even one trailing byte is refused, so the length must match exactly.
  EXPECT_FALSE(ReadFontRecord(bytes + "x", out));
}

TEST(FontRecord, DamagedFieldsAreRefused) {
  const std::string good = Record(SmallFont());
  // This is where the entry for 'A' starts: 16 + 14 × 65 = 926.
  const size_t glyphA = kHeader + kGlyph * 'A';
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"magic", [](std::string& b) { b[0] = 'X'; }},
      {"version 2", [](std::string& b) { PutI16(b, 4, 2); }},
      {"cell height 0", [](std::string& b) { PutI16(b, 8, 0); }},
      {"cell height negative", [](std::string& b) { PutI16(b, 8, -7); }},
      {"glyph count 255", [](std::string& b) { PutI16(b, 10, 255); }},
      {"atlas size one short", [](std::string& b) { b[12] = char(uint8_t(b[12]) - 1); }},
      {"atlas size huge", [](std::string& b) { PutI16(b, 14, -1); }},
      {"glyph past the atlas width", [=](std::string& b) { PutI16(b, glyphA, 62); PutI16(b, glyphA + 4, 3); }},
      {"glyph past the atlas height", [=](std::string& b) { PutI16(b, glyphA + 2, 95); PutI16(b, glyphA + 6, 2); }},
      {"negative glyph x", [=](std::string& b) { PutI16(b, glyphA, -1); }},
      {"negative glyph width", [=](std::string& b) { PutI16(b, glyphA + 4, -2); }},
      {"negative advance", [=](std::string& b) { PutI16(b, glyphA + 12, -1); }},
      {"wild offset", [=](std::string& b) { PutI16(b, glyphA + 10, 30000); }},
      {"broken atlas", [](std::string& b) { b[b.size() - 20] ^= 0x55; }},
  };
  // Each case damages a fresh copy of the good record. For example, X = 62 with W = 3 reaches
  // column 65 of a 64-wide atlas.
  for (const auto& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    TBitmapFont out;
    // A value the record never holds, which shows that a refused read leaves the output untouched.
    out.CellHeight = 99;
    EXPECT_FALSE(ReadFontRecord(bytes, out)) << c.what;
    EXPECT_EQ(out.CellHeight, 99) << c.what;
  }
  // The edges themselves are fine: a glyph flush with the atlas corner.
  std::string edge = good;
  // X = 60 with W = 4 ends exactly at width 64, and Y = 90 with H = 6 ends exactly at height 96.
  // So the bounds include the atlas edge.
  PutI16(edge, glyphA, 60);
  PutI16(edge, glyphA + 2, 90);
  PutI16(edge, glyphA + 4, 4);
  PutI16(edge, glyphA + 6, 6);
  TBitmapFont out;
  EXPECT_TRUE(ReadFontRecord(edge, out));
  EXPECT_EQ(out.Glyphs['A'].X, 60);
}

TEST(FontRecord, WriterRefusesFontsItCouldNotReadBack) {
  std::string bytes;
  TBitmapFont font = SmallFont();
  // A width of 100 runs past the 64-pixel atlas. An empty atlas and a zero cell height are refused
  // in the same way.
  font.Glyphs[7].W = 100;
  EXPECT_FALSE(WriteFontRecord(font, bytes));
  font = SmallFont();
  font.Atlas = TBitmap32();
  EXPECT_FALSE(WriteFontRecord(font, bytes));
  font = SmallFont();
  font.CellHeight = 0;
  EXPECT_FALSE(WriteFontRecord(font, bytes));
}

}  // namespace
}  // namespace kw
