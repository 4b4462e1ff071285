/*
 * Blends and tints spans of 0xAABBGGRR pixels in up to three stages. An AVX2 loop takes eight
 * pixels at a time when CanvasHasAvx2 says yes, then an SSE2 loop takes four, then a scalar loop
 * finishes. Each stage starts at the index where the previous one stopped, so only the tail falls
 * through. The General kind skips both vector stages and runs BlendReference per pixel. The row
 * functions walk a TRowSpans. With AVX2 they run whole draws inside one target-specific function;
 * otherwise they call the span functions row by row. Tinted rows go through a stack buffer so the
 * source picture is never written.
 */
#include "platform/canvas/blend_span.h"

#include <algorithm>

#include "platform/canvas/blend_simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kw {

// The static local is initialised on the first call only, so the processor query runs once and
// later calls just read the flag.
bool CanvasHasAvx2() {
#if KW_CANVAS_AVX2
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

namespace {

#if defined(__SSE2__)

// round(x / 255) on 16-bit lanes holding 0..255*255.
inline __m128i Div255(__m128i x) {
  // Exact for 0..65025. For example, 128 gives 256 + 1 = 257, then 257 >> 8 = 1, which is
  // round(128/255). 65025 gives 65153, then 65153 + 254 = 65407, which shifts to 255.
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Alpha of each of two unpacked pixels spread over its four lanes.
inline __m128i SpreadAlpha(__m128i px16) {
  // Pixels are little-endian R, G, B, A bytes, so lane 3 of each four-lane half holds alpha; the
  // shuffle copies it into all four lanes of its own pixel.
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)),
                             _MM_SHUFFLE(3, 3, 3, 3));
}

// c16 holds the colour's four channels twice, one per unpacked pixel. Each product is at most
// 255·255 = 65025, which fits an unsigned 16-bit lane, so mullo's low half is the whole product.
inline __m128i Modulate4(__m128i s, __m128i c16) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), c16));
  __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), c16));
  return _mm_packus_epi16(lo, hi);
}

// s·a + d·(255 - a) is at most 255·255, so the unsigned 16-bit lanes never wrap and the result
// equals AlphaPixel.
inline __m128i Alpha4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255);
  __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
  __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
  __m128i al = SpreadAlpha(sl), ah = SpreadAlpha(sh);
  __m128i rl = _mm_add_epi16(_mm_mullo_epi16(sl, al), _mm_mullo_epi16(dl, _mm_sub_epi16(ff, al)));
  __m128i rh = _mm_add_epi16(_mm_mullo_epi16(sh, ah), _mm_mullo_epi16(dh, _mm_sub_epi16(ff, ah)));
  return _mm_packus_epi16(Div255(rl), Div255(rh));
}

// Multiplies every channel, alpha included, by the source's own alpha, then adds it to the
// destination with byte saturation, exactly as AddPixel does.
inline __m128i Add4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
  __m128i rl = Div255(_mm_mullo_epi16(sl, SpreadAlpha(sl)));
  __m128i rh = Div255(_mm_mullo_epi16(sh, SpreadAlpha(sh)));
  return _mm_adds_epu8(d, _mm_packus_epi16(rl, rh));
}

// The mask is all ones for pixels whose alpha byte is zero; those keep d, and all others take s.
inline __m128i Copy4(__m128i s, __m128i d) {
  __m128i transparent =
      _mm_cmpeq_epi32(_mm_and_si128(s, _mm_set1_epi32(int(0xFF000000u))), _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
}

#endif

#if KW_CANVAS_AVX2
// Returns the first index it did not touch, a multiple of eight no greater than n; for n = 13 it
// returns 8 and the caller blends pixels 8 to 12.
template <TBlendKind K>
__attribute__((target("avx2"))) int BlendSpanAvx2(const uint32_t* src, uint32_t* dst, int n) {
  const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i r;
    if constexpr (K == TBlendKind::Alpha) {
      const __m256i a = _mm256_and_si256(s, alphaMask);
      // The 32-bit compare sets all four bytes per opaque pixel, so the byte mask is -1 only when
      // all eight are opaque. The blend then equals the source exactly, because Div255Round(s·255)
      // = s, and the destination load is skipped.
      const int opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaMask));
      if (opaque == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
        continue;
      }
      // If all eight alphas are zero, the alpha test leaves the destination as it is, so neither
      // the load nor the store is needed.
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_setzero_si256())) == -1) continue;
      r = Alpha8(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i)));
    } else if constexpr (K == TBlendKind::Add) {
      r = Add8(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i)));
    } else {
      r = Copy8(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), r);
  }
  return i;
}

