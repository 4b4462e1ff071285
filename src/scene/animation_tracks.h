// The smooth paths of an animation's actors: for every actor Id, the poses
// it takes at the keys (time = the key's first frame) and, through them, a
// cubic spline per quantity with both ends parabolically terminated (built
// by ALGLIB). Two points give the straight line.
#pragma once

#include <array>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kw {

// A cubic spline through (time, value) points, kept as its pieces so that
// evaluating it is a search and a polynomial.
class TKeySpline {
 public:
  // Builds the spline through the points (times strictly increasing);
  // false, leaving no spline, when there are fewer than two points or a
  // value is not finite.
  bool Build(std::span<const double> times, std::span<const double> values);
  bool Empty() const { return nodes_.empty(); }
  // The value at `time`: the piece whose span holds it (a time on a node
  // takes the piece that ends there), the first or last piece beyond the
  // ends.
  double At(double time) const { return Value(PieceAt(time), time); }
  // The two halves of At, for splines that share their nodes: the piece
  // for a time, and the value of a piece at a time.
  size_t PieceAt(double time) const;
  double Value(size_t piece, double time) const;

 private:
  std::vector<double> nodes_;                  // times, n of them
  std::vector<std::array<double, 4>> pieces_;  // n - 1 polynomials in (time - node)
};

// The quantities an actor's path interpolates, in this order.
enum TTrackValue : uint8_t { tvX, tvY, tvScale, tvAngle, tvScaleX, tvScaleY, tvCount };
using TTrackPoint = std::array<double, tvCount>;

struct TActorTrack {
  std::vector<double> Times;
  std::vector<TTrackPoint> Points;
  std::array<TKeySpline, tvCount> Splines;  // all through the same times
  bool HasSpline = false;
  // Every quantity at `time` (the piece is looked up once).
  TTrackPoint At(double time) const;
};

// The tracks of one animation by actor Id (compared exactly).
class TActorTracks {
 public:
  // Adds a point; a second point of the same Id at the same time (two
  // actors of one Id in one key) is ignored: the first one counts.
  void Add(const std::string& id, double time, const TTrackPoint& point);
  // Builds the splines of every track of at least two points.
  void BuildSplines();
  // The track of `id` when it has splines; none otherwise.
  const TActorTrack* Find(const std::string& id) const;
  bool Empty() const { return tracks_.empty(); }

 private:
  std::unordered_map<std::string, TActorTrack> tracks_;
};

}  // namespace kw
