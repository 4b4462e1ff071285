/*
 * Implements the base element's life and traversals. Each element gets a handle in a
 * never-shrinking table. A parent owns its children through its children_ list, and destruction
 * tears them down last to first. Render, Process, HitTest and the init and load walks recurse
 * through children in list order, except HitTest, which goes in reverse. SetOrder widens the layer
 * range of every ancestor so Render and HitTest can skip subtrees outside a layer. Scripts run
 * through RunScript, which sets EventName first.
 */
#include "scene/element.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/codepage.h"
#include "scene/class_registry.h"
#include "scene/run_event.h"
#include "scene/shell_state.h"
#include "script/script_context.h"

namespace kw {

namespace {

// Live elements by handle - 1. Handles count up and are never reused, so a
// stale reference held by a script finds none rather than another element.
std::vector<TKwElement*>& HandleTable() {
  // Never destroyed: elements destroyed late at exit still clear their slot.
  static auto* table = new std::vector<TKwElement*>;
  return *table;
}

}  // namespace

TKwElement* ElementFromHandle(uint32_t handle) {
  auto& table = HandleTable();
  // Handle 0 always means none; slot handle - 1 is nulled on destruction.
  if (handle == 0 || handle > table.size()) return nullptr;
  return table[handle - 1];
}

int32_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // Clamped before the cast, since converting an out-of-range double to int32 is undefined.
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(std::nearbyint(value));  // the default rounding mode: ties to even
}

double AnchorShift(uint8_t anchor, double size) {
  switch (anchor) {
    case phCenter: return size / 2;
    case phRight: return size;
    default: return 0;
  }
}

int32_t AnchorShiftWhole(uint8_t anchor, int32_t size) {
  switch (anchor) {
    // Integer division truncates toward zero: a size of -5 gives -2.
    case phCenter: return size / 2;
    case phRight: return size;
    default: return 0;
  }
}

void TEventScript::Set(std::string text) {
  // Prepared is computed before text is moved from.
  Prepared = PrepareEventScript(text);
  Text = std::move(text);
}

TKwElement::TKwElement(TKwElement* parent) {
  auto& table = HandleTable();
  // Once the table is full, handle_ stays 0 and the element cannot be found by handle.
  if (table.size() < std::numeric_limits<uint32_t>::max()) {
    table.push_back(this);
    handle_ = uint32_t(table.size());
  }
  if (parent) {
    // A child copies its parent's root pointer, so an element's root is fixed at construction.
    root_ = parent->root_;
    parent_ = parent;
    try {
      parent->children_.emplace_back(this);
    } catch (...) {
      // If taking ownership fails, the slot is cleared before rethrowing, so the handle table
      // never keeps a pointer to the unfinished element.
      if (handle_ != 0) table[handle_ - 1] = nullptr;
      throw;
    }
    // Only the base behaviour here: a kind's own SetVis runs once the kind
    // is constructed, and a fresh element has nothing for it to show.
    Vis = 1;
    MousedVis = 1;
  }
}

TKwElement::~TKwElement() {
  // Children go first, deepest first, so that no element outlives its root.
  while (!children_.empty()) children_.pop_back();
  ForgetElementReferences(this);
  // Once the slot is cleared, ElementFromHandle returns none for this handle.
  if (handle_ != 0) HandleTable()[handle_ - 1] = nullptr;
}

const TClassInfo& TKwElement::ClassInfo() const { return ClassInfoOf(ClassId()); }
const char* TKwElement::ClassName() const { return ClassInfo().Name; }
TPropTable TKwElement::Properties() const { return ClassInfo().Properties; }

int TKwElement::IndexInParent() const {
  if (!parent_) return -1;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return int(i);
  return -1;
}

void TKwElement::MoveToEnd() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  // Rotating keeps the other siblings in order. Render draws the moved element last, and HitTest
  // tries it first.
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

// Recurses to the root, summing in 64 bits and clamping at each level.
int32_t TKwElement::GetAbsX() const { return parent_ ? ClampToInt32(int64_t(X()) + parent_->GetAbsX()) : X(); }
int32_t TKwElement::GetAbsY() const { return parent_ ? ClampToInt32(int64_t(Y()) + parent_->GetAbsY()) : Y(); }