// Same return rule as BlendSpanAvx2: it stops at the last whole group of eight.
__attribute__((target("avx2"))) int ModulateAvx2(uint32_t* buf, int n, uint32_t colour) {
  const __m256i c16 = ColourLanes(colour);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buf + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(buf + i), Modulate8(s, c16));
  }
  return i;
}
#endif

// Scalar forms of the specialised kinds (the tails of SIMD loops and the
// portable build); the same integer formulas as the reference.
inline uint32_t AlphaPixel(uint32_t s, uint32_t d) {
  // The alpha channel is blended by the same formula, so the result's alpha is a·a + da·(255 - a),
  // rounded.
  uint32_t a = s >> 24, out = 0;
  for (int sh = 0; sh < 32; sh += 8)
    out |= Div255Round(((s >> sh) & 0xFF) * a + ((d >> sh) & 0xFF) * (255 - a)) << sh;
  return out;
}

inline uint32_t AddPixel(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24, out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    // The sum can reach 510, so each channel is clamped to 255 before it is shifted into place.
    uint32_t v = ((d >> sh) & 0xFF) + Div255Round(((s >> sh) & 0xFF) * a);
    out |= (v > 255 ? 255 : v) << sh;
  }
  return out;
}

template <TBlendKind K>
inline uint32_t BlendPixel(const TBlend& b, uint32_t s, uint32_t d) {
  // Copy still applies the alpha test: a fragment with zero alpha keeps the destination.
  if constexpr (K == TBlendKind::Copy) return (s >> 24) ? s : d;
  else if constexpr (K == TBlendKind::Alpha) return AlphaPixel(s, d);
  else if constexpr (K == TBlendKind::Add) return AddPixel(s, d);
  else return BlendReference(s, d, b);
}

template <TBlendKind K>
void BlendSpanT(const TBlend& b, const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
#if KW_CANVAS_AVX2
  // General has no vector loop because its factors and operation vary at run time. The flag is
  // read on every call, so one binary serves both kinds of processor.
  if constexpr (K != TBlendKind::General)
    if (CanvasHasAvx2()) i = BlendSpanAvx2<K>(src, dst, n);
#endif
#if defined(__SSE2__)
  // This continues from the AVX2 stage's index; after that stage fewer than eight pixels remain,
  // so this loop runs at most once.
  if constexpr (K != TBlendKind::General) {
    for (; i + 4 <= n; i += 4) {
      __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      __m128i r;
      if constexpr (K == TBlendKind::Copy) r = Copy4(s, d);
      else if constexpr (K == TBlendKind::Alpha) {
        // Runs of opaque or fully transparent texels are common in sprites.
        int alphaBits = _mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_and_si128(s, _mm_set1_epi32(int(0xFF000000u))), _mm_set1_epi32(int(0xFF000000u))));
        // The byte compare also matches the three masked colour bytes, which are zero on both
        // sides, so only bits 3, 7, 11 and 15 (0x8888) tell whether each pixel's alpha is 0xFF.
        if ((alphaBits & 0x8888) == 0x8888) r = s;
        else {
          int none = _mm_movemask_epi8(_mm_cmpeq_epi32(
              _mm_and_si128(s, _mm_set1_epi32(int(0xFF000000u))), _mm_setzero_si128()));
          // All four alphas are zero, so skipping the store keeps the destination, as the alpha
          // test requires.
          if (none == 0xFFFF) continue;
          r = Alpha4(s, d);
        }
      } else r = Add4(s, d);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
    }
  }
#endif
  // This handles the last one to three pixels, or the whole span for General and for builds
  // without SSE2.
  for (; i < n; ++i) dst[i] = BlendPixel<K>(b, src[i], dst[i]);
}

}  // namespace

