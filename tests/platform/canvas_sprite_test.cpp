// The sprite loop (small quads of one colour) against the general loop:
// turned, scaled and mapped quads at sub-pixel places, clipped at every
// edge, with each blend, tint and filtering, must give the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas_pixels.h"
#include "platform/canvas/canvas.h"

namespace kw {
namespace {

constexpr int TargetW = 48, TargetH = 40;
constexpr TClipRect Clip{3, 2, 45, 37};

// One draw of pattern 1 of the test texture, described for the failure
// message.
struct TQuad {
  std::string Name;
  bool Turned = true;  // DrawRotated; otherwise Map onto Corners
  double X = 0, Y = 0, Angle = 0, Scale = 1;
  std::array<TPointF, 4> Corners{};
  double Sx = 0, Sy = 0, Sw = 0, Sh = 0;
};

TQuad Turned(double x, double y, double angle, double scale) {
  TQuad q;
  q.Name = "turned at " + std::to_string(x) + "," + std::to_string(y) + " by " + std::to_string(angle) +
           " scale " + std::to_string(scale);
  q.X = x;
  q.Y = y;
  q.Angle = angle;
  q.Scale = scale;
  return q;
}

TQuad Mapped(const std::string& name, std::array<TPointF, 4> corners, double sx = 0, double sy = 0, double sw = 0,
             double sh = 0) {
  TQuad q;
  q.Name = name;
  q.Turned = false;
  q.Corners = corners;
  q.Sx = sx;
  q.Sy = sy;
  q.Sw = sw;
  q.Sh = sh;
  return q;
}

std::vector<TQuad> Quads() {
  std::vector<TQuad> quads;
  // Angles and scales in the middle of the clip, at whole, half and
  // other sub-pixel places.
  for (double angle : {0.0, 0.3, 1.0, M_PI / 4, M_PI / 2, 2.2, -0.7, 3.9})
    for (double scale : {0.4, 1.0, 2.3})
      for (double offset : {0.0, 0.5, 0.27}) quads.push_back(Turned(24 + offset, 19 + offset * 1.7, angle, scale));
  // Cut by each edge of the clip rectangle, and by the target's corner.
  for (double angle : {0.2, 1.3}) {
    quads.push_back(Turned(3.4, 20, angle, 1.5));
    quads.push_back(Turned(44.6, 20, angle, 1.5));
    quads.push_back(Turned(24, 2.3, angle, 1.5));
    quads.push_back(Turned(24, 36.8, angle, 1.5));
    quads.push_back(Turned(1, 0.5, angle, 2));
    quads.push_back(Turned(70, 19, angle, 1));  // wholly outside
    quads.push_back(Turned(1e12, 19, angle, 1));
    quads.push_back(Turned(24, -3e11, angle, 1));
  }
  // Smaller than a pixel, and around the size where the general loop
  // takes over again.
  quads.push_back(Turned(20.3, 20.6, 0.5, 0.05));
  quads.push_back(Turned(24, 20, 0.1, 4.6));
  quads.push_back(Turned(24, 20, 0.1, 5.2));
  // Mapped quads: not parallelograms, mirrored, folded over themselves,
  // a fractional source rectangle, flat, and texel coordinates far outside
  // the pattern.
  quads.push_back(Mapped("trapezium", {{{10.2, 8.7}, {30.5, 11}, {27.1, 25.4}, {12, 29.9}}}));
  quads.push_back(Mapped("mirrored", {{{30.5, 11}, {10.2, 8.7}, {12, 29.9}, {27.1, 25.4}}}));
  quads.push_back(Mapped("folded", {{{10, 10}, {30, 28}, {30, 10}, {10, 28}}}));
  quads.push_back(Mapped("source rectangle", {{{6.5, 5.5}, {26.25, 9}, {22.75, 31}, {3, 27.5}}}, 2.5, 1.25, 7.5, 5.75));
  quads.push_back(Mapped("flat", {{{10, 10}, {20, 20}, {30, 30}, {40, 40}}}));
  // Parallelograms: sheared, turning the other way (mirrored), with edges
  // through pixel centres and corners on them, and cut by the clip.
  quads.push_back(Mapped("sheared", {{{12.3, 9.1}, {30.8, 12.6}, {33.1, 27.45}, {14.6, 23.95}}}));
  quads.push_back(Mapped("mirrored parallelogram", {{{26.25, 9}, {6.5, 5.5}, {3, 27.5}, {22.75, 31}}}));
  quads.push_back(Mapped("edges through centres", {{{10.5, 10.5}, {20.5, 15.5}, {16.5, 27.5}, {6.5, 22.5}}}));
  quads.push_back(Mapped("cut parallelogram", {{{30.2, 20.7}, {52.9, 25.1}, {47.3, 45.8}, {24.6, 41.4}}}));
  quads.push_back(Mapped("far texels", {{{10.5, 10}, {30, 12}, {28, 30}, {9, 28}}}, 1e6, -3e5, 40, 30));
  return quads;
}

void DrawQuad(TCanvas& canvas, const TTexture& texture, const TQuad& q, uint32_t colour, uint32_t effect) {
  if (q.Turned) {
    canvas.DrawRotated(&texture, 1, q.X, q.Y, q.Angle, q.Scale, colour, effect);
  } else {
    canvas.Map(&texture, q.Corners, Colour4(colour), 1, q.Sx, q.Sy, q.Sw, q.Sh, effect);
  }
}

TEST(CanvasSprite, SmallQuadsMatchTheGeneralLoop) {
  // Two 13x9 patterns with clear, opaque and partly clear texels; a target
  // with varied alpha.
  const TBitmap32 picture = test::RandomPicture(26, 9, 5);
  TTexture texture;
  ASSERT_TRUE(texture.LoadFromBitmap(picture, 13, 9, 2, 15, 11, 2, false));
  const TBitmap32 start = test::RandomPicture(TargetW, TargetH, 9, false);
  const std::vector<TQuad> quads = Quads();
  for (uint32_t effect : {0x1u, 0x504u, 0x104u, 0x902u})
    for (uint32_t colour : {0xFFFFFFFFu, 0x9F30C0FFu, 0x00FFFFFFu})
      for (bool filter : {false, true})
        for (const TQuad& q : quads) {
          TBitmap32 fast = start, reference = start;
          TCanvas fastCanvas(fast), referenceCanvas(reference);
          referenceCanvas.SetReferenceMode(true);
          for (TCanvas* c : {&fastCanvas, &referenceCanvas}) {
            c->SetAntialias(filter);
            c->SetClipRect(Clip);
            DrawQuad(*c, texture, q, colour, effect);
          }
          EXPECT_TRUE(test::SamePixels(reference, fast,
                                       q.Name + " effect " + test::Hex(effect) + " colour " + test::Hex(colour) +
                                           (filter ? " filtered" : " unfiltered")));
        }
}

// Many sprites over each other, as a particle system draws them: the
// order of blending is kept.
TEST(CanvasSprite, OverlappingSpritesBlendInDrawingOrder) {
  const TBitmap32 picture = test::RandomPicture(16, 16, 21);
  const TTexture texture = test::TextureOf(picture, 16, 16);
  const TBitmap32 start = test::RandomPicture(TargetW, TargetH, 4, false);
  for (uint32_t effect : {0x504u, 0x104u})
    for (bool filter : {false, true}) {
      TBitmap32 fast = start, reference = start;
      TCanvas fastCanvas(fast), referenceCanvas(reference);
      referenceCanvas.SetReferenceMode(true);
      for (TCanvas* c : {&fastCanvas, &referenceCanvas}) {
        c->SetAntialias(filter);
        test::TRandom r(17);
        for (int i = 0; i < 60; ++i) {
          const double x = double(r.Next() % 5000) / 100, y = double(r.Next() % 4200) / 100;
          const double angle = double(r.Next() % 628) / 100, scale = 0.2 + double(r.Next() % 100) / 100;
          c->DrawRotated(&texture, 0, x, y, angle, scale, r.Next() | 0x20000000, effect);
        }
      }
      EXPECT_TRUE(test::SamePixels(reference, fast, "60 sprites effect " + test::Hex(effect) +
                                                        (filter ? " filtered" : " unfiltered")));
    }
}

}  // namespace
}  // namespace kw
