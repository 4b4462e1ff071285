// The canvas's rasteriser: quads and triangles to spans, spans to pixels.
//
// A triangle is walked row by row; each row's span is found from the edge
// crossings at the row's pixel centre with the top-left rule, exactly
// (raster_triangle.h). Texture coordinates and colours are planes over the
// triangle (affine, as a hardware rasteriser interpolates them); texture
// coordinates are integer planes in fixed point, shared by both triangles
// of a parallelogram. A span is then processed in
// chunks through three stages: sample (nearest or bilinear) into a buffer,
// multiply by the colour, blend onto the target. Whole-pixel copies of a
// picture skip the sampling stage and read the pattern's rows directly.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/canvas/blend_span.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/raster_triangle.h"
#include "platform/canvas/sample_simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kw {

namespace {

using TVertex = TCanvas::TVertex;
using TPattern = TTexture::TPattern;

constexpr int Chunk = 256;
using raster::MakeSetup;
using raster::TSetup;
using raster::TStepper;
using raster::TTexelMap;

// Rounds to the nearest byte (halves up); truncation is the floor once the
// value is clamped non-negative (not a number, from a triangle too thin
// for doubles, as 0).
uint32_t ChannelByte(double f) { return uint32_t((f > 0 ? std::min(f, 255.0) : 0.0) + 0.5); }

uint32_t ColourAt(const TSetup& s, double x, double y) {
  if (s.ColourConstant) return s.Constant;
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) out |= ChannelByte(s.Eval(s.C[i], x, y)) << (8 * i);
  return out;
}

inline uint32_t SampleNearest(const TPattern& p, int64_t u, int64_t v) {
  const int x = int(std::clamp<int64_t>(u >> 16, 0, p.W - 1));
  const int y = int(std::clamp<int64_t>(v >> 16, 0, p.H - 1));
  return p.Origin()[ptrdiff_t(y) * p.Stride() + x];
}

// u, v already moved back half a texel; the border of the padded pattern
// repeats its edge, so clamping the coordinate to one texel outside is
// clamping to the edge.
inline void BilinearSetup(const TPattern& p, int64_t& u, int64_t& v, const uint32_t*& r0, uint32_t& fx,
                          uint32_t& fy) {
  u = std::clamp<int64_t>(u, -65536, int64_t(p.W) * 65536 - 1);
  v = std::clamp<int64_t>(v, -65536, int64_t(p.H) * 65536 - 1);
  fx = uint32_t(u >> 8) & 0xFF;
  fy = uint32_t(v >> 8) & 0xFF;
  r0 = p.Origin() + ptrdiff_t(v >> 16) * p.Stride() + ptrdiff_t(u >> 16);
}

inline uint32_t SampleBilinearScalar(const TPattern& p, int64_t u, int64_t v) {
  const uint32_t* r0;
  uint32_t fx, fy;
  BilinearSetup(p, u, v, r0, fx, fy);
  const uint32_t* r1 = r0 + p.Stride();
  uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    uint32_t left = (((r0[0] >> sh) & 0xFF) * (256 - fy) + ((r1[0] >> sh) & 0xFF) * fy + 128) >> 8;
    uint32_t right = (((r0[1] >> sh) & 0xFF) * (256 - fy) + ((r1[1] >> sh) & 0xFF) * fy + 128) >> 8;
    out |= ((left * (256 - fx) + right * fx + 128) >> 8) << sh;
  }
  return out;
}

inline uint32_t SampleBilinear(const TPattern& p, int64_t u, int64_t v) {
#if defined(__SSE2__)
  const uint32_t* r0;
  uint32_t fx, fy;
  BilinearSetup(p, u, v, r0, fx, fy);
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
  __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + p.Stride())), zero);
  __m128i col = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - fy))),
                              _mm_mullo_epi16(bottom, _mm_set1_epi16(short(fy))));
  col = _mm_srli_epi16(_mm_add_epi16(col, half), 8);
  const short wl = short(256 - fx), wr = short(fx);
  __m128i m = _mm_mullo_epi16(col, _mm_set_epi16(wr, wr, wr, wr, wl, wl, wl, wl));
  m = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), half), 8);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(m, zero)));
