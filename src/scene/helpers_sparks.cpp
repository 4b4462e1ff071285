// The spark helpers: stars of the root's pool made from an image's current
// frame (the pattern its Anim names), one rising spark at a time or the
// whole picture burst on a grid. Every spark is pattern 2 of the particle
// picture, in layer 1000 with effect 260, placed at the image's absolute
// position plus the pixel's offset in the frame; an image without a loaded
// picture makes none.
#include <optional>
#include <string>

#include "platform/canvas/texture.h"
#include "scene/game_helpers.h"
#include "scene/game_root.h"
#include "scene/image_element.h"
#include "scriptlib/script_clock.h"

namespace kw {

namespace {

constexpr int32_t kSparkPattern = 2;
constexpr int32_t kSparkLayer = 1000;
constexpr int32_t kSparkEffect = 260;
constexpr uint32_t kOpaque = 255;

// The image's current frame, its root and its place in the frame.
struct TSparkSource {
  TKwDB* Root = nullptr;
  const TTexture* Picture = nullptr;
  int Pattern = 0;
  int Width = 0, Height = 0;
  int32_t AbsX = 0, AbsY = 0;

  uint32_t Pixel(int x, int y) const { return Picture->PatternPixel(Pattern, x, y); }
  uint32_t Alpha(int x, int y) const { return Pixel(x, y) >> 24; }
};

// The first argument's frame; none for another kind of argument, an image
// outside a game or one whose picture is not loaded.
std::optional<TSparkSource> SourceOf(const TBuiltinCall& c) {
  TKwImage* image = static_cast<TKwImage*>(ImageArg(c));
  if (!image) return std::nullopt;
  TSparkSource s;
  s.Root = GameRootOf(*image);
  s.Picture = image->LoadedTexture();
  if (!s.Root || !s.Picture) return std::nullopt;
  s.Pattern = s.Picture->ClampPattern(image->Anim);
  const TTexture::TPattern& frame = s.Picture->Pattern(s.Pattern);
  s.Width = frame.W;
  s.Height = frame.H;
  s.AbsX = image->GetAbsX();
  s.AbsY = image->GetAbsY();
  return s;
}

// One spark rising from (x, y) of the frame in a random colour, turning
// and shrinking as it goes.
void AddRisingSpark(const TSparkSource& s, int x, int y) {
  const double angle = RandomBelow(360);
  const double angleStep = RandomBelow(10) - 5;
  const double scale = 0.5 + RandomBelow(50) / 100.0;
  s.Root->AddStar(kSparkPattern, "", angle, s.AbsX + x, s.AbsY + y, scale, angleStep, -0.02, 0, -1, kSparkLayer,
                  kSparkEffect);
}

// How a burst looks: the grid, the base of the scale and how fast the
// sparks shrink.
struct TBurst {
  int Grid;
  double ScaleBase;
  double ScaleStep;
};

// Every grid point whose alpha exceeds 100 becomes a standing spark. The
// columns run in the outer loop; both run from 0 to the largest multiple of
// the grid not above the frame's width and height, inclusive, so the last
// column and row can lie just outside the frame (and then add nothing).
// `colour` gives all sparks one colour; without it each takes its pixel's.
void Burst(const TSparkSource& s, const TBurst& burst, const std::string* colour) {
  for (int x = 0; x <= s.Width; x += burst.Grid) {
    for (int y = 0; y <= s.Height; y += burst.Grid) {
      const uint32_t pixel = s.Pixel(x, y);
      if ((pixel >> 24) <= 100) continue;
      const std::string own = colour ? std::string() : std::to_string(pixel & 0x00FFFFFFu);
      const double angle = RandomBelow(360);
      const double angleStep = RandomBelow(10) - 5;
      const double scale = burst.ScaleBase + RandomBelow(50) / 100.0;
      s.Root->AddStar(kSparkPattern, colour ? *colour : own, angle, s.AbsX + x, s.AbsY + y, scale, angleStep,
                      burst.ScaleStep, 0, 0, kSparkLayer, kSparkEffect);
    }
  }
}

}  // namespace

// StarsToUp(image [, threshold]): in one random column, the first pixel
// from the top whose alpha exceeds the threshold (100 by default) is the
// picture's upper edge there; the spark starts at the first pixel below it
// whose alpha falls below the threshold again, so it rises out of a hollow
// or from under a rim. No spark when either pixel is missing, when the edge
// is in the last row, or for a negative threshold.
bool StarsToUp(TBuiltinCall& c) {
  const std::optional<TSparkSource> s = SourceOf(c);
  if (!s) return true;
  const std::optional<int32_t> given = IntegerArg(c, 1);
  if (c.Count() > 1 && !given) return true;
  const int32_t threshold = given.value_or(100);
  if (threshold < 0 || s->Width <= 0 || s->Height <= 0) return true;
  const int x = RandomBelow(s->Width);
  int top = 0;
  while (top < s->Height && int32_t(s->Alpha(x, top)) <= threshold) ++top;
  if (top >= s->Height - 1) return true;
  int y = top + 1;
  while (y < s->Height && int32_t(s->Alpha(x, y)) >= threshold) ++y;
  if (y >= s->Height) return true;
  AddRisingSpark(*s, x, y);
  return true;
}

// StarsTopToUp(image): in one random column, a spark rises from the first
// fully opaque pixel from the top; none when the column has no such pixel.
bool StarsTopToUp(TBuiltinCall& c) {
  const std::optional<TSparkSource> s = SourceOf(c);
  if (!s || s->Width <= 0) return true;
  const int x = RandomBelow(s->Width);
  for (int y = 0; y < s->Height; ++y) {
    if (s->Alpha(x, y) == kOpaque) {
      AddRisingSpark(*s, x, y);
      break;
    }
  }
  return true;
}

// StarsAll(image): the picture bursts into large sparks on a 10-pixel grid.
bool StarsAll(TBuiltinCall& c) {
  if (const std::optional<TSparkSource> s = SourceOf(c)) Burst(*s, {10, 1.5, -0.015}, nullptr);
  return true;
}

// StarsAll2(image): small sparks on a 3-pixel grid.
bool StarsAll2(TBuiltinCall& c) {
  if (const std::optional<TSparkSource> s = SourceOf(c)) Burst(*s, {3, 0.5, -0.015}, nullptr);
  return true;
}

// StarsAll3(image, colour): one colour on a 5-pixel grid, shrinking fast;
// nothing without the colour.
bool StarsAll3(TBuiltinCall& c) {
  const std::optional<int32_t> colourArg = IntegerArg(c, 1);
  const std::optional<TSparkSource> s = SourceOf(c);
  if (!colourArg || !s) return true;
  const std::string colour = std::to_string(*colourArg);
  Burst(*s, {5, 1.5, -0.03}, &colour);
  return true;
}

}  // namespace kw
