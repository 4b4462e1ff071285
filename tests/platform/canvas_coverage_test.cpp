// Which pixels a shape covers: shapes that share edges (meshes of
// triangles and quads with corners anywhere between pixels, on pixel
// centres or on pixel edges) cover every pixel of their union exactly
// once, however far away their other corners lie.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas_pixels.h"
#include "platform/canvas/canvas.h"

namespace kw {
namespace {

constexpr int W = 40, H = 32;
constexpr uint32_t Black = 0xFF000000, One = 0xFF010101;  // One adds 1 to each channel (0x104)

// How many shapes covered each pixel: the red channel after drawing every
// shape with One, additively, on black.
int Count(const TBitmap32& target, int x, int y) { return int(target.At(x, y) & 0xFF); }

// A grid of cells over the rectangle [0, W] × [0, H] whose inner corners are
// moved by up to `jitter` pixels (a seeded walk), snapped to `grid` (0: not
// snapped), so that they fall between pixels, on pixel centres or on pixel
// edges.
struct TMesh {
  std::string Name;
  int Columns, Rows;
  double Jitter, Grid;
  uint32_t Seed;
};

std::vector<TPointF> Corners(const TMesh& m) {
  test::TRandom r(m.Seed);
  std::vector<TPointF> p;
  for (int j = 0; j <= m.Rows; ++j)
    for (int i = 0; i <= m.Columns; ++i) {
      double x = double(i) * W / m.Columns, y = double(j) * H / m.Rows;
      if (i > 0 && i < m.Columns && j > 0 && j < m.Rows) {
        x += (double(r.Next() % 2001) / 1000 - 1) * m.Jitter;
        y += (double(r.Next() % 2001) / 1000 - 1) * m.Jitter;
        if (m.Grid > 0) {
          x = std::round(x / m.Grid) * m.Grid;
          y = std::round(y / m.Grid) * m.Grid;
        }
      }
      p.push_back({x, y});
    }
  return p;
}

// Corners move by less than a third of a cell, so every cell stays convex
// and either diagonal splits it.
const TMesh Meshes[] = {
    {"anywhere", 5, 4, 1.9, 0, 3},
    {"on pixel centres and edges", 8, 8, 0.9, 0.5, 5},
    {"on 1/256 of a pixel", 6, 5, 1.9, 1.0 / 256, 7},
    {"fine cells", 13, 11, 0.7, 0.25, 11},
};

TEST(CanvasCoverage, TrianglesAndQuadsOfAMeshCoverEachPixelOnce) {
  const TTexture white = test::TextureOf(TBitmap32(4, 4, 0xFFFFFFFF));
  for (const TMesh& m : Meshes) {
    const std::vector<TPointF> p = Corners(m);
    auto at = [&](int i, int j) { return p[size_t(j * (m.Columns + 1) + i)]; };
    for (int shapes = 0; shapes < 3; ++shapes) {
      TBitmap32 target(W, H, Black);
      TCanvas canvas(target);
      for (int j = 0; j < m.Rows; ++j)
        for (int i = 0; i < m.Columns; ++i) {
          const TPointF a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
          if (shapes == 0) {  // split along one diagonal, corners in both turning orders
            canvas.FillTriangle(a, b, c, One, 0x104);
            canvas.FillTriangle(a, d, c, One, 0x104);
          } else if (shapes == 1) {  // along the other diagonal
            canvas.FillTriangle(b, c, d, One, 0x104);
            canvas.FillTriangle(d, a, b, One, 0x104);
          } else {  // textured quads
            canvas.Map(&white, {{a, b, c, d}}, Colour4(One), 0, 0, 0, 0, 0, 0x104);
          }
        }
      int wrong = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          if (Count(target, x, y) != 1 && ++wrong <= 5)
            ADD_FAILURE() << m.Name << " shapes " << shapes << ": pixel " << x << "," << y << " covered "
                          << Count(target, x, y) << " times";
      EXPECT_EQ(wrong, 0) << m.Name << " shapes " << shapes;
    }
  }
}

// Two triangles sharing the line y = x / 2 − 3 whose corners lie 10^8
// pixels away: each pixel is inside exactly one, on the side its centre
// lies (no centre is on the line), and nothing is walked outside the
// target.
TEST(CanvasCoverage, FarCornersKeepTheSharedEdgeExact) {
  const double far = 1e8;
  const TPointF left{-far, -far / 2 - 3}, right{far, far / 2 - 3};
  TBitmap32 target(W, H, Black);
  TCanvas canvas(target);
  canvas.FillTriangle(left, right, {-far, far}, 0xFF000001, 0x104);  // below the line: red
  canvas.FillTriangle(left, right, {far, -far}, 0xFF000100, 0x104);  // above it: green
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool below = y + 0.5 > (x + 0.5) / 2 - 3;
      EXPECT_EQ(target.At(x, y), below ? 0xFF000001u : 0xFF000100u) << x << "," << y;
    }
}

}  // namespace
}  // namespace kw