#else
  return SampleBilinearScalar(p, u, v);
#endif
}

// Filtered samples along a span whose coordinates all stay within one
// texel of the pattern (the padded border covers that), so no clamping is
// needed: the common case inside a turned or scaled picture.
#if KW_CANVAS_AVX2
// Eight samples at a time; returns how many it did.
__attribute__((target("avx2"))) int SampleBilinearRunAvx2(const uint32_t* origin, int32_t stride, int32_t u,
                                                           int32_t v, int32_t du, int32_t dv, int n, uint32_t* buf) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
  __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
  const __m256i du8 = _mm256_set1_epi32(du * 8), dv8 = _mm256_set1_epi32(dv * 8);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf + i), Bilinear8(origin, stride, uu, vv));
    uu = _mm256_add_epi32(uu, du8);
    vv = _mm256_add_epi32(vv, dv8);
  }
  return i;
}
#endif

void SampleBilinearRun(const TPattern& p, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t* buf) {
  const uint32_t* origin = p.Origin();
  const ptrdiff_t stride = p.Stride();
#if KW_CANVAS_AVX2
  if (CanvasHasAvx2()) {
    const int done = SampleBilinearRunAvx2(origin, int32_t(stride), u, v, du, dv, n, buf);
    u += du * done;
    v += dv * done;
    n -= done;
    buf += done;
  }
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(128);
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    const uint32_t fx = uint32_t(u >> 8) & 0xFF, fy = uint32_t(v >> 8) & 0xFF;
    const uint32_t* r0 = origin + ptrdiff_t(v >> 16) * stride + (u >> 16);
    // Top and bottom texels interleaved per channel, then weighted in pairs.
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + stride)));
    const __m128i wy = _mm_set1_epi32(int((fy << 16) | (256 - fy)));
    const __m128i left = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(t, zero), wy), half), 8);
    const __m128i right = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(t, zero), wy), half), 8);
    const __m128i lr = _mm_packs_epi32(left, right);
    const __m128i wx = _mm_set1_epi32(int((fx << 16) | (256 - fx)));
    const __m128i h = _mm_srli_epi32(
        _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(lr, _mm_srli_si128(lr, 8)), wx), half), 8);
    buf[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(h, zero), zero)));
  }
#else
  for (int i = 0; i < n; ++i, u += du, v += dv) buf[i] = SampleBilinearScalar(p, u, v);
#endif
}

template <bool Filter>
void SampleSpan(const TPattern& p, TStepper& t, int n, uint32_t* buf) {
  int64_t u = t.U, v = t.V;
  const int64_t du = t.Du, dv = t.Dv;
  if constexpr (Filter) {
    const int64_t uLast = u + du * (n - 1), vLast = v + dv * (n - 1);
    const int64_t uMax = int64_t(p.W) * 65536 - 1, vMax = int64_t(p.H) * 65536 - 1;
    if (std::min(u, uLast) >= -65536 && std::max(u, uLast) <= uMax && std::min(v, vLast) >= -65536 &&
        std::max(v, vLast) <= vMax) {
      SampleBilinearRun(p, int32_t(u), int32_t(v), int32_t(du), int32_t(dv), n, buf);
    } else {
      for (int i = 0; i < n; ++i, u += du, v += dv) buf[i] = SampleBilinear(p, u, v);
    }
    t.U += du * n;
    t.V += dv * n;
    return;
  }
  if (dv == 0) {  // a row of the picture, scaled: one source row
    const int y = int(std::clamp<int64_t>(v >> 16, 0, p.H - 1));
    const uint32_t* row = p.Origin() + ptrdiff_t(y) * p.Stride();
    for (int i = 0; i < n; ++i, u += du) buf[i] = row[std::clamp<int64_t>(u >> 16, 0, p.W - 1)];
  } else {
    for (int i = 0; i < n; ++i, u += du, v += dv) buf[i] = SampleNearest(p, u, v);
  }
  t.U = u;
  t.V = v;  // unchanged on the one-row loop, where dv is 0
}

