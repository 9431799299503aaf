// What the line template editor edits, apart from its windows: the points of
// the curve in ascending time, the file they came from, whether they changed
// since, and the axis ranges the curve is drawn in. The editor mirrors it
// into its chart and its table; the file rules and the mouse's geometry live
// here, so they hold whichever view shows the curve.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "instruments/TemplateCurve.h"
#include "mfc/CString.h"

struct TemplateAxes {
  double xMinimum = 0;
  double xMaximum = 60;
  double yMinimum = 0;
  double yMaximum = 100;
};

// A pixel of the chart, as the chart converts a point of the curve.
struct TemplatePixel {
  int x = 0;
  int y = 0;
};

class TemplateDrawing {
 public:
  enum class SaveOutcome { Unmodified, NoPoints, Cancelled, WriteFailed, Saved };
  // Asks the user for a file name ending in ".tlt"; nothing when cancelled.
  using NameAsker = std::function<std::optional<CString>()>;
  // Where a point of the curve lies on the chart; nothing when off the chart.
  using PixelOf = std::function<std::optional<TemplatePixel>(const TemplatePoint&)>;

  const std::vector<TemplatePoint>& Points() const { return points_; }
  const CString& Name() const { return name_; }
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  TemplateAxes& Axes() { return axes_; }
  const TemplateAxes& Axes() const { return axes_; }

  // Before the first point of a greater time, so that points of equal time
  // keep the order they came in; the position taken. Marks the drawing
  // modified.
  size_t Insert(const TemplatePoint& point);
  void Remove(size_t index);
  // Frees the points and forgets the name; the ranges and the modified flag
  // stay, as New leaves them.
  void Clear();

  // Reads the named curve, its ranges widened around the points. A file
  // that cannot be read leaves the drawing empty under that name.
  bool Open(const CString& name);
  // Writes the curve when modified, asking for a name when it has none. The
  // modified flag stays set when the file could not be written, so that
  // closing still offers to save.
  SaveOutcome Save(const NameAsker& askName);
  // Under a new name, whether modified or not.
  SaveOutcome SaveAs(const NameAsker& askName);
  // The warning a failed save shows; empty for the others.
  static CString WarningOf(SaveOutcome outcome, bool savingAs);

  // Half a unit of room around the curve on each side but the time origin.
  void WidenAxes();
  // Rows of the table view (time and value texts) become the points, the
  // ranges widened only to take them in.
  void TakeRows(const std::vector<std::pair<CString, CString>>& rows);

  // The first point whose pixel lies within 3 pixels before and 4 after the
  // pointer on both axes.
  std::optional<size_t> HitAt(TemplatePixel pointer, const PixelOf& pixelOf) const;
  // Drags the point to the pointer's values cut to thousandths and kept in
  // the ranges (time from 0); the values it took. Marks the drawing
  // modified.
  TemplatePoint MoveTo(size_t index, double time, double value);

  // Toward zero, to the thousandths the editor shows.
  static double ToThousandths(double value);

 private:
  std::vector<TemplatePoint> points_;
  CString name_;
  bool modified_ = false;
  TemplateAxes axes_;
};
