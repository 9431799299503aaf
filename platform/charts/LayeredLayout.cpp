#include "charts/LayeredLayout.h"

#include <graphviz/gvc.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "charts/FlowChart.h"
#include "win32/SystemLibrary.h"

namespace charts {
namespace {

// Graphviz measures in points, the diagram in document units: one each.
constexpr double kPointsPerInch = 72;

const win32::SystemLibrary& GraphvizLibrary() {
  static const win32::SystemLibrary library(AURELON_GRAPHVIZ_LIBRARY);
  return library;
}

// The layout library's functions and its graph library's (which it opens).
struct GraphvizFunctions {
  AURELON_SYSTEM_SYMBOL(GraphvizLibrary(), gvContext);
  AURELON_SYSTEM_SYMBOL(GraphvizLibrary(), gvLayout);
  AURELON_SYSTEM_SYMBOL(GraphvizLibrary(), gvFreeLayout);
  AURELON_SYSTEM_SYMBOL(GraphvizLibrary(), agopen);
  AURELON_SYSTEM_SYMBOL(GraphvizLibrary(), agclose);
  AURELON_SYSTEM_SYMBOL(GraphvizLibrary(), agnode);
  AURELON_SYSTEM_SYMBOL(GraphvizLibrary(), agedge);
  AURELON_SYSTEM_SYMBOL(GraphvizLibrary(), agsafeset);
  AURELON_SYSTEM_SYMBOL(GraphvizLibrary(), Agdirected);
};

const GraphvizFunctions& Dot() {
  static const GraphvizFunctions functions;
  return functions;
}

// One Graphviz context for the process: making one loads the plugins. Null
// when Graphviz cannot be opened.
GVC_t* Graphviz() {
  static GVC_t* const context = [] {
    const GraphvizFunctions& dot = Dot();
    return GraphvizLibrary().AllFound() ? dot.gvContext() : nullptr;
  }();
  return context;
}

// "%f" with the point: dot reads its attributes in the C numeric locale,
// where the user's decimal comma would cut 1,333333 inches to 1.
std::string Number(double value) {
  char digits[400];
  const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  return std::string(digits, written.ptr);
}

void Set(void* object, const char* name, const std::string& value) {
  Dot().agsafeset(object, const_cast<char*>(name), const_cast<char*>(value.c_str()), const_cast<char*>(""));
}

// The groups of boxes that arrows join, each listing box indexes in
// creation order; groups ordered by their first box.
std::vector<std::vector<int>> Components(const FlowChart& chart, const std::map<const DiagramBox*, int>& index) {
  std::vector<int> parent(chart.Boxes().size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const auto& arrow : chart.Arrows()) {
    const int a = root(index.at(arrow->origin)), b = root(index.at(arrow->destination));
    parent[std::max(a, b)] = std::min(a, b);
  }
  std::map<int, std::vector<int>> groups;
  for (int i = 0; i < static_cast<int>(parent.size()); ++i) groups[root(i)].push_back(i);
  std::vector<std::vector<int>> result;
  for (auto& [first, members] : groups) result.push_back(std::move(members));
  return result;
}

struct Placed {
  std::vector<std::pair<int, DiagramPoint>> boxes;  // box index, top left
  std::vector<std::pair<int, std::vector<DiagramPoint>>> arrows;  // arrow index, route
  double width = 0, height = 0;
};

// A route from a spline: its ends and the end of every Bezier piece.
std::vector<DiagramPoint> Route(Agedge_t* edge, double left, double top) {
  std::vector<DiagramPoint> route;
  const splines* spl = ED_spl(edge);
  if (!spl || spl->size < 1) return route;
  const bezier& curve = spl->list[0];
  auto add = [&](pointf p) { route.push_back(DiagramPoint{p.x - left, top - p.y}); };
  if (curve.sflag) add(curve.sp);
  for (int i = 0; i < curve.size; i += 3) add(curve.list[i]);
  if (curve.size > 0 && (curve.size - 1) % 3 != 0) add(curve.list[curve.size - 1]);
  if (curve.eflag) add(curve.ep);
  return route;
}

class GroupGraph {
 public:
  GroupGraph(const LayeredLayout& layout) : graph_(Dot().agopen(const_cast<char*>("diagram"), *Dot().Agdirected, nullptr)) {
    Set(graph_, "rankdir", layout.orientation == LayoutOrientation::Horizontal ? "LR" : "TB");
    Set(graph_, "ranksep", Number(layout.layerDistance / kPointsPerInch));
    Set(graph_, "nodesep", Number(layout.nodeDistance / kPointsPerInch));
    // The time limit bounds the two searches that take dot's time.
    const double share = std::clamp(layout.timeLimit / 2000.0, 0.05, 10.0);
    Set(graph_, "mclimit", Number(share));
    Set(graph_, "nslimit", Number(20 * share));
    Set(graph_, "nslimit1", Number(20 * share));
  }
  ~GroupGraph() {
    if (laidOut_) Dot().gvFreeLayout(Graphviz(), graph_);
    Dot().agclose(graph_);
  }
  GroupGraph(const GroupGraph&) = delete;
  GroupGraph& operator=(const GroupGraph&) = delete;

