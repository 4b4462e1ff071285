// Drawing a shape element: the clip rectangle of a cropping shape, the
// filled box, or the ellipse sector made into a keyed texture of the
// device's image list and drawn scaled by Par3; then the children.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/canvas/render_device.h"
#include "scene/colour_word.h"
#include "scene/ellipse_sector.h"
#include "scene/game_root.h"
#include "scene/shape_element.h"

namespace kw {

namespace {

// Opacities of 5 and below draw nothing.
constexpr uint32_t kMinOpacity = 5;
constexpr uint32_t kAlphaBlend = 0x504;
// The sector's bitmap is at most this many pixels on a side. A larger
// shape is drawn from it stretched to its full size: the frame is 1024
// pixels wide, and a size from a game file or a script may be anything.
constexpr int32_t kMaxSectorSide = 2048;

}  // namespace

// The clip rectangle of a cropping shape: its box intersected with the
// clip in force, the corners taken in order. A box lying wholly outside
// the clip in force therefore gets the rectangle between the facing edges
// (the corners swapped back), not an empty one, as the game's player did.
TClipRect TKwShape::CropRect(const TClipRect& current, double offsetX, double offsetY) const {
  const int32_t left = RoundHalfEven(offsetX + rX), top = RoundHalfEven(offsetY + rY);
  const int32_t right = RoundHalfEven(offsetX + rX + SizeX), bottom = RoundHalfEven(offsetY + rY + SizeY);
  const int32_t l = std::max(left, current.Left), t = std::max(top, current.Top);
  const int32_t r = std::min(right, current.Right), b = std::min(bottom, current.Bottom);
  return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

void TKwShape::Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) {
  TDevice* device = DeviceOf(*this);
  TClipRect kept;
  const bool crop = Crop && device;
  if (crop) {
    kept = device->Canvas().ClipRect();
    device->Canvas().SetClipRect(CropRect(kept, offsetX, offsetY));
  }
  if (device && layer == Order() && ColourOpacity(Colour) > kMinOpacity) {
    const double left = RoundHalfEven(offsetX + rX), top = RoundHalfEven(offsetY + rY);
    if (ShapeType == stCircle) DrawSector(*device, left, top);
    else device->Canvas().FillRect(left, top, SizeX, SizeY, Colour4(Colour), hxDrawFx);
  }
  TKwElement::Render(layer, tint, offsetX, offsetY, flag);
  if (crop) device->Canvas().SetClipRect(kept);
}

std::string TKwShape::SectorTextureName() const { return "kwshape:" + std::to_string(Handle()); }

// The sector is drawn again only when its size or angles changed, or the
// image list no longer holds its texture: the same size and angles give
// the same picture.
void TKwShape::DrawSector(TDevice& device, double left, double top) {
  if (SizeX <= 0 || SizeY <= 0 || !(Par3 > 0)) return;
  TImageList& images = device.Images();
  const std::string name = SectorTextureName();
  TTexture* texture = images.Find(name);
  const TSectorKey key{SizeX, SizeY, Par1, Par2};
  if (!texture || !(key == sectorKey_)) {
    TBitmap32 bitmap(std::min(SizeX, kMaxSectorSide), std::min(SizeY, kMaxSectorSide));
    DrawEllipseSector(bitmap, Par1, Par2);
    if (!texture) texture = &images.Add(name);
    const int w = bitmap.Width, h = bitmap.Height;
    if (!texture->LoadFromBitmap(bitmap, w, h, 1, w, h, 1, true)) {
      images.Remove(texture);
      sectorKey_ = {};
      return;
    }
    sectorKey_ = key;
  }
  // Scaled by Par3 from the shape's full size, each side rounded.
  const double w = std::nearbyint(SizeX * Par3), h = std::nearbyint(SizeY * Par3);
  device.Canvas().Map(texture, {TPointF{left, top}, TPointF{left + w, top}, TPointF{left + w, top + h}, TPointF{left, top + h}},
                      Colour4(Colour), 0, 0, 0, 0, 0, kAlphaBlend);
}

}  // namespace kw