TKwElement* TKwElement::HitTest(int32_t layer, int32_t x, int32_t y, int32_t hitParam, uint8_t hitFlag) {
  // Visible elements need MousedVis and invisible ones need MousedNotVis to take part.
  if (Vis ? !MousedVis : !MousedNotVis) return nullptr;
  // The layer range covers the whole subtree, so no child outside it can be hit.
  if (layer < minOrder_ || layer > maxOrder_) return nullptr;
  // The point is moved into this element's frame before being passed to the children.
  const int32_t cx = ClampToInt32(int64_t(x) - X()), cy = ClampToInt32(int64_t(y) - Y());
  // Children are tried last to first, matching their drawing order from the top.
  for (size_t i = children_.size(); i-- > 0;)
    if (TKwElement* hit = children_[i]->HitTest(layer, cx, cy, hitParam, hitFlag)) return hit;
  return nullptr;
}

void TKwElement::Render(int32_t layer, uint32_t tint, double offsetX, double offsetY, bool) {
  if (!Loaded) LoadResources();
  if (layer < minOrder_ || layer > maxOrder_) return;
  for (size_t i = 0; i < children_.size(); ++i) {
    TKwElement* child = children_[i].get();
    // Offsets accumulate the unrounded rX and rY. An invisible child is skipped together with its
    // subtree.
    if (child->Vis) child->Render(layer, tint, offsetX + rX, offsetY + rY, false);
  }
}

void TKwElement::Process() {
  // An invisible element still processes when MousedNotVis is set.
  if (!Vis && !MousedNotVis) return;
  RunScript("Process", scripts_[esProcess]);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Process();
}

void TKwElement::Show() {
  RunScript("Show", scripts_[esShow]);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Show();
}

void TKwElement::MouseIn() {
  RunScript("ms_In", scripts_[esMouseIn]);
  // The root's mouse-in script also runs, but on this element rather than on the root.
  if (root_) RunScript("ms_In", root_->scripts_[esMouseIn]);
}

void TKwElement::MouseOut() {
  RunScript("ms_Out", scripts_[esMouseOut]);
  if (root_) RunScript("ms_Out", root_->scripts_[esMouseOut]);
}

void TKwElement::MouseDown() { RunScript("ms_Down", scripts_[esMouseDown]); }
void TKwElement::MouseUp() { RunScript("ms_Up", scripts_[esMouseUp]); }
void TKwElement::MouseMove() { RunScript("ms_Move", scripts_[esMouseMove]); }
void TKwElement::Update() { RunScript("Update", scripts_[esUpdate]); }

void TKwElement::Init() {
  if (Initialised) return;
  // Set before any script runs, so Init does nothing on a second call. A Screen with AutoInit 0 is
  // marked initialised yet runs nothing, and its children are left alone.
  Initialised = true;
  if (ClassId() == TKwClass::Screen && !AutoInit) return;
  Vars.Clear();
  // Passing &Vars gathers the variables the run leaves into this element's Vars.
  RunScript("Init", scripts_[esInit], &Vars);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Init();
}

void TKwElement::InitPr() {
  Vars.Clear();
  // Unlike Init, this ignores Initialised and reruns esInit every time.
  RunScript("InitPr", scripts_[esInit], &Vars);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->InitPr();
}

void TKwElement::AfterLoad() {
  RunScript("Load", scripts_[esAfterLoad]);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->AfterLoad();
}

void TKwElement::LoadResources() {
  if (Loaded) return;
  // Writing a picture or font property back with its own value acquires it.
  for (const TPropInfo& prop : Properties()) {
    if (prop.Type != TPropType::String) continue;
    const std::string upper = AsciiUpperCase(prop.Name);
    // String properties whose upper-case name starts with IM, or is FONT, are written back through
    // their setters.
    if (upper.rfind("IM", 0) == 0 || upper == "FONT") prop.Set(*this, prop.Get(*this));
  }
  // Set before the children load, so a nested call back into this element returns at once.
  Loaded = true;
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->LoadResources();
}

