// The small sprites: the particle shapes (white, tinted by the game) and
// the three gems the player collects in the garden.
#include <cmath>
#include <numbers>
#include <vector>

#include "noise.h"
#include "raster.h"
#include "scenes.h"

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr TColour kWhite = Hex(0xFFFFFF);

// Particle 0: a four-pointed sparkle with a glowing heart.
void Sparkle(TPicture& picture) {
  picture.Fill(Star({16, 16}, 4, 15, 2.6f), Radial({16, 16}, 15, {{0, kWhite}, {1, WithAlpha(kWhite, 0.2f)}}));
  picture.Glow(Disc({16, 16}, 1.5f), WithAlpha(kWhite, 0.8f), 9, TBlend::Over);
}

// Particle 1: a soft round glow, a Gaussian that reaches nothing at the edge.
void SoftGlow(TPicture& picture) {
  float tail = std::exp(-15.5f * 15.5f / (2 * 5.2f * 5.2f));
  picture.FillAll([tail](float x, float y) {
    float r2 = (x - 16) * (x - 16) + (y - 16) * (y - 16);
    return WithAlpha(kWhite, Clamp01((std::exp(-r2 / (2 * 5.2f * 5.2f)) - tail) / (1 - tail)));
  });
}

// Particle 2: a five-pointed star with a faint halo.
void FivePointStar(TPicture& picture) {
  TShape star = Star({16, 16.8f}, 5, 14.5f, 6.0f);
  picture.Glow(star, WithAlpha(kWhite, 0.35f), 3, TBlend::Over);
  picture.Fill(star, Solid(kWhite));
}

// Particle 3: a ring with a soft edge.
void Ring(TPicture& picture) {
  TShape ring = Outline(Disc({16, 16}, 11), 3.4f);
  picture.Glow(ring, WithAlpha(kWhite, 0.4f), 4, TBlend::Over);
  picture.Fill(ring, Solid(kWhite));
}

// A faceted gem: rings of corners from the girdle in to the table, each
// ring the same number of corners. Each facet between two rings takes a
// shade from how its face turns towards the light (top left); the table is
// the brightest, with a streak of reflection.
struct TGemCut {
  std::vector<std::vector<TPoint>> Rings;  // outermost first
  TColour Dark, Base, Light;
};

void DrawGem(TPicture& picture, const TGemCut& cut, uint32_t seed) {
  const std::vector<TPoint>& girdle = cut.Rings.front();
  TShape outline = Polygon(girdle);
  TPoint centre{};
  for (const TPoint& p : girdle) centre = {centre.X + p.X / float(girdle.size()), centre.Y + p.Y / float(girdle.size())};
  TPicture shadow(64, 64);
  shadow.Fill(Moved(outline, 1, 3), Solid(kWhite));
  picture.Draw(ShadowOf(shadow, Hex(0x05030F, 0.6f), 2), 0, 0);
  auto shade = [&](float t) { return t < 0.5f ? Mix(cut.Dark, cut.Base, t * 2) : Mix(cut.Base, cut.Light, t * 2 - 1); };
  TRandom random(seed);
  for (size_t ring = 0; ring + 1 < cut.Rings.size(); ++ring) {
    const std::vector<TPoint>& out = cut.Rings[ring];
    const std::vector<TPoint>& in = cut.Rings[ring + 1];
    float steepness = 1.0f - float(ring) * 0.35f;
    for (size_t i = 0; i < out.size(); ++i) {
      size_t j = (i + 1) % out.size();
      TPoint mid{(out[i].X + out[j].X + in[i].X + in[j].X) / 4, (out[i].Y + out[j].Y + in[i].Y + in[j].Y) / 4};
      float dx = mid.X - centre.X, dy = mid.Y - centre.Y, len = std::hypot(dx, dy);
      float facing = len > 0 ? (-0.6f * dx - 0.8f * dy) / len : 0.0f;
      float t = Clamp01(0.5f + 0.55f * facing * steepness + random.Range(-0.14f, 0.14f));
      TShape facet = Polygon({out[i], out[j], in[j], in[i]});
      picture.Fill(Grown(facet, 0.35f), Linear(out[i], in[j], {{0, shade(t * 0.85f)}, {1, shade(t)}}));
    }
  }
  const std::vector<TPoint>& table = cut.Rings.back();
  TShape top = Polygon(table);
  TBox b = top.Bounds;
  picture.Fill(top, Linear({b.X0, b.Y0}, {b.X1, b.Y1}, {{0, shade(0.92f)}, {1, shade(0.6f)}}));
  picture.Fill(Intersection(top, Stroke({b.X0, b.Y1}, {b.X1, b.Y0}, (b.X1 - b.X0) * 0.25f)),
               Solid(Hex(0xFFFFFF, 0.22f)));
  // Facet edges, the dark girdle line and the glints.
  for (size_t ring = 1; ring < cut.Rings.size(); ++ring) {
    picture.Fill(Outline(Polygon(cut.Rings[ring]), 0.7f), Solid(WithAlpha(cut.Light, 0.35f)));
  }
  for (size_t i = 0; i < girdle.size(); ++i) {
    picture.Fill(Stroke(girdle[i], table[i], 0.6f), Solid(WithAlpha(cut.Light, 0.25f)));
  }
  picture.Fill(Outline(outline, 1.4f), Solid(WithAlpha(cut.Dark, 0.9f)));
  TPoint glint{b.X0 + (b.X1 - b.X0) * 0.3f, b.Y0 + (b.Y1 - b.Y0) * 0.3f};
  picture.Glow(Disc(glint, 1), Hex(0xFFFFFF, 0.7f), 5, TBlend::Over);
  picture.Fill(Star(glint, 4, 6.5f, 1.1f), Solid(kWhite));
}

