// How the game-specific helpers reach the scene: named values and dotted
// paths read and written from an element exactly as a script running on it
// reads and writes them, the first-argument checks, the sound file and the
// loaded picture of an image.
#include "media/sound.h"
#include "scene/engine_library.h"
#include "scene/game_helpers.h"
#include "scene/game_root.h"
#include "scene/image_element.h"
#include "scene/shell_state.h"
#include "script/script_context.h"

namespace kw {

// Reads are strict for the length of one lookup: a helper asks whether a
// value is there, so an unknown name must fail rather than read as the byte
// 0 with a diagnostic.
std::optional<TValue> ValueAt(TKwElement& from, std::string_view path, const TVarList* vars) {
  TStrictPaths strict;
  const TVarList none;
  TValue value;
  if (!ReadPath(&from, path, value, vars ? *vars : none)) return std::nullopt;
  return value;
}

std::optional<double> NumberAt(TKwElement& from, std::string_view path, const TVarList* vars) {
  std::optional<TValue> v = ValueAt(from, path, vars);
  double d = 0;
  if (!v || !v->ToFloat(d)) return std::nullopt;
  return d;
}

std::optional<int32_t> IntegerAt(TKwElement& from, std::string_view path, const TVarList* vars) {
  std::optional<TValue> v = ValueAt(from, path, vars);
  int32_t i = 0;
  if (!v || !v->ToInteger(i)) return std::nullopt;
  return i;
}

TKwElement* ElementAt(TKwElement& from, std::string_view path, const TVarList* vars) {
  std::optional<TValue> v = ValueAt(from, path, vars);
  return v ? ElementFromHandle(v->Handle()) : nullptr;
}

bool SetAt(TKwElement& from, std::string_view path, const TValue& value, const TVarList* vars) {
  const TVarList none;
  return WritePath(&from, path, value, vars ? *vars : none);
}

bool SetIntegerAt(TKwElement& from, std::string_view path, int32_t value, const TVarList* vars) {
  return SetAt(from, path, TValue::Integer(value), vars);
}

double NumberOf(TKwElement& element, std::string_view name, double fallback) {
  return NumberAt(element, name).value_or(fallback);
}

bool Visible(TKwElement& element) { return NumberOf(element, "VIS") != 0; }

void PlayLogicalSound(const TKwElement& element, std::string_view logicalName) {
  const TKwDB* root = GameRootOf(element);
  TSoundSystem* sound = Shell().Sound;
  if (!root || !sound) return;
  std::string file;
  int32_t volume = 0;
  root->ResolveSoundName(logicalName, file, volume);
  if (!file.empty()) sound->PlaySound(file, volume);
}

TKwElement* ClassArg(const TBuiltinCall& call, TKwClass cls) {
  TKwElement* e = ElementArg(call, 0);
  return IsClass(e, cls) ? e : nullptr;
}

TKwElement* ImageArg(const TBuiltinCall& call) { return ClassArg(call, TKwClass::Image); }

TKwElement* AnyElementArg(const TBuiltinCall& call) { return ElementArg(call, 0); }

std::optional<int32_t> IntegerArg(const TBuiltinCall& call, int i) {
  int32_t v = 0;
  if (i >= call.Count() || !call.Arg(i).ToInteger(v)) return std::nullopt;
  return v;
}

std::vector<TKwElement*> ImageChildren(const TKwElement& element) {
  std::vector<TKwElement*> images;
  for (const auto& child : element.Children())
    if (IsClass(child.get(), TKwClass::Image)) images.push_back(child.get());
  return images;
}

void StoreVariable(TKwElement& element, const std::string& name, const TValue& value) {
  if (!element.Vars.PutExisting(name, value)) element.Vars.Add(TVar{name, value});
}

double CentreX(TKwElement& element) { return element.GetAbsX() + element.GetSizeX() / 2.0; }
double CentreY(TKwElement& element) { return element.GetAbsY() + element.GetSizeY() / 2.0; }

}  // namespace kw
