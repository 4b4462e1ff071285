#include "scene/ellipse_sector.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/canvas/canvas.h"
#include "scene/element.h"

namespace kw {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kOpaqueCopy = 0x001;
constexpr double kPi = std::numbers::pi;
// The arc is cut into chords of about this many pixels, and never more
// than kMaxChords of them.
constexpr double kChordLength = 2.0;
constexpr int kMaxChords = 4096;

// Where the radial of an angle (degrees) meets the ellipse, as the angle
// of the ellipse's parameter t, the point being (cx + rx cos t, cy + ry sin t)
// with y downward. The radial runs from the centre through the rounded
// point of the angle.
double RadialParameter(double degrees, double w, double h, double& px, double& py) {
  const double a = degrees * kPi / 180;
  px = RoundHalfEven(w / 2 * (1 + std::sin(a)));
  py = RoundHalfEven(h / 2 * (1 - std::cos(a)));
  return std::atan2((py - h / 2) / (h / 2), (px - w / 2) / (w / 2));
}

// A line one pixel wide along a→b, as a quad centred on it.
void DrawLine(TCanvas& canvas, TPointF a, TPointF b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::hypot(dx, dy);
  if (!(length > 0)) return;
  const double nx = -dy / length / 2, ny = dx / length / 2;
  const TPointF p0{a.X + nx, a.Y + ny}, p1{b.X + nx, b.Y + ny}, p2{b.X - nx, b.Y - ny}, p3{a.X - nx, a.Y - ny};
  canvas.FillTriangle(p0, p1, p2, kWhite, kOpaqueCopy);
  canvas.FillTriangle(p0, p2, p3, kWhite, kOpaqueCopy);
}

}  // namespace

void DrawEllipseSector(TBitmap32& bitmap, double startDegrees, double endDegrees) {
  std::fill(bitmap.Pixels.begin(), bitmap.Pixels.end(), kBlack);
  if (bitmap.Empty() || !std::isfinite(startDegrees) || !std::isfinite(endDegrees)) return;
  const double w = bitmap.Width, h = bitmap.Height;
  const double cx = w / 2, cy = h / 2, rx = w / 2, ry = h / 2;
  double sx, sy, ex, ey;
  const double tStart = RadialParameter(startDegrees, w, h, sx, sy);
  const double tEnd = RadialParameter(endDegrees, w, h, ex, ey);
  const bool whole = sx == ex && sy == ey;
  // Counter-clockwise on screen from the start radial is clockwise (t
  // growing, y downward) from the end radial to the start radial.
  double from = tEnd, to = tStart;
  if (whole) to = from + 2 * kPi;
  else if (to <= from) to += 2 * kPi;

  const double arc = (to - from) * std::max(rx, ry);
  const int chords = std::clamp(int(std::ceil(arc / kChordLength)), 8, kMaxChords);
  std::vector<TPointF> points;
  points.reserve(size_t(chords) + 1);
  for (int i = 0; i <= chords; ++i) {
    const double t = from + (to - from) * i / chords;
    points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
  }
  TCanvas canvas(bitmap);
  const TPointF centre{cx, cy};
  for (int i = 0; i < chords; ++i) canvas.FillTriangle(centre, points[size_t(i)], points[size_t(i) + 1], kWhite, kOpaqueCopy);
  // The outline: the arc and, for a sector, its two radials.
  for (int i = 0; i < chords; ++i) DrawLine(canvas, points[size_t(i)], points[size_t(i) + 1]);
  if (!whole) {
    DrawLine(canvas, centre, points.front());
    DrawLine(canvas, centre, points.back());
  }
}

}  // namespace kw