  Agnode_t* AddBox(int index, const DiagramBox& box) {
    Agnode_t* node = Dot().agnode(graph_, const_cast<char*>(("b" + std::to_string(index)).c_str()), 1);
    Set(node, "shape", box.style == BoxStyle::Ellipse ? "ellipse" : "box");
    Set(node, "fixedsize", "true");
    Set(node, "label", "");
    Set(node, "width", Number(box.width / kPointsPerInch));
    Set(node, "height", Number(box.height / kPointsPerInch));
    return node;
  }
  Agedge_t* AddArrow(int index, Agnode_t* from, Agnode_t* to) {
    Agedge_t* edge = Dot().agedge(graph_, from, to, const_cast<char*>(("a" + std::to_string(index)).c_str()), 1);
    // No head: the route ends on the box's border.
    Set(edge, "arrowhead", "none");
    return edge;
  }
  bool Layout() {
    laidOut_ = Dot().gvLayout(Graphviz(), graph_, "dot") == 0;
    return laidOut_;
  }
  boxf Bounds() const { return GD_bb(graph_); }

 private:
  Agraph_t* graph_;
  bool laidOut_ = false;
};

bool LayOutGroup(const FlowChart& chart, const LayeredLayout& layout, const std::vector<int>& members,
                 const std::map<const DiagramBox*, int>& index, Placed& placed) {
  GroupGraph graph(layout);
  std::map<int, Agnode_t*> nodes;
  for (int i : members) nodes[i] = graph.AddBox(i, *chart.Boxes()[i]);
  std::vector<std::pair<int, Agedge_t*>> edges;
  for (int a = 0; a < static_cast<int>(chart.Arrows().size()); ++a) {
    const DiagramArrow& arrow = *chart.Arrows()[a];
    const auto from = nodes.find(index.at(arrow.origin));
    if (from == nodes.end()) continue;
    edges.emplace_back(a, graph.AddArrow(a, from->second, nodes.at(index.at(arrow.destination))));
  }
  if (!graph.Layout()) return false;
  const boxf bounds = graph.Bounds();
  placed.width = bounds.UR.x - bounds.LL.x;
  placed.height = bounds.UR.y - bounds.LL.y;
  for (const auto& [i, node] : nodes) {
    const DiagramBox& box = *chart.Boxes()[i];
    const pointf centre = ND_coord(node);
    placed.boxes.emplace_back(i, DiagramPoint{centre.x - bounds.LL.x - box.width / 2, bounds.UR.y - centre.y - box.height / 2});
  }
  for (const auto& [a, edge] : edges) placed.arrows.emplace_back(a, Route(edge, bounds.LL.x, bounds.UR.y));
  return true;
}

}  // namespace

bool LayeredLayout::Arrange(FlowChart& chart) const {
  if (!Graphviz()) return false;
  std::map<const DiagramBox*, int> index;
  for (int i = 0; i < static_cast<int>(chart.Boxes().size()); ++i) index[chart.Boxes()[i].get()] = i;
  // Every group is laid out before anything moves, so a failure changes
  // nothing.
  std::vector<Placed> groups;
  for (const auto& members : Components(chart, index)) {
    groups.emplace_back();
    if (!LayOutGroup(chart, *this, members, index, groups.back())) return false;
  }
  DiagramPoint at{xGap, yGap};
  for (const Placed& group : groups) {
    for (const auto& [i, topLeft] : group.boxes) {
      DiagramBox& box = *chart.Boxes()[i];
      box.left = at.x + topLeft.x;
      box.top = at.y + topLeft.y;
    }
    for (const auto& [a, route] : group.arrows) {
      DiagramArrow& arrow = *chart.Arrows()[a];
      arrow.points.clear();
      for (const DiagramPoint& p : route) arrow.points.push_back(DiagramPoint{at.x + p.x, at.y + p.y});
      // A route Graphviz left out becomes a straight line between the boxes.
      if (arrow.points.size() < 2) chart.AttachEnds(arrow);
    }
    if (multipleGraphsPlacement == GraphsPlacement::Vertical)
      at.y += group.height + yGap;
    else
      at.x += group.width + xGap;
  }
  return true;
}

}  // namespace charts