// Colours along a row that changes colour, pixel by pixel.
void VaryingColours(const TSetup& s, double xc, double yc, int n, uint32_t* colours) {
  for (int k = 0; k < n; ++k) colours[k] = ColourAt(s, xc + k, yc);
}

struct TRaster {
  const TPattern* Pattern;  // null: untextured
  bool Filter;
  bool Reference;
  TBlend Blend;
  TSetup Setup;  // the colour planes
  TTexelMap Map;
};

// The general pixel loop: one pixel at a time through the reference
// arithmetic.
void ReferenceSpan(const TRaster& r, int y, int xs, int n, uint32_t* dst) {
  const TSetup& s = r.Setup;
  const double yc = y + 0.5;
  TStepper t(r.Map, xs, y);
  for (int i = 0; i < n; ++i, t.U += t.Du, t.V += t.Dv) {
    const uint32_t colour = ColourAt(s, xs + i + 0.5, yc);
    uint32_t frag = colour;
    if (r.Pattern) {
      const uint32_t texel =
          r.Filter ? SampleBilinearScalar(*r.Pattern, t.U, t.V) : SampleNearest(*r.Pattern, t.U, t.V);
      frag = ModulateReference(texel, colour);
    }
    dst[i] = BlendReference(frag, dst[i], r.Blend);
  }
}

void ProcessSpan(const TRaster& r, int y, int xs, int xe, uint32_t* row) {
  if (r.Reference) {
    ReferenceSpan(r, y, xs, xe - xs, row + xs);
    return;
  }
  alignas(16) uint32_t buf[Chunk];
  alignas(16) uint32_t colours[Chunk];
  const TSetup& s = r.Setup;
  const double yc = y + 0.5;
  TStepper t(r.Map, xs, y);
  for (int x = xs; x < xe; x += Chunk) {
    const int n = std::min(Chunk, xe - x);
    const double xc = x + 0.5;
    uint32_t* dst = row + x;
    if (!r.Pattern) {
      if (s.ColourVaries) {
        VaryingColours(s, xc, yc, n, buf);
      } else {
        const uint32_t c = ColourAt(s, xc, yc);
        if (r.Blend.Kind == TBlendKind::Copy && (c >> 24)) {
          std::fill_n(dst, n, c);  // solid opaque fill
          continue;
        }
        std::fill_n(buf, n, c);
      }
    } else {
      if (r.Filter) SampleSpan<true>(*r.Pattern, t, n, buf);
      else SampleSpan<false>(*r.Pattern, t, n, buf);
      if (s.ColourVaries) {
        VaryingColours(s, xc, yc, n, colours);
        for (int i = 0; i < n; ++i) buf[i] = ModulateReference(buf[i], colours[i]);
      } else {
        ModulateSpan(buf, n, ColourAt(s, xc, yc));
      }
    }
    BlendSpan(r.Blend, buf, dst, n);
  }
}

bool Whole(double f) { return f == std::floor(f) && std::fabs(f) < raster::CoordLimit; }

}  // namespace

void TCanvas::DrawQuad(const TPattern* pattern, const std::array<TVertex, 4>& v, uint32_t effect) {
  const TBlend blend = DecodeEffect(effect);
  if (pattern && !reference_ && TryBlit(*pattern, v, blend)) return;
  TTexelMap map;
  const bool shared = pattern && raster::ParallelogramMap(v, Bounds(), antialias_, map);
  if (shared && !reference_ && TryDrawSprite(*pattern, v, map, blend)) return;
  DrawTriangle(pattern, v[0], v[1], v[2], blend, shared ? &map : nullptr);
  DrawTriangle(pattern, v[0], v[2], v[3], blend, shared ? &map : nullptr);
}

