// The studio splash: a round night-sky badge with a golden crescent, and
// the "kwplay" wordmark in rounded monoline strokes, gold fading to rose,
// on blue-black. The player fills the screen around the logo with its
// top-left pixel, so every edge stays one flat colour: all light is kept
// inside an ellipse that does not reach them.
#include <cmath>
#include <vector>

#include "noise.h"
#include "raster.h"
#include "scenes.h"
#include "scenery.h"

namespace art {

namespace {

constexpr TColour kBackground = Hex(0x070A18);

// Letter strokes in x-height units: the baseline at 0, the x-height at -1,
// ascenders to -1.5 and descenders to 0.55; bowls are circles of radius 0.5.
struct TLetter {
  float Width;  // from the first stem's centre to the last one's
  std::vector<std::vector<TPoint>> Lines;  // polylines
  std::vector<TPoint> Bowls;               // centres
};

std::vector<TLetter> Wordmark() {
  return {
      {0.64f, {{{0, -1.5f}, {0, 0}}, {{0.62f, -1}, {0.06f, -0.4f}}, {{0.24f, -0.58f}, {0.64f, 0}}}, {}},  // k
      {1.24f, {{{0, -1}, {0.3f, 0}, {0.62f, -0.78f}, {0.94f, 0}, {1.24f, -1}}}, {}},                     // w
      {1.0f, {{{0, -1}, {0, 0.55f}}}, {{0.5f, -0.5f}}},                                                   // p
      {0.0f, {{{0, -1.5f}, {0, 0}}}, {}},                                                                  // l
      {1.0f, {{{1, -1}, {1, 0}}}, {{0.5f, -0.5f}}},                                                       // a
      {0.96f, {{{0, -1}, {0.5f, -0.03f}}, {{0.96f, -1}, {0.28f, 0.55f}}}, {}},                            // y
  };
}

// The wordmark as one shape: `left` is the first stem's centre.
TShape WordmarkShape(float left, float baseline, float height) {
  const float stroke = 0.28f * height, gap = 0.27f * height;
  TShape word = Disc({-100, -100}, 0);
  float x = left;
  for (const TLetter& letter : Wordmark()) {
    auto at = [&](TPoint p) { return TPoint{x + p.X * height, baseline + p.Y * height}; };
    for (const auto& line : letter.Lines) {
      for (size_t i = 1; i < line.size(); ++i) word = Union(word, Stroke(at(line[i - 1]), at(line[i]), stroke));
    }
    for (TPoint bowl : letter.Bowls) word = Union(word, Outline(Disc(at(bowl), height / 2), stroke));
    x += letter.Width * height + stroke + gap;
  }
  return word;
}

// The badge: a disc of night sky in a gold ring, a crescent and stars.
void Badge(TPicture& picture, TPoint c, float r) {
  TShape disc = Disc(c, r);
  picture.Glow(disc, Hex(0x5B48D0, 0.35f), 34);
  picture.Fill(disc, Radial({c.X - r * 0.3f, c.Y - r * 0.4f}, r * 1.5f, {{0, Hex(0x332A7E)}, {1, Hex(0x0F0C33)}}));
  picture.Fill(Outline(Disc(c, r - 1.5f), 3), Linear({0, c.Y - r}, {0, c.Y + r},
                                                    {{0, Hex(0xFFF1C2)}, {1, Hex(0xB8822E)}}));
  picture.Fill(Outline(Disc(c, r - 8), 1), Solid(Hex(0xE9C978, 0.35f)));
  TShape crescent = Difference(Disc({c.X - 6, c.Y + 2}, r * 0.55f), Disc({c.X + 8, c.Y - 8}, r * 0.5f));
  picture.Glow(crescent, Hex(0xFFD27A, 0.4f), 14);
  picture.Fill(crescent, Linear({c.X - 30, c.Y - 20}, {c.X + 10, c.Y + 30},
                                {{0, Hex(0xFFF4CF)}, {1, Hex(0xF0B05A)}}));
  Twinkle(picture, {c.X + 20, c.Y - 14}, 11, Hex(0xFFF4D8));
  for (TPoint s : {TPoint{c.X + 26, c.Y + 14}, TPoint{c.X + 8, c.Y + 26}, TPoint{c.X - 24, c.Y - 30}}) {
    picture.Fill(Disc(s, 1.2f), Solid(Hex(0xFFF4D8, 0.9f)), TBlend::Add);
  }
}

}  // namespace

kw::TBitmap32 DrawLogo() {
  TPicture picture(640, 320, kBackground);
  // The light behind the logo, nothing at the edges.
  picture.FillAll([](float x, float y) {
    float t = Clamp01(std::hypot((x - 320) / 300, (y - 160) / 150));
    return Hex(0x1D2460, 0.85f * (1 - t) * (1 - t));
  });
  TRandom random(7);
  StarField(picture, random, 70, {60, 40, 580, 280}, [](float x, float y) {
    float t = std::hypot((x - 320) / 290, (y - 160) / 140);
    return 0.8f * (1 - SmoothStep(0.6f, 0.95f, t));
  });
  Badge(picture, {122, 158}, 58);
  const float height = 46, left = 226, baseline = 180;
  TShape word = WordmarkShape(left, baseline, height);
  picture.Glow(word, Hex(0x6A55D8, 0.45f), 20);
  picture.Fill(Moved(word, 0, 3), Solid(Hex(0x000000, 0.5f)), TBlend::Over, 4);
  picture.Fill(word, Linear({0, baseline - 1.6f * height}, {0, baseline + 0.6f * height},
                            {{0, Hex(0xFFF7DE)}, {0.5f, Hex(0xF5C96E)}, {1, Hex(0xE8839C)}}));
  // A fine line under the wordmark with a spark in its middle.
  picture.Fill(Stroke({240, 242}, {562, 242}, 1.2f), Linear({240, 0}, {562, 0},
               {{0, Hex(0xE9C978, 0)}, {0.5f, Hex(0xE9C978, 0.8f)}, {1, Hex(0xE9C978, 0)}}));
  Twinkle(picture, {401, 242}, 9, Hex(0xFFF4D8));
  return picture.ToBitmap();
}

}  // namespace art
