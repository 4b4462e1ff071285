// The image element: one pattern of a picture resource, anchored at the
// element's position, scaled, turned, tinted and faded through its colour
// word, blended through its effect word, and hit where the picture is not
// transparent. Its children are placed at the picture's top-left corner.
// Properties and sizes here; drawing in image_render.cpp, the hit test in
// image_hit_test.cpp. The rules are in docs/elements.md.
#pragma once

#include <string>
#include <string_view>

#include "scene/element.h"

namespace kw {

class TCanvas;
class TTexture;
struct TKwIm;

class TKwImage : public TKwElement {
 public:
  explicit TKwImage(TKwElement* parent);
  TKwClass ClassId() const override { return TKwClass::Image; }

  // Round(pattern size × Scale × ScaleX) (ScaleY for the height); 0 while
  // the picture has no texture.
  int32_t GetSizeX() const override;
  int32_t GetSizeY() const override;
  // The picture's top-left corner in the frame: X less 0, half the size or
  // the size by PosHor, plus the parent's absolute position.
  int32_t GetAbsX() const override;
  int32_t GetAbsY() const override;
  // The children (placed at the picture's top-left corner), then, in the
  // image's own layer, the picture's shape: inside its turned box widened
  // by `hitParam` on the sides the anchor leaves free, and where the first
  // pattern's alpha is above `hitFlag`. ScaleX and ScaleY do not widen it.
  TKwElement* HitTest(int32_t layer, int32_t x, int32_t y, int32_t hitParam, uint8_t hitFlag) override;
  // The picture in its own layer (opacity above 5), loading it first when
  // it was only registered; the children in every layer.
  void Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) override;

  // Scale and Angle are kept as thousandths: writing stores
  // Round(value * 1000) with halves to even, reading gives it / 1000.
  double Scale() const { return scaleMilli_ / 1000.0; }
  double Angle() const { return angleMilli_ / 1000.0; }
  void SetScale(double value);
  void SetAngle(double value);
  int32_t ScaleMilli() const { return scaleMilli_; }
  int32_t AngleMilli() const { return angleMilli_; }

  // Writing imImage: RequestImage of the name, not locked (loaded at once
  // while LoadNow is set, else only registered); the entry is kept and its
  // texture may come later. An empty name leaves no picture.
  void SetImImage(std::string_view name);
  // Reading imImage: the name the entry was registered under (upper case),
  // empty without a picture.
  std::string ImImage() const;
  // The picture entry; none when imImage is empty.
  TKwIm* Picture() const { return picture_; }
  // The loaded picture's frame size; 0 without a loaded picture.
  int32_t FrameWidth() const;
  int32_t FrameHeight() const;
  // Pixel (x, y) of the frame shown now (Anim, clamped as drawing clamps
  // it) as a colour word 0xAABBGGRR, read from the texture; 0 outside the
  // frame and without a loaded picture.
  uint32_t FramePixel(int32_t x, int32_t y) const;
  // The texture as loaded, without dating its use or reloading it; none
  // while the picture has none.
  const TTexture* LoadedTexture() const;

  uint32_t hxDrawFx = 0x504;
  uint8_t PosHor = phLeft;
  uint8_t PosVert = pvTop;
  uint32_t Colour = 0xFFFFFFFF;  // colour word: hxTrans << 24 | hxColor
  int32_t Anim = 0;              // pattern drawn; the canvas clamps it
  long double ScaleX = 1.0L;
  long double ScaleY = 1.0L;
  TBool8 Interpol = 1;
  TBool8 InterpolSc = 1;
  std::string TextId;

 private:
  void Draw(TCanvas& canvas, const TTexture& texture, double offsetX, double offsetY) const;
  // Whether the picture is drawn only by its opaque rectangle, at whole
  // pixels and unfiltered.
  bool PixelExact(const TTexture& texture) const;
  bool ShapeHit(int32_t x, int32_t y, int32_t margin, uint8_t threshold) const;

  TKwIm* picture_ = nullptr;
  int32_t scaleMilli_ = 1000;
  int32_t angleMilli_ = 0;
};

// Round(value * 1000), halves to even; raises EPropertyValue when the result
// does not fit 32 bits (or the value is not a number).
int32_t ToThousandths(double value);

}  // namespace kw
