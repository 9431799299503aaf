#include "designer/TemplateDrawing.h"

#include <algorithm>
#include <cmath>

#include "designer/PanelsmithTexts.h"
#include "designer/TemplateTable.h"

namespace {

constexpr int kNoPointsText = 323;
constexpr int kCannotSaveText = 380;
constexpr int kCannotWriteTemplateText = 382;
constexpr double kAxisRoom = 0.5;

}  // namespace

size_t TemplateDrawing::Insert(const TemplatePoint& point) {
  const auto later = std::upper_bound(points_.begin(), points_.end(), point.time,
                                      [](double time, const TemplatePoint& p) { return time < p.time; });
  const size_t position = static_cast<size_t>(later - points_.begin());
  points_.insert(later, point);
  modified_ = true;
  return position;
}

void TemplateDrawing::Remove(size_t index) {
  if (index >= points_.size()) return;
  points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
  modified_ = true;
}

void TemplateDrawing::Clear() {
  points_.clear();
  name_.Empty();
}

bool TemplateDrawing::Open(const CString& name) {
  Clear();
  name_ = name;
  const std::optional<std::vector<TemplatePoint>> curve = ReadTemplateCurve(name);
  if (!curve) return false;
  axes_.xMinimum = 0;
  axes_.xMaximum = 0;
  for (size_t k = 0; k < curve->size(); ++k) {
    const TemplatePoint& p = (*curve)[k];
    axes_.xMaximum = std::max(axes_.xMaximum, p.time);
    axes_.yMinimum = k == 0 ? p.value : std::min(axes_.yMinimum, p.value);
    axes_.yMaximum = k == 0 ? p.value : std::max(axes_.yMaximum, p.value);
    Insert(p);
  }
  WidenAxes();
  modified_ = false;
  return true;
}

TemplateDrawing::SaveOutcome TemplateDrawing::Save(const NameAsker& askName) {
  if (!modified_) return SaveOutcome::Unmodified;
  if (points_.empty()) return SaveOutcome::NoPoints;
  if (name_.IsEmpty()) {
    const std::optional<CString> chosen = askName();
    if (!chosen) return SaveOutcome::Cancelled;
    name_ = *chosen;
  }
  // A write that failed keeps the drawing marked modified: cleared, Close
  // and New would no longer offer to save points that are on no disc.
  if (!WriteTemplateCurve(name_, points_)) return SaveOutcome::WriteFailed;
  modified_ = false;
  return SaveOutcome::Saved;
}

TemplateDrawing::SaveOutcome TemplateDrawing::SaveAs(const NameAsker& askName) {
  if (points_.empty()) return SaveOutcome::NoPoints;
  const std::optional<CString> chosen = askName();
  if (!chosen) return SaveOutcome::Cancelled;
  name_ = *chosen;
  modified_ = true;
  return Save(askName);
}

CString TemplateDrawing::WarningOf(SaveOutcome outcome, bool savingAs) {
  switch (outcome) {
    case SaveOutcome::NoPoints:
      return savingAs ? PanelsmithText(kCannotSaveText)
                      : PanelsmithText(kNoPointsText) + u" " + PanelsmithText(kCannotSaveText);
    case SaveOutcome::WriteFailed:
      return PanelsmithText(kCannotWriteTemplateText);
    default:
      return CString();
  }
}

void TemplateDrawing::WidenAxes() {
  axes_.yMinimum -= kAxisRoom;
  axes_.yMaximum += kAxisRoom;
  axes_.xMaximum += kAxisRoom;
}

void TemplateDrawing::TakeRows(const std::vector<std::pair<CString, CString>>& rows) {
  points_.clear();
  if (rows.empty()) return;
  axes_.xMinimum = 0;
  for (const auto& [timeText, valueText] : rows) {
    const TemplatePoint p{TemplateTable::NumberOf(timeText), TemplateTable::NumberOf(valueText)};
    axes_.xMaximum = std::max(axes_.xMaximum, p.time);
    axes_.yMinimum = std::min(axes_.yMinimum, p.value);
    axes_.yMaximum = std::max(axes_.yMaximum, p.value);
    Insert(p);
  }
}

std::optional<size_t> TemplateDrawing::HitAt(TemplatePixel pointer, const PixelOf& pixelOf) const {
  for (size_t k = 0; k < points_.size(); ++k) {
    const std::optional<TemplatePixel> at = pixelOf(points_[k]);
    if (!at) continue;
    if (at->x >= pointer.x - 3 && at->x < pointer.x + 4 && at->y >= pointer.y - 3 && at->y < pointer.y + 4) return k;
  }
  return std::nullopt;
}

TemplatePoint TemplateDrawing::MoveTo(size_t index, double time, double value) {
  TemplatePoint& p = points_.at(index);
  p.time = std::clamp(ToThousandths(time), 0.0, std::max(0.0, axes_.xMaximum));
  p.value = std::clamp(ToThousandths(value), std::min(axes_.yMinimum, axes_.yMaximum), axes_.yMaximum);
  modified_ = true;
  return p;
}

double TemplateDrawing::ToThousandths(double value) { return std::trunc(value * 1000.0) / 1000.0; }
