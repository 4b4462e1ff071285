// Drawing an image list: each shown entry's picture fitted into its cell,
// turned about the cell's centre by the image's Angle and grown by the
// entry's zoom, in two sweeps so that the hovered cell lies on top.
#include <numbers>

#include "media/picture_table.h"
#include "platform/canvas/render_device.h"
#include "scene/game_root.h"
#include "scene/image_element.h"
#include "scene/image_list_element.h"

namespace kw {

namespace {

// The factor that fits a picture of pw × ph into a cell of cw × ch: the
// cell's width, unless the height then does not fit.
double FitFactor(int32_t cw, int32_t ch, int32_t pw, int32_t ph) {
  double f = double(cw) / pw;
  if (ch < ph * f) f = double(ch) / ph;
  return f;
}

}  // namespace

void TKwImList::Render(int32_t layer, uint32_t, double offsetX, double offsetY, bool) {
  if (layer != Order()) return;
  if (!Loaded) LoadResources();
  if (ElWidth == 0 || ElHeight == 0) return;
  TDevice* device = DeviceOf(*this);
  if (!device) return;
  TCanvas& canvas = device->Canvas();
  canvas.SetAntialias(true);
  DrawCells(canvas, offsetX + rX, offsetY + rY, false);
  DrawCells(canvas, offsetX + rX, offsetY + rY, true);
}

void TKwImList::DrawCells(TCanvas& canvas, double left, double top, bool hoveredOnly) {
  const int64_t count = int64_t(entries_.size());
  // Rows past the last entry hold nothing: the sweep ends there however
  // many rows the grid claims.
  for (int64_t r = 0; r < RowCount && r * ColCount < count; ++r) {
    for (int64_t c = 0; c < ColCount; ++c) {
      const int64_t i = c + r * ColCount;
      if (i >= count) break;
      if ((i == hovered_) != hoveredOnly) continue;
      TKwImage* image = ImageAt(i);
      TKwIm* picture = image ? image->Picture() : nullptr;
      const TTexture* texture = picture ? KwImages().TextureOf(*picture) : nullptr;
      if (!texture || texture->Empty()) continue;
      const double f = FitFactor(ElWidth, ElHeight, texture->PatternWidth(), texture->PatternHeight());
      const double cx = left + double(c) * (double(ElWidth) + Space) + ElWidth / 2.0;
      const double cy = top + double(r) * (double(ElHeight) + Space) + ElHeight / 2.0;
      canvas.DrawRotated(texture, image->Anim, cx, cy, image->Angle() * std::numbers::pi / 180,
                         f * entries_[size_t(i)].Zoom, image->Colour, image->hxDrawFx);
    }
  }
}

}  // namespace kw
