// The second screen, the garden at night, in greens and teal: a full moon
// over a line of distant woods, a meadow with a winding path lit by two
// lanterns, a pond with lily pads and a small stone fountain, two great
// trees framing the view, flowers in the grass, fireflies and tall grass in
// front.
#include <cmath>
#include <numbers>
#include <vector>

#include "noise.h"
#include "raster.h"
#include "scenes.h"
#include "scenery.h"

namespace art {

namespace {

constexpr float kHorizon = 342;

float Meadow(float x) { return kHorizon + 6 * std::sin(x * 0.009f + 1); }

// The path's middle and half width at `t`, 0 at the horizon and 1 at the
// bottom edge; it bends once each way and widens towards the viewer.
TPoint PathMiddle(float t) {
  constexpr float kTau = 2 * std::numbers::pi_v<float>;
  return {478 + 40 * t + 150 * std::sin(kTau * 0.9f * t) * t * (1 - t), kHorizon + 2 + 426 * std::pow(t, 1.35f)};
}
float PathHalfWidth(float t) { return 5 + 150 * std::pow(t, 1.8f); }

TShape PathShape() {
  std::vector<TPoint> edge;
  for (int i = 0; i <= 40; ++i) {
    float t = float(i) / 40;
    edge.push_back({PathMiddle(t).X - PathHalfWidth(t), PathMiddle(t).Y});
  }
  for (int i = 40; i >= 0; --i) {
    float t = float(i) / 40;
    edge.push_back({PathMiddle(t).X + PathHalfWidth(t), PathMiddle(t).Y});
  }
  return Polygon(std::move(edge));
}

// A bough tapering from `width` at `from` to a third of it at `to`.
TShape Bough(TPoint from, TPoint to, float width) {
  float dx = to.X - from.X, dy = to.Y - from.Y, len = std::hypot(dx, dy);
  float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  return Polygon({{from.X + nx, from.Y + ny}, {to.X + nx / 3, to.Y + ny / 3}, {to.X - nx / 3, to.Y - ny / 3},
                  {from.X - nx, from.Y - ny}});
}

// A great round tree, its foot at `foot`: a trunk flaring into roots,
// forking into two boughs under a leafy crown.
TShape Tree(TRandom& random, TPoint foot, float height, float spread) {
  TPoint crown{foot.X, foot.Y - height * 0.68f};
  TPoint fork{foot.X, foot.Y - height * 0.36f};
  TShape tree = Bough({foot.X, foot.Y + 4}, fork, 44);
  tree = Union(tree, Polygon({{foot.X - 40, foot.Y + 4}, {foot.X - 8, foot.Y - 46}, {foot.X + 8, foot.Y - 46},
                              {foot.X + 40, foot.Y + 4}}));
  tree = Union(tree, Bough(fork, {foot.X - spread * 0.45f, crown.Y + height * 0.08f}, 22));
  tree = Union(tree, Bough(fork, {foot.X + spread * 0.4f, crown.Y + height * 0.04f}, 20));
  tree = Union(tree, Bough(fork, {foot.X + 4, crown.Y}, 18));
  return Union(tree, Crown(random, crown, spread, height * 0.27f, 30));
}

// The line of woods on the horizon: rounded crowns side by side.
TShape Woods(TRandom& random) {
  TShape woods = RoundRect({-20, kHorizon - 12, 1044, kHorizon + 30}, 0);
  for (float x = -20; x < 1044; x += random.Range(16, 30)) {
    float r = random.Range(10, 24);
    woods = Union(woods, Disc({x, kHorizon - 8 - r * random.Range(0.2f, 0.9f)}, r));
  }
  return Roughened(woods, 2.5f, 4, 33);
}

// The pond with its lily pads and a lotus, the fountain in its middle.
void Pond(TPicture& picture, TPoint c) {
  TShape water = Ellipse(c, 182, 44);
  picture.Fill(Grown(water, 6), Solid(Hex(0x0A1F1C)), TBlend::Over, 3);
  picture.Fill(water, Linear({0, c.Y - 44}, {0, c.Y + 44}, {{0, Hex(0x3B9C94)}, {0.5f, Hex(0x1A5E60)}, {1, Hex(0x0D3B40)}}));
  for (float k : {0.3f, 0.5f, 0.72f}) {
    picture.Fill(Outline(Ellipse({c.X, c.Y + 4}, 182 * k, 44 * k), 1.2f), Solid(Hex(0xBFF5FF, 0.14f)));
  }
  for (TPoint pad : {TPoint{c.X - 130, c.Y + 8}, TPoint{c.X - 100, c.Y + 24}, TPoint{c.X + 110, c.Y + 20},
                     TPoint{c.X + 140, c.Y - 4}, TPoint{c.X - 60, c.Y - 22}}) {
    TShape leaf = Difference(Ellipse(pad, 14, 5), Polygon({pad, {pad.X + 16, pad.Y - 3}, {pad.X + 16, pad.Y + 1}}));
    picture.Fill(leaf, Linear({0, pad.Y - 5}, {0, pad.Y + 5}, {{0, Hex(0x4FA468)}, {1, Hex(0x1E5A38)}}));
  }
  TPoint lotus{c.X - 100, c.Y + 19};
  picture.Glow(Disc(lotus, 2), Hex(0xF8B0D0, 0.4f), 12);
  picture.Fill(Star(lotus, 5, 6, 2.6f), Linear({0, lotus.Y - 6}, {0, lotus.Y + 5}, {{0, Hex(0xFFE0EE)}, {1, Hex(0xE070A0)}}));

  // The fountain: a stone pedestal with a bowl and a spout; water arcs from
  // the spout to the bowl's lip and spills from the lip into the pond.
  const TPaint stone = Linear({c.X - 40, 0}, {c.X + 40, 0}, {{0, Hex(0x9CB8B0)}, {1, Hex(0x4A6660)}});
  picture.Fill(Ellipse({c.X, c.Y - 2}, 44, 9), Solid(Hex(0x0A2A2C, 0.7f)), TBlend::Over, 4);
  picture.Fill(Polygon({{c.X - 9, c.Y - 2}, {c.X - 5, c.Y - 46}, {c.X + 5, c.Y - 46}, {c.X + 9, c.Y - 2}}), stone);
  picture.Fill(Intersection(Ellipse({c.X, c.Y - 48}, 32, 13), RoundRect({c.X - 40, c.Y - 50, c.X + 40, c.Y - 30}, 0)), stone);
  picture.Fill(Ellipse({c.X, c.Y - 50}, 32, 5), Solid(Hex(0x6FD8D8)));
  picture.Fill(RoundRect({c.X - 2.5f, c.Y - 66, c.X + 2.5f, c.Y - 50}, 1), stone);
  picture.Fill(Disc({c.X, c.Y - 67}, 4.5f), stone);
  picture.Glow(Disc({c.X, c.Y - 72}, 3), Hex(0x9FF0FF, 0.35f), 26);
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 12; ++i) {
      auto arc = [&](float t) { return TPoint{c.X + side * 28 * t, c.Y - 70 - 16 * t + 36 * t * t}; };
      auto spill = [&](float t) { return TPoint{c.X + side * (32 + 12 * t), c.Y - 49 + 44 * t * t}; };
      float t0 = float(i) / 12, t1 = float(i + 1) / 12;
      picture.Fill(Stroke(arc(t0), arc(t1), 1.8f), Solid(Hex(0xCFF8FF, 0.55f)), TBlend::Add);
      picture.Fill(Stroke(spill(t0), spill(t1), 1.6f), Solid(Hex(0xCFF8FF, 0.4f)), TBlend::Add);
    }
    picture.Glow(Ellipse({c.X + side * 44, c.Y - 3}, 6, 2), Hex(0xCFF8FF, 0.35f), 8);
  }
}

