// The engine's sounds and music. Short sounds are samples that may overlap
// (three playbacks each); music is looping streams whose level fades over
// process ticks. Both are named by file name, found as loose files under
// "sounds" or as the pack entry "sounds\" + name, and remembered for the
// whole run in tables in the order of first request, failures included
// (a name that failed is not tried again).
//
// TSoundSystem holds this process-wide state (the two tables, the sound and
// music volumes) and plays through the audio system it is given, which must
// outlive it. The shell owns the one instance and hands it by reference to
// the root and the built-in functions; nothing keeps a second copy. It runs
// on the game thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/handles.h"

namespace kw {

class TAudioSystem;
class TKwStore;

// One entry per distinct file name ever asked for.
struct TSound {
  std::string Name;       // upper case, as asked for
  TSampleHandle Sample;   // sounds: the sample; empty when loading failed
  TChannelHandle Stream;  // music: the looping stream; empty when loading failed
  // Music only: the level as a fraction of the music volume, its change per
  // process tick, and where the fade is heading.
  double Level = 0;
  double LevelStep = 0;
  double LevelTarget = 0;
};

class TSoundSystem {
 public:
  static constexpr int kMaxPlaybacks = 3;
  static constexpr int kFadeInTicks = 60;
  static constexpr int kFadeOutTicks = 30;

  // `audio` plays everything; `store` is the game's resource pack (null:
  // none); `restartTimer` is run after every sample load so the time spent
  // loading does not count as game time (the frame timer's Reset).
  explicit TSoundSystem(TAudioSystem& audio, TKwStore* store = nullptr, std::function<void()> restartTimer = {});
  ~TSoundSystem();
  TSoundSystem(const TSoundSystem&) = delete;
  TSoundSystem& operator=(const TSoundSystem&) = delete;

  void SetStore(TKwStore* store) { store_ = store; }
  void SetRestartTimer(std::function<void()> restartTimer) { restartTimer_ = std::move(restartTimer); }

  // The sample (the looping stream) for an upper-case file name, loading it
  // on first request: the loose file "sounds\" + name under the current
  // folder, else the pack entry, else none; the result is remembered either
  // way.
  TSampleHandle LoadSample(const std::string& name);
  TChannelHandle LoadMusic(const std::string& name);

  // Plays a sound at `volumePercent` of the sound volume; the name or its
  // alternative (…"OGG"). Returns the playback channel, empty when nothing
  // plays.
  TChannelHandle PlaySound(std::string_view fileName, int volumePercent);
  // Starts a music (from its beginning, fading in over 60 ticks) or, when
  // it plays already, turns its fade toward the new level without a restart.
  void PlayMusic(std::string_view fileName, int volumePercent);
  // Every music fades to silence over 30 ticks, then stops.
  void FadeOutAllMusic();
  // One process tick of the music fades.
  void MusicFadeTick();

  // The sound volume (VOLSND, 100 at start) scales later sounds only.
  int SoundVolume() const { return soundVolume_; }
  void SetSoundVolume(int volume) { soundVolume_ = volume; }
  // The music volume (VOLMUZ, 50 at start); setting it gives the first
  // playing music its new volume at once.
  int MusicVolume() const { return musicVolume_; }
  void SetMusicVolume(int volume);

  const std::vector<TSound>& SampleTable() const { return sampleTable_; }
  // Whether a music of the table is playing now (fading ones included).
  bool IsPlaying(const TSound& music);
  const std::vector<TSound>& MusicTable() const { return musicTable_; }

  // The name without its last three characters, then "OGG" (THEME.MP3 ->
  // THEME.OGG; a name shorter than three characters gives "OGG").
  static std::string AlternativeName(std::string_view upperName);

 private:
  enum class TKind { Sample, Music };
  // The table entry of `name`, made (and loaded) on first request.
  const TSound& Load(TKind kind, const std::string& name);
  void CreateFromFile(TKind kind, const std::string& path, TSound& entry);
  void CreateFromPack(TKind kind, const std::string& name, TSound& entry);
  TSound* FindMusic(const std::string& name);
  // round(VOLMUZ × Level), ties to even; only the volume changes.
  void ApplyMusicVolume(const TSound& music);

  TAudioSystem& audio_;
  TKwStore* store_;
  std::function<void()> restartTimer_;
  std::vector<TSound> sampleTable_;
  std::vector<TSound> musicTable_;
  int soundVolume_ = 100;
  int musicVolume_ = 50;
};

}  // namespace kw