void ModulateSpan(uint32_t* buf, int n, uint32_t colour) {
  // White modulation is the identity, because Div255Round(t·255) = t, so the buffer is left
  // untouched.
  if (colour == 0xFFFFFFFFu) return;
  int i = 0;
#if KW_CANVAS_AVX2
  if (CanvasHasAvx2()) i = ModulateAvx2(buf, n, colour);
#endif
#if defined(__SSE2__)
  const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), _mm_setzero_si128());
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buf + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + i), Modulate4(s, c16));
  }
#endif
  // The scalar tail uses the reference itself, so its pixels match by construction.
  for (; i < n; ++i) buf[i] = ModulateReference(buf[i], colour);
}

// The switch turns the run-time kind into a template argument, so each loop is compiled with its
// kind's branches already resolved.
void BlendSpan(const TBlend& blend, const uint32_t* src, uint32_t* dst, int n) {
  switch (blend.Kind) {
    case TBlendKind::Copy: BlendSpanT<TBlendKind::Copy>(blend, src, dst, n); break;
    case TBlendKind::Alpha: BlendSpanT<TBlendKind::Alpha>(blend, src, dst, n); break;
    case TBlendKind::Add: BlendSpanT<TBlendKind::Add>(blend, src, dst, n); break;
    case TBlendKind::General: BlendSpanT<TBlendKind::General>(blend, src, dst, n); break;
  }
}

#if KW_CANVAS_AVX2
namespace {
// A plain per-byte saturating add with no factors and no alpha test; the source must already be
// multiplied by its alpha.
__attribute__((target("avx2"))) int AddSaturatedAvx2(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_adds_epu8(d, s));
  }
  return i;
}
}  // namespace
#endif

void AddSaturatedSpan(const uint32_t* src, uint32_t* dst, int n) {
  int i = 0;
#if KW_CANVAS_AVX2
  if (CanvasHasAvx2()) i = AddSaturatedAvx2(src, dst, n);
#endif
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(d, s));
  }
#endif
  for (; i < n; ++i) {
    // Bytewise saturating add in one word: add the low seven bits, then
    // fix the top bits and fill the bytes that overflowed.
    const uint32_t a = src[i], b = dst[i];
    // Masking to seven bits keeps each byte's sum at or below 0xFE, so no carry crosses into the
    // next byte. Example bytes 0xC0 + 0x50: low gives 0x90, top gives 0x80, and the carry out sets
    // overflow, so the byte becomes 0xFF.
    const uint32_t low = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
    const uint32_t top = (a ^ b) & 0x80808080u;
    const uint32_t overflow = ((a & b) | (top & low)) & 0x80808080u;
    dst[i] = (low ^ top) | ((overflow >> 7) * 0xFFu);
  }
}

// Every pixel goes through BlendReference whatever the Kind, so tests can compare any specialised
// loop against it.
void BlendSpanReference(const TBlend& blend, const uint32_t* src, uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = BlendReference(src[i], dst[i], blend);
}

namespace {

inline uint32_t AddSaturatedPixel(uint32_t a, uint32_t b) {
  // Bytewise saturating add in one word: add the low seven bits, then fix
  // the top bits and fill the bytes that overflowed.
  const uint32_t low = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
  const uint32_t top = (a ^ b) & 0x80808080u;
  const uint32_t overflow = ((a & b) | (top & low)) & 0x80808080u;
  return (low ^ top) | ((overflow >> 7) * 0xFFu);
}

#if KW_CANVAS_AVX2
// Whole draws in one call keep the per-row cost of small sprites down.
template <TBlendKind K>
__attribute__((target("avx2"))) void BlendRowsAvx2(const TBlend& b, const TRowSpans& r) {
  for (int row = 0; row < r.Rows; ++row) {
    // The strides count pixels, since they are added to uint32_t pointers.
    const uint32_t* src = r.Src + row * r.SrcStride;
    uint32_t* dst = r.Dst + row * r.DstStride;
    const int n = r.Width;
    // Each row's tail past the last group of eight goes through the scalar pixel form.
    for (int i = BlendSpanAvx2<K>(src, dst, n); i < n; ++i) dst[i] = BlendPixel<K>(b, src[i], dst[i]);
  }
}

// The texels are tinted in registers and blended without being stored first. Alpha uses Alpha8
// without the opaque and clear shortcuts; that gives the same pixels, since alpha 0 yields d and
// alpha 255 yields s.
template <TBlendKind K>
__attribute__((target("avx2"))) void BlendRowsTintedAvx2(const TBlend& b, const TRowSpans& r, const uint32_t* colours) {
  for (int row = 0; row < r.Rows; ++row) {
    const uint32_t* src = r.Src + row * r.SrcStride;
    uint32_t* dst = r.Dst + row * r.DstStride;
    // colours needs one entry per row, Rows entries in all.
    const uint32_t colour = colours[row];
    const __m256i c16 = ColourLanes(colour);
    int i = 0;
    for (; i + 8 <= r.Width; i += 8) {
      const __m256i s = Modulate8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), c16);
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
      __m256i out;
      if constexpr (K == TBlendKind::Copy) out = Copy8(s, d);
      else if constexpr (K == TBlendKind::Alpha) out = Alpha8(s, d);
      else out = Add8(s, d);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    for (; i < r.Width; ++i) dst[i] = BlendPixel<K>(b, ModulateReference(src[i], colour), dst[i]);
  }
}

