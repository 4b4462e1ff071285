/*
 * Keeps the state and property tables of keyframe animations, their keys and the elements that
 * show another animation. Changes that alter the frames (Morph, a key's Count or record, Init,
 * InitPr, Update, LoadResources) each call TKwAnim::Build. Build skips the work while the game
 * root is reading its file; otherwise it rebuilds frames_ and rewrites Pos against the new frame
 * count. A TKwExAnim finds its animation among the root's direct children by Key and caches only
 * its handle. The three tables expose each class's fields by name, some through setters that
 * trigger a rebuild.
 */
#include "scene/animation_element.h"

#include <algorithm>
#include <cstdint>

#include "media/picture_table.h"
#include "scene/class_registry.h"
#include "scene/game_root.h"
#include "scene/prop_fields.h"
#include "scene/run_event.h"
#include "scene/screen_element.h"
#include "scene/shell_state.h"

namespace kw {

namespace {

// The game file or a saved state is being read into the tree: every
// property passes its setter then, so a rebuild per key or per property
// would be wasted (the table is built when the animation is initialised).
bool ReadingGameData(const TKwElement& e) {
  // An element not yet attached to a root has none, so it counts as not loading and Build goes
  // ahead.
  const TKwDB* root = GameRootOf(e);
  return root && root->LoadingFile();
}

}  // namespace

TKwAnim::TKwAnim(TKwElement* parent) : TKwElement(parent) { MousedNotVis = 1; }

void TKwAnim::Build() {
  if (ReadingGameData(*this)) return;
  BuildFrameTable(*this, frames_);
  // Rewriting Pos fits it to the new table: Pos 40 after a rebuild to 30 frames becomes 0 with
  // Rep, 29 without.
  WritePos(Pos);
}

void TKwAnim::WritePos(int64_t value) {
  const int32_t n = FrameCount();
  // Only the upper end is handled; negative values pass. With no frames (n 0), any value from 0 up
  // becomes 0 with Rep, -1 without.
  if (value >= n) value = Rep ? 0 : n - 1;
  // After the check, value is below n, so only the lower end can overflow int32 and is clamped.
  Pos = int32_t(std::max<int64_t>(value, INT32_MIN));
}

void TKwAnim::SetMorph(TBool8 value) {
  Morph = value;
  Build();
}

void TKwAnim::SetImBack(std::string_view name) { background_ = RequestBackground(name, SizeX, SizeY); }

std::string TKwAnim::ImBack() const { return background_ ? background_->Name : std::string(); }

void TKwAnim::Init() {
  // Read before the base call so that only the first Init rebuilds the table.
  const bool initialised = Initialised;
  TKwElement::Init();
  if (!initialised) Build();
}

void TKwAnim::InitPr() {
  TKwElement::InitPr();
  Build();
}

void TKwAnim::Update() {
  TKwElement::Update();
  Build();
}

void TKwAnim::LoadResources() {
  TKwElement::LoadResources();
  // The actors' pictures have just been acquired: only those with a
  // texture take part.
  Build();
}

void TKwAnim::Start() {
  // Rewinds before showing, and the start script sees the element already active and visible.
  WritePos(0);
  Active = 1;
  SetVis(1);
  // The start script runs under the event name of whatever started it.
  if (!exStart.Empty()) RunEvent(*this, exStart.Prepared, nullptr);
}

void TKwAnim::Play() {
  Active = 1;
  // With an empty table, FrameCount() - 1 is -1, so any Pos from -1 up is rewritten through
  // WritePos.
  if (Pos >= FrameCount() - 1) WritePos(0);
  SetVis(1);
}

TKwAnKey::TKwAnKey(TKwElement* parent) : TKwElement(parent) {}

TKwAnim* TKwAnKey::Animation() const {
  // Only a key whose direct parent is an animation reaches one; otherwise key changes rebuild
  // nothing.
  return IsClass(Parent(), TKwClass::Anim) ? static_cast<TKwAnim*>(Parent()) : nullptr;
}

void TKwAnKey::SetCount(uint16_t value) {
  Count = value;
  if (TKwAnim* anim = Animation()) anim->Build();
}

void TKwAnKey::LoadFromData(std::string_view record) {
  TKwElement::LoadFromData(record);
  if (TKwAnim* anim = Animation()) anim->Build();
}

TKwExAnim::TKwExAnim(TKwElement* parent) : TKwElement(parent) {}

TKwAnim* TKwExAnim::Animation() const {
  // The cached handle is checked each call; once it no longer resolves, the cache is cleared and
  // the root searched again.
  if (TKwElement* found = ElementFromHandle(animation_)) return static_cast<TKwAnim*>(found);
  animation_ = 0;
  if (!Root()) return nullptr;
  for (const auto& child : Root()->Children()) {
    // Only the root's direct children are searched, and the first animation with a matching Key
    // wins.
    if (IsClass(child.get(), TKwClass::Anim) && child->Key == obAnim) {
      animation_ = child->Handle();
      return static_cast<TKwAnim*>(child.get());
    }
  }
  return nullptr;
}

void TKwExAnim::SetObAnim(int32_t key) {
  obAnim = key;
  // Clearing the cache makes the next Animation() search for the new key instead of returning the
  // old one.
  animation_ = 0;
}

int32_t TKwExAnim::GetSizeX() const {
  const TKwAnim* anim = Animation();
  return anim ? anim->GetSizeX() : 0;
}

int32_t TKwExAnim::GetSizeY() const {
  const TKwAnim* anim = Animation();
  return anim ? anim->GetSizeY() : 0;
}

int32_t TKwExAnim::GetAbsX() const { return AnchoredAbsX(PosHor, GetSizeX()); }
int32_t TKwExAnim::GetAbsY() const { return AnchoredAbsY(PosVert, GetSizeY()); }

void TKwExAnim::LoadResources() {
  TKwElement::LoadResources();
  // Outside test mode the shown animation loads its own pictures; here they are loaded through
  // this element too.
  if (!Shell().TestMode) return;
  if (TKwAnim* anim = Animation()) anim->LoadResources();
}

namespace {

TKwAnim& Anim(TKwElement& e) { return static_cast<TKwAnim&>(e); }
const TKwAnim& Anim(const TKwElement& e) { return static_cast<const TKwAnim&>(e); }

const TPropInfo kAnimProps[] = {
    KW_BASE_PROPS,
    {"ImBack", TPropType::String, [](const TKwElement& e) -> TPropValue { return Anim(e).ImBack(); },
     [](TKwElement& e, const TPropValue& v) { Anim(e).SetImBack(PropString(v)); }},
    KW_FIELD(TKwAnim, "SizeX", Int, SizeX),
    KW_FIELD(TKwAnim, "SizeY", Int, SizeY),
    KW_FIELD(TKwAnim, "hxDrawFx", UInt, hxDrawFx),
    KW_FIELD(TKwAnim, "Agro", Int, Agro),
    KW_FIELD(TKwAnim, "Modal", Bool, Modal),
    {"Pos", TPropType::Int, props::GetField<TKwAnim, &TKwAnim::Pos>,
     [](TKwElement& e, const TPropValue& v) { Anim(e).WritePos(int32_t(PropInt(v))); }},
    {"Morph", TPropType::Bool, props::GetField<TKwAnim, &TKwAnim::Morph>,
     [](TKwElement& e, const TPropValue& v) { Anim(e).SetMorph(TBool8(PropInt(v))); }},
    KW_FIELD(TKwAnim, "Rep", Bool, Rep),
    KW_FIELD(TKwAnim, "ShowAn", Bool, ShowAn),
    KW_FIELD(TKwAnim, "Active", Bool, Active),
    KW_SCRIPT(TKwAnim, "exStop", exStop),
    KW_SCRIPT(TKwAnim, "exStart", exStart),
    KW_SCRIPT(TKwAnim, "exAnim", exAnim),
    KW_BASE_SCRIPT("exInit", esInit),
    KW_BASE_SCRIPT("exUpdate", esUpdate),
    KW_ORDER,
    KW_FIELD(TKwAnim, "Angle", Extended, Angle),
    KW_BASE_SCRIPT("exVarRS", esVarRS),
    KW_FIELD(TKwAnim, "Interpol", Bool, Interpol),
    KW_FIELD(TKwAnim, "Tag", String, Tag),
    KW_FIELD(TKwAnim, "NotSave", Bool, NotSave),
    KW_BASE_SCRIPT("exProcess", esProcess),
};
// The count checks the table at compile time: adding or removing an entry breaks the build until
// the number is updated. Five of the entries come from KW_BASE_PROPS.
static_assert(std::size(kAnimProps) == 28);

const TPropInfo kAnKeyProps[] = {
    KW_BASE_PROPS,
    {"Count", TPropType::Word, props::GetField<TKwAnKey, &TKwAnKey::Count>,
     [](TKwElement& e, const TPropValue& v) { static_cast<TKwAnKey&>(e).SetCount(uint16_t(PropInt(v))); }},
    KW_FIELD(TKwAnKey, "Morph", Bool, Morph),
    KW_FIELD(TKwAnKey, "NotSave", Bool, NotSave),
    KW_FIELD(TKwAnKey, "Tag", String, Tag),
};
static_assert(std::size(kAnKeyProps) == 9);

const TPropInfo kExAnimProps[] = {
    KW_BASE_PROPS,
    KW_FIELD(TKwExAnim, "PosHor", Enum, PosHor),
    KW_FIELD(TKwExAnim, "PosVert", Enum, PosVert),
    {"obAnim", TPropType::Int, props::GetField<TKwExAnim, &TKwExAnim::obAnim>,
     [](TKwElement& e, const TPropValue& v) { static_cast<TKwExAnim&>(e).SetObAnim(int32_t(PropInt(v))); }},
    KW_FIELD(TKwExAnim, "Pos", Int, Pos),
    KW_FIELD(TKwExAnim, "Rep", Bool, Rep),
    KW_FIELD(TKwExAnim, "Active", Bool, Active),
    KW_BASE_SCRIPT("exVarRS", esVarRS),
    KW_FIELD(TKwExAnim, "Tag", String, Tag),
    KW_FIELD(TKwExAnim, "NotSave", Bool, NotSave),
};
static_assert(std::size(kExAnimProps) == 14);

}  // namespace

TPropTable AnimProperties() { return kAnimProps; }
TPropTable AnKeyProperties() { return kAnKeyProps; }
TPropTable ExAnimProperties() { return kExAnimProps; }

}  // namespace kw
