// A small floating-point raster for drawing the demo game's pictures.
// Shapes are signed distance functions (negative inside, in pixels), so
// every edge is anti-aliased by its distance to the pixel's centre; paints
// give a colour per point (solid, linear and radial gradients); glows, blur
// and value noise give the soft light of the pictures. Pixels are held
// premultiplied, so "over" and additive light are both exact on
// transparent pictures; colours given to the API have straight alpha.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/picture/bitmap32.h"

namespace art {

// A colour with straight alpha, channels 0..1.
struct TColour {
  float R = 0, G = 0, B = 0, A = 0;
};
// 0xRRGGBB
constexpr TColour Hex(uint32_t rgb, float alpha = 1.0f) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
          alpha};
}
TColour Mix(TColour a, TColour b, float t);
TColour Lit(TColour c, float k);  // colour channels times k, alpha kept
TColour WithAlpha(TColour c, float alpha);

float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

struct TPoint {
  float X = 0, Y = 0;
};
struct TBox {
  float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// A shape: its signed distance and a box outside which it is surely empty.
struct TShape {
  std::function<float(float, float)> Distance;
  TBox Bounds;
};
TShape Disc(TPoint centre, float radius);
TShape Ellipse(TPoint centre, float radiusX, float radiusY);
TShape RoundRect(TBox box, float radius);
TShape Polygon(std::vector<TPoint> points);
TShape Stroke(TPoint from, TPoint to, float width);  // a line with round caps
// A star of `points` points, the first straight up, its corners alternating
// between the outer and the inner radius.
TShape Star(TPoint centre, int points, float outer, float inner);
// The ground below the curve y = topAt(x), from x0 to x1, down to `bottom`.
TShape Terrain(float x0, float x1, float bottom, std::function<float(float)> topAt);
TShape Outline(const TShape& shape, float width);  // a band along the edge
TShape Grown(const TShape& shape, float by);        // negative shrinks
TShape Moved(const TShape& shape, float dx, float dy);
// The edge moved in and out by up to `amount` pixels of noise whose bumps
// are about `scale` pixels apart: leafy crowns, ragged woods.
TShape Roughened(const TShape& shape, float amount, float scale, uint32_t seed);
TShape Union(const TShape& a, const TShape& b);
TShape Intersection(const TShape& a, const TShape& b);
TShape Difference(const TShape& a, const TShape& b);

using TPaint = std::function<TColour(float, float)>;
struct TStop {
  float At = 0;
  TColour Colour;
};
TPaint Solid(TColour colour);
TPaint Linear(TPoint from, TPoint to, std::vector<TStop> stops);
TPaint Radial(TPoint centre, float radius, std::vector<TStop> stops);

enum class TBlend { Over, Add };

class TPicture {
 public:
  TPicture(int width, int height, TColour fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  TColour Pixel(int x, int y) const;  // straight alpha

  // Blends `colour` at `coverage` (0..1) into one pixel.
  void Put(int x, int y, TColour colour, float coverage, TBlend blend = TBlend::Over);
  // Paints the shape; `softness` widens the edge's ramp to that many pixels.
  void Fill(const TShape& shape, const TPaint& paint, TBlend blend = TBlend::Over,
            float softness = 1.0f);
  void FillAll(const TPaint& paint, TBlend blend = TBlend::Over);
  // Light at full strength inside the shape, fading smoothly to nothing
  // `reach` pixels outside it.
  void Glow(const TShape& shape, TColour colour, float reach, TBlend blend = TBlend::Add);
  // Composites another picture over this one with its top-left at (x, y).
  void Draw(const TPicture& other, int x, int y, float opacity = 1.0f);
  // Replaces the pixels under `other` by it (frames into a sheet).
  void Paste(const TPicture& other, int x, int y);
  // Multiplies every pixel's alpha by the shape's coverage.
  void Clip(const TShape& shape);

  // Rounded 8-bit colour words; `dither` adds a fixed pattern of sub-step
  // noise so that wide gradients keep no bands.
  kw::TBitmap32 ToBitmap(bool dither = false) const;

 private:
  int width_;
  int height_;
  std::vector<TColour> pixels_;  // premultiplied
  TColour& At(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
  const TColour& At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
  friend TPicture Blurred(const TPicture& picture, int radius);
  friend TPicture ShadowOf(const TPicture& picture, TColour colour, int radius);
};

// Three box passes each way: close to a Gaussian of about `radius`.
TPicture Blurred(const TPicture& picture, int radius);
// The picture's alpha, blurred, in one colour: a soft drop shadow.
TPicture ShadowOf(const TPicture& picture, TColour colour, int radius);

// Value noise in 0..1 with smooth steps between lattice points one unit
// apart; `Fractal` sums octaves of it, each twice as fine and half as strong.
float Noise(float x, float y, uint32_t seed);
float Fractal(float x, float y, uint32_t seed, int octaves);

// A fixed-seed generator, so every run draws the same stars and leaves.
class TRandom {
 public:
  explicit TRandom(uint32_t seed) : state_(seed) {}
  float Next();  // 0..1
  float Range(float low, float high) { return low + (high - low) * Next(); }

 private:
  uint32_t state_;
};

}  // namespace art
