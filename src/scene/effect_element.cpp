/*
 * Binds a particle system from the root's particle manager to an element's position and Active
 * flag. SetEffectFN creates and loads the system. The position setters then move its emitter, and
 * SetActive, Start, Stop and Break start or stop emission. Process advances the particles each
 * tick and clears Active once they have died out. Render draws them only in the element's own
 * layer. The property table routes EffectFN and Active writes through their setters, so writing
 * those properties from game files or scripts reloads or starts the system.
 */
#include "scene/effect_element.h"

#include <vector>

#include "media/resource_pack.h"
#include "particles/particle_manager.h"
#include "platform/base/log.h"
#include "platform/canvas/canvas.h"
#include "scene/class_registry.h"
#include "scene/game_root.h"
#include "scene/game_root_names.h"
#include "scene/prop_fields.h"
#include "scene/run_event.h"
#include "scene/shell_state.h"

namespace kw {

namespace {

TXParticleManager* ManagerOf(const TKwElement& e) {
  // Without a root, or without a manager, every system operation is skipped.
  TKwDB* root = GameRootOf(e);
  return root ? root->Particles() : nullptr;
}

}  // namespace

TKwEffect::TKwEffect(TKwElement* parent) : TKwElement(parent) {}
TKwEffect::~TKwEffect() = default;

void TKwEffect::SetEffectFN(std::string name) {
  EffectFN = std::move(name);
  TXParticleManager* manager = ManagerOf(*this);
  if (!manager) return;
  // Replaces any previous system, which the unique_ptr destroys.
  system_ = manager->CreateSystem(TXParticleSystem::kElementCapacity);
  // A file in the game folder takes precedence over a resource pack entry of the same name.
  if (std::optional<std::filesystem::path> file = ExistingGameFile(EffectFN)) {
    if (!system_->LoadFromFile(*file)) KwLog("effect file \"%s\" cannot be read", EffectFN.c_str());
  } else if (TKwStore* store = GameRootOf(*this)->Store(); store && store->IndexOf(EffectFN) >= 0) {
    std::vector<uint8_t> bytes;
    // On a read or parse failure only a log line is written; the system still exists and is placed
    // and started below.
    if (!store->ReadEntry(EffectFN, bytes, kEffectRecordSize) || !system_->LoadFromStream(bytes))
      KwLog("effect \"%s\" of the resource pack cannot be read", EffectFN.c_str());
  } else if (!EffectFN.empty()) {
    KwLog("effect file \"%s\" not found: the effect stays empty", EffectFN.c_str());
  }
  PlaceEmitter();
  if (Active) system_->Start();
}

void TKwEffect::SetActive(TBool8 value) {
  Active = value;
  if (!system_) return;
  if (value) {
    system_->Start();
  } else {
    // false lets the live particles finish; Break passes true to cut them off.
    system_->Stop(false);
  }
}

void TKwEffect::PlaceEmitter() {
  if (system_) system_->Place({float(X()), float(Y())});
}

void TKwEffect::SetX(int32_t value) {
  TKwElement::SetX(value);
  PlaceEmitter();
}

void TKwEffect::SetY(int32_t value) {
  TKwElement::SetY(value);
  PlaceEmitter();
}

void TKwEffect::SetPos(int32_t x, int32_t y) {
  TKwElement::SetPos(x, y);
  // Only SetPos restarts the emission at the new place; SetX and SetY merely move the emitter.
  if (system_ && Active) {
    system_->RestartAt({float(X()), float(Y())});
  } else {
    PlaceEmitter();
  }
}

void TKwEffect::Start() {
  // Emission starts before exStart runs, so the script already sees Active.
  SetActive(1);
  // Like an animation's start, this run leaves EventName as it was.
  RunEvent(*this, exStart.Prepared);
}

void TKwEffect::Break() {
  // Stop then calls SetActive(0), which stops the system a second time with false.
  if (system_) system_->Stop(true);
  Stop();
}

void TKwEffect::Advance(double ticks) {
  // A speed of 0 (or a time that overflows) gives a step that is not
  // finite, which the system ignores.
  if (system_) system_->Step(float(ticks / Shell().TimerSpeed * DAnim));
}

void TKwEffect::Process() {
  Advance(1);
  // Checked after this tick's step. Active is cleared directly rather than through SetActive, so
  // the finished system is not stopped again.
  if (system_ && Active && !system_->Emitting() && system_->Count() == 0) Active = 0;
  TKwElement::Process();
}

void TKwEffect::LoadResources() {
  if (Loaded) return;
  // The base call sets Loaded, so the texture is handed over once per load cycle.
  if (TXParticleManager* manager = ManagerOf(*this); manager && system_) system_->SetTexture(manager->Texture());
  TKwElement::LoadResources();
}

void TKwEffect::Render(int32_t layer, uint32_t, double offsetX, double offsetY, bool) {
  if (!Loaded) LoadResources();
  // Other layers and the children are never drawn; the base Render is not called.
  if (layer != Order() || !system_) return;
  TXParticleManager* manager = ManagerOf(*this);
  if (!manager) return;
  TCanvas& canvas = manager->Canvas();
  canvas.SetAntialias(true);
  // Only the low 24 bits of hxColor are used, with alpha forced opaque: 0x12345678 becomes
  // 0xFF345678.
  system_->Draw(canvas, RoundHalfEven(offsetX), RoundHalfEven(offsetY), 0xFF000000u | (hxColor & 0xFFFFFFu));
}

namespace {

TKwEffect& Effect(TKwElement& e) { return static_cast<TKwEffect&>(e); }

const TPropInfo kEffectProps[] = {
    KW_BASE_PROPS,
    {"EffectFN", TPropType::String, props::GetField<TKwEffect, &TKwEffect::EffectFN>,
     [](TKwElement& e, const TPropValue& v) { Effect(e).SetEffectFN(PropString(v)); }},
    KW_FIELD(TKwEffect, "DAnim", Real, DAnim),
    {"Active", TPropType::Bool, props::GetField<TKwEffect, &TKwEffect::Active>,
     [](TKwElement& e, const TPropValue& v) { Effect(e).SetActive(TBool8(PropInt(v))); }},
    KW_BASE_SCRIPT("exInit", esInit),
    KW_BASE_SCRIPT("exAfterLoad", esAfterLoad),
    KW_BASE_SCRIPT("exUpdate", esUpdate),
    KW_BASE_SCRIPT("exProcess", esProcess),
    KW_FIELD(TKwEffect, "hxColor", UInt, hxColor),
    KW_ORDER,
    KW_BASE_SCRIPT("exVarRS", esVarRS),
    KW_FIELD(TKwEffect, "Tag", String, Tag),
    KW_FIELD(TKwEffect, "NotSave", Bool, NotSave),
    KW_SCRIPT(TKwEffect, "exStart", exStart),
};
// Pins the table's entry count; adding or removing an entry must update it.
static_assert(std::size(kEffectProps) == 18);

}  // namespace

TPropTable EffectProperties() { return kEffectProps; }

}  // namespace kw
