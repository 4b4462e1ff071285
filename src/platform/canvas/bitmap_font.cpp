// Font records: a fixed little-endian header, 256 glyph records and the
// atlas as PNG. The layout is in docs/fonts.md. Reading takes every field
// through TByteReader, checked against the bytes that remain, and checks
// every glyph rectangle against the decoded atlas, so the text drawing can
// trust the metrics it is given.
#include "platform/canvas/bitmap_font.h"


#include "platform/base/byte_reader.h"
#include "platform/base/log.h"
#include "platform/picture/png_codec.h"

namespace kw {

namespace {

constexpr char kMagic[4] = {'K', 'W', 'F', 'N'};
constexpr uint16_t kVersion = 1;
constexpr uint16_t kGlyphCount = 256;
constexpr int kMaxCellHeight = 4096;
// Offsets beyond this are no font a game draws; bounding them keeps every
// pen and rectangle sum far inside int range.
constexpr int kMaxOffset = 4096;
constexpr size_t kHeaderBytes = 4 + 2 + 2 + 2 + 2 + 4;
constexpr size_t kGlyphBytes = 7 * 2;

void PutU16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Why a glyph cannot be drawn from an atlas of the given size, or null.
const char* GlyphProblem(const TGlyph& g, int atlasWidth, int atlasHeight) {
  if (g.W < 0 || g.H < 0) return "negative size";
  if (g.X < 0 || g.Y < 0) return "negative atlas position";
  if (int(g.X) + g.W > atlasWidth || int(g.Y) + g.H > atlasHeight) return "rectangle outside the atlas";
  if (g.Advance < 0) return "negative advance";
  if (g.OffsetX < -kMaxOffset || g.OffsetX > kMaxOffset || g.OffsetY < -kMaxOffset || g.OffsetY > kMaxOffset)
    return "offset out of range";
  return nullptr;
}

bool Fail(const char* field, const char* problem, size_t offset) {
  KwLog("font record: %s at byte %zu %s", field, offset, problem);
  return false;
}

}  // namespace

bool ReadFontRecord(std::string_view bytes, TBitmapFont& out) {
  TByteReader reader(bytes);
  if (reader.Chars(4) != std::string_view(kMagic, 4)) return Fail("magic", "is not \"KWFN\"", 0);
  // A field that is missing leaves the position at its start.
  const uint16_t version = reader.U16();
  if (reader.Failed()) return Fail("version", "is missing", reader.Position());
  if (version != kVersion) return Fail("version", "is not 1", reader.Position() - 2);
  reader.U16();  // flags, none defined
  if (reader.Failed()) return Fail("flags", "are missing", reader.Position());
  const int16_t cellHeight = reader.I16();
  if (reader.Failed()) return Fail("cell height", "is missing", reader.Position());
  if (cellHeight < 1 || cellHeight > kMaxCellHeight)
    return Fail("cell height", "is out of range", reader.Position() - 2);
  const uint16_t glyphCount = reader.U16();
  if (reader.Failed()) return Fail("glyph count", "is missing", reader.Position());
  if (glyphCount != kGlyphCount) return Fail("glyph count", "is not 256", reader.Position() - 2);
  const uint32_t atlasSize = reader.U32();
  if (reader.Failed()) return Fail("atlas size", "is missing", reader.Position());
  if (!reader.Holds(glyphCount, kGlyphBytes))
    return Fail("glyph table", "runs past the end of the record", reader.Position());

  TBitmapFont font;
  font.CellHeight = cellHeight;
  for (TGlyph& g : font.Glyphs)
    for (int16_t* v : {&g.X, &g.Y, &g.W, &g.H, &g.OffsetX, &g.OffsetY, &g.Advance}) *v = reader.I16();
  const size_t atlasAt = reader.Position();
  if (atlasSize != reader.Remaining())
    return Fail("atlas size", "does not match the bytes that follow", atlasAt - 4);
  const std::span<const uint8_t> png = reader.Bytes(atlasSize);
  if (!DecodePng(png.data(), png.size(), font.Atlas)) return Fail("atlas", "is no readable PNG", atlasAt);
  for (int code = 0; code < 256; ++code) {
    if (const char* problem = GlyphProblem(font.Glyphs[size_t(code)], font.Atlas.Width, font.Atlas.Height)) {
      KwLog("font record: glyph %d: %s", code, problem);
      return false;
    }
  }
  font.Name = std::move(out.Name);
  out = std::move(font);
  return true;
}

bool WriteFontRecord(const TBitmapFont& font, std::string& out) {
  out.clear();
  if (font.CellHeight < 1 || font.CellHeight > kMaxCellHeight || font.Atlas.Empty()) return false;
  for (int code = 0; code < 256; ++code) {
    if (const char* problem = GlyphProblem(font.Glyphs[size_t(code)], font.Atlas.Width, font.Atlas.Height)) {
      KwLog("font %s: glyph %d: %s", font.Name.c_str(), code, problem);
      return false;
    }
  }
  std::string png;
  if (!EncodePng(font.Atlas, png)) return false;

  std::string record;
  record.reserve(kHeaderBytes + kGlyphCount * kGlyphBytes + png.size());
  record.append(kMagic, 4);
  PutU16(record, kVersion);
  PutU16(record, 0);  // flags, none defined
  PutU16(record, uint16_t(font.CellHeight));
  PutU16(record, kGlyphCount);
  PutU32(record, uint32_t(png.size()));
  for (const TGlyph& g : font.Glyphs)
    for (int16_t v : {g.X, g.Y, g.W, g.H, g.OffsetX, g.OffsetY, g.Advance}) PutU16(record, uint16_t(v));
  record += png;
  out = std::move(record);
  return true;
}

}  // namespace kw
