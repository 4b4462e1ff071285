/*
 * Loads sounds and music on first request, the loose file first and the pack entry second, and
 * keeps every result, failures included, in one table per kind so each name is tried once.
 * PlaySound and PlayMusic upper-case the name and fall back to its OGG alternative. After
 * PlayMusic starts a stream, only its Level changes: PlayMusic and FadeOutAllMusic set a target
 * and a per-tick step. MusicFadeTick must run once per process tick to move fades, stop faded-out
 * streams and apply the music volume.
 */
#include "media/sound.h"

#include <cmath>
#include <memory>
#include <vector>

#include "media/resource_pack.h"
#include "platform/audio/system.h"
#include "platform/base/codepage.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

namespace kw {

namespace {

// Three playbacks of a sound at once; a fourth takes the one that has
// played longest.
constexpr TPlaybackLimit kSoundPlaybacks{TSoundSystem::kMaxPlaybacks, true};

}  // namespace

TSoundSystem::TSoundSystem(TAudioSystem& audio, TKwStore* store, std::function<void()> restartTimer)
    : audio_(audio), store_(store), restartTimer_(std::move(restartTimer)) {}

TSoundSystem::~TSoundSystem() = default;

std::string TSoundSystem::AlternativeName(std::string_view upperName) {
  // A name under three characters keeps nothing, so "MP" gives "OGG"; "THEME.MP3" keeps "THEME.".
  std::string alt(upperName.substr(0, upperName.size() < 3 ? 0 : upperName.size() - 3));
  return alt + "OGG";
}

void TSoundSystem::CreateFromFile(TKind kind, const std::string& path, TSound& entry) {
  if (kind == TKind::Sample) entry.Sample = audio_.SampleFromFile(path, kSoundPlaybacks);
  else entry.Stream = audio_.StreamFromFile(path, TStreamEnd::Loop);
}

void TSoundSystem::CreateFromPack(TKind kind, const std::string& name, TSound& entry) {
  // Without a pack the entry stays empty and is remembered as a failure.
  if (!store_) return;
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  // ReadEntry logs a damaged entry itself; an absent entry is not logged here.
  if (!store_->ReadEntry("sounds\\" + name, *bytes)) return;
  if (bytes->empty()) {
    KwLog("sound %s: empty pack entry", name.c_str());
    return;
  }
  // A sample decodes a copy, so the bytes go on return; a stream keeps them
  // for as long as it lives.
  if (kind == TKind::Sample) entry.Sample = audio_.SampleFromBytes(*bytes, kSoundPlaybacks);
  else entry.Stream = audio_.StreamFromBytes(std::move(bytes), TStreamEnd::Loop);
}

const TSound& TSoundSystem::Load(TKind kind, const std::string& name) {
  std::vector<TSound>& table = kind == TKind::Sample ? sampleTable_ : musicTable_;
  // A cached entry is returned without another load, even one that failed.
  for (const TSound& sound : table)
    if (sound.Name == name) return sound;
  TSound entry;
  entry.Name = name;
  auto file = ResolveGamePath("sounds\\" + name);
  std::error_code ec;
  // With an error code, is_regular_file reports a failure as false instead of throwing; a loose
  // file that exists but does not decode is logged, and the pack is not tried.
  if (file && fs::is_regular_file(*file, ec)) {
    CreateFromFile(kind, file->string(), entry);
    if (!entry.Sample && !entry.Stream)
      KwLog("sound %s: %s does not decode", name.c_str(), file->string().c_str());
  } else {
    CreateFromPack(kind, name, entry);
  }
  // The entry is stored even without a handle, so later requests do not retry the name.
  table.push_back(entry);
  // Runs after each new sample entry, whether or not it loaded.
  if (kind == TKind::Sample && restartTimer_) restartTimer_();
  return table.back();
}

TSampleHandle TSoundSystem::LoadSample(const std::string& name) { return Load(TKind::Sample, name).Sample; }

TChannelHandle TSoundSystem::LoadMusic(const std::string& name) { return Load(TKind::Music, name).Stream; }

bool TSoundSystem::IsPlaying(const TSound& music) { return music.Stream && audio_.IsPlaying(music.Stream); }

TChannelHandle TSoundSystem::PlaySound(std::string_view fileName, int volumePercent) {
  const std::string name = AsciiUpperCase(fileName);
  const std::string alt = AlternativeName(name);
  TSampleHandle sample;
  for (const TSound& sound : sampleTable_) {
    // The first entry matching either name ends the search, even a failed one; the LoadSample
    // calls below then go through the cache.
    if (sound.Name == name || sound.Name == alt) {
      sample = sound.Sample;
      break;
    }
  }
  // For a name already tried this returns its cached entry, so a failed name falls through to alt.
  if (!sample) sample = LoadSample(name);
  if (!sample) sample = LoadSample(alt);
  if (!sample) return {};
  TChannelHandle channel = audio_.SampleChannel(sample);
  if (!channel) return {};
  // The channel stands at the sample's start, centred, at its own rate.
  audio_.SetVolume(channel, soundVolume_ * volumePercent / 100);
  return audio_.Play(channel, TPlayFrom::WhereStopped) ? channel : TChannelHandle();
}

TSound* TSoundSystem::FindMusic(const std::string& name) {
  for (TSound& sound : musicTable_)
    if (sound.Name == name) return &sound;
  return nullptr;
}

void TSoundSystem::PlayMusic(std::string_view fileName, int volumePercent) {
  const std::string name = AsciiUpperCase(fileName);
  const std::string alt = AlternativeName(name);
  TSound* music = FindMusic(name);
  // After LoadMusic the entry exists, so FindMusic finds it; alt is tried only when name gave no
  // stream.
  if (!music || !music->Stream) {
    LoadMusic(name);
    music = FindMusic(name);
  }
  if (!music->Stream) {
    LoadMusic(alt);
    music = FindMusic(alt);
  }
  if (!music || !music->Stream) return;
  music->LevelTarget = volumePercent / 100.0;
  // A playing music retargets from its current level: from 0.5 toward 1.0 the step is 0.5 / 60 per
  // tick.
  music->LevelStep = (music->LevelTarget - music->Level) / kFadeInTicks;
  if (audio_.IsPlaying(music->Stream)) return;
  // A stopped music restarts silent and rises to its target over 60 ticks.
  music->Level = 0;
  music->LevelStep = music->LevelTarget / kFadeInTicks;
  audio_.SetVolume(music->Stream, 0);
  audio_.Play(music->Stream, TPlayFrom::Start);
}

void TSoundSystem::FadeOutAllMusic() {
  for (TSound& music : musicTable_) {
    music.LevelTarget = 0;
    // From level 0.8 the step is -0.8 / 30, so MusicFadeTick reaches 0 after 30 ticks and stops
    // the stream.
    music.LevelStep = -music.Level / kFadeOutTicks;
    // A music that plays at level 0 (started and faded out within the same
    // tick) would otherwise keep playing silently for ever, since a step of
    // 0 never reaches its target: it is already silent, so it stops now.
    if (music.Stream && music.Level <= 0 && audio_.IsPlaying(music.Stream)) {
      music.Level = 0;
      music.LevelStep = 0;
      audio_.Stop(music.Stream);
    }
  }
}

void TSoundSystem::ApplyMusicVolume(const TSound& music) {
  // nearbyint rounds to nearest with ties to even in the default mode.
  audio_.SetVolume(music.Stream, int(std::nearbyint(musicVolume_ * music.Level)));
}

void TSoundSystem::MusicFadeTick() {
  for (TSound& music : musicTable_) {
    // A stopped or failed music keeps its level and step unchanged until it plays again.
    if (!music.Stream || !audio_.IsPlaying(music.Stream)) continue;
    music.Level += music.LevelStep;
    if (music.LevelStep > 0 && music.Level >= music.LevelTarget) {
      music.LevelStep = 0;
      music.Level = music.LevelTarget;
    } else if (music.LevelStep < 0 && music.Level <= music.LevelTarget) {
      music.LevelStep = 0;
      music.Level = music.LevelTarget;
      // Only a downward fade that ends at 0 stops the stream.
      if (music.Level == 0) audio_.Stop(music.Stream);
    }
    ApplyMusicVolume(music);
  }
}

void TSoundSystem::SetMusicVolume(int volume) {
  musicVolume_ = volume;
  for (const TSound& music : musicTable_) {
    // Only the first playing music changes now; any other playing one gets the new volume on the
    // next MusicFadeTick.
    if (music.Stream && audio_.IsPlaying(music.Stream)) {
      ApplyMusicVolume(music);
      break;
    }
  }
}

}  // namespace kw