// A lantern on a post beside the path, its light pooled on the ground.
void Lantern(TPicture& picture, TPoint foot, float height) {
  float s = height / 70;
  picture.Fill(Ellipse(foot, 70 * s, 16 * s), Solid(Hex(0xFFC870, 0.3f)), TBlend::Add, 40 * s);
  picture.Fill(RoundRect({foot.X - 2 * s, foot.Y - height, foot.X + 2 * s, foot.Y}, 1), Solid(Hex(0x071814)));
  TShape lamp = RoundRect({foot.X - 6 * s, foot.Y - height - 16 * s, foot.X + 6 * s, foot.Y - height}, 3 * s);
  picture.Glow(lamp, Hex(0xFFC060, 0.6f), 60 * s);
  picture.Fill(Polygon({{foot.X - 9 * s, foot.Y - height - 15 * s}, {foot.X, foot.Y - height - 24 * s},
                        {foot.X + 9 * s, foot.Y - height - 15 * s}}), Solid(Hex(0x071814)));
  picture.Fill(lamp, Linear({0, foot.Y - height - 16 * s}, {0, foot.Y - height},
                            {{0, Hex(0xFFF0C0)}, {1, Hex(0xF59A40)}}));
}

}  // namespace

kw::TBitmap32 DrawRoomBack() {
  TPicture picture(1024, 768);
  picture.FillAll(Linear({0, 0}, {0, kHorizon}, {{0, Hex(0x03141C)}, {0.6f, Hex(0x083039)}, {1, Hex(0x1F6A66)}}));
  TRandom random(31);
  StarField(picture, random, 170, {0, 0, 1024, 320}, [](float, float y) { return 1 - SmoothStep(100, 320, y); });
  const TPoint moon{384, 92};
  picture.Glow(Disc(moon, 30), Hex(0x80E8D0, 0.25f), 230);
  picture.Glow(Disc(moon, 30), Hex(0xF0FFF4, 0.4f), 30);
  picture.Fill(Disc(moon, 30), [](float x, float y) { return Lit(Hex(0xEFFFF6), 0.86f + 0.16f * Fractal(x / 8, y / 8, 5, 3)); });
  picture.Fill(Woods(random), Linear({0, kHorizon - 50}, {0, kHorizon}, {{0, Hex(0x0F3A3C)}, {1, Hex(0x0A2A2E)}}));
  picture.Fill(Ellipse({512, kHorizon + 4}, 640, 24), Solid(Hex(0x6FE0C8, 0.12f)), TBlend::Add, 40);

  // The meadow, mottled, then the path, the pond and the lanterns.
  picture.Fill(Terrain(-20, 1044, 788, Meadow), Linear({0, kHorizon}, {0, 768},
               {{0, Hex(0x2A6E56)}, {0.35f, Hex(0x184A3A)}, {1, Hex(0x0A2119)}}));
  picture.FillAll([](float x, float y) {
    if (y < kHorizon + 4) return TColour{};
    return Hex(0x021008, 0.35f * Fractal(x / 46, y / 16, 41, 4));
  });
  TShape path = PathShape();
  picture.Fill(Grown(path, 4), Solid(Hex(0x0A2119, 0.5f)), TBlend::Over, 8);
  picture.Fill(path, [](float x, float y) {
    TColour base = Mix(Hex(0x88AC9C), Hex(0x354E46), Clamp01((y - kHorizon) / 426));
    return Lit(base, 0.82f + 0.3f * Fractal(x / 11, y / 6, 51, 3));
  }, TBlend::Over, 2);
  // Shrubs along the far edge of the meadow.
  struct TShrub { float X, Y, RadiusX, RadiusY; };
  for (TShrub bush : {TShrub{150, 360, 76, 22}, TShrub{362, 352, 34, 12}, TShrub{610, 356, 50, 18},
                      TShrub{930, 364, 66, 24}}) {
    TShape shrub = Crown(random, {bush.X, bush.Y - bush.RadiusY * 0.4f}, bush.RadiusX, bush.RadiusY, 8);
    RimSilhouette(picture, shrub, Solid(Hex(0x0C2E2A)), Hex(0x3A8A78, 0.6f), 0, -1.2f);
  }
  const TPoint pond{770, 474};
  Pond(picture, pond);
  Lantern(picture, {PathMiddle(0.5f).X - PathHalfWidth(0.5f) - 22, PathMiddle(0.5f).Y}, 62);
  Lantern(picture, {PathMiddle(0.78f).X + PathHalfWidth(0.78f) + 26, PathMiddle(0.78f).Y}, 96);

  // Flowers in the grass in little clusters, larger nearer, none on the
  // path or in the pond.
  TShape water = Grown(Ellipse(pond, 182, 44), 8);
  constexpr uint32_t kPetals[] = {0xF6B8D8, 0xB8DCFF, 0xF4F8FF, 0xFFE39A};
  for (int cluster = 0; cluster < 34; ++cluster) {
    TPoint middle{random.Range(0, 1024), kHorizon + 20 + 400 * std::pow(random.Next(), 0.7f)};
    float depth = (middle.Y - kHorizon) / 426;
    TColour colour = Hex(kPetals[cluster % 4]);
    for (int i = 0; i < 9; ++i) {
      float angle = random.Range(0, 6.2832f), reach = 36 * (0.3f + depth) * std::sqrt(random.Next());
      float x = middle.X + reach * std::cos(angle), y = middle.Y + reach * 0.45f * std::sin(angle);
      if (path.Distance(x, y) < 4 || water.Distance(x, y) < 0) continue;
      float size = 0.5f + 1.8f * depth * random.Range(0.6f, 1);
      picture.Glow(Disc({x, y}, size * 0.5f), WithAlpha(colour, 0.2f), size * 3);
      picture.Fill(Disc({x, y}, size), Solid(WithAlpha(colour, 0.85f)));
    }
  }

  // The great trees framing the view, rimmed by the moon.
  const TPaint dark = [](float x, float y) { return Lit(Hex(0x07201F), 0.7f + 0.5f * Fractal(x / 14, y / 14, 61, 3)); };
  RimSilhouette(picture, Tree(random, {96, 600}, 560, 150), dark, Hex(0x3A8A78, 0.8f), 1.6f, -1.4f);
  RimSilhouette(picture, Tree(random, {950, 640}, 560, 160), dark, Hex(0x3A8A78, 0.8f), -1.6f, -1.4f);

  // Fireflies drifting over the meadow.
  for (int i = 0; i < 60; ++i) {
    TPoint fly{random.Range(20, 1004), random.Range(250, 700)};
    float strength = random.Range(0.35f, 1);
    picture.Glow(Disc(fly, 0.6f), Hex(0xD6FF7A, 0.55f * strength), 6 + 8 * strength);
    picture.Fill(Disc(fly, 0.8f + strength), Solid(Hex(0xF4FFC8, strength)), TBlend::Add);
  }
  // Dark bushes in the near corners, then tall grass in front, taller at the
  // sides.
  for (TPoint at : {TPoint{40, 730}, TPoint{1000, 716}}) {
    RimSilhouette(picture, Crown(random, at, 130, 74, 14), dark, Hex(0x3A8A78, 0.5f), at.X < 512 ? 1.2f : -1.2f, -1.2f);
  }
  for (float x = -4; x < 1030; x += random.Range(2, 6)) {
    float side = std::abs(x - 512) / 512;
    float height = random.Range(12, 34) + 60 * side * side * random.Next();
    float lean = random.Range(-10, 10);
    picture.Fill(Polygon({{x - 2.5f, 770}, {x + lean, 768 - height}, {x + 2.5f, 770}}), Solid(Hex(0x04120D)));
  }
  Vignette(picture, 0.5f);
  return picture.ToBitmap(true);
}

}  // namespace art
