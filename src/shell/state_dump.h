// --dump-state: the live game at the end of a run as JSON, for end-to-end
// tests and bug reports:
//   {"frame": N,
//    "shell": {"CurrentScreen": key or 0, "CursorAt": key or 0,
//              "Loading": bool, "LogoIndex": int, "ProcessTick": int,
//              "FullScreen": bool, "MsX": int, "MsY": int},
//    "sound": {"SoundVolume": int, "MusicVolume": int,
//              "Sounds": [{"Name": FILE, "Loaded": bool}...],
//              "Music": [{"Name": FILE, "Loaded": bool, "Playing": bool,
//                         "Level": float, "LevelTarget": float}...]}
//             (null without a sound system),
//    "tree": ELEMENT}
// ELEMENT is {"class": name, "properties": {every published property by
// name in file order, valued as kwdump writes values}, "vars": {NAME: [KIND,
// TEXT]} (the element's script variables as kwscript prints them),
// "children": [...]}.
#pragma once

#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace kw {

class TKwElement;

nlohmann::ordered_json ElementStateToJson(const TKwElement& element);
nlohmann::ordered_json StateDump(int64_t frame, const TKwElement* root);

// Writes the dump (none for `root` gives "tree": null); false on failure.
bool WriteStateDump(const std::filesystem::path& file, int64_t frame, const TKwElement* root);

}  // namespace kw
