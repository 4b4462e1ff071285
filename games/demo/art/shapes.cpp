/*
 * Builds colours, shapes and paints as values. Each shape pairs a distance closure with a bounding
 * box, and the combinators wrap the closures they are given, so a compound shape is evaluated by
 * calling down through every part at each point. Union and Intersection take the minimum and
 * maximum of distances. This keeps the sign right, but away from the edge the value is only a
 * bound on the true distance. Paints are closures too: gradients map a point to a position and
 * look it up in their stops.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "noise.h"

namespace art {

// All four channels are mixed straight. t is not clamped, so values outside 0..1 extrapolate.
TColour Mix(TColour a, TColour b, float t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

TColour Lit(TColour c, float k) { return {c.R * k, c.G * k, c.B * k, c.A}; }

TColour WithAlpha(TColour c, float alpha) { return {c.R, c.G, c.B, alpha}; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float SmoothStep(float edge0, float edge1, float v) {
  // For example, edges 0 and 10 with v = 2.5 give t = 0.25 and a result of about 0.156.
  float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

namespace {

TBox Widened(TBox box, float by) { return {box.X0 - by, box.Y0 - by, box.X1 + by, box.Y1 + by}; }

// The colour at `t` along sorted gradient stops.
TColour AtStops(const std::vector<TStop>& stops, float t) {
  // The stops must not be empty. Before the first stop and after the last, the end colours hold.
  // Two stops at one place make a hard edge, because a zero span takes the later colour.
  if (t <= stops.front().At) return stops.front().Colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].At) {
      float span = stops[i].At - stops[i - 1].At;
      return Mix(stops[i - 1].Colour, stops[i].Colour, span > 0 ? (t - stops[i - 1].At) / span : 1.0f);
    }
  }
  return stops.back().Colour;
}

}  // namespace

TShape Disc(TPoint centre, float radius) {
  return {[=](float x, float y) { return std::hypot(x - centre.X, y - centre.Y) - radius; },
          {centre.X - radius, centre.Y - radius, centre.X + radius, centre.Y + radius}};
}

// An approximation good near the edge, which is where coverage is decided.
TShape Ellipse(TPoint centre, float radiusX, float radiusY) {
  return {[=](float x, float y) {
            float px = (x - centre.X) / radiusX, py = (y - centre.Y) / radiusY;
            // k0 - 1 is negative inside. Dividing k0(k0 - 1) by k1, the gradient's length, turns
            // it into pixels near the edge. For example, with radii 10 and 5, the point (12, 0)
            // gives 1.2 × 0.2 / 0.12 = 2, which is exact. At the centre k1 is 0, so the shape
            // returns minus the smaller radius instead.
            float k0 = std::hypot(px, py);
            float k1 = std::hypot(px / radiusX, py / radiusY);
            return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(radiusX, radiusY);
          },
          {centre.X - radiusX, centre.Y - radiusY, centre.X + radiusX, centre.Y + radiusY}};
}

TShape RoundRect(TBox box, float radius) {
  float cx = (box.X0 + box.X1) / 2, cy = (box.Y0 + box.Y1) / 2;
  // hx and hy are the half sizes of the inner box whose corners are rounded by radius. Outside
  // that box the distance is Euclidean; inside it is the negative gap to the nearest side.
  float hx = (box.X1 - box.X0) / 2 - radius, hy = (box.Y1 - box.Y0) / 2 - radius;
  return {[=](float x, float y) {
            float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
            float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          box};
}

// Exact distance to the nearest edge; the sign from the crossing count
// (even-odd), so the points may wind either way.
TShape Polygon(std::vector<TPoint> points) {
  TBox box{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const TPoint& p : points) {
    box = {std::min(box.X0, p.X), std::min(box.Y0, p.Y), std::max(box.X1, p.X), std::max(box.Y1, p.Y)};
  }
  return {[points = std::move(points)](float x, float y) {
            // best holds squared distances; the square root is taken once, at the end.
            float best = 1e30f;
            bool inside = false;
            // j trails i, so every edge is visited, including the closing edge from the last point
            // back to the first.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
              TPoint a = points[i], b = points[j];
              float ex = b.X - a.X, ey = b.Y - a.Y, wx = x - a.X, wy = y - a.Y;
              float len = ex * ex + ey * ey;
              float t = len > 0 ? std::clamp((wx * ex + wy * ey) / len, 0.0f, 1.0f) : 0.0f;
              float dx = wx - ex * t, dy = wy - ey * t;
              best = std::min(best, dx * dx + dy * dy);
              // Counts the edges that cross the horizontal ray to the right of the point. An edge
              // with both ends on one side fails the first test, and so does every horizontal
              // edge, so ey is never zero in the division.
              if ((a.Y > y) != (b.Y > y) && x < a.X + (y - a.Y) * ex / ey) inside = !inside;
            }
            return inside ? -std::sqrt(best) : std::sqrt(best);
          },
          box};
}

TShape Stroke(TPoint from, TPoint to, float width) {
  float r = width / 2;
  return {[=](float x, float y) {
            float ex = to.X - from.X, ey = to.Y - from.Y, wx = x - from.X, wy = y - from.Y;
            float len = ex * ex + ey * ey;
            // When from equals to, t stays 0 and the stroke becomes a disc.
            float t = len > 0 ? std::clamp((wx * ex + wy * ey) / len, 0.0f, 1.0f) : 0.0f;
            return std::hypot(wx - ex * t, wy - ey * t) - r;
          },
          {std::min(from.X, to.X) - r, std::min(from.Y, to.Y) - r, std::max(from.X, to.X) + r,
           std::max(from.Y, to.Y) + r}};
}

// The vertical distance to the curve, scaled by the slope to be the true
// distance near the edge.
TShape Terrain(float x0, float x1, float bottom, std::function<float(float)> topAt) {
  float top = bottom;
  // The box's top is the highest point of the curve found by sampling each whole pixel from x0 to
  // x1.
  for (float x = x0; x <= x1; x += 1.0f) top = std::min(top, topAt(x));
  return {[=, topAt = std::move(topAt)](float x, float y) {
            float h = topAt(x);
            float slope = (topAt(x + 0.5f) - topAt(x - 0.5f));
            // The central difference over one pixel gives the slope. Dividing by √(1 + slope²)
            // turns the vertical gap into a perpendicular distance: at slope 1, a gap of 10
            // becomes about 7.07.
            float d = (h - y) / std::sqrt(1.0f + slope * slope);
            // Taking the maximum with the side and bottom limits cuts the ground off at x0, x1 and
            // bottom, just as Intersection would.
            return std::max({d, x0 - x, x - x1, y - bottom});
          },
          {x0, top, x1, bottom}};
}

TShape Star(TPoint centre, int points, float outer, float inner) {
  std::vector<TPoint> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Angles start at minus half a turn's quarter (straight up, since y grows downward) and step
    // by π/points. For 5 points that is 36° per corner, alternating outer and inner.
    float angle = std::numbers::pi_v<float> * (float(i) / float(points) - 0.5f);
    float r = i % 2 ? inner : outer;
    corners.push_back({centre.X + r * std::cos(angle), centre.Y + r * std::sin(angle)});
  }
  return Polygon(std::move(corners));
}

TShape Outline(const TShape& shape, float width) {
  // |d| - w gives a band of the full width centred on the edge.
  return {[f = shape.Distance, w = width / 2](float x, float y) { return std::abs(f(x, y)) - w; },
          Widened(shape.Bounds, width / 2)};
}

TShape Grown(const TShape& shape, float by) {
  // The box is widened only for growth; shrinking keeps the old box.
  return {[f = shape.Distance, by](float x, float y) { return f(x, y) - by; },
          Widened(shape.Bounds, std::max(by, 0.0f))};
}

TShape Roughened(const TShape& shape, float amount, float scale, uint32_t seed) {
  return {[f = shape.Distance, amount, scale, seed](float x, float y) {
            return f(x, y) + amount * (2 * Fractal(x / scale, y / scale, seed, 3) - 1);
          },
          Widened(shape.Bounds, amount)};
}

TShape Moved(const TShape& shape, float dx, float dy) {
  TBox b = shape.Bounds;
  // Sampling the original at (x - dx, y - dy) moves the shape by +(dx, dy).
  return {[f = shape.Distance, dx, dy](float x, float y) { return f(x - dx, y - dy); },
          {b.X0 + dx, b.Y0 + dy, b.X1 + dx, b.Y1 + dy}};
}

TShape Union(const TShape& a, const TShape& b) {
  return {[f = a.Distance, g = b.Distance](float x, float y) { return std::min(f(x, y), g(x, y)); },
          {std::min(a.Bounds.X0, b.Bounds.X0), std::min(a.Bounds.Y0, b.Bounds.Y0),
           std::max(a.Bounds.X1, b.Bounds.X1), std::max(a.Bounds.Y1, b.Bounds.Y1)}};
}

TShape Intersection(const TShape& a, const TShape& b) {
  return {[f = a.Distance, g = b.Distance](float x, float y) { return std::max(f(x, y), g(x, y)); },
          {std::max(a.Bounds.X0, b.Bounds.X0), std::max(a.Bounds.Y0, b.Bounds.Y0),
           std::min(a.Bounds.X1, b.Bounds.X1), std::min(a.Bounds.Y1, b.Bounds.Y1)}};
}

TShape Difference(const TShape& a, const TShape& b) {
  return {[f = a.Distance, g = b.Distance](float x, float y) { return std::max(f(x, y), -g(x, y)); },
          a.Bounds};
}

TPaint Solid(TColour colour) {
  return [colour](float, float) { return colour; };
}

TPaint Linear(TPoint from, TPoint to, std::vector<TStop> stops) {
  float ex = to.X - from.X, ey = to.Y - from.Y, len = ex * ex + ey * ey;
  return [=, stops = std::move(stops)](float x, float y) {
    // t is the projection onto from→to divided by its squared length: 0 at from and 1 at to. For
    // example, with from (0, 0) and to (0, 100), y = 25 gives t = 0.25.
    return AtStops(stops, ((x - from.X) * ex + (y - from.Y) * ey) / len);
  };
}

TPaint Radial(TPoint centre, float radius, std::vector<TStop> stops) {
  return [=, stops = std::move(stops)](float x, float y) {
    // t is the distance from the centre divided by radius, so it reaches 1 on the circle.
    return AtStops(stops, std::hypot(x - centre.X, y - centre.Y) / radius);
  };
}

}  // namespace art
