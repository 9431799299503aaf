#include "instruments/TBBeatInfo.h"

#include <charconv>

#include "mfc/TCharHelpers.h"

namespace bbeat {

namespace {

// Splits at every separator, keeping empty pieces: "a||b" gives three
// pieces and "" gives one.
std::vector<CString> SplitKeepingEmpty(const CString& text, TCHAR separator) {
  std::vector<CString> pieces;
  int start = 0;
  for (int at = text.Find(separator); at >= 0; at = text.Find(separator, start)) {
    pieces.push_back(text.Mid(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.Mid(start));
  return pieces;
}

}  // namespace

std::vector<TBBeatInfo> ReadPhases(const CString& text) {
  std::vector<TBBeatInfo> phases;
  // One working record for the whole list: fields a part lacks keep the
  // values of the part before it.
  TBBeatInfo working;
  for (const CString& part : SplitKeepingEmpty(text, u'|')) {
    const std::vector<CString> fields = SplitKeepingEmpty(part, u';');
    if (fields.size() > 0) working.StartBeat = _tstof(fields[0]);
    if (fields.size() > 1) working.EndBeat = _tstof(fields[1]);
    if (fields.size() > 2) working.Duration = _ttoi(fields[2]);
    if (fields.size() > 3) working.Label = fields[3];
    phases.push_back(working);
  }
  return phases;
}

namespace {

// "%.1f" with the point, as ReadPhases reads it: the programs run with the
// user's numeric locale, under which "%.1f" may write a comma and a stored
// 7.3 Hz would read back as 7.
CString OneDecimal(double value) {
  char digits[400];
  const auto written = std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::fixed, 1);
  *written.ptr = 0;
  return CString(digits);
}

}  // namespace

CString PhasesText(const std::vector<TBBeatInfo>& phases) {
  CString text;
  for (size_t i = 0; i < phases.size(); ++i) {
    if (i > 0) text += u'|';
    const TBBeatInfo& phase = phases[i];
    text.AppendFormat(u"%s;%s;%d;%s;", OneDecimal(phase.StartBeat).GetString(), OneDecimal(phase.EndBeat).GetString(),
                      phase.Duration, phase.Label.GetString());
  }
  return text;
}

std::int32_t TotalDuration(const std::vector<TBBeatInfo>& phases) {
  std::int32_t total = 0;
  for (const TBBeatInfo& phase : phases) total += phase.Duration;
  return total;
}

}  // namespace bbeat
