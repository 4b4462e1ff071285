// Starting, stopping and playing animations and effects from scripts.
// Each row acts on the element its reference names when it is of the class
// the row serves; a reference to another class, or another kind of value,
// is ignored and the call still succeeds.
#include "scene/animation_element.h"
#include "scene/effect_element.h"
#include "scene/engine_library.h"

namespace kw {

namespace {

TKwEffect* EffectArg(const TBuiltinCall& c) {
  TKwElement* e = ElementArg(c, 0);
  return IsClass(e, TKwClass::Effect) ? static_cast<TKwEffect*>(e) : nullptr;
}

TKwAnim* AnimationArg(const TBuiltinCall& c) {
  TKwElement* e = ElementArg(c, 0);
  return IsClass(e, TKwClass::Anim) ? static_cast<TKwAnim*>(e) : nullptr;
}

// AnimStart(ref, ...): an animation rewinds and plays, running exStart; an
// effect starts, running its exStart. Both start scripts keep the caller's
// event name.
bool AnimStart(TBuiltinCall& c) {
  if (TKwAnim* anim = AnimationArg(c)) anim->Start();
  else if (TKwEffect* effect = EffectArg(c)) effect->Start();
  return true;
}

// AnimStop(ref): an effect stops emitting (its live particles finish their
// flight); an animation is left as it is.
bool AnimStop(TBuiltinCall& c) {
  if (TKwEffect* effect = EffectArg(c)) effect->Stop();
  return true;
}

// AnimBreak(ref): an effect's particles are cut off at once and it stops.
bool AnimBreak(TBuiltinCall& c) {
  if (TKwEffect* effect = EffectArg(c)) effect->Break();
  return true;
}

// AnimPlay(ref): an animation plays on from where it stands (from 0 once it
// has ended), without exStart.
bool AnimPlay(TBuiltinCall& c) {
  if (TKwAnim* anim = AnimationArg(c)) anim->Play();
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
