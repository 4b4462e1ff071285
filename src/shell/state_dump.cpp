/*
 * Builds a JSON snapshot of the run: the frame number, the shell state (elements given by key),
 * the sound system's tables and the whole element tree. Each element in the tree carries its
 * class, its properties, a particle count for effects, its variables and its children.
 * ordered_json keeps keys in the order they are set, so dumps from two runs line up for
 * comparison. WriteStateDump writes the text in one atomic step.
 */
#include "shell/state_dump.h"

#include "media/picture_table.h"
#include "media/sound.h"
#include "particles/particle_system.h"
#include "platform/base/files.h"
#include "scene/effect_element.h"
#include "scene/element.h"
#include "scene/shell_state.h"
#include "scene/tree_json.h"
#include "script/script_value.h"

namespace kw {

using ojson = nlohmann::ordered_json;

namespace {

// Absent elements show as key 0.
int32_t KeyOf(const TKwElement* e) { return e ? e->Key : 0; }

}  // namespace

ojson ElementStateToJson(const TKwElement& element) {
  ojson out;
  out["class"] = element.ClassName();
  ojson props = ojson::object();
  for (const TPropInfo& prop : element.Properties()) props[prop.Name] = PropertyValueToJson(prop.Type, prop.Get(element));
  out["properties"] = std::move(props);
  // What an effect shows: its live particles.
  if (IsClass(&element, TKwClass::Effect)) {
    // The cast relies on the IsClass check above; an effect with no system reports 0 particles.
    const TXParticleSystem* system = static_cast<const TKwEffect&>(element).System();
    out["particles"] = system ? system->Count() : 0;
  }
  ojson vars = ojson::object();
  for (int i = 0; i < element.Vars.Count(); ++i) {
    const TVar& v = element.Vars[i];
    // Each variable becomes [kind name, text], with name and text converted from CP1251 for JSON;
    // a repeated name keeps only its last value.
    vars[JsonTextFromCp1251(v.Name)] = ojson::array({ValueKindName(v.Value.kind), JsonTextFromCp1251(v.Value.ToString())});
  }
  out["vars"] = std::move(vars);
  ojson children = ojson::array();
  // Recurses once per level of the tree.
  for (const auto& child : element.Children()) children.push_back(ElementStateToJson(*child));
  out["children"] = std::move(children);
  return out;
}

// The sound system's state: the volumes, every sound asked for, and every
// music with whether it plays and where its fade stands.
ojson SoundStateToJson(TSoundSystem& sound) {
  ojson out;
  out["SoundVolume"] = sound.SoundVolume();
  out["MusicVolume"] = sound.MusicVolume();
  ojson sounds = ojson::array();
  for (const TSound& s : sound.SampleTable()) sounds.push_back({{"Name", JsonTextFromCp1251(s.Name)}, {"Loaded", bool(s.Sample)}});
  out["Sounds"] = std::move(sounds);
  ojson music = ojson::array();
  for (const TSound& m : sound.MusicTable())
    music.push_back({{"Name", JsonTextFromCp1251(m.Name)},
                     {"Loaded", bool(m.Stream)},
                     {"Playing", sound.IsPlaying(m)},
                     {"Level", m.Level},
                     {"LevelTarget", m.LevelTarget}});
  out["Music"] = std::move(music);
  return out;
}

ojson StateDump(int64_t frame, const TKwElement* root) {
  const TShellState& shell = Shell();
  ojson dump;
  dump["frame"] = frame;
  dump["shell"] = {
      {"CurrentScreen", KeyOf(shell.CurrentScreen)},
      {"CursorAt", KeyOf(shell.CursorAt)},
      {"Loading", shell.Loading},
      {"LogoIndex", shell.LogoIndex},
      {"ProcessTick", KwImages().ProcessTick},
      {"FullScreen", shell.FullScreen},
      {"MsX", shell.MsX},
      {"MsY", shell.MsY},
  };
  // A missing sound system or root is written as JSON null.
  dump["sound"] = shell.Sound ? SoundStateToJson(*shell.Sound) : ojson(nullptr);
  dump["tree"] = root ? ElementStateToJson(*root) : ojson(nullptr);
  return dump;
}

bool WriteStateDump(const std::filesystem::path& file, int64_t frame, const TKwElement* root) {
  // One-space indent and a closing newline.
  const std::string text = StateDump(frame, root).dump(1) + "\n";
  return WriteFileAtomically(file, text);
}

}  // namespace kw
