// Guide lines of the multi-line graph that follow a source: another
// instrument's threshold, live, and in review what the followed instrument
// reads: a channel's recorded samples, or the history of a general
// constant as the session recorded its changes.
#include <utility>
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionSettingsTemp.h"
#include "db/ChannelSetRecords.h"
#include "db/SettingsRecords.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/ReviewState.h"
#include "datafiles/SessionEventStore.h"

namespace {

int GuideGroup(int guide) { return guide < 2 ? 1 : 2; }
int GuideSeries(int guide) { return guide % 2 == 0 ? CLinegraphInstrument::kGuide1 : CLinegraphInstrument::kGuide2; }

// One query on the working copy whose single row holds the value.
template <class Row, class Read>
int ReadSingleRow(CADODatabase& settings, const CString& sql, int failedCode, Read read) {
  Row row(&settings);
  if (!OpenRecordQuery(row, sql, true)) return failedCode;
  if (row.GetRecordCount() != 1) return failedCode + 1;
  read(row);
  return 0;
}

// The step line of a followed setting: its value at the session's start,
// then a step at each recorded change of its value.
std::vector<std::pair<double, double>> LinkedGuideSteps(float startValue, int number) {
  std::vector<std::pair<double, double>> points{{0.0, startValue}};
  double value = startValue;
  for (const TMultiSettings& change : CopyMultiSettings()) {
    if (change.number != number || !ChangesValue(change.kind)) continue;
    if (change.time == points.back().first) {
      // A change at the time of the previous step only moves that step.
      points.back().second = value = change.value;
      continue;
    }
    points.emplace_back(change.time, value);
    points.emplace_back(change.time, change.value);
    value = change.value;
  }
  points.emplace_back(CLinegraphInstrument::kLineEnd, value);
  return points;
}

}  // namespace

int CLinegraphInstrument::ReadLinkedSettingValue(int number, float& value) {
  CADODatabase settings;
  if (!::OpenDataFile(settings, SessionSettingsTempPath())) return kLinkedNoWorkingCopy;
  CString sql;
  if (acq::IsConstantNumber(number)) {
    sql.Format(_T("SELECT * FROM GeneralConstants WHERE ConstantNumber = %d"), number);
    return ReadSingleRow<CRecGeneralConstant>(settings, sql, kLinkedConstantQueryFailed,
                                              [&](CRecGeneralConstant& row) { value = row.Value; });
  }
  sql.Format(_T("SELECT * FROM VCSettings WHERE VChannelNumber = %d"), number);
  return ReadSingleRow<CRecVCSettings>(settings, sql, kLinkedChannelQueryFailed,
                                       [&](CRecVCSettings& row) { value = row.Constant2; });
}

std::vector<std::pair<double, double>> CLinegraphInstrument::LinkedConstantSteps(int number) {
  float value = 0.0f;
  if (const int code = ReadLinkedSettingValue(number, value); code != 0) {
    CString text;
    text.Format(LoadLangString(1454), code);
    ShowAppMessage(m_hWnd, text + _T("\n") + LoadLangString(6288), MB_OK | MB_ICONEXCLAMATION);
    value = 0.0f;
  }
  return LinkedGuideSteps(value, number);
}

// A followed channel is drawn as it was recorded: one point per valid
// sample of the whole session.
std::vector<std::pair<double, double>> CLinegraphInstrument::ChannelGuidePoints(int channel) const {
  constexpr int kWholeSample = -1;
  int count = 0;
  BlockHeader header;
  float first = acq::kNoData;
  const float* samples =
      m_screen->GetChannelBlock(channel, 0.0, TheReviewState().sessionLength, count, header, kWholeSample, first);
  std::vector<std::pair<double, double>> points;
  for (int i = 0; samples && i < count; ++i)
    if (acq::IsValid(samples[i])) points.emplace_back(header.time + i * header.period, samples[i]);
  return points;
}

void CLinegraphInstrument::DrawLinkedGuideLine(int guide) {
  charts::Chart2D* chart = Chart();
  const Guide& settings = m_guides[guide];
  CInstrument* parent = m_screen->FindInstrument(-1, settings.parentId, true);
  // A guide whose source left the screen keeps its fixed line.
  if (!chart || !parent) return;
  const int number = parent->GetChannelNumber();
  const auto points = acq::IsConstantNumber(number) ? LinkedConstantSteps(number) : ChannelGuidePoints(number);
  charts::ChartData& data = chart->Data(GuideGroup(guide));
  const int series = GuideSeries(guide);
  data.SetBatched(true);
  data.SetPoints(series, static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    data.SetX(series, static_cast<int>(i) + 1, points[i].first);
    data.SetY(series, static_cast<int>(i) + 1, points[i].second);
  }
  data.SetState(series, charts::SeriesState::Shown);
  data.SetBatched(false);
  m_linkedChangesDrawn = GetMultiSettingsCount();
}

void CLinegraphInstrument::ApplyGuideLines() {
  charts::Chart2D* chart = Chart();
  if (!chart || IsSingle() || !TheReviewState().multiSettingsSession) return;
  for (int guide = 0; guide < 4; ++guide) {
    const Guide& settings = m_guides[guide];
    const int group = GuideGroup(guide);
    const bool shown = settings.on && settings.showInReview && (group == 1 || HasY2());
    if (!shown) {
      chart->Data(group).SetState(GuideSeries(guide), charts::SeriesState::Hidden);
      continue;
    }
    DrawThresholdLine(group, GuideSeries(guide), settings.value);
    if (settings.type != 0 && settings.parentId > 0) DrawLinkedGuideLine(guide);
  }
}

void CLinegraphInstrument::UpdateLinkedGuideLines() {
  bool changed = false;
  const bool newSettings = GetMultiSettingsCount() != m_linkedChangesDrawn;
  for (int guide = 0; guide < 4; ++guide) {
    Guide& settings = m_guides[guide];
    if (settings.type == 0 || settings.parentId <= 0 || !settings.on) continue;
    if (settings.type != kGuideFollowsThreshold) {
      // A followed setting is drawn from its history, again when the
      // session has recorded a further change.
      if (charts::Chart2D* chart = Chart(); newSettings || (chart && chart->Data(GuideGroup(guide)).Points(GuideSeries(guide)) == 0))
        DrawLinkedGuideLine(guide);
      continue;
    }
    CInstrument* parent = m_screen->FindInstrument(-1, settings.parentId, true);
    // A source without a threshold leaves the guide where it was.
    if (!parent || !parent->HasThreshold()) continue;
    ThresholdInfo thresholds;
    parent->GetThresholdBlock(thresholds);
    const bool second = settings.followsSecond && parent->HasSecondThreshold();
    const double value = second ? thresholds.threshold2 : thresholds.threshold1;
    charts::Chart2D* chart = Chart();
    if (!chart) continue;
    charts::ChartData& data = chart->Data(GuideGroup(guide));
    const int series = GuideSeries(guide);
    if (value == settings.value && data.Points(series) == 2) continue;
    settings.value = value;
    changed = true;
    DrawThresholdLine(GuideGroup(guide), series, value);
    data.SetPoints(series, 2);
    data.SetX(series, 1, 0.0);
    data.SetY(series, 1, value);
    data.SetX(series, 2, kLineEnd);
    data.SetY(series, 2, value);
  }
  if (changed && m_scalesToGuides) ScaleToGuideLines();
}
