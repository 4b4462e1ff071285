// Stars from scripts: AddStar puts one sprite into the star pool, ImStarsR
// sprays them from the opaque pixels of a picture.
#include <algorithm>
#include <string>

#include "platform/picture/bitmap32.h"
#include "scene/engine_library.h"
#include "scene/game_root.h"
#include "scene/image_element.h"
#include "scriptlib/script_clock.h"

namespace kw {

namespace {

// How a star looks, from the optional arguments from `first` on:
// pattern 0, a random colour, layer 1000 and effect 260 unless given.
struct TStarLook {
  int32_t Pattern = 0;
  std::string Colour;
  int32_t Layer = 1000;
  int32_t DrawFx = 260;
};

TStarLook ReadStarLook(const TBuiltinCall& c, int first) {
  TStarLook look;
  if (c.Count() > first) look.Pattern = c.Integer(first);
  if (c.Count() > first + 1) look.Colour = c.String(first + 1);
  if (c.Count() > first + 2) look.Layer = c.Integer(first + 2);
  if (c.Count() > first + 3) look.DrawFx = c.Integer(first + 3);
  return look;
}

// AddStar(angle, x, y, scale, angle step, scale step, x step, y step
// [, pattern [, colour [, layer [, draw effect]]]]). With all 5001 stars
// active the star is dropped and the call still succeeds.
bool AddStar(TBuiltinCall& c) {
  TKwDB* root = ScriptRoot();
  const double angle = c.Float(0), x = c.Float(1), y = c.Float(2), scale = c.Float(3);
  const double angleStep = c.Float(4), scaleStep = c.Float(5), xStep = c.Float(6), yStep = c.Float(7);
  const TStarLook look = ReadStarLook(c, 8);
  if (root)
    root->AddStar(look.Pattern, look.Colour, angle, x, y, scale, angleStep, scaleStep, xStep, yStep, look.Layer,
                  look.DrawFx);
  c.Return(TValue::Integer(0));
  return true;
}

// A spray of more rounds than this is cut short: each round draws a random
// pixel, and a script's count could otherwise hold the game for minutes.
constexpr int32_t kMaxSprayRounds = 1 << 20;

// ImStarsR(image, count, alpha threshold, scale base, scale spread, scale
// step, angle, angle step, x step, y step [, pattern [, colour [, layer
// [, draw effect]]]]): count rounds, each picking a random pixel of the
// frame the image shows; a pixel whose alpha reaches the threshold gives a
// star there (at the picture's own size from the element's corner), of
// scale base + Random(spread) / 100. A first argument that is no element
// reference fails the call; an element that is no image with a loaded
// picture gives nothing.
bool ImStarsR(TBuiltinCall& c) {
  if (c.Arg(0).kind != TValueKind::Element) return false;
  const int32_t count = c.Integer(1), threshold = c.Integer(2);
  const double scaleBase = c.Float(3);
  const int32_t scaleSpread = c.Integer(4);
  const double scaleStep = c.Float(5), angle = c.Float(6), angleStep = c.Float(7);
  const double xStep = c.Float(8), yStep = c.Float(9);
  const TStarLook look = ReadStarLook(c, 10);
  TKwElement* e = ElementArg(c, 0);
  if (!IsClass(e, TKwClass::Image)) return true;
  const TKwImage& image = *static_cast<TKwImage*>(e);
  TKwDB* root = GameRootOf(image);
  const int32_t w = image.FrameWidth(), h = image.FrameHeight();
  if (!root || w <= 0 || h <= 0) return true;
  const int32_t left = image.GetAbsX(), top = image.GetAbsY();
  for (int32_t round = 0; round < std::min(count, kMaxSprayRounds); ++round) {
    const int32_t px = RandomBelow(w), py = RandomBelow(h);
    if (int32_t(ColourAlpha(image.FramePixel(px, py))) < threshold) continue;
    const double scale = scaleBase + RandomBelow(scaleSpread) / 100.0;
    // Once the pool is full no later round can add a star.
    if (!root->AddStar(look.Pattern, look.Colour, angle, double(left) + px, double(top) + py, scale, angleStep,
                       scaleStep, xStep, yStep, look.Layer, look.DrawFx))
      break;
  }
  return true;
}

const TBuiltin kRows[] = {
    {"AddStar", ArgsBetween(8, 12), AddStar},
    {"ImStarsR", ArgsBetween(10, 14), ImStarsR},
};

}  // namespace

std::span<const TBuiltin> StarBuiltins() { return kRows; }

}  // namespace kw
