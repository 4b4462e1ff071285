// The sprite loop: small parallelograms of one colour (particles, turned
// and scaled pictures) blended by 0x001, 0x504 or 0x104, drawn in one
// sweep over their box of pixels.
//
// The general path walks the two triangles of a quad separately, finds each
// row's span from its edge crossings and sends every span through three
// buffered stages (sample, colour, blend); with sprites a few pixels
// across, that work per row and per span outweighs the pixels. Here the
// box is swept eight pixels at a time (AVX2) with almost nothing to do per
// row: the quad's four edge functions, stepped by additions, tell which
// pixels of a group are inside; the texel coordinates come from the quad's
// one texel map, stepped likewise; the texels are fetched, multiplied by
// the colour and blended in registers, and the pixels outside are written
// back unchanged. Groups wholly outside the quad cost a few additions.
//
// The pixels are those of the general path, exactly: it decides coverage
// in exact integer arithmetic on the same snapped corners
// (raster_triangle.h), so the signs of the edge functions here are its
// spans (with the top-left rule, the two triangles of a convex quad cover
// exactly the pixels inside its four edges), and both its triangles
// sample from the same texel map as this loop.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/canvas/blend_span.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/raster_triangle.h"
#include "platform/canvas/sample_simd.h"

namespace kw {

namespace {

using TPattern = TTexture::TPattern;

// Quads up to this size on screen (either way) take the sprite loop;
// larger ones have spans long enough for the general loops, which also
// skip runs of opaque or clear texels.
constexpr double SpriteMaxSize = 64;

// Edge functions and fixed-point texel coordinates within this range fit
// the 32-bit lanes with room for the steps of a sweep.
constexpr int64_t LaneLimit = int64_t(1) << 30;
constexpr int64_t StepLimit = int64_t(1) << 24;

// A linear function over the box's pixels as 32-bit lanes: its value at the
// box's first pixel and its steps per column and per row.
struct TLaneRamp {
  int32_t At, Dx, Dy;
};

// The box of pixels a sprite can touch, within the bounds, swept in groups
// of eight from its left column; each edge function is positive on the
// inside and less one on an edge that excludes its own pixel centres, so a
// pixel is inside when none of the four is negative. MakeSpriteBox sets
// every field (no initialisers: the box is made once per sprite, and
// clearing it first showed in the profile).
struct TSpriteBox {
  int Left, Top, Columns, Rows, Groups;
  TLaneRamp Edges[4], U, V;
};

struct TSpriteTexels {
  const uint32_t* Origin = nullptr;
  int32_t Stride = 0, W = 0, H = 0;
  uint32_t Colour = 0;
};

#if KW_CANVAS_AVX2
// Eight texels, multiplied by the colour when tinted, blended onto d.
template <TBlendKind K, bool Tint>
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i texel, __m256i colour, __m256i d) {
  if constexpr (K == TBlendKind::Copy) {
    return Copy8(Tint ? Modulate8(texel, colour) : texel, d);
  } else {
    __m256i lo, hi;
    if constexpr (Tint) ModulateLanes(texel, colour, lo, hi);
    else UnpackLanes(texel, lo, hi);
    if constexpr (K == TBlendKind::Alpha) return AlphaLanes(lo, hi, d);
    else return AddLanes(lo, hi, d);
  }
}

// The sweep's ramps (the four edge functions, u and v) at eight pixels.
struct TLanes {
  __m256i E0, E1, E2, E3, U, V;
};

// A ramp at the first eight pixels of the box's top row; its step over a
// group of eight; its step down a row.
__attribute__((target("avx2"))) inline __m256i RampStart(const TLaneRamp& r) {
  return _mm256_add_epi32(_mm256_set1_epi32(r.At),
                          _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(r.Dx)));
}
__attribute__((target("avx2"))) inline __m256i RampAcross(const TLaneRamp& r) { return _mm256_set1_epi32(r.Dx * 8); }
__attribute__((target("avx2"))) inline __m256i RampDown(const TLaneRamp& r) { return _mm256_set1_epi32(r.Dy); }

// The box's ramps, each through `lanes` (one of the three above).
template <__m256i (*Lanes)(const TLaneRamp&)>
__attribute__((target("avx2"))) inline TLanes Ramps(const TSpriteBox& b) {
  return {Lanes(b.Edges[0]), Lanes(b.Edges[1]), Lanes(b.Edges[2]), Lanes(b.Edges[3]), Lanes(b.U), Lanes(b.V)};
}

