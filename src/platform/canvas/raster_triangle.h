// The rasteriser's view of one triangle, shared by the general triangle
// loop (canvas_raster.cpp) and the sprite loop (canvas_sprite.cpp) so that
// both cover the same pixels and sample the same texel coordinates:
//
// - TTriangle: the vertices clamped, snapped to 1/256 pixel and oriented,
//   the rows within the bounds, and each row's span of pixel centres
//   inside, with the top-left rule. Coverage is decided in exact integer
//   arithmetic on the snapped positions, so any way of evaluating it (a
//   row's span from the edge crossings, stepped row by row, or the sign of
//   each edge function pixel by pixel) gives the same pixels;
// - TSetup: texture coordinates and colour channels as planes over the
//   triangle (affine, as a hardware rasteriser interpolates them);
// - TTexelMap: the texture planes in 16.16 fixed point from one origin
//   pixel, so that a pixel's texel coordinates are the same integers
//   however they are reached (along a row, down a column or both), and the
//   two triangles of a parallelogram can share one map;
// - TStepper: a span's texel coordinates at its first pixel, stepped along
//   the row.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/canvas/canvas.h"

namespace kw::raster {

using TVertex = TCanvas::TVertex;
using TWide = __int128;  // products of snapped coordinates

constexpr double Fixed = 65536.0;
constexpr double CoordLimit = 1e9;  // coordinates beyond this are treated as this
// Positions snap to 1/Sub pixel; a pixel centre is at x·Sub + HalfSub.
constexpr int64_t Sub = 256, HalfSub = Sub / 2;
// Texel coordinates beyond this (in texels) lie outside every pattern
// and are treated as this; steps beyond GradientLimit texels per pixel
// likewise. Together they keep the fixed-point sums within 64 bits for
// any target.
constexpr double TexelLimit = double(int64_t(1) << 40);
constexpr double GradientLimit = double(int64_t(1) << 20);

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

// The plane through the values fa, fb, fc at a, b, c; inv is one over the
// triangle's doubled signed area (det below).
inline TPlane MakePlane(double fa, double fb, double fc, const TVertex& a, const TVertex& b, const TVertex& c,
                        double inv) {
  TPlane p;
  p.At0 = fa;
  p.Dx = ((fb - fa) * (c.Y - a.Y) - (fc - fa) * (b.Y - a.Y)) * inv;
  p.Dy = ((fc - fa) * (b.X - a.X) - (fb - fa) * (c.X - a.X)) * inv;
  return p;
}

inline double Det(const TVertex& a, const TVertex& b, const TVertex& c) {
  return (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
}

inline TSetup MakeSetup(const TVertex& a, const TVertex& b, const TVertex& c) {
  TSetup s;
  s.X0 = a.X;
  s.Y0 = a.Y;
  const double inv = 1 / Det(a, b, c);
  s.U = MakePlane(a.U, b.U, c.U, a, b, c, inv);
  s.V = MakePlane(a.V, b.V, c.V, a, b, c, inv);
  s.ColourConstant = a.Colour == b.Colour && a.Colour == c.Colour;
  s.Constant = a.Colour;
  if (s.ColourConstant) {  // flat planes: the colour is read from Constant
    for (int i = 0; i < 4; ++i) s.C[i].At0 = (a.Colour >> (8 * i)) & 0xFF;
    return s;
  }
  for (int i = 0; i < 4; ++i) {
    const int sh = 8 * i;
    s.C[i] = MakePlane((a.Colour >> sh) & 0xFF, (b.Colour >> sh) & 0xFF, (c.Colour >> sh) & 0xFF, a, b, c, inv);
    if (s.C[i].Dx != 0) s.ColourVaries = true;
  }
  return s;
}

// True when some position or texture coordinate is not finite.
inline bool NotFinite(const TVertex& v) {
  return !std::isfinite(v.X) || !std::isfinite(v.Y) || !std::isfinite(v.U) || !std::isfinite(v.V);
}

// Rounded half away from zero; t must be well within 64 bits. One
// conversion, no branch on the sign (which the turned sprites make
// unpredictable): t ± ½ truncated.
inline int64_t RoundToInt(double t) { return int64_t(t + std::copysign(0.5, t)); }

// f within ±limit; not a number (a plane of a triangle too thin for
// doubles) as −limit.
inline double Limit(double f, double limit) { return f > -limit ? (f < limit ? f : limit) : -limit; }

// 16.16 fixed point of a value limited to ±limit.
inline int64_t ToFixed(double f, double limit) { return RoundToInt(Limit(f, limit) * Fixed); }

// A coordinate clamped to CoordLimit, in 1/Sub pixel.
inline int64_t Snap(double f) { return RoundToInt(std::clamp(f, -CoordLimit, CoordLimit) * double(Sub)); }

// Floor and ceiling of a / b, for b > 0.
template <typename T>
T FloorDiv(T a, T b) {
  const T q = a / b;
  return q - T(a % b != 0 && a < 0);
}
template <typename T>
T CeilDiv(T a, T b) {
  const T q = a / b;
  return q + T(a % b != 0 && a > 0);
}

// The pixel rows [first, end) whose centres lie within the snapped
// heights [lo, hi]: a centre on the top is in, one on the bottom out (the
// edges there decide the rest).
inline void RowsBetween(int64_t lo, int64_t hi, int& first, int& end) {
  first = int(CeilDiv(lo - HalfSub, Sub));
  end = int(CeilDiv(hi - HalfSub, Sub));
}

// Texel coordinates in 16.16 fixed point as integer planes from one origin
// pixel: the value at pixel (x, y) is U + (x − OriginX)·DuDx +
// (y − OriginY)·DuDy, exactly, whichever way a loop steps to it. The
// origin lies within the bounds, so the rounding of the steps adds up over
// at most the bounds' size (under 1/100 of a texel over 1000 pixels).
struct TTexelMap {
  int OriginX = 0, OriginY = 0;
  int64_t U = 0, V = 0, DuDx = 0, DvDx = 0, DuDy = 0, DvDy = 0;

  int64_t UAt(int x, int y) const { return U + int64_t(x - OriginX) * DuDx + int64_t(y - OriginY) * DuDy; }
  int64_t VAt(int x, int y) const { return V + int64_t(x - OriginX) * DvDx + int64_t(y - OriginY) * DvDy; }
};

// The origin of a shape whose first vertex is `a`: that vertex's pixel,
// moved into the bounds.
inline void OriginFor(const TVertex& a, const TClipRect& bounds, int& x, int& y) {
  auto within = [](double f, int lo, int hi) { return int(std::clamp(std::floor(f), double(lo), double(std::max(lo, hi - 1)))); };
  x = within(std::clamp(a.X, -CoordLimit, CoordLimit), bounds.Left, bounds.Right);
  y = within(std::clamp(a.Y, -CoordLimit, CoordLimit), bounds.Top, bounds.Bottom);
}

// The texture planes u and v (their values At0 at (x0, y0)) as a texel map
// from the origin pixel (filtering samples half a texel back).
inline TTexelMap MakeTexelMap(const TPlane& u, const TPlane& v, double x0, double y0, int originX, int originY,
                              bool filter) {
  TTexelMap m;
  m.OriginX = originX;
  m.OriginY = originY;
  const double dx = originX + 0.5 - x0, dy = originY + 0.5 - y0, bias = filter ? 0.5 : 0.0;
  m.U = ToFixed(u.At0 + u.Dx * dx + u.Dy * dy - bias, TexelLimit);
  m.V = ToFixed(v.At0 + v.Dx * dx + v.Dy * dy - bias, TexelLimit);
  m.DuDx = ToFixed(u.Dx, GradientLimit);
  m.DvDx = ToFixed(v.Dx, GradientLimit);
  m.DuDy = ToFixed(u.Dy, GradientLimit);
  m.DvDy = ToFixed(v.Dy, GradientLimit);
  return m;
}

// Texel coordinates of a span: fixed point at the span's first pixel,
// stepped by the row gradient.
struct TStepper {
  int64_t U = 0, V = 0, Du = 0, Dv = 0;
  TStepper(const TTexelMap& m, int x, int y) : U(m.UAt(x, y)), V(m.VAt(x, y)), Du(m.DuDx), Dv(m.DvDx) {}
};

// One texel map for a whole quad when a single affine mapping takes its
// four corners to their texture coordinates (turned, scaled and mapped
// parallelograms: DrawRotated, DrawScaled, the particles): both triangles
// then sample from the same integers, which lets the sprite loop walk the
// quad in one piece. The fourth corner is checked against the plane of
// the other three within rounding (a turned quad's corners are not exact).
// False for other quads, whose triangles keep a plane each.
inline bool ParallelogramMap(const std::array<TVertex, 4>& v, const TClipRect& bounds, bool filter,
                             TTexelMap& map) {
  if (NotFinite(v[0]) || NotFinite(v[1]) || NotFinite(v[2]) || NotFinite(v[3])) return false;
  // Positions clamped as the triangles clamp them, from the first corner.
  const double x0 = std::clamp(v[0].X, -CoordLimit, CoordLimit), y0 = std::clamp(v[0].Y, -CoordLimit, CoordLimit);
  double dx[4], dy[4];
  for (size_t i = 1; i < 4; ++i) {
    dx[i] = std::clamp(v[i].X, -CoordLimit, CoordLimit) - x0;
    dy[i] = std::clamp(v[i].Y, -CoordLimit, CoordLimit) - y0;
  }
  const double det = dx[1] * dy[2] - dx[2] * dy[1];  // Det of the first three
  if (det == 0) return false;
  const double inv = 1 / det;
  // The planes of the first three corners (as MakePlane), then the fourth
  // corner checked against them.
  auto plane = [&](double f0, double f1, double f2) {
    return TPlane{((f1 - f0) * dy[2] - (f2 - f0) * dy[1]) * inv, ((f2 - f0) * dx[1] - (f1 - f0) * dx[2]) * inv, f0};
  };
  const TPlane u = plane(v[0].U, v[1].U, v[2].U), t = plane(v[0].V, v[1].V, v[2].V);
  auto near = [](double predicted, double actual) { return std::fabs(predicted - actual) <= 1e-7 * (1 + std::fabs(actual)); };
  if (!near(u.At0 + u.Dx * dx[3] + u.Dy * dy[3], v[3].U) || !near(t.At0 + t.Dx * dx[3] + t.Dy * dy[3], v[3].V))
    return false;
  int ox, oy;
  OriginFor(v[0], bounds, ox, oy);
  map = MakeTexelMap(u, t, x0, y0, ox, oy, filter);
  return true;
}

// A snapped position.
struct TPoint {
  int64_t X = 0, Y = 0;
};

// One sloped edge's bound on the current row: for a left edge the first
// pixel inside, for a right edge the first past the inside. The bound is
// ceil(Num / D) for a numerator that grows by a fixed amount each row, so
// it is stepped exactly: Bound·D − Num is kept in Rest, within [0, D).
//
// With E(x, y) = (x − Px)·dy − (y − Py)·dx at pixel centres (positive
// inside), a centre on the edge is inside when the edge is a left one
// (dy > 0) and outside on a right one (dy < 0): the top-left rule.
struct TEdge {
  TWide Bound = 0;
  int64_t Rest = 0, D = 1, StepBound = 0, StepRest = 0;
  bool Left = false;

  TEdge() = default;
  // The edge from p to q of a triangle oriented so that E is positive
  // inside; not horizontal; at row `row`.
  TEdge(TPoint p, TPoint q, int row) {
    const int64_t dx = q.X - p.X, dy = q.Y - p.Y;
    Left = dy > 0;
    const int64_t sign = Left ? 1 : -1;
    D = Sub * dy * sign;
    // E ≥ 0 (left) or E > 0 (right) ⇔ x ≥ (resp. <) Num / D, with
    // Num = ±((yc − Py)·dx + (Px − HalfSub)·dy).
    const int64_t yc = int64_t(row) * Sub + HalfSub;
    const TWide num = TWide(sign) * (TWide(yc - p.Y) * dx + TWide(p.X - HalfSub) * dy);
    Bound = CeilDiv<TWide>(num, D);
    Rest = int64_t(Bound * D - num);
    const int64_t step = sign * Sub * dx;  // Num's growth per row
    StepBound = CeilDiv<int64_t>(step, D);
    StepRest = StepBound * D - step;
  }

  void NextRow() {
    Bound += StepBound;
    Rest += StepRest;
    const bool carry = Rest >= D;
    Rest -= carry ? D : 0;
    Bound -= carry;
  }

  // The bound within [left, right].
  int Within(int left, int right) const { return int(std::clamp<TWide>(Bound, left, right)); }
};

// A triangle walked row by row from RowFirst: Span gives the current row's
// pixels, NextRow moves down. Horizontal edges need no test of their own:
// they lie on the triangle's top or bottom, which the rows already bound
// with the same rule (a top edge's row in, a bottom edge's row out).
class TTriangle {
 public:
  TVertex A, B, C;  // clamped and oriented (the first vertex stays first)
  int RowFirst = 0, RowEnd = 0;  // rows within the bounds

  // The vertices clamped to CoordLimit, snapped and oriented, its edges
  // and its rows within `bounds`; false when it has no row there (or is
  // not finite, or has no area once snapped).
  bool Make(TVertex a, TVertex b, TVertex c, const TClipRect& bounds) {
    if (NotFinite(a) || NotFinite(b) || NotFinite(c) || bounds.Left >= bounds.Right) return false;
    for (TVertex* v : {&a, &b, &c}) {
      v->X = std::clamp(v->X, -CoordLimit, CoordLimit);
      v->Y = std::clamp(v->Y, -CoordLimit, CoordLimit);
    }
    TPoint p[3] = {{Snap(a.X), Snap(a.Y)}, {Snap(b.X), Snap(b.Y)}, {Snap(c.X), Snap(c.Y)}};
    const TWide side = TWide(p[2].X - p[0].X) * (p[1].Y - p[0].Y) - TWide(p[2].Y - p[0].Y) * (p[1].X - p[0].X);
    if (side == 0) return false;
    if (side < 0) {  // so that each edge function is positive inside
      std::swap(b, c);
      std::swap(p[1], p[2]);
    }
    RowsBetween(std::min({p[0].Y, p[1].Y, p[2].Y}), std::max({p[0].Y, p[1].Y, p[2].Y}), RowFirst, RowEnd);
    RowFirst = std::max(RowFirst, bounds.Top);
    RowEnd = std::min(RowEnd, bounds.Bottom);
    if (RowFirst >= RowEnd) return false;
    A = a;
    B = b;
    C = c;
    edgeCount_ = 0;
    for (int i = 0; i < 3; ++i) {
      const TPoint& from = p[i];
      const TPoint& to = p[(i + 1) % 3];
      if (from.Y != to.Y) edges_[edgeCount_++] = TEdge(from, to, RowFirst);
    }
    return true;
  }

  // The current row's pixels [xs, xe) whose centres are inside, within
  // [left, right); false when there are none.
  bool Span(int left, int right, int& xs, int& xe) const {
    xs = left;
    xe = right;
    for (int i = 0; i < edgeCount_; ++i) {
      const TEdge& e = edges_[i];
      if (e.Left) xs = std::max(xs, e.Within(left, right));
      else xe = std::min(xe, e.Within(left, right));
    }
    return xs < xe;
  }

  void NextRow() {
    for (int i = 0; i < edgeCount_; ++i) edges_[i].NextRow();
  }

 private:
  TEdge edges_[3];
  int edgeCount_ = 0;
};

}  // namespace kw::raster
