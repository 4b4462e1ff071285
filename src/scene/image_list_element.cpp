/*
 * Keeps a grid of image elements, held by handle, with a hovered cell and a scroll row, and
 * derives the cell size from the grid's size, counts and spacing. Every lookup resolves the handle
 * anew, so an image that is gone or is not an image is skipped. Writing a grid field through the
 * property table recomputes the cells at once.
 */
#include "scene/image_list_element.h"

#include <algorithm>

#include "scene/class_registry.h"
#include "scene/image_element.h"
#include "scene/prop_fields.h"

namespace kw {

TKwImList::TKwImList(TKwElement* parent) : TKwElement(parent) { NoMsKwDB = 1; }

// Negative or past-the-end indices give null, as does a handle whose element is gone or is not an
// image.
TKwImage* TKwImList::ImageAt(int64_t i) const {
  if (i < 0 || uint64_t(i) >= entries_.size()) return nullptr;
  TKwElement* e = ElementFromHandle(entries_[size_t(i)].Image);
  return IsClass(e, TKwClass::Image) ? static_cast<TKwImage*>(e) : nullptr;
}

void TKwImList::Add(TKwImage& image) {
  // The same image may be added more than once, and every add scrolls back to the first row.
  entries_.push_back({image.Handle(), 1.0});
  ScrollRow = 0;
}

namespace {

// Only the first entry whose handle still resolves and matches is erased. With three entries and
// the hover on cell 2, removing entry 0 leaves two, so the hover is cleared; a hover on cell 1
// would stay and now show the former third image.
template <typename Match>
bool RemoveFirst(std::vector<TKwImList::TEntry>& entries, int32_t& hovered, Match match) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const TKwImList::TEntry& entry) {
    const TKwElement* e = ElementFromHandle(entry.Image);
    return e && match(*e);
  });
  if (it == entries.end()) return false;
  entries.erase(it);
  // The hover keeps its cell, which now shows the next image; a cell left
  // beyond the list is no longer hovered.
  if (hovered >= int32_t(entries.size())) hovered = -1;
  return true;
}

}  // namespace

bool TKwImList::Remove(const TKwImage& image) {
  return RemoveFirst(entries_, hovered_, [&](const TKwElement& e) { return &e == &image; });
}

bool TKwImList::RemoveById(std::string_view id) {
  // The Id comparison is exact and case-sensitive.
  return RemoveFirst(entries_, hovered_, [&](const TKwElement& e) { return e.Id == id; });
}

void TKwImList::Clear() {
  entries_.clear();
  hovered_ = -1;
}

void TKwImList::LoadResources() {
  // Entries that no longer resolve to an image are left out of loading.
  if (Loaded) return;
  TKwElement::LoadResources();
  for (size_t i = 0; i < entries_.size(); ++i)
    if (TKwImage* image = ImageAt(int64_t(i))) image->LoadResources();
}

void TKwImList::RecomputeCells() {
  // Zero counts would divide by zero, so they give empty cells.
  if (ColCount == 0 || RowCount == 0) {
    ElWidth = ElHeight = 0;
    return;
  }
  // 64-bit so that hostile counts cannot overflow.
  const int64_t w = (int64_t(SizeX) - (int64_t(ColCount) - 1) * Space) / ColCount;
  // SizeX 300, ColCount 3 and Space 10 give (300 − 20) / 3 = 93, truncated; spacing wider than the
  // size gives a negative width, which clamps to 0.
  const int64_t h = (int64_t(SizeY) - (int64_t(RowCount) - 1) * Space) / RowCount;
  ElWidth = int32_t(std::clamp<int64_t>(w, 0, INT32_MAX));
  ElHeight = int32_t(std::clamp<int64_t>(h, 0, INT32_MAX));
}

namespace {

TKwImList& Il(TKwElement& e) { return static_cast<TKwImList&>(e); }
const TKwImList& Il(const TKwElement& e) { return static_cast<const TKwImList&>(e); }

// A grid field whose write recomputes the cells.
template <int32_t TKwImList::*Field>
void SetGrid(TKwElement& e, const TPropValue& v) {
  // PropInt is cut to 32 bits before the cells follow.
  Il(e).*Field = int32_t(PropInt(v));
  Il(e).RecomputeCells();
}

// ScrollPos reads as the index of the first image shown (ScrollRow × ColCount, in 64 bits);
// writing it ignores the value and returns to the first row. ElWidth and ElHeight are derived, so
// writes to them are dropped.
const TPropInfo kImListProps[] = {
    KW_BASE_PROPS,
    {"RowCount", TPropType::Int, props::GetField<TKwImList, &TKwImList::RowCount>, SetGrid<&TKwImList::RowCount>},
    {"ColCount", TPropType::Int, props::GetField<TKwImList, &TKwImList::ColCount>, SetGrid<&TKwImList::ColCount>},
    {"Space", TPropType::Int, props::GetField<TKwImList, &TKwImList::Space>, SetGrid<&TKwImList::Space>},
    {"ScrollPos", TPropType::Int,
     [](const TKwElement& e) -> TPropValue { return int64_t(Il(e).ScrollRow) * Il(e).ColCount; },
     [](TKwElement& e, const TPropValue&) { Il(e).ScrollRow = 0; }},
    {"SizeX", TPropType::Int, props::GetField<TKwImList, &TKwImList::SizeX>, SetGrid<&TKwImList::SizeX>},
    {"SizeY", TPropType::Int, props::GetField<TKwImList, &TKwImList::SizeY>, SetGrid<&TKwImList::SizeY>},
    {"ElWidth", TPropType::Int, props::GetField<TKwImList, &TKwImList::ElWidth>, [](TKwElement&, const TPropValue&) {}},
    {"ElHeight", TPropType::Int, props::GetField<TKwImList, &TKwImList::ElHeight>, [](TKwElement&, const TPropValue&) {}},
    KW_FIELD(TKwImList, "Scale", Real, Scale),
    KW_BASE_SCRIPT("exInit", esInit),
    KW_BASE_SCRIPT("exAfterLoad", esAfterLoad),
    KW_BASE_SCRIPT("exUpdate", esUpdate),
    KW_BASE_SCRIPT("exProcess", esProcess),
    KW_ORDER,
    KW_BASE_SCRIPT("exVarRS", esVarRS),
    KW_FIELD(TKwImList, "Tag", String, Tag),
    KW_FIELD(TKwImList, "NotSave", Bool, NotSave),
    KW_BASE_SCRIPT("exMouseIn", esMouseIn),
    KW_BASE_SCRIPT("exMouseOut", esMouseOut),
    KW_BASE_SCRIPT("exMouseDown", esMouseDown),
};
// A property added or removed must update this count, or the build fails.
static_assert(std::size(kImListProps) == 25);

}  // namespace

TPropTable ImListProperties() { return kImListProps; }

}  // namespace kw