// Whole-pixel copy of an axis-aligned part of the pattern at natural size,
// with constant colour or a colour changing only from top to bottom: the
// rows of the pattern are read as they are. The pixels equal those of the
// triangle path, which shares the colour plane.
bool TCanvas::TryBlit(const TPattern& p, const std::array<TVertex, 4>& v, const TBlend& blend) {
  const double x0 = v[0].X, y0 = v[0].Y, x1 = v[2].X, y1 = v[2].Y;
  if (v[1].X != x1 || v[1].Y != y0 || v[3].X != x0 || v[3].Y != y1) return false;
  if (!(x1 > x0) || !(y1 > y0) || !Whole(x0) || !Whole(y0) || !Whole(x1) || !Whole(y1)) return false;
  const double u0 = v[0].U, t0 = v[0].V;
  if (!Whole(u0) || !Whole(t0) || v[3].U != u0 || v[1].V != t0 || v[1].U != u0 + (x1 - x0) ||
      v[2].U != v[1].U || v[3].V != t0 + (y1 - y0) || v[2].V != v[3].V)
    return false;
  if (u0 < 0 || t0 < 0 || v[1].U > p.W || v[3].V > p.H) return false;
  if (v[0].Colour != v[1].Colour || v[3].Colour != v[2].Colour) return false;

  const TClipRect b = Bounds();
  const int areaLeft = std::max(int(x0), b.Left), areaRight = std::min(int(x1), b.Right);
  const int top = std::max(int(y0), b.Top), bottom = std::min(int(y1), b.Bottom);
  if (areaLeft >= areaRight || top >= bottom) return true;
  const bool gradient = v[0].Colour != v[3].Colour;
  const uint32_t flat = v[0].Colour;
  const int firstRow = int(t0) + top - int(y0), shift = int(u0) - int(x0);
  TRowSpans rows;
  const ptrdiff_t at = ptrdiff_t(firstRow) * p.Stride() + (shift + areaLeft);
  const bool untinted = !gradient && flat == 0xFFFFFFFFu;
  rows.Src = (untinted && blend.Kind == TBlendKind::Add ? p.PremultipliedOrigin() : p.Origin()) + at;
  rows.SrcStride = p.Stride();
  rows.Dst = target_.Pixels.data() + size_t(top) * size_t(target_.Width) + size_t(areaLeft);
  rows.DstStride = target_.Width;
  rows.Rows = bottom - top;
  rows.Width = areaRight - areaLeft;
  if (untinted) {
    if (blend.Kind == TBlendKind::Add) {
      AddSaturatedRows(rows);
    } else if (blend.Kind == TBlendKind::Copy && p.NoClearTexels) {
      for (int r = 0; r < rows.Rows; ++r)
        std::copy_n(rows.Src + r * rows.SrcStride, rows.Width, rows.Dst + r * rows.DstStride);
    } else {
      BlendRows(blend, rows);
    }
    return true;
  }
  // Tinted: one colour per row, from the same colour plane as the triangles.
  rowColours_.assign(size_t(rows.Rows), flat);
  if (gradient) {
    const TSetup setup = MakeSetup(v[0], v[1], v[2]);
    for (int y = top; y < bottom; ++y) rowColours_[size_t(y - top)] = ColourAt(setup, areaLeft + 0.5, y + 0.5);
  }
  BlendRowsTinted(blend, rows, rowColours_.data());
  return true;
}

void TCanvas::DrawTriangle(const TPattern* pattern, TVertex a, TVertex b, TVertex c, const TBlend& blend,
                           const raster::TTexelMap* map) {
  const TClipRect bounds = Bounds();
  raster::TTriangle t;
  if (!t.Make(a, b, c, bounds)) return;
  TRaster r{pattern, antialias_, reference_, blend, MakeSetup(t.A, t.B, t.C), {}};
  if (map) {
    r.Map = *map;
  } else if (pattern) {
    int x, y;
    raster::OriginFor(t.A, bounds, x, y);
    r.Map = raster::MakeTexelMap(r.Setup.U, r.Setup.V, r.Setup.X0, r.Setup.Y0, x, y, antialias_);
  }
  for (int y = t.RowFirst; y < t.RowEnd; ++y, t.NextRow()) {
    int xs, xe;
    if (t.Span(bounds.Left, bounds.Right, xs, xe))
      ProcessSpan(r, y, xs, xe, target_.Pixels.data() + size_t(y) * size_t(target_.Width));
  }
}

}  // namespace kw
