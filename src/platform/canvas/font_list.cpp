/*
 * Measures and draws Windows-1251 text with a bitmap font, one glyph per byte, and keeps the
 * loaded fonts in a list. ParseColourCode recognises the ten-character inline colour codes:
 * TextWidth skips them, and TextOut applies them to its running top and bottom colours. Each TFont
 * cuts its 256 glyphs into one texture when it is built, and draws each glyph as a textured quad
 * shaded by the glyph's place in the cell. Scale, ShadowColour and Effects are read on every call.
 */
#include "platform/canvas/font_list.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/canvas.h"
#include "platform/base/codepage.h"

namespace kw {

namespace {

// Value of one hexadecimal digit in either case, or -1 so that ParseColourCode rejects the code.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Colour at t (0 top, 1 bottom) between two colour words.
uint32_t Shade(uint32_t top, uint32_t bottom, double t) {
  // Each of the four bytes is interpolated on its own and rounded; for example, a top byte of 0, a
  // bottom byte of 200 and t 0.5 give 100. A t outside [0, 1] gives the end colour.
  t = std::clamp(t, 0.0, 1.0);
  uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    double a = (top >> sh) & 0xFF, b = (bottom >> sh) & 0xFF;
    out |= uint32_t(std::lround(a + (b - a) * t)) << sh;
  }
  return out;
}

constexpr size_t CodeLength = 10;

}  // namespace

TColourCode ParseColourCode(std::string_view text, size_t i, uint32_t& colour) {
  // The digits run from i + 2 to i + 9, so i + CodeLength is the character that must follow; an
  // 11-character text can hold a code at 0 but not at 1.
  if (i + CodeLength >= text.size()) return TColourCode::None;  // a character must follow
  TColourCode kind;
  if (text[i] == '#' && text[i + 1] == '$') kind = TColourCode::Top;
  else if (text[i] == '&' && text[i + 1] == '$') kind = TColourCode::Bottom;
  else if (text[i] == '0' && text[i + 1] == 'x') kind = TColourCode::Both;
  else return TColourCode::None;
  uint32_t value = 0;
  for (size_t k = i + 2; k < i + CodeLength; ++k) {
    int d = HexDigit(text[k]);
    if (d < 0) return TColourCode::None;
    // The most significant digit comes first, so the eight digits read as written form the colour
    // word.
    value = value << 4 | uint32_t(d);
  }
  // colour is written only on success; on None the caller's value is left as it was.
  colour = value;
  return kind;
}

TFont::TFont(TBitmapFont font) : font_(std::move(font)) {
  // Pattern i of the texture is glyph i, so DrawGlyph can pass the byte value as the pattern
  // index.
  std::vector<TPatternRect> rects(256);
  for (size_t i = 0; i < 256; ++i) {
    const TGlyph& g = font_.Glyphs[i];
    rects[i] = {g.X, g.Y, g.W, g.H};
  }
  glyphs_.Name = font_.Name;
  glyphs_.LoadPatterns(font_.Atlas, rects);
}

double TFont::TextWidth(std::string_view text) const {
  double sum = 0;
  uint32_t colour;
  for (size_t i = 0; i < text.size(); ++i) {
    if (ParseColourCode(text, i, colour) != TColourCode::None) {
      // Together with the loop's increment, this skips all ten characters of the code.
      i += CodeLength - 1;
      continue;
    }
    sum += font_.Glyphs[uint8_t(text[i])].Advance;
  }
  return sum * Scale;
}

double TFont::TextHeight(std::string_view text) const { return text.empty() ? 0.0 : font_.CellHeight * Scale; }

void TFont::DrawGlyph(TCanvas& canvas, int code, double x, double y, uint32_t top, uint32_t bottom,
                      uint32_t effect) const {
  const TGlyph& g = font_.Glyphs[size_t(code)];
  const double w = g.W * Scale, h = g.H * Scale;
  canvas.Map(&glyphs_, {{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}}, {top, top, bottom, bottom}, code, 0,
             0, 0, 0, effect);
}

void TFont::TextOut(TCanvas& canvas, std::string_view text, double x, double y, uint32_t top, uint32_t bottom,
                    uint32_t effect) const {
  double pen = x;
  // Keeps the divisions below from using a zero or negative cell height.
  const double cell = font_.CellHeight > 0 ? font_.CellHeight : 1;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t colour;
    switch (ParseColourCode(text, i, colour)) {
      case TColourCode::Top: top = colour; i += CodeLength - 1; continue;
      case TColourCode::Bottom: bottom = colour; i += CodeLength - 1; continue;
      case TColourCode::Both: top = bottom = colour; i += CodeLength - 1; continue;
      case TColourCode::None: break;
    }
    const int code = uint8_t(text[i]);
    const TGlyph& g = font_.Glyphs[size_t(code)];
    if (g.W > 0 && g.H > 0 && !glyphs_.Empty()) {
      const double gx = pen + g.OffsetX * Scale, gy = y + g.OffsetY * Scale;
      // The gradient runs over the whole cell, so glyphs of one line share it.
      const uint32_t ct = Shade(top, bottom, g.OffsetY / cell);
      // For example, a cell of 20 with OffsetY 5 and H 10 shades the glyph from 0.25 to 0.75 of
      // the way from top to bottom.
      const uint32_t cb = Shade(top, bottom, (g.OffsetY + g.H) / cell);
      if (Effects & FontShadow) {
        // Keeps the shadow's red, green and blue, and sets its alpha byte to 0x80.
        const uint32_t shadow = (ShadowColour & 0xFFFFFF) | 0x80000000u;
        DrawGlyph(canvas, code, gx + 2 * Scale, gy + 2 * Scale, shadow, shadow, effect);
      }
      if (Effects & FontEmboss) {
        // This offset is one pixel at any scale, unlike the shadow's offset, which is multiplied
        // by the scale.
        DrawGlyph(canvas, code, gx - 1, gy - 1, ct, cb, effect);
        DrawGlyph(canvas, code, gx, gy, 0xCC000000u, 0xCC000000u, effect);
      } else {
        DrawGlyph(canvas, code, gx, gy, ct, cb, effect);
      }
    }
    // The pen advances even when nothing is drawn, so glyphs with no size and an empty texture
    // still take their advance.
    pen += g.Advance * Scale;
  }
}

TFont& TFontList::Add(TBitmapFont font) {
  // Fonts are held by unique_ptr, so the returned reference stays valid when later Adds grow the
  // vector.
  fonts_.push_back(std::make_unique<TFont>(std::move(font)));
  return *fonts_.back();
}

TFont* TFontList::Find(std::string_view name) const {
  // Both names are upper-cased, so the linear search finds the first font that matches without
  // regard to case.
  const std::string key = UpperCase1251(name);
  for (const auto& f : fonts_)
    if (UpperCase1251(f->Name()) == key) return f.get();
  return nullptr;
}

}  // namespace kw
