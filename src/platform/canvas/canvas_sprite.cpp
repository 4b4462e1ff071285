// The sprite loop: small textured quads of one colour (particles, turned
// and scaled pictures) blended by 0x001, 0x504 or 0x104, drawn in one pass.
//
// The general path walks the two triangles of a quad separately and sends
// every span through three buffered stages (sample, colour, blend); with
// sprites a few pixels across, the cost of each span and each stage call
// outweighs the pixels. Here the quad is set up once, then each row is one
// run over the pixels of both triangles: eight pixels at a time (AVX2), the
// texel fetched, multiplied by the colour and blended in registers, the
// pixels of a group that lie past the run's ends written back unchanged.
//
// The pixels are those of the general path, exactly: the coverage comes
// from the same triangle walk (raster_triangle.h), and each pixel steps the
// texel coordinates of its own triangle from that triangle's span start, as
// the general path does (the two triangles' planes can differ in their last
// bits, which can move a nearest sample across a texel edge).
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

// Fixed-point texel coordinates within this range fit the 32-bit lanes
// with room for the steps of a run.
constexpr int64_t LaneLimit = int64_t(1) << 30;
constexpr int64_t StepLimit = int64_t(1) << 24;

// One row's run of pixels [Xs, Xe): those before Split belong to the left
// triangle, the rest to the right one; each starts from its own triangle's
// fixed-point coordinates (at Xs and at Split) and steps by its gradient.
struct TRun {
  int Xs = 0, Split = 0, Xe = 0;
  int32_t UL = 0, VL = 0, DuL = 0, DvL = 0;
  int32_t UR = 0, VR = 0, DuR = 0, DvR = 0;
};

struct TSpriteTexels {
  const uint32_t* Origin = nullptr;
  int32_t Stride = 0, W = 0, H = 0;
  uint32_t Colour = 0;
};

#if KW_CANVAS_AVX2
template <TBlendKind K>
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i s, __m256i d) {
  if constexpr (K == TBlendKind::Copy) return Copy8(s, d);
  else if constexpr (K == TBlendKind::Alpha) return Alpha8(s, d);
  else return Add8(s, d);
}

// The run on `row`, whose target has `rowLimit` pixels from the row's start
// to its end.
template <TBlendKind K, bool Filter, bool Tint>
__attribute__((target("avx2"))) void SpriteRun(const TSpriteTexels& t, const TRun& r, uint32_t* row, ptrdiff_t rowLimit) {
  const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), eight = _mm256_set1_epi32(8);
  const __m256i split = _mm256_set1_epi32(r.Split), end = _mm256_set1_epi32(r.Xe);
  const __m256i duL = _mm256_set1_epi32(r.DuL), dvL = _mm256_set1_epi32(r.DvL);
  const __m256i duR = _mm256_set1_epi32(r.DuR), dvR = _mm256_set1_epi32(r.DvR);
  const __m256i fromSplit = _mm256_add_epi32(lane, _mm256_set1_epi32(r.Xs - r.Split));
  __m256i x = _mm256_add_epi32(_mm256_set1_epi32(r.Xs), lane);
  __m256i uL = _mm256_add_epi32(_mm256_set1_epi32(r.UL), _mm256_mullo_epi32(lane, duL));
  __m256i vL = _mm256_add_epi32(_mm256_set1_epi32(r.VL), _mm256_mullo_epi32(lane, dvL));
  __m256i uR = _mm256_add_epi32(_mm256_set1_epi32(r.UR), _mm256_mullo_epi32(fromSplit, duR));
  __m256i vR = _mm256_add_epi32(_mm256_set1_epi32(r.VR), _mm256_mullo_epi32(fromSplit, dvR));
  const __m256i duL8 = _mm256_slli_epi32(duL, 3), dvL8 = _mm256_slli_epi32(dvL, 3);
  const __m256i duR8 = _mm256_slli_epi32(duR, 3), dvR8 = _mm256_slli_epi32(dvR, 3);
  // Clamping to the pattern (filtered: to one texel outside it, which the
  // padded border repeats) also keeps the lanes past the run in bounds.
  const __m256i uMin = _mm256_set1_epi32(Filter ? -65536 : 0), vMin = uMin;
  const __m256i uMax = _mm256_set1_epi32(Filter ? t.W * 65536 - 1 : t.W - 1);
  const __m256i vMax = _mm256_set1_epi32(Filter ? t.H * 65536 - 1 : t.H - 1);
  const __m256i stride = _mm256_set1_epi32(t.Stride), colour = ColourLanes(t.Colour);
  for (int at = r.Xs; at < r.Xe; at += 8) {
    const __m256i left = _mm256_cmpgt_epi32(split, x);
    __m256i u = _mm256_blendv_epi8(uR, uL, left), v = _mm256_blendv_epi8(vR, vL, left);
    __m256i texel;
    if constexpr (Filter) {
      u = _mm256_min_epi32(_mm256_max_epi32(u, uMin), uMax);
      v = _mm256_min_epi32(_mm256_max_epi32(v, vMin), vMax);
      texel = Bilinear8(t.Origin, t.Stride, u, v);
    } else {
      u = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(u, 16), uMin), uMax);
      v = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 16), vMin), vMax);
      texel = _mm256_i32gather_epi32(reinterpret_cast<const int*>(t.Origin),
                                     _mm256_add_epi32(_mm256_mullo_epi32(v, stride), u), 4);
    }
    if constexpr (Tint) texel = Modulate8(texel, colour);
    const __m256i active = _mm256_cmpgt_epi32(end, x);
    // Clear fragments change nothing (the alpha test); sprites have clear
    // corners.
    if (!_mm256_testz_si256(_mm256_and_si256(texel, alphaMask), active)) {
      uint32_t* dst = row + at;
      if (at + 8 <= rowLimit) {
        // Whole groups: the pixels past the run are written back as they
        // were, which keeps loads and stores plain.
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_blendv_epi8(d, Blend8<K>(texel, d), active));
      } else {  // at the end of the target
        int* masked = reinterpret_cast<int*>(dst);
        _mm256_maskstore_epi32(masked, active, Blend8<K>(texel, _mm256_maskload_epi32(masked, active)));
      }
    }
    x = _mm256_add_epi32(x, eight);
    uL = _mm256_add_epi32(uL, duL8);
    vL = _mm256_add_epi32(vL, dvL8);
    uR = _mm256_add_epi32(uR, duR8);
    vR = _mm256_add_epi32(vR, dvR8);
  }
}

