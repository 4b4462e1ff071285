/*
 * Keeps a scaled, rotated pattern's drawn corners within -1024 to 2048 by cutting source pixels,
 * then maps the quad onto the canvas. CropToBand computes one axis's cut from its drawn extent.
 * MapBandQuad takes the X and Y crops, shrinks the quad and the source rectangle by them, rotates
 * the corners and hands both to TCanvas::Map.
 */
#include "scene/band_quad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/canvas/texture.h"
#include "scene/element.h"

namespace kw {

namespace {

constexpr long double kBandLow = -1024;
constexpr long double kBandHigh = 2048;

}  // namespace

TCrop CropToBand(long double low, long double high, long double scaleAxis, long double scale) {
  TCrop crop;
  // Example: low -1224, scaleAxis 1, scale 2 gives 200 / 2 = 100 source pixels beyond the band, so
  // 99 are cut. The high side adds one instead.
  if (low < kBandLow) crop.Low = std::max(0, RoundHalfEven(double((kBandLow - low) / scaleAxis / scale)) - 1);
  if (high > kBandHigh) crop.High = std::max(0, RoundHalfEven(double((high - kBandHigh) / scaleAxis / scale)) + 1);
  return crop;
}

void MapBandQuad(TCanvas& canvas, const TTexture& texture, int32_t pattern, const TBandQuad& quad, TCrop cropX,
                 TCrop cropY, const TColour4& colours, uint32_t effect) {
  const int32_t patternW = texture.PatternWidth(), patternH = texture.PatternHeight();
  long double w = quad.FactorX * patternW, h = quad.FactorY * patternH;
  const long double hw = w / 2, hh = h / 2;
  // The centre moves by the low crop in frame pixels while hw and hh keep the uncropped half
  // sizes. The left edge therefore advances by the cut pixels, and the right edge, at -hw + w,
  // retreats by the high crop.
  const long double cx = quad.CentreX + quad.FactorX * cropX.Low;
  const long double cy = quad.CentreY + quad.FactorY * cropY.Low;
  w -= quad.FactorX * (cropX.Low + cropX.High);
  h -= quad.FactorY * (cropY.Low + cropY.High);
  // Corner offsets from the centre: top-left, top-right, bottom-right,
  // bottom-left.
  std::array<std::array<long double, 2>, 4> offsets = {{{-hw, -hh}, {-hw + w, -hh}, {-hw + w, -hh + h}, {-hw, -hh + h}}};
  // Rotation pivots on the crop-shifted centre (cx, cy).
  if (quad.AngleDegrees != 0) {
    const long double a = quad.AngleDegrees * std::numbers::pi_v<long double> / 180;
    const long double c = std::cos(a), s = std::sin(a);
    for (auto& [dx, dy] : offsets) {
      const long double tx = dx * c - dy * s, ty = dx * s + dy * c;
      dx = tx;
      dy = ty;
    }
  }
  std::array<TPointF, 4> corners;
  for (size_t i = 0; i < 4; ++i) corners[i] = {double(cx + offsets[i][0]), double(cy + offsets[i][1])};
  // Subtracted in 64 bits, so large crops cannot overflow int32.
  const double sourceW = double(int64_t(patternW) - cropX.Low - cropX.High);
  const double sourceH = double(int64_t(patternH) - cropY.Low - cropY.High);
  canvas.Map(&texture, corners, colours, pattern, cropX.Low, cropY.Low, sourceW, sourceH, effect);
}

}  // namespace kw