__attribute__((target("avx2"))) inline void Advance(TLanes& at, const TLanes& by) {
  at.E0 = _mm256_add_epi32(at.E0, by.E0);
  at.E1 = _mm256_add_epi32(at.E1, by.E1);
  at.E2 = _mm256_add_epi32(at.E2, by.E2);
  at.E3 = _mm256_add_epi32(at.E3, by.E3);
  at.U = _mm256_add_epi32(at.U, by.U);
  at.V = _mm256_add_epi32(at.V, by.V);
}

// The box swept: the target's pixels [pixels, pixelsEnd) in rows of `width`.
template <TBlendKind K, bool Filter, bool Tint>
__attribute__((target("avx2"))) void SweepBox(const TSpriteTexels& t, const TSpriteBox& b, uint32_t* pixels,
                                              const uint32_t* pixelsEnd, ptrdiff_t width) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), eight = _mm256_set1_epi32(8);
  TLanes rowStart = Ramps<RampStart>(b);
  const TLanes across = Ramps<RampAcross>(b), down = Ramps<RampDown>(b);
  // Columns left in the box from each lane: negative past its right end
  // (the box may end inside the quad where the bounds cut it).
  const __m256i rowLeft = _mm256_sub_epi32(_mm256_set1_epi32(b.Columns - 1), lane);
  const __m256i none = _mm256_set1_epi32(-1);
  // Filtered coordinates are clamped to one texel outside the pattern
  // (the padded border repeats its edge), which also keeps the lanes
  // outside the quad in bounds. Nearest ones need no clamp: the set-up
  // made sure that every pixel inside takes a texel of the pattern or of
  // its border (the same as the clamped one), and the lanes outside fetch
  // nothing.
  const __m256i uMin = _mm256_set1_epi32(-65536), vMin = uMin;
  const __m256i uMax = _mm256_set1_epi32(t.W * 65536 - 1), vMax = _mm256_set1_epi32(t.H * 65536 - 1);
  const __m256i strideWords = _mm256_set1_epi32(t.Stride), colour = ColourLanes(t.Colour);
  const int* origin = reinterpret_cast<const int*>(t.Origin);
  uint32_t* row = pixels + ptrdiff_t(b.Top) * width + b.Left;
  for (int y = 0; y < b.Rows; ++y, row += width) {
    TLanes at = rowStart;
    __m256i left = rowLeft;
    uint32_t* dst = row;
    bool seen = false;  // a group of this row inside the quad
    for (int g = 0; g < b.Groups; ++g, dst += 8) {
      // The sign bit of each lane: outside some edge or past the box.
      const __m256i outside = _mm256_or_si256(
          _mm256_or_si256(_mm256_or_si256(at.E0, at.E1), _mm256_or_si256(at.E2, at.E3)), left);
      if (_mm256_movemask_ps(_mm256_castsi256_ps(outside)) == 0xFF) {
        // The quad is convex: past its pixels in this row, the rest of the
        // row is outside too.
        if (seen) break;
      } else {
        seen = true;
        const __m256i inside = _mm256_xor_si256(outside, none);  // its sign bit: inside
        __m256i texel;
        if constexpr (Filter) {
          texel = Bilinear8(t.Origin, t.Stride, _mm256_min_epi32(_mm256_max_epi32(at.U, uMin), uMax),
                            _mm256_min_epi32(_mm256_max_epi32(at.V, vMin), vMax));
        } else {
          // Row times stride in one multiply-add of 16-bit halves (rows
          // and stride are below 2^15, checked at set-up).
          const __m256i index = _mm256_add_epi32(_mm256_madd_epi16(_mm256_srai_epi32(at.V, 16), strideWords),
                                                 _mm256_srai_epi32(at.U, 16));
          texel = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), origin, index, inside, 4);
        }
        // Clear fragments (the alpha test) blend to the pixel as it was.
        if (dst + 8 <= pixelsEnd) {
          // Whole groups: the pixels outside are written back as they
          // were, which keeps loads and stores plain.
          const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
          const __m256 blended = _mm256_castsi256_ps(Blend8<K, Tint>(texel, colour, d));
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                              _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(d), blended,
                                                                   _mm256_castsi256_ps(inside))));
        } else {  // at the end of the target
          int* masked = reinterpret_cast<int*>(dst);
          _mm256_maskstore_epi32(masked, inside, Blend8<K, Tint>(texel, colour, _mm256_maskload_epi32(masked, inside)));
        }
      }
      Advance(at, across);
      left = _mm256_sub_epi32(left, eight);
    }
    Advance(rowStart, down);
  }
}

using TSweepFn = void (*)(const TSpriteTexels&, const TSpriteBox&, uint32_t*, const uint32_t*, ptrdiff_t);

