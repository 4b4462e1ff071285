// The untangling puzzles: ten draggable nodes joined by seventeen edges;
// the player moves the nodes until no edge crosses another. The element the
// helpers are given holds, as the children of its first child, the ten
// nodes; an edge runs between the centres of its nodes, a node's centre
// being its absolute position plus (25, 25). The render half draws every
// edge as a band, red where it crosses another and green where it is free,
// with a pulsing grey core; the update half marks the nodes and tells the
// game whether the knot is undone.
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/canvas/canvas.h"
#include "platform/canvas/render_device.h"
#include "scene/game_helpers.h"
#include "scene/game_root.h"

namespace kw {

namespace {

constexpr size_t kNodeCount = 10;
constexpr int32_t kNodeCentre = 25;
constexpr double kBandHalfWidth = 3;
constexpr uint32_t kCrossedColour = 0x7F0000FFu;  // half-opaque red
constexpr uint32_t kFreeColour = 0x7F00FF00u;     // half-opaque green
constexpr uint32_t kBandEffect = 1284;            // alpha blending
constexpr uint32_t kCoreEffect = 260;             // additive

// The ring 0-1 ... 7-0, nodes 0 to 3 joined to 8, 4 to 7 joined to 9, and
// 8 joined to 9.
constexpr std::array<TGraphEdge, 17> kLevel6Edges{{
    {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 0},
    {0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 9}, {5, 9}, {6, 9}, {7, 9}, {8, 9},
}};

// A pentagonal prism: the outer ring 0-4, the inner ring 5-9, the spokes
// i to i + 5, and two diagonals across its side faces (0-6, 2-8). It is
// planar, so every tangle of it can be undone.
constexpr std::array<TGraphEdge, 17> kLevel4Edges{{
    {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {5, 6}, {6, 7}, {7, 8}, {8, 9},
    {9, 5}, {0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 9}, {0, 6}, {2, 8},
}};

int64_t Cross(TGraphPoint o, TGraphPoint a, TGraphPoint b) {
  return int64_t(a.X - o.X) * (b.Y - o.Y) - int64_t(a.Y - o.Y) * (b.X - o.X);
}

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// Whether p, known to be on the line through a and b, lies within their box.
bool WithinBox(TGraphPoint a, TGraphPoint b, TGraphPoint p) {
  return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
         p.Y <= std::max(a.Y, b.Y);
}

bool SamePoint(TGraphPoint a, TGraphPoint b) { return a.X == b.X && a.Y == b.Y; }

// The nodes' centres, rounded to whole pixels; empty when the element's
// first child holds fewer than ten nodes.
std::vector<TGraphPoint> NodeCentres(TKwElement& board) {
  if (board.ChildCount() == 0) return {};
  TKwElement& holder = *board.Child(0);
  if (holder.ChildCount() < kNodeCount) return {};
  std::vector<TGraphPoint> centres;
  for (size_t i = 0; i < kNodeCount; ++i) {
    TKwElement& node = *holder.Child(i);
    centres.push_back({node.GetAbsX() + kNodeCentre, node.GetAbsY() + kNodeCentre});
  }
  return centres;
}

// The grey of the bands' core: it pulses over 60 values of DT, from 112
// down to 83 and back up.
uint32_t CoreColour(TKwElement& board) {
  const int64_t dt = int64_t(std::llround(NumberOf(board, "DT")));
  const int64_t t = ((dt % 60) + 60) % 60;
  const uint32_t level = uint32_t(t < 30 ? 112 - (t % 30) : (t % 30) + 83);
  return 0xFF000000u | level | (level << 8) | (level << 16);
}

// A band 6 pixels wide along the edge: two triangles whose corners lie
// 3 pixels to either side of the line. An edge of no length draws nothing.
void DrawBand(TCanvas& canvas, TGraphPoint a, TGraphPoint b, uint32_t colour, uint32_t effect) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return;
  const double nx = -dy / length * kBandHalfWidth, ny = dx / length * kBandHalfWidth;
  const TPointF a1{a.X + nx, a.Y + ny}, b1{b.X + nx, b.Y + ny};
  const TPointF b2{b.X - nx, b.Y - ny}, a2{a.X - nx, a.Y - ny};
  canvas.FillTriangle(a1, b1, b2, colour, effect);
  canvas.FillTriangle(a1, b2, a2, colour, effect);
}

void RenderGraph(TBuiltinCall& c, std::span<const TGraphEdge> edges) {
  TKwElement* board = AnyElementArg(c);
  if (!board) return;
  TDevice* device = DeviceOf(*board);
  const std::vector<TGraphPoint> nodes = NodeCentres(*board);
  if (!device || nodes.empty()) return;
  const std::vector<bool> crossed = CrossedEdges(nodes, edges);
  TCanvas& canvas = device->Canvas();
  const bool antialias = canvas.Antialias();
  canvas.SetAntialias(true);
  for (size_t i = 0; i < edges.size(); ++i)
    DrawBand(canvas, nodes[size_t(edges[i].A)], nodes[size_t(edges[i].B)], crossed[i] ? kCrossedColour : kFreeColour,
             kBandEffect);
  const uint32_t core = CoreColour(*board);
  for (const TGraphEdge& e : edges) DrawBand(canvas, nodes[size_t(e.A)], nodes[size_t(e.B)], core, kCoreEffect);
  canvas.SetAntialias(antialias);
}

// The update half. Each node shows frame 1 while it ends an edge that
// crosses another and frame 0 otherwise, so the player sees which nodes
// are still caught; the element's values CROSSED (the number of edges that
// cross another) and SOLVED (1 once no edge crosses, else 0) tell the
// game's scripts how far the knot is undone. Values the game did not
// declare are not made.
void UpdateGraph(TBuiltinCall& c, std::span<const TGraphEdge> edges) {
  TKwElement* board = AnyElementArg(c);
  if (!board) return;
  const std::vector<TGraphPoint> nodes = NodeCentres(*board);
  if (nodes.empty()) return;
  const std::vector<bool> crossed = CrossedEdges(nodes, edges);
  std::array<bool, kNodeCount> caught{};
  int32_t count = 0;
  for (size_t i = 0; i < edges.size(); ++i) {
    if (!crossed[i]) continue;
    ++count;
    caught[size_t(edges[i].A)] = caught[size_t(edges[i].B)] = true;
  }
  TKwElement& holder = *board->Child(0);
  for (size_t i = 0; i < kNodeCount; ++i) SetIntegerAt(*holder.Child(i), "ANIM", caught[i] ? 1 : 0);
  SetIntegerAt(*board, "CROSSED", count);
  SetIntegerAt(*board, "SOLVED", count == 0 ? 1 : 0);
}

}  // namespace

bool SegmentsCross(TGraphPoint p1, TGraphPoint p2, TGraphPoint q1, TGraphPoint q2) {
  if (SamePoint(p1, q1) || SamePoint(p1, q2) || SamePoint(p2, q1) || SamePoint(p2, q2)) return false;
  const int d1 = Sign(Cross(q1, q2, p1)), d2 = Sign(Cross(q1, q2, p2));
  const int d3 = Sign(Cross(p1, p2, q1)), d4 = Sign(Cross(p1, p2, q2));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  // Touching: an end of one segment lies on the other.
  return (d1 == 0 && WithinBox(q1, q2, p1)) || (d2 == 0 && WithinBox(q1, q2, p2)) ||
         (d3 == 0 && WithinBox(p1, p2, q1)) || (d4 == 0 && WithinBox(p1, p2, q2));
}

std::vector<bool> CrossedEdges(std::span<const TGraphPoint> nodes, std::span<const TGraphEdge> edges) {
  std::vector<bool> crossed(edges.size(), false);
  auto at = [&nodes](int i) { return nodes[size_t(i)]; };
  for (size_t i = 0; i < edges.size(); ++i) {
    for (size_t j = i + 1; j < edges.size(); ++j) {
      const TGraphEdge& e = edges[i];
      const TGraphEdge& f = edges[j];
      // Edges of a common node meet there and never count as crossing.
      if (e.A == f.A || e.A == f.B || e.B == f.A || e.B == f.B) continue;
      if (SegmentsCross(at(e.A), at(e.B), at(f.A), at(f.B))) crossed[i] = crossed[j] = true;
    }
  }
  return crossed;
}

std::span<const TGraphEdge> Level6Graph() { return kLevel6Edges; }
std::span<const TGraphEdge> Level4Graph() { return kLevel4Edges; }

// ZarelLev6Log_Rend(element), ZarelLev6Log_Upd(element): the puzzle of
// the ring of eight with its two hubs.
bool ZarelLev6LogRend(TBuiltinCall& c) {
  RenderGraph(c, kLevel6Edges);
  return true;
}
bool ZarelLev6LogUpd(TBuiltinCall& c) {
  UpdateGraph(c, kLevel6Edges);
  return true;
}

// ZarelLev4InLog_Rend(element), ZarelLev4InLog_Upd(element): the same
// puzzle on the pentagonal prism.
bool ZarelLev4InLogRend(TBuiltinCall& c) {
  RenderGraph(c, kLevel4Edges);
  return true;
}
bool ZarelLev4InLogUpd(TBuiltinCall& c) {
  UpdateGraph(c, kLevel4Edges);
  return true;
}

}  // namespace kw
