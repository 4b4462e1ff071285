/*
 * Builds and evaluates smooth per-actor paths. TActorTracks::Add collects each Id's (time, point)
 * pairs with strictly increasing times. BuildSplines then fits one ALGLIB cubic spline per
 * quantity through those same times. Find hands out only tracks where every quantity's spline was
 * built. TActorTrack::At finds the piece once, on the first spline, and reuses that index for
 * every quantity; this works because all of a track's splines share their nodes.
 */
#include "scene/animation_tracks.h"

#include <cmath>

#include <interpolation.h>

#include "platform/base/log.h"

namespace kw {

bool TKeySpline::Build(std::span<const double> times, std::span<const double> values) {
  nodes_.clear();
  pieces_.clear();
  // Extra entries in the longer span are ignored; fewer than two pairs fail with both vectors
  // already cleared.
  const size_t n = std::min(times.size(), values.size());
  if (n < 2) return false;
  // A single NaN or infinity rejects the whole spline.
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(times[i]) || !std::isfinite(values[i])) return false;
  try {
    alglib::real_1d_array x, y;
    x.setcontent(alglib::ae_int_t(n), times.data());
    y.setcontent(alglib::ae_int_t(n), values.data());
    alglib::spline1dinterpolant spline;
    // Boundary type 0 at both ends: parabolically terminated.
    alglib::spline1dbuildcubic(x, y, alglib::ae_int_t(n), 0, 0.0, 0, 0.0, spline);
    alglib::ae_int_t count = 0;
    alglib::real_2d_array table;
    // spline1dunpack gives count nodes and count - 1 rows: left node, right node, then the four
    // coefficients in powers of (t - left node).
    alglib::spline1dunpack(spline, count, table);
    nodes_.reserve(size_t(count));
    pieces_.reserve(size_t(count) - 1);
    for (alglib::ae_int_t i = 0; i + 1 < count; ++i) {
      nodes_.push_back(table[i][0]);
      pieces_.push_back({table[i][2], table[i][3], table[i][4], table[i][5]});
    }
    // The last node is the right end of the last piece, so nodes_ ends with count entries, one
    // more than pieces_.
    nodes_.push_back(table[count - 2][1]);
  } catch (const alglib::ap_error& error) {
    KwLog("animation path: spline through %zu points not built: %s", n, error.msg.c_str());
    // Any ALGLIB error leaves both vectors empty, so Empty() is true and Value returns 0.
    nodes_.clear();
    pieces_.clear();
    return false;
  }
  return true;
}

// Bisection keeps l < r. With nodes 0, 10, 20: time 10 gives piece 0, time 15 gives piece 1, time
// -5 gives 0 and time 30 gives 1.
size_t TKeySpline::PieceAt(double time) const {
  // Value then rejects piece 0 as out of range and returns 0.
  if (pieces_.empty()) return 0;
  // The search ALGLIB's own evaluation makes: the piece l with
  // node[l] < time <= node[l + 1], held to the first and last piece.
  size_t l = 0, r = nodes_.size() - 1;
  while (l + 1 != r) {
    const size_t m = (l + r) / 2;
    if (nodes_[m] >= time) r = m;
    else l = m;
  }
  return l;
}

double TKeySpline::Value(size_t piece, double time) const {
  if (piece >= pieces_.size()) return 0;
  const std::array<double, 4>& c = pieces_[piece];
  const double t = time - nodes_[piece];
  // Horner form of c0 + c1 t + c2 t^2 + c3 t^3.
  return c[0] + t * (c[1] + t * (c[2] + t * c[3]));
}

TTrackPoint TActorTrack::At(double time) const {
  TTrackPoint point{};
  const size_t piece = Splines[0].PieceAt(time);
  for (size_t q = 0; q < tvCount; ++q) point[q] = Splines[q].Value(piece, time);
  return point;
}

void TActorTracks::Add(const std::string& id, double time, const TTrackPoint& point) {
  TActorTrack& track = tracks_[id];
  // Any time not later than the last one is dropped, not only an equal one; this keeps Times
  // strictly increasing, as Build needs. The map entry is created even when the point is dropped.
  if (!track.Times.empty() && track.Times.back() >= time) return;
  track.Times.push_back(time);
  track.Points.push_back(point);
}

void TActorTracks::BuildSplines() {
  std::vector<double> values;
  for (auto& [id, track] : tracks_) {
    // Such tracks keep HasSpline false, so Find returns none for them.
    if (track.Times.size() < 2) continue;
    track.HasSpline = true;
    for (size_t q = 0; q < tvCount; ++q) {
      values.clear();
      for (const TTrackPoint& p : track.Points) values.push_back(p[q]);
      // One failed quantity marks the whole track unusable, but the remaining quantities are still
      // built.
      if (!track.Splines[q].Build(track.Times, values)) track.HasSpline = false;
    }
  }
}

const TActorTrack* TActorTracks::Find(const std::string& id) const {
  auto it = tracks_.find(id);
  return it != tracks_.end() && it->second.HasSpline ? &it->second : nullptr;
}

}  // namespace kw
