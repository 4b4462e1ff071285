// The image element's hit test: its children first, then the picture's own
// shape — the turned box of the picture at Scale, widened by the screen's
// margin, and inside it the pixels whose alpha passes the threshold.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "media/picture_table.h"
#include "scene/image_element.h"

namespace kw {

namespace {

// The centre of a box of `size` whose anchor point is at `position`: half
// the size (halved toward zero) after it, on it, or before it.
int64_t BoxCentre(int64_t position, int64_t size, uint8_t anchor) {
  switch (anchor) {
    case phCenter: return position;
    case phRight: return position - size / 2;
    default: return position + size / 2;
  }
}

}  // namespace

TKwElement* TKwImage::HitTest(int32_t layer, int32_t x, int32_t y, int32_t hitParam, uint8_t hitFlag) {
  // Children take the point relative to the picture's top-left corner
  // (the base subtracts X and Y).
  int32_t childX = x, childY = y;
  if (LoadedTexture()) {
    childX = ClampToInt32(int64_t(x) + AnchorShiftWhole(PosHor, GetSizeX()));
    childY = ClampToInt32(int64_t(y) + AnchorShiftWhole(PosVert, GetSizeY()));
  }
  if (TKwElement* hit = TKwElement::HitTest(layer, childX, childY, hitParam, hitFlag)) return hit;
  if (layer != Order() || (Vis ? !MousedVis : !MousedNotVis) || !picture_) return nullptr;
  // The opacity plays no part: a faded-out picture still catches the pointer.
  return ShapeHit(x, y, hitParam, hitFlag) ? this : nullptr;
}

// The box is the picture at Scale alone (ScaleX and ScaleY are not
// applied), widened by 2 × margin: on both sides when centred, on the free
// side otherwise. The point is turned back by Angle about the box's centre.
// The alpha is read at the point measured from the widened box's corner,
// in the first pattern whatever Anim shows.
bool TKwImage::ShapeHit(int32_t x, int32_t y, int32_t margin, uint8_t threshold) const {
  const TTexture* texture = LoadedTexture();
  if (!texture) return false;
  const int64_t patternW = texture->PatternWidth(), patternH = texture->PatternHeight();
  const double scale = Scale();
  int64_t w = RoundHalfEven(patternW * scale), h = RoundHalfEven(patternH * scale);
  if (w == 0 || h == 0) return false;
  w += 2 * int64_t(margin);
  h += 2 * int64_t(margin);
  const int64_t reach = std::max(w, h) / 2;
  const int64_t cx = BoxCentre(X(), w, PosHor), cy = BoxCentre(Y(), h, PosVert);
  const int64_t dx = x - cx, dy = y - cy;
  if (dx < -reach || dx > reach || dy < -reach || dy > reach) return false;

  const double d = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
  const double theta = std::atan2(double(dy), double(dx)) - Angle() * std::numbers::pi / 180;
  const double u = d * std::cos(theta) + double(w / 2), v = d * std::sin(theta) + double(h / 2);
  if (!(u >= 0 && u < double(w) && v >= 0 && v < double(h))) return false;
  if (!picture_->HasAlpha) return true;

  const int32_t px = RoundHalfEven(u / scale), py = RoundHalfEven(v / scale);
  if (px < 0 || px >= patternW || py < 0 || py >= patternH) return false;
  return ColourAlpha(texture->Pixel(px, py, 0)) > threshold;
}

}  // namespace kw