TKwElement* TKwElement::CreateChild(std::string_view className) {
  bool allowed = false;
  for (const TClassInfo& info : ClassRegistry())
    if (info.Name == className && MayBeChildOf(info, ClassId())) allowed = true;
  if (!allowed) return nullptr;
  // Construction by the upper-case names; the root is never made this way.
  const std::string upper = AsciiUpperCase(className);
  for (const TClassInfo& info : ClassRegistry())
    if (info.Id != TKwClass::DB && upper == info.UpperName) return info.Construct(this);
  return nullptr;
}

TKwElement* TKwElement::FindByKey(int32_t key, TKwElement*& hint) {
  if (Key == key) return this;
  for (size_t i = 0; i < children_.size(); ++i) {
    if (TKwElement* found = children_[i]->FindByKey(key, hint)) {
      // Recursion returns from the deepest level first, so the hint names the next sibling at the
      // deepest level that has one.
      if (!hint && i + 1 < children_.size()) hint = children_[i + 1].get();
      return found;
    }
  }
  return nullptr;
}

TKwElement* TKwElement::FindByKey(int32_t key) {
  // A non-null hint is never overwritten by the search.
  TKwElement* hint = this;  // anything but none: the hint is left alone
  return FindByKey(key, hint);
}

TKwElement* TKwElement::FindChildById(std::string_view name) const {
  for (const auto& child : children_)
    if (AsciiEqualNoCase(child->Id, name)) return child.get();
  return nullptr;
}

void TKwElement::ClearLoaded() {
  Loaded = false;
  for (const auto& child : children_) child->ClearLoaded();
}

int32_t TKwElement::AnchoredAbsX(uint8_t anchor, int32_t size) const {
  // Example: X 100, size 50 and phCenter give 75, plus the parent's absolute X.
  const int64_t x = int64_t(X()) - AnchorShiftWhole(anchor, size);
  return ClampToInt32(parent_ ? x + parent_->GetAbsX() : x);
}

int32_t TKwElement::AnchoredAbsY(uint8_t anchor, int32_t size) const {
  const int64_t y = int64_t(Y()) - AnchorShiftWhole(anchor, size);
  return ClampToInt32(parent_ ? y + parent_->GetAbsY() : y);
}

// Goes through the virtual SetX, so kinds such as the effect react to the move.
void TKwElement::SetAbsX(int32_t value) { SetX(parent_ ? ClampToInt32(int64_t(value) - parent_->GetAbsX()) : value); }
void TKwElement::SetAbsY(int32_t value) { SetY(parent_ ? ClampToInt32(int64_t(value) - parent_->GetAbsY()) : value); }

void TKwElement::SetOrder(int32_t value) {
  // The range is only widened, never narrowed. Since it starts at 0, it always includes layer 0.
  order_ = value;
  maxOrder_ = std::max(maxOrder_, value);
  minOrder_ = std::min(minOrder_, value);
  // Walks up until the root, or until an ancestor already covers the child's range.
  for (TKwElement* e = this; e->parent_ && e != root_;) {
    TKwElement* p = e->parent_;
    bool changed = false;
    if (p->maxOrder_ < e->maxOrder_) p->maxOrder_ = e->maxOrder_, changed = true;
    if (e->minOrder_ < p->minOrder_) p->minOrder_ = e->minOrder_, changed = true;
    if (!changed) break;
    e = p;
  }
}

void TKwElement::WidenLayerRange(int32_t low, int32_t high) {
  // Both ends are widened as if set, then the element's own order is restored.
  const int32_t order = order_;
  SetOrder(low);
  SetOrder(high);
  order_ = order;
}

void TKwElement::RunScript(const char* eventName, const TEventScript& script, TVarList* table) {
  // An empty script leaves EventName untouched.
  if (script.Empty()) return;
  ScriptContext().EventName = eventName;
  RunEvent(*this, script.Prepared, table);
}

}  // namespace kw
