// The numbers callers pass to the 2-D chart, and what each does here.
//
// The instruments were written against a chart control whose settings are
// numbers; the enumerations below keep those numbers, so a stored setting or
// a value in a caller's table means the same thing. The table lists every
// setting passed only by number and its effect on this chart:
//
// | Setting (control path)                      | Values  | Effect here                                      |
// |---------------------------------------------|---------|--------------------------------------------------|
// | chart group type                            | 1 2 4 5 | plot, bar, stacked bar, filled area (band)       |
// | data layout                                 | 1 2     | one shared x for all series; an x per series     |
// | axis origin placement                       | 1 2 3   | origin at 0 when in range (else minimum); at the |
// |                                             |         | minimum; at the maximum (bars grow from it)      |
// | axis annotation method                      | 0 1 2 3 | values; values; hidden labels; time labels       |
// | axis option 18 (bar graphs, with method 1)  | 2       | none: labels are drawn by value                  |
// | axis property 16 (bar graphs)               | bool    | the axis is drawn reversed                       |
// | grid line pattern                           | 1 4     | no grid; dotted grid (any other pattern: as line)|
// | grid spacing automatic                      | bool    | none: the grid is always at the label spacing    |
// | label format decimals                       | count   | the decimals of the axis's value labels          |
// | series line pattern                         | 1 - 7   | none, solid, long dash, dotted, short dash,      |
// |                                             |         | long-short-long, dash-dot (see LinePattern)      |
// | series symbol shape                         | 1 - 11  | see SymbolShape                                  |
// | series display state                        | 1 2 3   | shown; hidden; removed (hidden, not in layout)   |
// | marker method ("x" marker, 3 := 2)          | 2       | a vertical line at the marker's x value          |
// | marker style 5.1 / 5.3                      | 3 / 1   | the marker's line pattern and width              |
// | copy to clipboard format                    | 1       | the picture as CF_BITMAP; other formats: false   |
// | bar cluster width 8.6.2                     | 0 - 100 | per cent of a point's slot the bars of it fill   |
// | control property 13 (user changes) := false | bool    | none: this chart never changes itself on input   |
// | action table reset (12.6)                   | -       | none, for the same reason                        |
// | chart area option 8.16 := false             | bool    | none                                             |
// | y2 floating option, group option 2          | -       | none: y2 always sits on the right of the plot    |
// | chart area layout value (twice a text line) | pixels  | right-hand space kept for the y2 axis labels     |
//
// The same for the TChart stand-in (TChart.h), whose settings the spectral
// instruments pass by dispatch number:
//
// | Setting                                     | Values  | Effect here                                      |
// |---------------------------------------------|---------|--------------------------------------------------|
// | axis label option (:= 20)                   | per cent| none: labels are spaced by the room they need    |
// | zoom, panning, legend switches              | bool    | none: this chart neither zooms nor shows legends |
// | colour grid: colour range off, palette on   | bool    | none: cells always take their palette step       |
// | colour grid / surface palette steps (256)   | count   | none: the palette holds the steps added          |
// | colour grid smoothing (the legend)          | bool    | none: cells are drawn flat                       |
// | panel 11 := 5, 14 := 10, 9 := 0, 5 := 0,    | -       | none: the panel is a plain fill of its colour    |
// | 6 := 0 (bevels and border)                  |         |                                                  |
// | 3-D view sub-object 5 (3 := true, 1 := 0),  | -       | none: the view is the parallel projection of     |
// | 3-D view 9 := 100 (perspective)             |         | rotation, elevation, zoom and the two offsets    |
// | chart 27.3 := false, chart 47.3 := false    | bool    | none                                             |
// | surface 313 := true, 11 := false, 12 := true| bool    | none: faces are filled by the palette, no frame  |
// | surface 132 (set while the view is turned)  | bool    | none: the surface is drawn whole every time      |
// | series value colour 0x20000000 (AddXYZ)     | colour  | "no colour of its own": the palette colours it   |
#pragma once

namespace charts {

enum class ChartType : short { Plot = 1, Bar = 2, StackedBar = 4, Area = 5 };

enum class DataLayout : short { SharedX = 1, XPerSeries = 2 };

enum class OriginPlacement : short { Automatic = 1, Minimum = 2, Maximum = 3 };

enum class Annotation : short { Values = 0, ValueLabels = 1, Hidden = 2, TimeLabels = 3 };

enum class LinePattern : short {
  None = 1,
  Solid = 2,
  LongDash = 3,
  Dotted = 4,
  ShortDash = 5,
  LongShortLongDash = 6,
  DashDot = 7,
};

enum class SymbolShape : short {
  None = 1,
  Dot = 2,
  Box = 3,
  Triangle = 4,
  Diamond = 5,
  Star = 6,
  VerticalLine = 7,
  HorizontalLine = 8,
  Cross = 9,
  Circle = 10,
  Square = 11,
};

enum class SeriesState : short { Shown = 1, Hidden = 2, Removed = 3 };

enum class MarkerMethod : short { None = 1, ValueX = 2 };

// The clipboard format of CopyToClipboard that gives a bitmap.
constexpr short kClipboardBitmap = 1;

enum class AxisId { X = 0, Y = 1, Y2 = 2 };

}  // namespace charts
