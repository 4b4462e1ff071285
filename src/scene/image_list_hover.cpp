// The image list under the pointer: which cell the pointer is over, the
// events as the hover moves between cells, the hover zoom each tick, and
// presses passed to the hovered image.
#include "scene/image_element.h"
#include "scene/image_list_element.h"

namespace kw {

namespace {

// Zoom steps per process tick: the hovered cell grows slowly, the others
// settle back faster.
constexpr double kZoomGrow = 0.05;
constexpr double kZoomShrink = 0.1;

}  // namespace

bool TKwImList::InBox(int32_t x, int32_t y) const {
  const int64_t dx = int64_t(x) - X(), dy = int64_t(y) - Y();
  return dx >= 0 && dx < SizeX && dy >= 0 && dy < SizeY;
}

int64_t TKwImList::CellAt(int32_t x, int32_t y) const {
  if (!InBox(x, y)) return -1;
  const int64_t dx = int64_t(x) - X(), dy = int64_t(y) - Y();
  // A grid whose cells and spacing add up to no extent (or less) has no
  // cell under any point: the list is still hit, but nothing is hovered.
  const int64_t strideX = int64_t(ElWidth) + Space, strideY = int64_t(ElHeight) + Space;
  if (strideX <= 0 || strideY <= 0 || ColCount <= 0) return -1;
  const int64_t column = dx / strideX, row = dy / strideY;
  // The few pixels the division of the box leaves right of the last column
  // or below the last row belong to no cell (counted on, they would name
  // the next row's first cell, or a cell the grid never shows).
  if (column >= ColCount || row >= RowCount) return -1;
  const int64_t index = column + (row + ScrollRow) * int64_t(ColCount);
  return index < int64_t(entries_.size()) ? index : -1;
}

TKwElement* TKwImList::HitTest(int32_t layer, int32_t x, int32_t y, int32_t, uint8_t) {
  if (layer != Order()) return nullptr;
  HoverCell(int32_t(CellAt(x, y)));
  return InBox(x, y) ? this : nullptr;
}

void TKwImList::HoverCell(int32_t index) {
  if (index == hovered_) return;
  if (hovered_ >= 0) TKwElement::MouseOut();
  hovered_ = index;
  if (hovered_ >= 0) TKwElement::MouseIn();
}

void TKwImList::Process() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    double& zoom = entries_[i].Zoom;
    if (int32_t(i) == hovered_) {
      if (zoom < Scale) zoom += kZoomGrow;
    } else {
      // Settles at exactly 1, never below it.
      if (zoom > 1) zoom -= kZoomShrink;
      if (zoom < 1) zoom = 1;
    }
  }
}

void TKwImList::MouseDown() {
  if (hovered_ < 0) return;
  if (TKwImage* image = ImageAt(hovered_)) image->MouseDown();
  TKwElement::MouseDown();
}

}  // namespace kw
