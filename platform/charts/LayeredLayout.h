// The layered layout of a diagram, done by Graphviz's "dot": boxes go into
// layers along the orientation, arrows become routes between them. Each
// group of boxes joined by arrows is laid out apart and the groups are
// placed one after another, below each other or side by side.
#pragma once

namespace charts {

class FlowChart;

enum class LayoutOrientation { Horizontal = 0, Vertical = 1 };
enum class GraphsPlacement { Vertical = 0, Horizontal = 1 };

class LayeredLayout {
 public:
  // Horizontal: layers run left to right; vertical: top to bottom.
  LayoutOrientation orientation = LayoutOrientation::Vertical;
  // Between layers and between the boxes of a layer, in document units.
  double layerDistance = 64;
  double nodeDistance = 48;
  // The margin left and above the laid-out groups, and between them.
  double xGap = 16;
  double yGap = 16;
  // Long arrows pass through the layers between their ends. Dot always
  // does this; the setting is kept for the callers that set it.
  bool splitLayers = true;
  // Milliseconds that the layout may take at most; it bounds dot's
  // crossing minimisation and network simplex in proportion.
  int timeLimit = 10000;
  GraphsPlacement multipleGraphsPlacement = GraphsPlacement::Vertical;

  // Moves the chart's boxes and routes its arrows; false (nothing changed)
  // when Graphviz cannot lay the diagram out.
  bool Arrange(FlowChart& chart) const;
};

}  // namespace charts
