// The canvas's frame journal: a frame's drawing operations written down,
// compared with the last frame's, and drawn only when they differ.
//
// A still screen (a menu waiting for the player) draws the same
// operations thirty times a second, and each frame costs a clear, a
// full-screen background and whatever lies on it: several passes over the
// 3 MB frame for pixels that do not change. The journal catches that case
// before any pixel is touched. Two frames draw the same pixels when both
// begin with a clear (which sets every pixel, whatever was there) and
// their operations are the same in every input the rasteriser reads: the
// kind, the pattern (by address: patterns never change once made, and the
// journal holds them so that an address is never reused while compared),
// the corners bit for bit, the effect, the clip rectangle, filtering and
// the reference mode.
#include <bit>
#include <utility>

#include "platform/canvas/canvas.h"

namespace kw {

namespace {

// A frame with more operations than this is drawn as it goes: the journal
// stays within a few megabytes whatever a game's scripts draw.
constexpr size_t MaxJournal = 1 << 16;

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool SameVertex(const TCanvas::TVertex& a, const TCanvas::TVertex& b) {
  return SameBits(a.X, b.X) && SameBits(a.Y, b.Y) && SameBits(a.U, b.U) && SameBits(a.V, b.V) &&
         a.Colour == b.Colour;
}

}  // namespace

bool TCanvas::TDrawOp::Same(const TDrawOp& o) const {
  if (Kind != o.Kind || Effect != o.Effect) return false;
  if (Kind == TKind::Clear) return true;
  if (Antialias != o.Antialias || Reference != o.Reference || !(Clip == o.Clip) || Pattern != o.Pattern)
    return false;
  const size_t corners = Kind == TKind::Quad ? 4 : 3;
  for (size_t i = 0; i < corners; ++i)
    if (!SameVertex(V[i], o.V[i])) return false;
  return true;
}

void TCanvas::BeginFrame() {
  if (recording_ || flushed_) EndFrame();
  journal_.clear();
  recording_ = true;
  flushed_ = false;
}

bool TCanvas::EndFrame() {
  if (!recording_ && !flushed_) return true;  // no frame was begun: nothing is known
  const bool wasFlushed = flushed_;
  recording_ = false;
  flushed_ = false;
  if (wasFlushed) {
    // Drawn as it went: there is no whole journal to compare the next
    // frame with.
    journal_.clear();
    lastJournal_.clear();
    lastValid_ = false;
    return true;
  }
  bool same = lastValid_ && !journal_.empty() && journal_.front().Kind == TDrawOp::TKind::Clear &&
              journal_.size() == lastJournal_.size();
  for (size_t i = 0; same && i < journal_.size(); ++i) same = journal_[i].Same(lastJournal_[i]);
  if (!same) Replay(journal_);
  // The frame just ended is the one to compare the next with; the one
  // before it (and the patterns only it held) is let go.
  std::swap(journal_, lastJournal_);
  journal_.clear();
  lastValid_ = true;
  return !same;
}

void TCanvas::Record(TDrawOp op) {
  op.Antialias = antialias_;
  op.Reference = reference_;
  op.Clip = clip_;
  journal_.push_back(std::move(op));
  if (journal_.size() >= MaxJournal) Flush();
}

void TCanvas::Flush() {
  recording_ = false;
  flushed_ = true;
  Replay(journal_);
  journal_.clear();
}

void TCanvas::SubmitQuad(const TTexture* texture, int pattern, const std::array<TVertex, 4>& v,
                         uint32_t effect) {
  if (!recording_) {
    lastValid_ = false;
    DrawQuad(texture ? &texture->Pattern(pattern) : nullptr, v, effect);
    return;
  }
  TDrawOp op;
  op.Kind = TDrawOp::TKind::Quad;
  op.Effect = effect;
  if (texture) op.Pattern = texture->SharedPattern(pattern);
  op.V = v;
  Record(std::move(op));
}

void TCanvas::SubmitTriangle(const TVertex& a, const TVertex& b, const TVertex& c, uint32_t effect) {
  if (!recording_) {
    lastValid_ = false;
    DrawTriangle(nullptr, a, b, c, DecodeEffect(effect));
    return;
  }
  TDrawOp op;
  op.Kind = TDrawOp::TKind::Triangle;
  op.Effect = effect;
  op.V = {a, b, c, TVertex{}};
  Record(std::move(op));
}

void TCanvas::Replay(const std::vector<TDrawOp>& ops) {
  // The settings as the caller left them come back after the replay.
  const TClipRect clip = clip_;
  const bool antialias = antialias_, reference = reference_;
  for (const TDrawOp& op : ops) {
    if (op.Kind == TDrawOp::TKind::Clear) {
      FillTarget(op.Effect);
      continue;
    }
    clip_ = op.Clip;
    antialias_ = op.Antialias;
    reference_ = op.Reference;
    if (op.Kind == TDrawOp::TKind::Quad) DrawQuad(op.Pattern.get(), op.V, op.Effect);
    else DrawTriangle(nullptr, op.V[0], op.V[1], op.V[2], DecodeEffect(op.Effect));
  }
  clip_ = clip;
  antialias_ = antialias;
  reference_ = reference;
}

}  // namespace kw