// Corners of an ellipse, starting straight up, each turned by `twist` steps.
std::vector<TPoint> Oval(TPoint centre, int count, float rx, float ry, float twist = 0) {
  std::vector<TPoint> points;
  for (int i = 0; i < count; ++i) {
    float angle = 2 * kPi * (float(i) + twist) / float(count) - kPi / 2;
    points.push_back({centre.X + rx * std::cos(angle), centre.Y + ry * std::sin(angle)});
  }
  return points;
}

// The ruby: a heart, its corners along the classic heart curve.
std::vector<TPoint> Heart(float scale) {
  std::vector<TPoint> points;
  for (int i = 0; i < 24; ++i) {
    float t = 2 * kPi * float(i) / 24;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    points.push_back({32 + x * scale * 1.6f, 31 - (y - 2) * scale * 1.6f});
  }
  return points;
}

// The emerald: a step cut, a tall rectangle with its corners cut off.
std::vector<TPoint> StepCut(float scale) {
  float w = 19 * scale, h = 26 * scale, c = 7 * scale;
  return {{32 - w + c, 32 - h}, {32 + w - c, 32 - h}, {32 + w, 32 - h + c}, {32 + w, 32 + h - c},
          {32 + w - c, 32 + h}, {32 - w + c, 32 + h}, {32 - w, 32 + h - c}, {32 - w, 32 - h + c}};
}

}  // namespace

kw::TBitmap32 DrawParticles() {
  TPicture sheet(128, 32);
  void (*const shapes[])(TPicture&) = {Sparkle, SoftGlow, FivePointStar, Ring};
  for (int i = 0; i < 4; ++i) {
    TPicture frame(32, 32);
    shapes[i](frame);
    sheet.Paste(frame, 32 * i, 0);
  }
  return sheet.ToBitmap();
}

kw::TBitmap32 DrawGems() {
  TPicture sheet(192, 64);
  const TGemCut cuts[] = {
      {{Heart(1), Heart(0.72f), Heart(0.42f)}, Hex(0x4A0618), Hex(0xD62446), Hex(0xFFA3B6)},
      {{StepCut(1), StepCut(0.78f), StepCut(0.55f)}, Hex(0x08381F), Hex(0x1FA862), Hex(0xA6F7C6)},
      {{Oval({32, 32}, 16, 26, 26), Oval({32, 32}, 16, 19, 19, 0.5f), Oval({32, 32}, 16, 12, 12)},
       Hex(0x081A5C), Hex(0x2F62E6), Hex(0xAFCBFF)},
  };
  for (int i = 0; i < 3; ++i) {
    TPicture frame(64, 64);
    DrawGem(frame, cuts[i], uint32_t(17 + i));
    sheet.Paste(frame, 64 * i, 0);
  }
  return sheet.ToBitmap();
}

}  // namespace art
