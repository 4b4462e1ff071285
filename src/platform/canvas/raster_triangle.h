// The rasteriser's view of one triangle, shared by the general triangle
// loop (canvas_raster.cpp) and the sprite loop (canvas_sprite.cpp) so that
// both cover the same pixels and step the same texel coordinates:
//
// - TTriangle: the vertices clamped and oriented, the rows within the
//   bounds, and for each row the span of pixel centres inside, with the
//   top-left rule;
// - TSetup: texture coordinates and colour channels as planes over the
//   triangle (affine, as a hardware rasteriser interpolates them);
// - TStepper: texel coordinates in 16.16 fixed point at a span's first
//   pixel centre, stepped by the row gradient.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/canvas/canvas.h"

namespace kw::raster {

using TVertex = TCanvas::TVertex;

constexpr double Fixed = 65536.0;
constexpr double CoordLimit = 1e9;   // coordinates beyond this are treated as this
constexpr double FixedLimit = 1e13;  // keeps fixed-point texel coordinates in range

struct TPlane {
  double Dx = 0, Dy = 0, At0 = 0;  // value at the triangle's first vertex
};

struct TSetup {
  double X0 = 0, Y0 = 0;
  TPlane U, V, C[4];        // C: red, green, blue, alpha
  bool ColourVaries = false;  // some channel changes along a row
  bool ColourConstant = false;  // the same colour at every vertex
  uint32_t Constant = 0;

  double Eval(const TPlane& p, double x, double y) const { return p.At0 + p.Dx * (x - X0) + p.Dy * (y - Y0); }
};

inline TPlane MakePlane(double fa, double fb, double fc, const TVertex& a, const TVertex& b, const TVertex& c,
                        double det) {
  TPlane p;
  p.At0 = fa;
  p.Dx = ((fb - fa) * (c.Y - a.Y) - (fc - fa) * (b.Y - a.Y)) / det;
  p.Dy = ((fc - fa) * (b.X - a.X) - (fb - fa) * (c.X - a.X)) / det;
  return p;
}

inline TSetup MakeSetup(const TVertex& a, const TVertex& b, const TVertex& c) {
  TSetup s;
  s.X0 = a.X;
  s.Y0 = a.Y;
  const double det = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
  s.U = MakePlane(a.U, b.U, c.U, a, b, c, det);
  s.V = MakePlane(a.V, b.V, c.V, a, b, c, det);
  s.ColourConstant = a.Colour == b.Colour && a.Colour == c.Colour;
  s.Constant = a.Colour;
  if (s.ColourConstant) {  // flat planes: the colour is read from Constant
    for (int i = 0; i < 4; ++i) s.C[i].At0 = (a.Colour >> (8 * i)) & 0xFF;
    return s;
  }
  for (int i = 0; i < 4; ++i) {
    const int sh = 8 * i;
    s.C[i] = MakePlane((a.Colour >> sh) & 0xFF, (b.Colour >> sh) & 0xFF, (c.Colour >> sh) & 0xFF, a, b, c, det);
    if (s.C[i].Dx != 0) s.ColourVaries = true;
  }
  return s;
}

// 16.16 fixed point, rounded half away from zero.
inline int64_t ToFixed(double f) {
  const double t = std::clamp(f, -FixedLimit, FixedLimit) * Fixed;
  // Both roundings, then a pick: no branch on the sign, which the turned
  // sprites make unpredictable.
  const int64_t up = int64_t(t + 0.5), down = -int64_t(0.5 - t);
  return t >= 0 ? up : down;
}

// Ceiling of a value already limited to CoordLimit.
inline int Ceil(double f) {
  const int i = int(f);
  return i + int(i < f);
}

// A plane's value at (xc, yc), less `bias`, in fixed point.
inline int64_t FixedAt(const TSetup& s, const TPlane& p, double xc, double yc, double bias) {
  return ToFixed(s.Eval(p, xc, yc) - bias);
}

// Texel coordinates of a span: fixed point at the span's first pixel
// centre, stepped by the row gradient (filtering samples half a texel back).
struct TStepper {
  int64_t U = 0, V = 0, Du = 0, Dv = 0;
  TStepper(const TSetup& s, double xc, double yc, bool filter) {
    const double bias = filter ? 0.5 : 0.0;
    U = FixedAt(s, s.U, xc, yc, bias);
    V = FixedAt(s, s.V, xc, yc, bias);
    Du = ToFixed(s.U.Dx);
    Dv = ToFixed(s.V.Dx);
  }
};

// Each edge from its upper endpoint, so that both triangles sharing an
// edge compute the same crossings.
struct TEdge {
  double X0 = 0, Y0 = 0, Slope = 0, Dx = 0;
  int Side = 0;  // 1 left (inclusive), -1 right (exclusive), 0 horizontal
};

struct TTriangle {
  TVertex A, B, C;  // oriented: the inside is where every edge function is positive
  TEdge Edges[3];
  int RowFirst = 0, RowEnd = 0;  // rows within the bounds

