// Colours, shapes and paints of the demo's picture drawing. Shapes are
// signed distance functions (negative inside, in pixels), so that every
// edge can be anti-aliased by its distance to a pixel's centre; paints give
// a colour per point (solid, linear and radial gradients).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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

}  // namespace art
