// Starting, stopping and playing animations and effects from scripts.
// Each row acts on the element its reference names when it is of the class
// the row serves; a reference to another class, or another kind of value,
// is ignored and the call still succeeds.
#include "scene/animation_element.h"
#include "scene/effect_element.h"
#include "scene/engine_library.h"
#include "scene/property.h"
#include "scene/run_event.h"

namespace kw {

namespace {

// Starting and stopping an effect go through its Active property, whose
// setter starts or stops the particle system.
void SetEffectActive(TKwEffect& effect, bool active) {
  const TPropTable props = effect.Properties();
  const int i = FindProperty(props, "Active");
  if (i >= 0) props[size_t(i)].Set(effect, int64_t(active ? 1 : 0));
}

// AnimStart(ref, ...): an animation rewinds and plays, running exStart; an
// effect starts, running its exStart. Both start scripts keep the caller's
// event name.
bool AnimStart(TBuiltinCall& c) {
  TKwElement* e = ElementArg(c, 0);
  if (IsClass(e, TKwClass::Anim)) {
    static_cast<TKwAnim*>(e)->Start();
  } else if (IsClass(e, TKwClass::Effect)) {
    TKwEffect& effect = *static_cast<TKwEffect*>(e);
    SetEffectActive(effect, true);
    if (!effect.exStart.Empty()) RunEvent(effect, effect.exStart.Prepared, nullptr);
  }
  return true;
}

// AnimStop(ref): an effect stops (its live particles finish their
// flight); an animation is left as it is.
bool AnimStop(TBuiltinCall& c) {
  if (TKwElement* e = ElementArg(c, 0); IsClass(e, TKwClass::Effect)) SetEffectActive(*static_cast<TKwEffect*>(e), false);
  return true;
}

// AnimBreak(ref): an effect stops at once. The effect element holds no
// particle system of its own yet, so there are no live particles to cut
// off: it stops as with AnimStop.
bool AnimBreak(TBuiltinCall& c) { return AnimStop(c); }

// AnimPlay(ref): an animation plays on from where it stands (from 0 once it
// has ended), without exStart.
bool AnimPlay(TBuiltinCall& c) {
  if (TKwElement* e = ElementArg(c, 0); IsClass(e, TKwClass::Anim)) static_cast<TKwAnim*>(e)->Play();
  return true;
}

const TBuiltin kRows[] = {
    {"AnimStart", ArgsAtLeast(1), AnimStart},
    {"AnimStop", Args(1), AnimStop},
    {"AnimBreak", Args(1), AnimBreak},
    {"AnimPlay", Args(1), AnimPlay},
};

}  // namespace

std::span<const TBuiltin> AnimationBuiltins() { return kRows; }

}  // namespace kw