template <TBlendKind K>
TSweepFn PickSweep(bool filter, bool tint) {
  if (filter) return tint ? SweepBox<K, true, true> : SweepBox<K, true, false>;
  return tint ? SweepBox<K, false, true> : SweepBox<K, false, false>;
}
#endif

// True when a ramp's values over the box's sweep (its groups reach up to
// seven columns past its right end) and its steps fit the lanes.
bool RampFits(const TSpriteBox& b, int64_t at, int64_t dx, int64_t dy) {
  if (std::abs(dx) >= StepLimit || std::abs(dy) >= StepLimit) return false;
  const int64_t lastX = int64_t(b.Groups) * 8 - 1, lastY = b.Rows - 1;
  for (int64_t value : {at, at + dx * lastX, at + dy * lastY, at + dx * lastX + dy * lastY})
    if (std::abs(value) >= LaneLimit) return false;
  return true;
}

bool SetRamp(const TSpriteBox& b, int64_t at, int64_t dx, int64_t dy, TLaneRamp& ramp) {
  if (!RampFits(b, at, dx, dy)) return false;
  ramp = {int32_t(at), int32_t(dx), int32_t(dy)};
  return true;
}

enum class TSpriteFit { Empty, Ready, Unfit };

// True when every pixel inside the snapped quad q takes, unclamped, a
// nearest texel of the pattern or of its one-texel border, which repeats
// the edge as the clamp would; and rows and stride suit the sweep's
// 16-bit multiply. The ramp (the box's texel map) is affine, so its values
// inside the quad lie between those at its corners; Sub·(value − ramp.At)
// at a corner is exact in integers.
bool NearestStaysInBorder(const raster::TPoint (&q)[4], const TSpriteBox& b, const TPattern& p) {
  using raster::HalfSub;
  using raster::Sub;
  if (p.Stride() >= 32768 || p.H >= 32767) return false;
  auto inBorder = [&](const TLaneRamp& ramp, int size) {
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (const raster::TPoint& c : q) {
      const int64_t s = (c.X - int64_t(b.Left) * Sub - HalfSub) * ramp.Dx + (c.Y - int64_t(b.Top) * Sub - HalfSub) * ramp.Dy;
      lo = std::min(lo, s);
      hi = std::max(hi, s);
    }
    return int64_t(ramp.At) * Sub + lo >= -65536 * Sub && int64_t(ramp.At) * Sub + hi < (size + int64_t(1)) * 65536 * Sub;
  };
  return inBorder(b.U, p.W) && inBorder(b.V, p.H);
}

