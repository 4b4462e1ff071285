// Eight-pixel AVX2 forms of the blend arithmetic (blend.h), shared by the
// span loops and the sprite loop so that each inlines them into its own
// pixel loop. Each gives exactly the pixels of ModulateReference and
// BlendReference; they may only be called from functions compiled for
// AVX2, after CanvasHasAvx2() said yes.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KW_CANVAS_AVX2 1
#endif

namespace kw {

#if KW_CANVAS_AVX2

// round(x / 255) on 16-bit lanes holding 0..255*255: (x + 128)·257 / 2^16,
// which equals the usual (t + t / 256) / 256 with t = x + 128 for every
// such x, in two operations instead of four.
__attribute__((target("avx2"))) inline __m256i Div255x(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Alpha of each unpacked pixel spread over its four 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i SpreadAlphax(__m256i px16) {
  const __m256i alphaWords = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                              6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  return _mm256_shuffle_epi8(px16, alphaWords);
}

// The blends below take their source unpacked to 16-bit lanes, the low
// and high four pixels of each half (as _mm256_unpacklo/hi_epi8 give
// them), so that a tinted source goes from the colour multiplication to
// the blend without packing in between.

// Texels times one colour, unpacked; c16 is the colour unpacked to 16-bit
// lanes (ColourLanes).
__attribute__((target("avx2"))) inline void ModulateLanes(__m256i t, __m256i c16, __m256i& lo, __m256i& hi) {
  const __m256i zero = _mm256_setzero_si256();
  lo = Div255x(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), c16));
  hi = Div255x(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), c16));
}

__attribute__((target("avx2"))) inline __m256i Modulate8(__m256i t, __m256i c16) {
  __m256i lo, hi;
  ModulateLanes(t, c16, lo, hi);
  return _mm256_packus_epi16(lo, hi);
}

__attribute__((target("avx2"))) inline __m256i ColourLanes(uint32_t colour) {
  return _mm256_unpacklo_epi8(_mm256_set1_epi32(int(colour)), _mm256_setzero_si256());
}

__attribute__((target("avx2"))) inline void UnpackLanes(__m256i s, __m256i& lo, __m256i& hi) {
  lo = _mm256_unpacklo_epi8(s, _mm256_setzero_si256());
  hi = _mm256_unpackhi_epi8(s, _mm256_setzero_si256());
}

__attribute__((target("avx2"))) inline __m256i AlphaLanes(__m256i sl, __m256i sh, __m256i d) {
  const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(255);
  __m256i dl = _mm256_unpacklo_epi8(d, zero), dh = _mm256_unpackhi_epi8(d, zero);
  __m256i al = SpreadAlphax(sl), ah = SpreadAlphax(sh);
  __m256i rl = _mm256_add_epi16(_mm256_mullo_epi16(sl, al), _mm256_mullo_epi16(dl, _mm256_sub_epi16(ff, al)));
  __m256i rh = _mm256_add_epi16(_mm256_mullo_epi16(sh, ah), _mm256_mullo_epi16(dh, _mm256_sub_epi16(ff, ah)));
  return _mm256_packus_epi16(Div255x(rl), Div255x(rh));
}

__attribute__((target("avx2"))) inline __m256i AddLanes(__m256i sl, __m256i sh, __m256i d) {
  __m256i rl = Div255x(_mm256_mullo_epi16(sl, SpreadAlphax(sl)));
  __m256i rh = Div255x(_mm256_mullo_epi16(sh, SpreadAlphax(sh)));
  return _mm256_adds_epu8(d, _mm256_packus_epi16(rl, rh));
}

__attribute__((target("avx2"))) inline __m256i Alpha8(__m256i s, __m256i d) {
  __m256i sl, sh;
  UnpackLanes(s, sl, sh);
  return AlphaLanes(sl, sh, d);
}

__attribute__((target("avx2"))) inline __m256i Add8(__m256i s, __m256i d) {
  __m256i sl, sh;
  UnpackLanes(s, sl, sh);
  return AddLanes(sl, sh, d);
}

// Opaque copy with the alpha test: clear fragments keep the destination.
__attribute__((target("avx2"))) inline __m256i Copy8(__m256i s, __m256i d) {
  __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(s, _mm256_set1_epi32(int(0xFF000000u))), _mm256_setzero_si256());
  return _mm256_blendv_epi8(s, d, clear);
}

#endif

}  // namespace kw