  // The pixels [xs, xe) of row y whose centres are inside, within
  // [left, right); false when there are none.
  bool Span(int y, int left, int right, int& xs, int& xe) const {
    const double yc = y + 0.5;
    xs = left;
    xe = right;
    for (const TEdge& e : Edges) {
      if (e.Side == 0) {
        // Horizontal edge: the row is inside below a top edge (running
        // left) and above a bottom edge; a top edge includes its own row.
        const double f = -(yc - e.Y0) * e.Dx;
        if (f < 0 || (f == 0 && e.Dx >= 0)) return false;
        continue;
      }
      const double xi = e.X0 + (yc - e.Y0) * e.Slope;
      const int bound = Ceil(std::clamp(xi - 0.5, -CoordLimit, CoordLimit));
      if (e.Side > 0) xs = std::max(xs, bound);  // left edge, inclusive
      else xe = std::min(xe, bound);             // right edge, exclusive
    }
    return xs < xe;
  }
};

inline bool Finite(const TVertex& v) {
  return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.U) && std::isfinite(v.V);
}

// The triangle clamped to CoordLimit and oriented, its edges and its rows
// within `bounds`; false when it has no row there (or is not finite, or
// has no area).
inline bool MakeTriangle(TVertex a, TVertex b, TVertex c, const TClipRect& bounds, TTriangle& t) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return false;
  for (TVertex* p : {&a, &b, &c}) {
    p->X = std::clamp(p->X, -CoordLimit, CoordLimit);
    p->Y = std::clamp(p->Y, -CoordLimit, CoordLimit);
  }
  const double side = (c.X - a.X) * (b.Y - a.Y) - (c.Y - a.Y) * (b.X - a.X);
  if (side == 0) return false;
  if (side < 0) std::swap(b, c);

  const double ymin = std::min({a.Y, b.Y, c.Y}), ymax = std::max({a.Y, b.Y, c.Y});
  t.RowFirst = std::max(bounds.Top, Ceil(ymin - 0.5));
  t.RowEnd = std::min(bounds.Bottom, Ceil(ymax - 0.5));
  if (t.RowFirst >= t.RowEnd || bounds.Left >= bounds.Right) return false;
  t.A = a;
  t.B = b;
  t.C = c;
  const TVertex* ends[3][2] = {{&t.A, &t.B}, {&t.B, &t.C}, {&t.C, &t.A}};
  for (int i = 0; i < 3; ++i) {
    const TVertex& p = *ends[i][0];
    const TVertex& q = *ends[i][1];
    const TVertex& lo = p.Y < q.Y ? p : q;
    const TVertex& hi = p.Y < q.Y ? q : p;
    const double dy = q.Y - p.Y;
    t.Edges[i] = {lo.X, lo.Y, dy == 0 ? 0 : (hi.X - lo.X) / (hi.Y - lo.Y), q.X - p.X, dy > 0 ? 1 : dy < 0 ? -1 : 0};
    if (dy == 0) t.Edges[i].Y0 = p.Y;
  }
  return true;
}

}  // namespace kw::raster