// Src must be premultiplied; the scalar pixel form gives the same bytes as the vector add.
__attribute__((target("avx2"))) void AddSaturatedRowsAvx2(const TRowSpans& r) {
  for (int row = 0; row < r.Rows; ++row) {
    const uint32_t* src = r.Src + row * r.SrcStride;
    uint32_t* dst = r.Dst + row * r.DstStride;
    const int n = r.Width;
    int i = AddSaturatedAvx2(src, dst, n);
    for (; i < n; ++i) dst[i] = AddSaturatedPixel(src[i], dst[i]);
  }
}
#endif

}  // namespace

// General, and every kind without AVX2, goes through BlendSpan one row at a time.
void BlendRows(const TBlend& blend, const TRowSpans& r) {
#if KW_CANVAS_AVX2
  if (CanvasHasAvx2()) {
    switch (blend.Kind) {
      case TBlendKind::Copy: BlendRowsAvx2<TBlendKind::Copy>(blend, r); return;
      case TBlendKind::Alpha: BlendRowsAvx2<TBlendKind::Alpha>(blend, r); return;
      case TBlendKind::Add: BlendRowsAvx2<TBlendKind::Add>(blend, r); return;
      case TBlendKind::General: break;
    }
  }
#endif
  for (int row = 0; row < r.Rows; ++row) {
    BlendSpan(blend, r.Src + row * r.SrcStride, r.Dst + row * r.DstStride, r.Width);
  }
}

void BlendRowsTinted(const TBlend& blend, const TRowSpans& r, const uint32_t* colours) {
#if KW_CANVAS_AVX2
  if (CanvasHasAvx2()) {
    switch (blend.Kind) {
      case TBlendKind::Copy: BlendRowsTintedAvx2<TBlendKind::Copy>(blend, r, colours); return;
      case TBlendKind::Alpha: BlendRowsTintedAvx2<TBlendKind::Alpha>(blend, r, colours); return;
      case TBlendKind::Add: BlendRowsTintedAvx2<TBlendKind::Add>(blend, r, colours); return;
      case TBlendKind::General: break;
    }
  }
#endif
  // ModulateSpan works in place, so each piece of a row is copied into this stack buffer first and
  // the source picture stays unmodified. Width 600 runs as pieces of 256, 256 and 88.
  constexpr int chunk = 256;
  alignas(16) uint32_t buf[chunk];
  for (int row = 0; row < r.Rows; ++row) {
    for (int x = 0; x < r.Width; x += chunk) {
      const int n = std::min(chunk, r.Width - x);
      std::copy_n(r.Src + row * r.SrcStride + x, n, buf);
      ModulateSpan(buf, n, colours[row]);
      BlendSpan(blend, buf, r.Dst + row * r.DstStride + x, n);
    }
  }
}

// Without AVX2, each row goes through AddSaturatedSpan's SSE2 and scalar stages.
void AddSaturatedRows(const TRowSpans& r) {
#if KW_CANVAS_AVX2
  if (CanvasHasAvx2()) {
    AddSaturatedRowsAvx2(r);
    return;
  }
#endif
  for (int row = 0; row < r.Rows; ++row) {
    AddSaturatedSpan(r.Src + row * r.SrcStride, r.Dst + row * r.DstStride, r.Width);
  }
}

}  // namespace kw