using TSpriteRunFn = void (*)(const TSpriteTexels&, const TRun&, uint32_t*, ptrdiff_t);

template <TBlendKind K>
TSpriteRunFn PickRun(bool filter, bool tint) {
  if (filter) return tint ? SpriteRun<K, true, true> : SpriteRun<K, true, false>;
  return tint ? SpriteRun<K, false, true> : SpriteRun<K, false, false>;
}
#endif

// One triangle of the quad, ready for its rows.
struct TPart {
  raster::TTriangle Tri;
  raster::TSetup Setup;
  bool On = false;
  int32_t Du = 0, Dv = 0;  // fixed-point steps along a row
};

// True when every fixed-point coordinate the part can step over its rows
// and the columns [left, right) fits the lanes, with room to spare for
// rounding (the planes are affine, so the corners bound them); sets the
// part's steps.
bool PartFits(TPart& p, int left, int right) {
  const raster::TSetup& s = p.Setup;
  const double limit = double(LaneLimit / 2) / raster::Fixed;
  for (double x : {left + 0.5, right - 0.5}) {
    for (double y : {p.Tri.RowFirst + 0.5, p.Tri.RowEnd - 0.5}) {
      if (!(std::fabs(s.Eval(s.U, x, y)) < limit) || !(std::fabs(s.Eval(s.V, x, y)) < limit)) return false;
    }
  }
  const int64_t du = raster::ToFixed(s.U.Dx), dv = raster::ToFixed(s.V.Dx);
  if (std::abs(du) >= StepLimit || std::abs(dv) >= StepLimit) return false;
  p.Du = int32_t(du);
  p.Dv = int32_t(dv);
  return true;
}

}  // namespace