// The box and edge functions of the quad `v` (at most SpriteMaxSize across)
// within `bounds`, and its texel map as ramps over the box. Unfit when the
// snapped quad is not strictly convex (a sliver, or a corner fallen onto a
// neighbour's line: the general path decides those), when something does
// not fit the lanes, or when nearest samples would need clamping (texel
// coordinates mapped past the pattern's border).
TSpriteFit MakeSpriteBox(const std::array<TCanvas::TVertex, 4>& v, const TClipRect& bounds,
                         const raster::TTexelMap& map, const TPattern& pattern, bool filter, TSpriteBox& b) {
  using raster::HalfSub;
  using raster::Sub;
  raster::TPoint q[4];
  for (int i = 0; i < 4; ++i) q[i] = {raster::Snap(v[size_t(i)].X), raster::Snap(v[size_t(i)].Y)};
  const int64_t minX = std::min({q[0].X, q[1].X, q[2].X, q[3].X}), maxX = std::max({q[0].X, q[1].X, q[2].X, q[3].X});
  const int64_t minY = std::min({q[0].Y, q[1].Y, q[2].Y, q[3].Y}), maxY = std::max({q[0].Y, q[1].Y, q[2].Y, q[3].Y});
  int top, bottom;
  raster::RowsBetween(minY, maxY, top, bottom);
  top = std::max(top, bounds.Top);
  bottom = std::min(bottom, bounds.Bottom);
  const int left = std::max(bounds.Left, int(raster::CeilDiv<int64_t>(minX - HalfSub, Sub)));
  const int right = std::min(bounds.Right, int(raster::FloorDiv<int64_t>(maxX - HalfSub, Sub)) + 1);
  if (top >= bottom || left >= right) return TSpriteFit::Empty;

  // The turn at each corner, the same way round at all four.
  int positive = 0, negative = 0;
  for (int i = 0; i < 4; ++i) {
    const raster::TPoint &a = q[i], &m = q[(i + 1) % 4], &c = q[(i + 2) % 4];
    const int64_t turn = (c.X - a.X) * (m.Y - a.Y) - (c.Y - a.Y) * (m.X - a.X);
    positive += turn > 0;
    negative += turn < 0;
  }
  if (positive != 4 && negative != 4) return TSpriteFit::Unfit;
  const int64_t orient = positive == 4 ? 1 : -1;

  b.Left = left;
  b.Top = top;
  b.Columns = right - left;
  b.Rows = bottom - top;
  b.Groups = (b.Columns + 7) / 8;
  const int64_t xc = int64_t(left) * Sub + HalfSub, yc = int64_t(top) * Sub + HalfSub;
  for (int i = 0; i < 4; ++i) {
    // E = (x − Px)·dy − (y − Py)·dx, positive inside; a centre on the edge
    // is inside on a left edge or a top one (the top-left rule). With the
    // quad at most 64 pixels across, |dx| and |dy| are at most 64·Sub + 1,
    // and the sweep's pixels lie within a row and eight columns of the
    // quad's extent, so |E| stays below 6·10^8: the lanes hold it.
    const raster::TPoint& p = q[i];
    const int64_t dx = orient * (q[(i + 1) % 4].X - p.X), dy = orient * (q[(i + 1) % 4].Y - p.Y);
    const bool includesEdge = dy > 0 || (dy == 0 && dx < 0);
    const int64_t at = (xc - p.X) * dy - (yc - p.Y) * dx - (includesEdge ? 0 : 1);
    b.Edges[i] = {int32_t(at), int32_t(Sub * dy), int32_t(-Sub * dx)};
  }
  if (!SetRamp(b, map.UAt(left, top), map.DuDx, map.DuDy, b.U) ||
      !SetRamp(b, map.VAt(left, top), map.DvDx, map.DvDy, b.V))
    return TSpriteFit::Unfit;
  if (!filter && !NearestStaysInBorder(q, b, pattern)) return TSpriteFit::Unfit;
  return TSpriteFit::Ready;
}

}  // namespace

bool TCanvas::TryDrawSprite(const TPattern& p, const std::array<TVertex, 4>& v, const raster::TTexelMap& map,
                            const TBlend& blend) {
#if KW_CANVAS_AVX2
  if (!CanvasHasAvx2() || blend.Kind == TBlendKind::General) return false;
  const uint32_t colour = v[0].Colour;
  if (v[1].Colour != colour || v[2].Colour != colour || v[3].Colour != colour) return false;
  const double minX = std::min({v[0].X, v[1].X, v[2].X, v[3].X}), maxX = std::max({v[0].X, v[1].X, v[2].X, v[3].X});
  const double minY = std::min({v[0].Y, v[1].Y, v[2].Y, v[3].Y}), maxY = std::max({v[0].Y, v[1].Y, v[2].Y, v[3].Y});
  if (!(maxX - minX <= SpriteMaxSize) || !(maxY - minY <= SpriteMaxSize)) return false;  // also not finite

  TSpriteBox box;
  switch (MakeSpriteBox(v, Bounds(), map, p, antialias_, box)) {
    case TSpriteFit::Empty: return true;  // nothing inside the bounds
    case TSpriteFit::Unfit: return false;
    case TSpriteFit::Ready: break;
  }
  // The target's rows lie 4 bytes × width apart and are seldom cached where
  // a sprite lands: ask for them now, so that they arrive while the sweep
  // starts.
  uint32_t* const pixels = target_.Pixels.data();
  const ptrdiff_t width = target_.Width;
  for (int y = 0; y < box.Rows; ++y) {
    const uint32_t* row = pixels + ptrdiff_t(box.Top + y) * width + box.Left;
    __builtin_prefetch(row, 1);
    __builtin_prefetch(row + box.Columns - 1, 1);
  }

  TSweepFn sweep = nullptr;
  const bool tint = colour != 0xFFFFFFFFu;
  switch (blend.Kind) {
    case TBlendKind::Copy: sweep = PickSweep<TBlendKind::Copy>(antialias_, tint); break;
    case TBlendKind::Alpha: sweep = PickSweep<TBlendKind::Alpha>(antialias_, tint); break;
    default: sweep = PickSweep<TBlendKind::Add>(antialias_, tint); break;
  }
  const TSpriteTexels texels{p.Origin(), int32_t(p.Stride()), p.W, p.H, colour};
  sweep(texels, box, pixels, pixels + target_.Pixels.size(), width);
  return true;
#else
  (void)p;
  (void)v;
  (void)map;
  (void)blend;
  return false;
#endif
}

}  // namespace kw
