/*
 * Turns picture names and frame files into loading decisions, with no file access of its own:
 * extension and decoder format, the frame file's name, the two frame counts read from its text,
 * the frame and texture sizes, and the name of an alpha-mask partner.
 */
#include "media/picture_rules.h"

#include <algorithm>
#include <charconv>

#include "platform/base/codepage.h"
#include "platform/base/files.h"

namespace kw {

std::string PictureExtension(std::string_view name) {
  const std::string file = ExtractFileName(name);
  const size_t dot = file.rfind('.');
  // Only the file part is searched, so a dot in a folder name is ignored; "A.B.BMP" gives ".BMP"
  // and "A" gives "".
  return dot == std::string::npos ? std::string() : file.substr(dot);
}

TPictureFormat PictureFormatOf(std::string_view name) {
  const std::string ext = AsciiUpperCase(PictureExtension(name));
  if (ext == ".TGA") return TPictureFormat::Tga;
  if (ext == ".JPG" || ext == ".JPEG") return TPictureFormat::Jpeg;
  if (ext == ".PNG") return TPictureFormat::Png;
  // Any other extension, or none, is decoded as BMP.
  return TPictureFormat::Bmp;
}

std::string FrameFileName(std::string_view pictureName) {
  // The last four characters are dropped whatever they are: "HERO.BMP" gives "HERO.an"; a name of
  // four characters or fewer gives ".an".
  const size_t keep = pictureName.size() > 4 ? pictureName.size() - 4 : 0;
  return std::string(pictureName.substr(0, keep)) + ".an";
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// One integer read as Pascal's Readln reads it: blanks and line ends
// skipped, one word taken, then the rest of its line passed over. Answers
// whether the word was a whole number.
bool ReadNumber(std::string_view text, size_t& at, int64_t& value) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  const size_t start = at;
  while (at < text.size() && !IsBlank(text[at])) ++at;
  std::string_view word = text.substr(start, at - start);
  while (at < text.size() && text[at] != '\n') ++at;
  if (at < text.size()) ++at;
  if (word.empty()) return false;
  bool negative = false;
  if (word[0] == '+' || word[0] == '-') {
    negative = word[0] == '-';
    word.remove_prefix(1);
  }
  int base = 10;
  // A leading "$" reads the digits as hexadecimal: "$10" is 16.
  if (!word.empty() && word[0] == '$') {
    base = 16;
    word.remove_prefix(1);
  }
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), magnitude, base);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return false;
  // The magnitude is capped at 2^62 so that negating it cannot overflow int64_t.
  value = negative ? -int64_t(std::min<uint64_t>(magnitude, uint64_t(1) << 62))
                   : int64_t(std::min<uint64_t>(magnitude, uint64_t(1) << 62));
  return true;
}

int CountOrOne(bool read, int64_t value) {
  // An unread, zero or negative count becomes 1; a larger one is capped at 2^30.
  if (!read || value < 1) return 1;
  return int(std::min<int64_t>(value, 1 << 30));
}

}  // namespace

// The grid is filled even on failure: text "4" gives 4 × 1 and false.
bool ParseFrameFile(std::string_view text, TFrameGrid& grid) {
  size_t at = 0;
  int64_t columns = 0, rows = 0;
  const bool columnsRead = ReadNumber(text, at, columns);
  const bool rowsRead = ReadNumber(text, at, rows);
  grid.Columns = CountOrOne(columnsRead, columns);
  grid.Rows = CountOrOne(rowsRead, rows);
  return columnsRead && rowsRead;
}

TFrameGeometry FrameGeometryOf(int width, int height, TFrameGrid grid) {
  TFrameGeometry g;
  const int columns = std::max(grid.Columns, 1), rows = std::max(grid.Rows, 1);
  // Integer division: 100 pixels cut into 3 columns gives frames 33 wide, and the one pixel left
  // over belongs to no frame.
  g.FrameWidth = std::max(width, 0) / columns;
  g.FrameHeight = std::max(height, 0) / rows;
  // Frame size plus 2, rounded up to even: 33 gives 36, 32 gives 34, 0 gives 2.
  g.TextureWidth = (g.FrameWidth + 2 + 1) & ~1;
  g.TextureHeight = (g.FrameHeight + 2 + 1) & ~1;
  // Both counts are at most 2^30, so their product (at most 2^60) fits in 64 bits.
  g.Count = int64_t(columns) * int64_t(rows);
  return g;
}

// "A_M.BMP" pairs with "A.jpg" and "A.BMP" with "A_.jpg", the BMP being the mask; "A_1.JPG" pairs
// with "A.bmp" as its mask. Every other name, ".JPEG" included, has no partner. The folder is kept
// in front of the partner's name.
std::optional<TAlphaPartner> AlphaPartnerOf(std::string_view pictureName) {
  const std::string folder = ExtractFilePath(pictureName);
  const std::string file = ExtractFileName(pictureName);
  const std::string ext = AsciiUpperCase(PictureExtension(pictureName));
  const size_t underscore = file.find('_');
  const std::string stem = file.substr(0, file.size() - ext.size());
  if (ext == ".BMP") {
    if (underscore != std::string::npos) return TAlphaPartner{folder + file.substr(0, underscore) + ".jpg", true};
    return TAlphaPartner{folder + stem + "_.jpg", true};
  }
  if (ext == ".JPG" && underscore != std::string::npos)
    return TAlphaPartner{folder + file.substr(0, underscore) + ".bmp", false};
  return std::nullopt;
}

}  // namespace kw
