// The shape element: a filled rectangle or ellipse sector of a given size,
// optionally clipping its children to its box.
#pragma once

#include <string>

#include "platform/canvas/canvas.h"
#include "scene/element.h"

namespace kw {

class TDevice;

class TKwShape : public TKwElement {
 public:
  explicit TKwShape(TKwElement* parent);
  TKwClass ClassId() const override { return TKwClass::Shape; }

  void SetSizeX(int32_t value) override { SizeX = value; }
  void SetSizeY(int32_t value) override { SizeY = value; }
  int32_t GetSizeX() const override { return SizeX; }
  int32_t GetSizeY() const override { return SizeY; }
  // The box from (Round(rX), Round(rY)) of SizeX x SizeY, edges included,
  // catches the pointer in the shape's layer; with Crop, children count only
  // inside it. Neither the ellipse nor the opacity plays a part.
  TKwElement* HitTest(int32_t layer, int32_t x, int32_t y, int32_t hitParam, uint8_t hitFlag) override;
  // With Crop, the children are clipped to the box; in the shape's layer,
  // with an opacity above 5, the box filled with the colour word and
  // hxDrawFx, or the ellipse sector from Par1 to Par2 drawn scaled by Par3
  // (colour word, alpha blending). Then the children, from (rX, rY).
  void Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) override;
  // The clip rectangle a cropping shape sets inside the one in force.
  TClipRect CropRect(const TClipRect& current, double offsetX, double offsetY) const;
  // Name of the ellipse's texture in the device's image list.
  std::string SectorTextureName() const;

  uint32_t hxDrawFx = 0x504;
  uint32_t Colour = 0xFFFFFFFF;
  int32_t SizeX = 100, SizeY = 100;
  TBool8 Crop = 0;
  uint8_t ShapeType = stBox;
  double Par1 = 0, Par2 = 0, Par3 = 0;

 private:
  bool InBox(int32_t x, int32_t y) const;
  void DrawSector(TDevice& device, double left, double top);

  // What the sector's texture was last drawn from.
  struct TSectorKey {
    int32_t SizeX = 0, SizeY = 0;
    double Par1 = 0, Par2 = 0;
    bool operator==(const TSectorKey&) const = default;
  };
  TSectorKey sectorKey_;
};

}  // namespace kw
