#include "instruments/TemplateCurve.h"

#include <algorithm>
#include <cstdint>

#include "datafiles/ProgramTexts.h"
#include "mfc/CFile.h"

namespace {

struct StoredPoint {
  double time;
  double value;
};
static_assert(sizeof(StoredPoint) == 16);

}  // namespace

CString TemplateCurvePath(const CString& name) { return g_strDataRoot + u"\\Templates\\" + name; }

std::optional<std::vector<TemplatePoint>> ReadTemplateCurve(const CString& name) {
  CFile file;
  if (!file.Open(TemplateCurvePath(name), CFile::modeRead | CFile::shareDenyNone)) return std::nullopt;
  try {
    int32_t count = 0;
    if (file.Read(&count, sizeof count) != sizeof count || count < 0 || count > kMaxTemplatePoints) return std::nullopt;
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

double TemplateLength(const std::vector<TemplatePoint>& points) {
  double largest = 0;
  for (const TemplatePoint& p : points) largest = std::max(largest, p.time);
  return largest;
}

int MaxTemplateCopies(size_t points) {
  constexpr size_t kMostCopies = 100000;
  constexpr size_t kMostLaidPoints = size_t{1} << 24;
  const size_t byPoints = points == 0 ? kMostCopies : std::max<size_t>(1, kMostLaidPoints / points);
  return static_cast<int>(std::min(kMostCopies, byPoints));
}
