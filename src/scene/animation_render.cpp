// Drawing animations: a row of the frame table (the background, then each
// actor scaled, turned and faded as its record says), or the keys' images
// as they stand while the frames are not shown; and an embedded
// animation's row at its own aligned place.
#include "media/picture_table.h"
#include "platform/canvas/render_device.h"
#include "scene/animation_element.h"
#include "scene/band_quad.h"
#include "scene/game_root.h"

namespace kw {

namespace {

void DrawBackground(TCanvas& canvas, TKwIm* background, double x, double y, uint32_t colour, uint32_t effect) {
  if (!background) return;
  if (const TTexture* texture = KwImages().TextureOf(*background)) canvas.Draw(texture, 0, x, y, colour, effect);
}

// One actor of a frame, by its centre.
void DrawRecord(TCanvas& canvas, const TTexture& texture, const TAnimFrame& r, double originX, double originY,
                long double animAngle) {
  const long double scale = r.Scale;
  const long double factorX = scale * r.ScaleX, factorY = scale * r.ScaleY;
  const long double cx = originX + r.X, cy = originY + r.Y;
  const long double hw = factorX * texture.PatternWidth() / 2, hh = factorY * texture.PatternHeight() / 2;
  const TCrop cropX = CropToBand(cx - hw, cx + hw, r.ScaleX, scale);
  const TCrop cropY = CropToBand(cy - hh, cy + hh, r.ScaleY, scale);
  if (int64_t(texture.PatternWidth()) - cropX.Low - cropX.High <= 0 ||
      int64_t(texture.PatternHeight()) - cropY.Low - cropY.High <= 0)
    return;  // all of it beyond the band
  canvas.SetAntialias(true);
  MapBandQuad(canvas, texture, r.Pattern, {cx, cy, factorX, factorY, animAngle + r.Angle}, cropX, cropY,
              Colour4(r.Colour), r.Effect);
}

}  // namespace

void TKwAnim::DrawRow(int64_t row, double originX, double originY, uint32_t tint) const {
  if (row < 0 || row >= FrameCount()) return;
  TDevice* device = DeviceOf(*this);
  if (!device) return;
  TCanvas& canvas = device->Canvas();
  DrawBackground(canvas, background_, originX, originY, tint, hxDrawFx);
  TKwImages& images = KwImages();
  for (const TAnimFrame& record : frames_.Row(row)) {
    if (!record.Image) continue;
    if (const TTexture* texture = images.TextureOf(*record.Image); texture && !texture->Empty())
      DrawRecord(canvas, *texture, record, originX, originY, Angle);
  }
}

void TKwAnim::Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool) {
  if (!Loaded) LoadResources();
  if (ShowAn) {
    if (layer == Order()) DrawRow(Pos, offsetX + rX, offsetY + rY, tint);
    return;
  }
  if (layer == Order()) {
    if (TDevice* device = DeviceOf(*this)) DrawBackground(device->Canvas(), background_, offsetX, offsetY, tint, hxDrawFx);
  }
  if (layer < MinOrder() || layer > MaxOrder()) return;
  // The keys lie on one another; the first key is drawn last, on top.
  for (size_t i = ChildCount(); i-- > 0;) {
    TKwElement* key = Child(i);
    if (key->Vis) key->Render(layer, tint, offsetX + rX, offsetY + rY, false);
  }
}

void TKwExAnim::Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool) {
  if (!Loaded) LoadResources();
  if (layer != Order()) return;
  const TKwAnim* anim = Animation();
  if (!anim) return;
  const double dx = double(int64_t(X()) - AnchorShiftWhole(PosHor, GetSizeX()));
  const double dy = double(int64_t(Y()) - AnchorShiftWhole(PosVert, GetSizeY()));
  anim->DrawRow(Pos, offsetX + dx, offsetY + dy, tint);
}

}  // namespace kw
