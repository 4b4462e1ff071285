// Building an animation's frame table from its keys. Each key E covers
// Count + 1 frames from its start frame s(E); each image of E with a
// texture is an actor moving towards its partner in the next key (the
// image of the same Id), linearly or along the actor's spline path; an
// actor that changes picture or pattern holds its place for the key, or
// cross-fades into its partner when the key says Morph.
#include "scene/animation_frames.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "media/picture_table.h"
#include "platform/base/codepage.h"
#include "platform/base/log.h"
#include "scene/animation_element.h"
#include "scene/animation_tracks.h"
#include "scene/colour_word.h"
#include "scene/image_element.h"

namespace kw {

std::span<const TAnimFrame> TAnimFrames::Row(int64_t row) const {
  if (row < 0 || row >= RowCount()) return {};
  return std::span<const TAnimFrame>(records_).subspan(rowStart_[size_t(row)],
                                                        rowStart_[size_t(row) + 1] - rowStart_[size_t(row)]);
}

void TAnimFrames::Clear() {
  records_.clear();
  rowStart_.assign(1, 0);
}

TAnimFrame* TAnimFrames::AddRows(int32_t rows, int32_t perRow) {
  const size_t first = records_.size();
  records_.resize(first + size_t(rows) * size_t(perRow));
  for (int32_t r = 0; r < rows; ++r) rowStart_.push_back(rowStart_.back() + uint32_t(perRow));
  return records_.data() + first;
}

namespace {

// Round with halves to even, the rounding of the game's arithmetic.
double RoundEven(double value) { return std::nearbyint(value); }

uint32_t OpacityByte(double value) {
  if (!(value > 0)) return 0;
  return value >= 255 ? 255 : uint32_t(value);
}

const TTexture* ActorTexture(const TKwImage& image) {
  const TKwIm* picture = image.Picture();
  const TTexture* texture = picture ? picture->Texture : nullptr;
  return texture && !texture->Empty() ? texture : nullptr;
}

// An image of a key as the table sees it: where it stands relative to the
// animation, and its picture.
struct TPose {
  const TKwImage* Image = nullptr;
  const TTexture* Texture = nullptr;
  double X = 0, Y = 0;  // GetAbsX, GetAbsY less the animation's
};

TPose PoseOf(const TKwImage& image, int32_t animX, int32_t animY) {
  return {&image, ActorTexture(image), double(int64_t(image.GetAbsX()) - animX),
          double(int64_t(image.GetAbsY()) - animY)};
}

// Where an actor holding still stands: its top-left corner moved to the
// centre of its pattern at its own Scale.
void HeldPlace(const TPose& pose, TAnimFrame& record) {
  const double scale = pose.Image->Scale();
  record.X = pose.X + pose.Texture->PatternWidth() * 0.5 * scale;
  record.Y = pose.Y + pose.Texture->PatternHeight() * 0.5 * scale;
  record.Scale = scale;
  record.Angle = pose.Image->Angle();
}

// Pattern -1 picks one of sixteen direction patterns (22.5 degrees each)
// from the actor's turn plus the animation's, and keeps only the rest of
// the turn.
void ApplyDirection(TAnimFrame& record, double animAngle) {
  if (record.Pattern != -1) return;
  double a = RoundEven((animAngle + record.Angle) * 1000) / 1000;
  if (!(a >= -100000 && a <= 100000)) a = 0;
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  const int32_t p = std::min(15, int32_t(RoundEven(a * 10)) / 225);
  record.Pattern = p;
  record.Angle = a - 22.5 * p;
}

struct TActor {
  TPose G;  // the actor at this key
  TPose P;  // its partner at the next key (itself when it holds still)
  bool Held = false;  // picture or pattern changes: no movement this key
  bool Fade = false;  // ... and the key cross-fades the two
  const TActorTrack* Track = nullptr;
};

// The image children of a key by upper-cased Id, the first of each.
class TPartnerIndex {
 public:
  void Fill(const TKwElement* key) {
    byId_.clear();
    if (!key) return;
    for (const auto& child : key->Children())
      if (IsClass(child.get(), TKwClass::Image))
        byId_.try_emplace(AsciiUpperCase(child->Id), static_cast<const TKwImage*>(child.get()));
  }
  const TKwImage* Find(const std::string& id) const {
    auto it = byId_.find(AsciiUpperCase(id));
    return it == byId_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string, const TKwImage*> byId_;
};

// Step 2: the actors' paths through the keys, by exact Id.
TActorTracks TracksOf(const std::vector<const TKwAnKey*>& keys, int32_t animX, int32_t animY) {
  TActorTracks tracks;
  int64_t start = 0;
  for (const TKwAnKey* key : keys) {
    for (const auto& child : key->Children()) {
      if (!IsClass(child.get(), TKwClass::Image) || child->Id.empty()) continue;
      const TKwImage& g = static_cast<const TKwImage&>(*child);
      const TPose pose = PoseOf(g, animX, animY);
      if (!pose.Texture) continue;
      const double scale = g.Scale();
      tracks.Add(g.Id, double(start),
                 {pose.X + scale * pose.Texture->PatternWidth() / 2, pose.Y + scale * pose.Texture->PatternHeight() / 2,
                  scale, g.Angle(), double(g.ScaleX), double(g.ScaleY)});
    }
    start += int64_t(key->Count) + 1;
  }
  tracks.BuildSplines();
  return tracks;
}

// The records of one actor in frame j of its key (F frames from `start`):
// one, or two when it cross-fades.
void FillRecords(const TActor& actor, const TKwAnim& anim, const TKwAnKey& key, int32_t j, int64_t start,
                 TAnimFrame* out) {
  const TKwImage& g = *actor.G.Image;
  const TKwImage& p = *actor.P.Image;
  const int32_t frames = int32_t(key.Count) + 1;
  const double t = double(j) / frames;
  TAnimFrame& r = out[0];
  r.Image = g.Picture();
  r.Pattern = g.Anim;
  r.Effect = g.hxDrawFx;
  r.X = actor.G.X + (actor.P.X - actor.G.X) * t;
  r.Y = actor.G.Y + (actor.P.Y - actor.G.Y) * t;
  r.Scale = g.Scale() + (p.Scale() - g.Scale()) * t;
  r.ScaleX = double(g.ScaleX + (p.ScaleX - g.ScaleX) * t);
  r.ScaleY = double(g.ScaleY + (p.ScaleY - g.ScaleY) * t);
  r.Angle = g.Angle() + (p.Angle() - g.Angle()) * t;
  r.X += actor.G.Texture->PatternWidth() * 0.5 * r.Scale;
  r.Y += actor.G.Texture->PatternHeight() * 0.5 * r.Scale;
  if (const TActorTrack* track = actor.Track) {
    const TTrackPoint point = track->At(double(start + j));
    r.X = point[tvX];
    r.Y = point[tvY];
    r.Angle = point[tvAngle];
    if (g.InterpolSc) {
      r.Scale = point[tvScale];
      r.ScaleX = point[tvScaleX];
      r.ScaleY = point[tvScaleY];
    }
  }
  const double gOpacity = ColourOpacity(g.Colour), pOpacity = ColourOpacity(p.Colour);
  r.Colour = WithOpacity(g.Colour, OpacityByte(RoundEven((pOpacity - gOpacity) * t) + gOpacity));
  if (actor.Held) {
    HeldPlace(actor.G, r);
    r.Colour = g.Colour;
  }
  if (actor.Fade) {
    // Over the key the first picture fades from its opacity to none and the
    // second rises from none to its own, crossing at 223/255 halfway. A key
    // of Count 0 has one frame, where the formulas divide zero by zero: it
    // shows the first picture alone, as the first frame of every
    // cross-fade does; the next key then shows the second.
    const int32_t c = key.Count;
    const double half = c / 2.0;
    double gShare = 1, pShare = 0;
    if (c > 0) {
      if (j <= c / 2) {
        gShare = (255 - 32 * j / half) / 255;
        pShare = (223 * j / half) / 255;
      } else {
        gShare = (223 - (j - half) * 223 / half) / 255;
        pShare = ((j - half) * 32 / half + 223) / 255;
      }
    }
    TAnimFrame& second = out[1];
    second = r;
    r.Colour = WithOpacity(r.Colour, OpacityByte(RoundEven(gOpacity * gShare)));
    second.Image = p.Picture();
    second.Pattern = p.Anim;
    HeldPlace(actor.P, second);
    second.Effect = p.hxDrawFx;
    second.Colour = WithOpacity(second.Colour, OpacityByte(RoundEven(pOpacity * pShare)));
    ApplyDirection(second, double(anim.Angle));
  }
  ApplyDirection(r, double(anim.Angle));
}

}  // namespace

void BuildFrameTable(const TKwAnim& anim, TAnimFrames& table) {
  table.Clear();
  std::vector<const TKwAnKey*> keys;
  for (const auto& child : anim.Children())
    if (IsClass(child.get(), TKwClass::AnKey)) keys.push_back(static_cast<const TKwAnKey*>(child.get()));
  if (keys.empty()) return;
  const int32_t animX = anim.GetAbsX(), animY = anim.GetAbsY();
  TActorTracks tracks;
  if (anim.Interpol) tracks = TracksOf(keys, animX, animY);

  TPartnerIndex partners;
  std::vector<TActor> actors;
  int64_t start = 0;
  for (size_t k = 0; k < keys.size(); ++k) {
    const TKwAnKey& key = *keys[k];
    const TKwAnKey* next = k + 1 < keys.size() ? keys[k + 1] : anim.Rep ? keys.front() : nullptr;
    partners.Fill(next);
    actors.clear();
    int64_t perRow = 0;
    for (const auto& child : key.Children()) {
      if (!IsClass(child.get(), TKwClass::Image)) continue;
      const TKwImage& g = static_cast<const TKwImage&>(*child);
      TActor actor;
      actor.G = PoseOf(g, animX, animY);
      if (!actor.G.Texture) continue;
      const TKwImage* p = next ? partners.Find(g.Id) : nullptr;
      if (!p && !g.Id.empty() && next) continue;  // it leaves before the next key
      actor.P = p ? PoseOf(*p, animX, animY) : actor.G;
      if (!actor.P.Texture) continue;
      actor.Held = g.Picture() != actor.P.Image->Picture() || g.Anim != actor.P.Image->Anim;
      actor.Fade = actor.Held && key.Morph;
      if (g.Interpol && anim.Interpol && !g.Id.empty()) actor.Track = tracks.Find(g.Id);
      perRow += actor.Fade ? 2 : 1;
      actors.push_back(actor);
    }
    const int32_t frames = int32_t(key.Count) + 1;
    if (start + frames > TAnimFrames::kMaxFrames ||
        int64_t(table.RecordCount()) + frames * perRow > TAnimFrames::kMaxRecords) {
      KwLog("animation %s <%d>: frames from key %zu on left out: the table would exceed %lld frames or %lld records",
            anim.Id.c_str(), anim.Key, k + 1, static_cast<long long>(TAnimFrames::kMaxFrames),
            static_cast<long long>(TAnimFrames::kMaxRecords));
      return;
    }
    TAnimFrame* records = table.AddRows(frames, int32_t(perRow));
    for (int32_t j = 0; j < frames; ++j) {
      for (const TActor& actor : actors) {
        FillRecords(actor, anim, key, j, start, records);
        records += actor.Fade ? 2 : 1;
      }
    }
    start += frames;
  }
}

}  // namespace kw
