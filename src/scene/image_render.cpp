// Drawing an image element: its pattern mapped onto the anchored, scaled
// and turned quad, clipped to the band the vertices may lie in, or, when
// nothing transforms it, only its opaque rectangle copied at whole pixels.
#include <algorithm>

#include "media/picture_table.h"
#include "platform/canvas/render_device.h"
#include "scene/band_quad.h"
#include "scene/colour_word.h"
#include "scene/game_root.h"
#include "scene/image_element.h"

namespace kw {

namespace {

// Opacities of 5 and below draw nothing.
constexpr uint32_t kMinOpacity = 5;
constexpr uint32_t kAlphaBlend = 0x504;

}  // namespace

void TKwImage::Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) {
  if (!Loaded) LoadResources();
  // A picture only registered so far (loading was deferred) loads at its
  // first draw; one that failed is never tried again.
  if (picture_ && !picture_->Texture && !picture_->Failed) {
    TKwImages& images = KwImages();
    const bool loadNow = images.LoadNow;
    images.LoadNow = true;
    SetImImage(std::string(picture_->Name));
    images.LoadNow = loadNow;
  }
  const TTexture* texture = picture_ ? KwImages().TextureOf(*picture_) : nullptr;
  if (texture && texture->Empty()) texture = nullptr;
  double w = 0, h = 0;
  if (texture) {
    w = double(Scale() * ScaleX * texture->PatternWidth());
    h = double(Scale() * ScaleY * texture->PatternHeight());
  }
  if (texture && layer == Order() && ColourOpacity(Colour) > kMinOpacity) {
    if (TDevice* device = DeviceOf(*this)) Draw(device->Canvas(), *texture, offsetX, offsetY);
  }
  // The children's origin is the picture's top-left corner, in every layer.
  TKwElement::Render(layer, tint, offsetX - AnchorShift(PosHor, w), offsetY - AnchorShift(PosVert, h), flag);
}

bool TKwImage::PixelExact(const TTexture& texture) const {
  return hxDrawFx == kAlphaBlend && scaleMilli_ == 1000 && angleMilli_ == 0 &&
         RoundHalfEven(double(ScaleX * 1000)) == 1000 && RoundHalfEven(double(ScaleY * 1000)) == 1000 &&
         texture.TextureCount() == 1;
}

void TKwImage::Draw(TCanvas& canvas, const TTexture& texture, double offsetX, double offsetY) const {
  const int32_t patternW = texture.PatternWidth(), patternH = texture.PatternHeight();
  const long double scale = Scale();
  const long double factorX = scale * ScaleX, factorY = scale * ScaleY;
  long double w = factorX * patternW, h = factorY * patternH;
  // The centre of the picture; hw and hh stay the half sizes of the whole
  // picture while cropping moves the centre and shrinks the size.
  long double cx = offsetX + rX + w / 2 - AnchorShift(PosHor, double(w));
  long double cy = offsetY + rY + h / 2 - AnchorShift(PosVert, double(h));
  const long double hw = w / 2, hh = h / 2;
  const long double left = cx - hw, top = cy - hh;

  const TCrop cropX = CropToBand(cx - hw, cx + hw, ScaleX, scale);
  const TCrop cropY = CropToBand(cy - hh, cy + hh, ScaleY, scale);
  const int64_t sourceW = int64_t(patternW) - cropX.Low - cropX.High;
  const int64_t sourceH = int64_t(patternH) - cropY.Low - cropY.High;
  if (sourceW <= 0 || sourceH <= 0) return;  // all of it beyond the band
  const TColour4 colours = Colour4(Colour);

  if (PixelExact(texture)) {
    // Only the opaque rectangle, as it lies inside the cropped source, at
    // its own place in whole pixels: transparent margins cost nothing and
    // the picture stays sharp.
    const TKwRect& opaque = picture_->OpaqueRect;
    const int64_t sx0 = std::max<int64_t>(opaque.Left, cropX.Low);
    const int64_t sy0 = std::max<int64_t>(opaque.Top, cropY.Low);
    const int64_t sx1 = std::min<int64_t>(opaque.Right, int64_t(patternW) - 1 - cropX.High);
    const int64_t sy1 = std::min<int64_t>(opaque.Bottom, int64_t(patternH) - 1 - cropY.High);
    if (sx1 < sx0 || sy1 < sy0) return;
    const double x = RoundHalfEven(double(left + sx0)), y = RoundHalfEven(double(top + sy0));
    const double cw = double(sx1 - sx0 + 1), ch = double(sy1 - sy0 + 1);
    canvas.SetAntialias(false);
    canvas.Map(&texture, {TPointF{x, y}, TPointF{x + cw, y}, TPointF{x + cw, y + ch}, TPointF{x, y + ch}}, colours,
               Anim, double(sx0), double(sy0), cw, ch, hxDrawFx);
    return;
  }

  canvas.SetAntialias(true);
  MapBandQuad(canvas, texture, Anim, {cx, cy, factorX, factorY, Angle()}, cropX, cropY, colours, hxDrawFx);
}

}  // namespace kw
