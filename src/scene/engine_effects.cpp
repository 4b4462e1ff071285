// ProcEf: a script steps an effect's particles itself.
#include "scene/effect_element.h"
#include "scene/engine_library.h"

namespace kw {

namespace {

// ProcEf(effect, time): advances the effect's particles by time process
// ticks at the effect's speed (time / the timer's Speed × DAnim seconds);
// the result is 0. Another element or value as the effect is ignored. Any
// other number of arguments does nothing at all, and the call still
// succeeds.
bool ProcEf(TBuiltinCall& c) {
  if (c.Count() != 2) return true;
  if (TKwElement* e = ElementArg(c, 0); IsClass(e, TKwClass::Effect)) static_cast<TKwEffect*>(e)->Advance(c.Float(1));
  c.Return(TValue::Integer(0));
  return true;
}

const TBuiltin kRows[] = {
    {"ProcEf", ArgsAtLeast(0), ProcEf},
};

}  // namespace

std::span<const TBuiltin> EffectBuiltins() { return kRows; }

}  // namespace kw
