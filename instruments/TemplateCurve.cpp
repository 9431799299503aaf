/*
 * Keeps curves in files and lays them onto one or two chart series. ReadTemplateCurve and
 * WriteCurveFile share one layout, a count followed by StoredPoint records, so a change to one
 * needs the same change in the other. The two Lay functions make room with TemplateLines::Allocate
 * before they fill points with Set. Chart points count from 1 and the vectors from 0, hence the +
 * 1 in their loops.
 */
#include "instruments/TemplateCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "charts/ChartData.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CFile.h"
#include "win32/FileApi.h"

namespace {

struct StoredPoint {
  double time;
  double value;
};
// Records move to and from the file as raw bytes, so another size or padding would misread stored
// curves.
static_assert(sizeof(StoredPoint) == 16);

}  // namespace

CString TemplateCurvePath(const CString& name) { return g_strDataRoot + u"\\Templates\\" + name; }

std::optional<std::vector<TemplatePoint>> ReadTemplateCurve(const CString& name) {
  CFile file;
  if (!file.Open(TemplateCurvePath(name), CFile::modeRead | CFile::shareDenyNone)) return std::nullopt;
  try {
    int32_t count = 0;
    if (file.Read(&count, sizeof count) != sizeof count || count < 0 || count > kMaxTemplatePoints) return std::nullopt;
    // Checked before the vector is sized by the file's own count: 40 bytes hold (40 - 4) / 16 = 2
    // whole points, so a count of 3 is refused.
    const ULONGLONG available = (file.GetLength() - sizeof count) / sizeof(StoredPoint);
    if (static_cast<ULONGLONG>(count) > available) return std::nullopt;
    std::vector<StoredPoint> stored(static_cast<size_t>(count));
    const UINT bytes = static_cast<UINT>(stored.size() * sizeof(StoredPoint));
    if (bytes > 0 && file.Read(stored.data(), bytes) != bytes) return std::nullopt;
    std::vector<TemplatePoint> points(stored.size());
    std::transform(stored.begin(), stored.end(), points.begin(),
                   [](const StoredPoint& p) { return TemplatePoint{p.time, p.value}; });
    return points;
  } catch (CFileException* e) {
    e->Delete();
    return std::nullopt;
  }
}

namespace {

bool WriteCurveFile(const CString& path, const std::vector<TemplatePoint>& points) {
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return false;
  try {
    const int32_t count = static_cast<int32_t>(points.size());
    file.Write(&count, sizeof count);
    std::vector<StoredPoint> stored(points.size());
    std::transform(points.begin(), points.end(), stored.begin(),
                   [](const TemplatePoint& p) { return StoredPoint{p.time, p.value}; });
    if (!stored.empty()) file.Write(stored.data(), static_cast<UINT>(stored.size() * sizeof(StoredPoint)));
    // Closed inside the try, since a failure while closing must also count as a failed write.
    file.Close();
    return true;
  } catch (CFileException* e) {
    e->Delete();
    file.Abort();
    return false;
  }
}

}  // namespace

bool WriteTemplateCurve(const CString& name, const std::vector<TemplatePoint>& points) {
  if (points.size() > static_cast<size_t>(kMaxTemplatePoints)) return false;
  const CString path = TemplateCurvePath(name);
  const CString partial = path + u".partial";
  // The move runs after WriteCurveFile has closed a complete file; if either step fails, the
  // partial file is deleted.
  if (WriteCurveFile(partial, points) && ::MoveFileEx(partial, path, MOVEFILE_REPLACE_EXISTING)) return true;
  ::DeleteFile(partial);
  return false;
}

double TemplateLength(const std::vector<TemplatePoint>& points) {
  double largest = 0;
  for (const TemplatePoint& p : points) largest = std::max(largest, p.time);
  return largest;
}

int MaxTemplateCopies(size_t points) {
  constexpr size_t kMostCopies = 100000;
  constexpr size_t kMostLaidPoints = size_t{1} << 24;
  // No points would divide by zero and get the fixed cap; 1,000,000 points allow 16777216 /
  // 1000000 = 16 copies.
  const size_t byPoints = points == 0 ? kMostCopies : std::max<size_t>(1, kMostLaidPoints / points);
  return static_cast<int>(std::min(kMostCopies, byPoints));
}

double TemplateLines::ValueOf(double stored) const {
  // Percent of the span above the minimum: 25 on a scale from 20 to 60 gives 25 * 40 / 100 + 20 =
  // 30.
  return amplitudeRelative ? stored * std::fabs(scaleMaximum - scaleMinimum) / 100.0 + scaleMinimum : stored;
}

void TemplateLines::Allocate(int count) const {
  data->SetPoints(lower, count);
  if (upper != 0) data->SetPoints(upper, count);
}

void TemplateLines::Set(int index, double time, double value) const {
  data->SetX(lower, index, time);
  data->SetY(lower, index, value - halfSpread);
  if (upper == 0) return;
  data->SetX(upper, index, time);
  data->SetY(upper, index, value + halfSpread);
}

double LayTemplateCopy(const TemplateLines& lines, const std::vector<TemplatePoint>& points, int copy, double shift) {
  const int n = static_cast<int>(points.size());
  const int first = copy * n;
  // Copy 2 of a five-point curve makes room for 15 points and fills 11 to 15.
  lines.Allocate(first + n);
  for (int k = 0; k < n; ++k) lines.Set(first + k + 1, points[k].time + shift, lines.ValueOf(points[k].value));
  return TemplateLength(points);
}

double LayTemplateOverSession(const TemplateLines& lines, const std::vector<TemplatePoint>& points, double session) {
  const int n = static_cast<int>(points.size());
  const double length = TemplateLength(points);
  // The recording ends the curve: its first point at or past the session's
  // end is the last one laid.
  int placed = 0;
  double reached = 0.0;
  while (placed < n && reached < session) reached = points[static_cast<size_t>(placed++)].time;
  const bool once = length <= 0.0 || reached >= session || n == 0;
  int copies = 1;
  if (!once) {
    // Here the whole first copy lies before the session's end, so length is above 0 and below
    // session.
    const double whole = std::floor(session / length);
    // A part cycle needs a copy of its own: 25 seconds over a length of 10 give 2 whole and 3
    // needed.
    const double needed = whole + (session - whole * length > 0 ? 1 : 0);
    copies = static_cast<int>(std::min<double>(needed, MaxTemplateCopies(points.size())));
  }
  // The first copy, cut where the recording ends; room for the later ones.
  lines.Allocate(once ? placed : copies * n);
  for (int k = 0; k < placed; ++k) lines.Set(k + 1, points[k].time, lines.ValueOf(points[k].value));
  if (once) return length;
  charts::ChartData& data = *lines.data;
  int last = n;
  double end = length;
  for (int i = n; i < copies * n; ++i) {
    end = data.X(lines.lower, i - n + 1) + length;
    // The lower series holds value - halfSpread, so adding it back gives Set the centre again.
    lines.Set(i + 1, end, data.Y(lines.lower, i - n + 1) + lines.halfSpread);
    last = i + 1;
    if (end >= session) break;
  }
  // Cuts off the room allocated past the point that reached the session's end.
  data.SetLastPoint(lines.lower, last);
  if (lines.upper != 0) data.SetLastPoint(lines.upper, last);
  return end;
}