bool TCanvas::TryDrawSprite(const TPattern& p, const std::array<TVertex, 4>& v, const TBlend& blend) {
#if KW_CANVAS_AVX2
  if (!CanvasHasAvx2() || blend.Kind == TBlendKind::General) return false;
  const uint32_t colour = v[0].Colour;
  if (v[1].Colour != colour || v[2].Colour != colour || v[3].Colour != colour) return false;
  const double minX = std::min({v[0].X, v[1].X, v[2].X, v[3].X}), maxX = std::max({v[0].X, v[1].X, v[2].X, v[3].X});
  const double minY = std::min({v[0].Y, v[1].Y, v[2].Y, v[3].Y}), maxY = std::max({v[0].Y, v[1].Y, v[2].Y, v[3].Y});
  if (!(maxX - minX <= SpriteMaxSize) || !(maxY - minY <= SpriteMaxSize)) return false;  // also not finite

  const TClipRect bounds = Bounds();
  // The box of pixels the quad can touch, within the bounds (in doubles
  // first: the corners may lie anywhere).
  auto within = [](double f, int lo, int hi) { return int(std::clamp(f, double(lo), double(hi))); };
  const int left = within(std::floor(minX), bounds.Left, bounds.Right);
  const int right = within(std::ceil(maxX) + 1, bounds.Left, bounds.Right);
  const int top = within(std::floor(minY), bounds.Top, bounds.Bottom);
  const int bottom = within(std::ceil(maxY) + 1, bounds.Top, bounds.Bottom);
  if (left < right) {
    // The target's rows lie 4 bytes × width apart and are seldom cached
    // where a sprite lands: ask for them now, so that they arrive while
    // the quad is set up.
    for (int y = top; y < bottom; ++y) {
      const uint32_t* row = target_.Pixels.data() + ptrdiff_t(y) * target_.Width;
      __builtin_prefetch(row + left, 1);
      __builtin_prefetch(row + right - 1, 1);
    }
  }
  TPart parts[2];
  parts[0].On = raster::MakeTriangle(v[0], v[1], v[2], bounds, parts[0].Tri);
  parts[1].On = raster::MakeTriangle(v[0], v[2], v[3], bounds, parts[1].Tri);
  if (!parts[0].On && !parts[1].On) return true;  // nothing inside the bounds
  const bool filter = antialias_;
  for (TPart& part : parts) {
    if (!part.On) continue;
    part.Setup = raster::MakeSetup(part.Tri.A, part.Tri.B, part.Tri.C);
    if (!PartFits(part, left, right)) return false;
  }

  TSpriteRunFn run = nullptr;
  const bool tint = colour != 0xFFFFFFFFu;
  switch (blend.Kind) {
    case TBlendKind::Copy: run = PickRun<TBlendKind::Copy>(filter, tint); break;
    case TBlendKind::Alpha: run = PickRun<TBlendKind::Alpha>(filter, tint); break;
    default: run = PickRun<TBlendKind::Add>(filter, tint); break;
  }
  const TSpriteTexels texels{p.Origin(), int32_t(p.Stride()), p.W, p.H, colour};

  // Starts the run's left or right part at pixel x of the row centred on yc.
  const double bias = filter ? 0.5 : 0.0;
  auto start = [&](const TPart& part, int x, double yc, int32_t& u, int32_t& vv, int32_t& du, int32_t& dv) {
    u = int32_t(raster::FixedAt(part.Setup, part.Setup.U, x + 0.5, yc, bias));
    vv = int32_t(raster::FixedAt(part.Setup, part.Setup.V, x + 0.5, yc, bias));
    du = part.Du;
    dv = part.Dv;
  };
  uint32_t* const pixels = target_.Pixels.data();
  const ptrdiff_t pixelCount = ptrdiff_t(target_.Pixels.size());
  const int rowFirst = std::min(parts[0].On ? parts[0].Tri.RowFirst : INT32_MAX, parts[1].On ? parts[1].Tri.RowFirst : INT32_MAX);
  const int rowEnd = std::max(parts[0].On ? parts[0].Tri.RowEnd : INT32_MIN, parts[1].On ? parts[1].Tri.RowEnd : INT32_MIN);
  for (int y = rowFirst; y < rowEnd; ++y) {
    const double yc = y + 0.5;
    int xs[2], xe[2];
    bool has[2];
    for (int i = 0; i < 2; ++i) {
      const TPart& part = parts[i];
      has[i] = part.On && y >= part.Tri.RowFirst && y < part.Tri.RowEnd &&
               part.Tri.Span(y, bounds.Left, bounds.Right, xs[i], xe[i]);
    }
    const ptrdiff_t rowAt = ptrdiff_t(y) * target_.Width;
    uint32_t* row = pixels + rowAt;
    const ptrdiff_t rowLimit = pixelCount - rowAt;
    if (has[0] && has[1] && (xe[0] == xs[1] || xe[1] == xs[0])) {
      // The two spans meet on the diagonal: one run.
      const int l = xe[0] == xs[1] ? 0 : 1, r = 1 - l;
      TRun run1{xs[l], xs[r], xe[r]};
      start(parts[l], xs[l], yc, run1.UL, run1.VL, run1.DuL, run1.DvL);
      start(parts[r], xs[r], yc, run1.UR, run1.VR, run1.DuR, run1.DvR);
      run(texels, run1, row, rowLimit);
      continue;
    }
    // Apart (or overlapping, for a quad folded over itself): the first
    // triangle's pixels first, as the general path draws them.
    for (int i = 0; i < 2; ++i) {
      if (!has[i]) continue;
      TRun one{xs[i], xe[i], xe[i]};
      start(parts[i], xs[i], yc, one.UL, one.VL, one.DuL, one.DvL);
      run(texels, one, row, rowLimit);
    }
  }
  return true;
#else
  (void)p;
  (void)v;
  (void)blend;
  return false;
#endif
}

}  // namespace kw
