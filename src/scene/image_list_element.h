// The image list: a grid of image elements that live elsewhere in the tree,
// each fitted into a cell. The cell under the pointer grows smoothly, is
// drawn on top and passes mouse presses to its image element. Properties,
// cells and the list here; drawing in image_list_render.cpp, the hover
// (hit test, zoom, presses) in image_list_hover.cpp, the script values
// ELEMENTS and SELEL in image_list_values.cpp. The rules are in
// docs/shapes-and-lists.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scene/element.h"

namespace kw {

class TCanvas;
class TKwImage;

class TKwImList : public TKwElement {
 public:
  // One cell of the list: the image element it shows (by handle: the list
  // does not own it, and a handle of an element gone finds none) and its
  // hover zoom, 1 at rest.
  struct TEntry {
    uint32_t Image = 0;
    double Zoom = 1.0;
  };

  explicit TKwImList(TKwElement* parent);
  TKwClass ClassId() const override { return TKwClass::ImList; }

  void SetSizeX(int32_t value) override { SizeX = value; RecomputeCells(); }
  void SetSizeY(int32_t value) override { SizeY = value; RecomputeCells(); }
  int32_t GetSizeX() const override { return SizeX; }
  int32_t GetSizeY() const override { return SizeY; }

  // In the list's own layer: every shown cell but the hovered one, then the
  // hovered one on top. The tint and the list's own children play no part.
  void Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool flag) override;
  // In the list's own layer: the list when the point lies in its box (the
  // right and bottom edges excluded), and the cell under the point becomes
  // the hovered one, raising the list's exMouseOut and exMouseIn as the
  // hover moves between cells. Elsewhere none, and the hover stays.
  TKwElement* HitTest(int32_t layer, int32_t x, int32_t y, int32_t hitParam, uint8_t hitFlag) override;
  // The hovered cell's zoom grows toward Scale, the others shrink back to
  // 1. Neither the list's exProcess nor its children's Process run.
  void Process() override;
  // Entering and leaving the list itself raises nothing: the events follow
  // the hovered cell (HitTest).
  void MouseIn() override {}
  void MouseOut() override {}
  // With a cell hovered: the image element's exMouseDown, then the list's.
  void MouseDown() override;
  void LoadResources() override;
  // "ELEMENTS" (the Keys of the listed images, each followed by ";") and
  // "SELEL" (the hovered image), after the base's names.
  bool GetValue(const std::string& name, TValue& value) override;
  // "ELEMENTS": the list rebuilt from such a text, after the base's names.
  bool SetValue(const std::string& name, const TValue& value) override;

  // Cell size from the grid: 0 without rows or columns, never negative.
  void RecomputeCells();

  // --- The list.
  // Appends an image (from the start of the grid: the scroll row goes
  // back to 0).
  void Add(TKwImage& image);
  // Removes the first entry showing `image`, or the first whose image's Id
  // equals `id` exactly; false when there is none.
  bool Remove(const TKwImage& image);
  bool RemoveById(std::string_view id);
  void Clear();
  const std::vector<TEntry>& Entries() const { return entries_; }
  // The image element of entry i; none when i is outside the list or its
  // element is gone.
  TKwImage* ImageAt(int64_t i) const;
  // The hovered entry's index, -1 for none.
  int32_t Hovered() const { return hovered_; }

  // ELEMENTS as scripts read it ("12;15;") and write it.
  std::string ElementsText() const;
  void SetElementsText(std::string_view text);

  // The cell under (x, y) in the parent's frame, -1 for none: outside the
  // list, beyond the entries, or in a grid whose cells have no extent.
  int64_t CellAt(int32_t x, int32_t y) const;

  int32_t RowCount = 0, ColCount = 0, Space = 0;
  int32_t SizeX = 0, SizeY = 0;
  int32_t ElWidth = 0, ElHeight = 0;  // derived; writes have no effect
  int32_t ScrollRow = 0;              // always 0: the grid shows the list from its start
  double Scale = 0;                   // hover zoom

 private:
  // (x, y), in the parent's frame, lies in the list's box, its right and
  // bottom edges excluded.
  bool InBox(int32_t x, int32_t y) const;
  // Makes cell `index` the hovered one, raising exMouseOut for the cell
  // left and exMouseIn for the cell entered.
  void HoverCell(int32_t index);
  // Draws every shown cell but the hovered one (`hoveredOnly` false), or
  // only the hovered one.
  void DrawCells(TCanvas& canvas, double left, double top, bool hoveredOnly);

  std::vector<TEntry> entries_;
  int32_t hovered_ = -1;
};

}  // namespace kw
