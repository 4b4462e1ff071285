// Sounds and music from scripts: a logical name ("Section.Key") is looked
// up in the game's sound list, which gives the file and its volume, and
// played through the player's sound system. Without a sound system (tools,
// tests) or a game nothing plays.
#include "media/sound.h"
#include "scene/engine_library.h"
#include "scene/game_root.h"
#include "scene/shell_state.h"

namespace kw {

namespace {

// The file and volume of a sound-list name; an empty file when the name is
// not in the list or there is no game or no sound system.
struct TSoundChoice {
  TSoundSystem* Sound = nullptr;
  std::string File;
  int32_t Volume = 0;
};

TSoundChoice ChooseSound(const TBuiltinCall& c) {
  TSoundChoice choice;
  const std::string name = c.String(0);
  const TKwDB* root = ScriptRoot();
  choice.Sound = Shell().Sound;
  if (root && choice.Sound) root->ResolveSoundName(name, choice.File, choice.Volume);
  return choice;
}

// PlaySnd(name): the sound at its list volume, scaled by VOLSND.
bool PlaySnd(TBuiltinCall& c) {
  if (TSoundChoice s = ChooseSound(c); !s.File.empty()) s.Sound->PlaySound(s.File, s.Volume);
  return true;
}

// PlayMuz(name): the music starts and fades in, or, when it plays already,
// glides to its list volume.
bool PlayMuz(TBuiltinCall& c) {
  if (TSoundChoice s = ChooseSound(c); !s.File.empty()) s.Sound->PlayMusic(s.File, s.Volume);
  return true;
}

// StopMuz(any value): every music fades out over 30 ticks.
bool StopMuz(TBuiltinCall&) {
  if (TSoundSystem* sound = Shell().Sound) sound->FadeOutAllMusic();
  return true;
}

const TBuiltin kRows[] = {
    {"PlaySnd", Args(1), PlaySnd},
    {"PlayMuz", Args(1), PlayMuz},
    {"StopMuz", Args(1), StopMuz},
};

}  // namespace

std::span<const TBuiltin> SoundBuiltins() { return kRows; }

}  // namespace kw
