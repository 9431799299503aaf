// What a settings-changed event changed: the channel's settings before the
// event (the working settings file with the changes recorded before it) and
// after it (with the changes recorded at its time), listed setting by
// setting where they differ.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionStoreText.h"
#include "datafiles/SettingTexts.h"
#include "datafiles/SettingsColumns.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/SettingsRecords.h"
#include "session/CManageEventLabels.h"

namespace {

// Both algorithms keep their rows in ChannelBands, but each fills different arrays of the settings
// block: R the band limits and gains, W the selections.
constexpr int kBandAlgorithm = 'R';
constexpr int kSelectionAlgorithm = 'W';
// These two counts bound the array indexes below. BandNumber counts from 1 in the file and the
// arrays from 0, so band 32 lands at index 31.
constexpr int kBandCount = 32;
constexpr int kSelectionCount = 248;
constexpr int kUnitLength = 10;
// Changes recorded this close to the event belong to it.
constexpr double kEventWindow = 0.05;

// Always three decimals: 0.5 gives "0.500". Two values that differ only further down are still
// listed as a change, though they would print alike.
CString DecimalText(double value) {
  CString text;
  text.Format(u"%.3f", value);
  return text;
}

CString Whole(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

// The recorded changes of one channel up to `until`, from `from` on, applied
// to a block and value.
void ApplyRecordedChanges(int channel, double from, double until, TVirtChannelSettings& block, float& value) {
  // Held for the whole walk, because the position and the change reference both point into the
  // shared list.
  SessionEventStoreLock lock;
  CPtrList& list = GetMultiSettingsList();
  for (POSITION at = list.GetHeadPosition(); at;) {
    const auto& change = *static_cast<const TMultiSettings*>(list.GetNext(at));
    // Stopping here relies on the list being in time order. Both limits are inclusive: a change
    // exactly at `from` or `until` is applied.
    if (change.time > until) break;
    if (change.number != channel || change.time < from) continue;
    // A settings change replaces the whole block and not single fields, so the last one in the
    // span wins. The kind is tested twice because block and value are taken over independently.
    if (ChangesSettings(change.kind)) block = change.settings;
    if (ChangesValue(change.kind)) value = change.value;
  }
}

// The seventeen settings of a block by their index.
double SettingValue(const TVirtChannelSettings& b, int setting) {
  // These numbers are also the ones handed to the label and text lookups, so a renumbering has to
  // reach every function here that tests a setting number. Any number not listed is answered as
  // setting 16.
  switch (setting) {
    case 1: return b.Coefficient1;
    case 2: return b.Coefficient2;
    case 3: return b.AveragingFactor;
    case 4: return b.Option;
    case 5: return b.Type;
    case 6: return b.InputMin;
    case 7: return b.InputMax;
    case 8: return b.OutputMin;
    case 9: return b.OutputMax;
    case 10: return b.TimePeriod;
    case 11: return b.LowCutoffFrequency;
    case 12: return b.HighCutoffFrequency;
    case 13: return b.Order;
    case 14: return b.Ripple;
    case 15: return b.Damping;
    default: return b.NumberOfFilterCoefficients;
  }
}

// Averaging factor, order and number of filter coefficients print without decimals. The option and
// type do too, but the caller tests for those itself.
bool IsWholeSetting(int setting) { return setting == 3 || setting == 13 || setting == 16; }

// Settings whose value is shown as a text of the algorithm rather than as a
// number: the option and type, and the order, ripple and damping of the
// algorithms that use them as choices.
bool HasValueText(int algorithm, int setting) {
  if (setting == 4 || setting == 5) return true;
  if (setting == 13 && (algorithm == 'H' || algorithm == 'I' || algorithm == 'T')) return true;
  if ((setting == 13 || setting == 14) && algorithm == 'G') return true;
  return setting >= 13 && setting <= 15 && algorithm == '9';
}

// The channel type goes along only where the label depends on it; -1 stands for no type. A type
// setting of 2 under algorithm 'A' gives 2 for settings 1 and 2, and -1 for setting 6 unless the
// group is 7 or 12.
int LabelExtra(int group, int algorithm, int setting, int type) {
  if ((algorithm == '?' || algorithm == 'F') && setting == 4) return type;
  if (group == 7 || group == 12) return type;
  if (algorithm == 'A' && (setting == 1 || setting == 2)) return type;
  return -1;
}

// The counterpart of LabelExtra for the value's text: only the option's text can depend on the
// type.
int TextExtra(int algorithm, int setting, int type) {
  const bool typed = algorithm == 5 || algorithm == 12 || algorithm == '?' || algorithm == 'F';
  return typed && setting == 4 ? type : -1;
}

}  // namespace

// Fills the caller's variables from the working file. A channel without a row is no failure: the
// result is true and the variables keep what the caller put in them. False comes only after a
// message was shown, and the block may then be partly filled.
bool CManageEventLabels::ReadStoredSettings(int channel, TVirtChannelSettings& block, float& value, int& algorithm,
                                            int& group) {
  const CString path = SessionSettingsTempPath();
  CADODatabase file;
  if (!OpenDataFile(file, path)) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, path);
    return false;
  }
  try {
    CString sql;
    sql.Format(u"SELECT * FROM VCSettings WHERE VChannelNumber = %d", channel);
    CRecVCSettings row(&file);
    row.Open(CADORecordset::openQuery, sql, true);
    if (!row.IsEOF()) {
      CopyNumericSettingsColumns(row, block);
      const std::u16string_view unit(static_cast<LPCTSTR>(row.OutputUnit));
      // A unit longer than ten characters is cut, so the copy stays inside its field.
      std::copy_n(unit.begin(), std::min<size_t>(unit.size(), kUnitLength), block.OutputUnit);
      value = row.Constant2;
      algorithm = row.AlgorithmID;
      group = row.SettingGroup;
    }
    // Other algorithms have no use for band rows, which saves them the second query.
    if (algorithm != kBandAlgorithm && algorithm != kSelectionAlgorithm) return true;
    sql.Format(u"SELECT * FROM ChannelBands WHERE VChannelNumber = %d ORDER BY BandNumber ASC ", channel);
    CRecChannelBands band(&file);
    band.Open(CADORecordset::openQuery, sql, true);
    for (; !band.IsEOF(); band.MoveNext()) {
      // A row whose number falls outside the array is skipped, so a damaged file cannot make the
      // writes below leave the block.
      const int i = band.BandNumber - 1;
      if (algorithm == kBandAlgorithm && i >= 0 && i < kBandCount) {
        block.BandLCF[i] = band.BandLCF;
        block.BandHCF[i] = band.BandHCF;
        block.BandGain[i] = band.BandGain;
      } else if (algorithm == kSelectionAlgorithm && i >= 0 && i < kSelectionCount) {
        // Brought to 0 or 1 because ListSelectionDifferences compares the stored numbers
        // themselves.
        block.OptionSelection[i] = band.OptionSelection ? 1 : 0;
      }
    }
  } catch (CADOException* error) {
    // The exception arrives as a pointer and the catcher has to free it.
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, u"SettingsTemp.dat");
    return false;
  }
  return true;
}

// Builds two states of the channel and lists where they differ. The list is emptied first, so a
// failed read leaves it empty and not showing the previous event.
void CManageEventLabels::FillDetails(const EventLabelRow& row) {
  m_details.DeleteAllItems();
  TVirtChannelSettings before = NewVirtChannelSettings();
  float beforeValue = 0.0f;
  int algorithm = 0, group = 0;
  if (!ReadStoredSettings(row.channel, before, beforeValue, algorithm, group)) return;
  // No lower limit: every earlier change counts. For an event at 12.00 this takes changes up to
  // 11.95, and the later call those from 12.00 to 12.05.
  ApplyRecordedChanges(row.channel, -INFINITY, row.time - kEventWindow, before, beforeValue);
  // The later state starts as a copy, so only what the event's own changes touched can differ.
  TVirtChannelSettings after = before;
  float afterValue = beforeValue;
  ApplyRecordedChanges(row.channel, row.time, row.time + kEventWindow, after, afterValue);
  if (afterValue != beforeValue) AddDetail(LoadLangString(row.channel <= 500 ? 224 : 6275), DecimalText(afterValue));
  ListSettingDifferences(before, after, algorithm, group);
  if (algorithm == kBandAlgorithm) ListBandDifferences(before, after);
  if (algorithm == kSelectionAlgorithm) ListSelectionDifferences(before, after);
  // An event without a visible difference still gets one row saying so; this has to stay after all
  // the listing calls.
  if (m_details.GetItemCount() == 0) AddDetail(LoadLangString(2694), u"");
}

void CManageEventLabels::AddDetail(const CString& parameter, const CString& value) {
  // Inserting at the current count appends, so rows keep the order in which the differences are
  // found.
  const int item = m_details.InsertItem(m_details.GetItemCount(), parameter);
  m_details.SetItemText(item, 1, value);
}

void CManageEventLabels::ListSettingDifferences(const TVirtChannelSettings& before, const TVirtChannelSettings& after,
                                                int algorithm, int group) {
  const CString unit = store::FieldText(after.OutputUnit, kUnitLength + 2);
  // Letter case is ignored, so a unit going from "hz" to "Hz" is not listed.
  if (store::FieldText(before.OutputUnit, kUnitLength + 2).CompareNoCase(unit) != 0) AddDetail(LoadLangString(233), unit);
  for (int setting = 1; setting <= 16; ++setting) {
    const double was = SettingValue(before, setting);
    const double now = SettingValue(after, setting);
    // Exact comparison is right here: an untouched setting is a copy of the same stored number,
    // not a recomputed one.
    if (was == now) continue;
    const CString parameter =
        GetAlgorithmSettingLabel(group, algorithm, setting, LabelExtra(group, algorithm, setting, after.Type));
    CString value;
    if (HasValueText(algorithm, setting))
      value = GetAlgorithmSettingText(group, algorithm, setting, static_cast<int>(now),
                                      TextExtra(algorithm, setting, after.Type));
    // Reached with an empty value when the setting is a plain number or when the lookup had no
    // text for it; the number is then shown, so the row is never left without a value.
    if (value.IsEmpty()) value = IsWholeSetting(setting) || setting == 4 || setting == 5 ? Whole(static_cast<int>(now))
                                                                                         : DecimalText(now);
    AddDetail(parameter, value);
  }
}

void CManageEventLabels::ListBandDifferences(const TVirtChannelSettings& before, const TVirtChannelSettings& after) {
  // For this algorithm the averaging factor holds the number of bands. It is capped at the array
  // length, so 40 gives 32, and zero or less lists nothing. Bands beyond the later count are not
  // compared.
  const int bands = std::min<int>(after.AveragingFactor, kBandCount);
  const struct {
    // References to arrays of exactly this length: the code stops compiling if the block's arrays
    // and kBandCount ever disagree.
    const float (&before)[kBandCount];
    const float (&after)[kBandCount];
    int text;
  } values[] = {{before.BandLCF, after.BandLCF, 226}, {before.BandHCF, after.BandHCF, 227},
                {before.BandGain, after.BandGain, 2285}};
  for (int band = 1; band <= bands; ++band)
    for (const auto& value : values) {
      if (value.before[band - 1] == value.after[band - 1]) continue;
      CString parameter;
      // If only the gain of band 3 goes from 1 to 2.5, the one row reads text 1116, "3, " and text
      // 2285, with the value "2.500".
      parameter.Format(u"%s %d", LoadLangString(1116).GetString(), band);
      AddDetail(parameter + u", " + LoadLangString(value.text), DecimalText(value.after[band - 1]));
    }
}

void CManageEventLabels::ListSelectionDifferences(const TVirtChannelSettings& before,
                                                  const TVirtChannelSettings& after) {
  // The item is the zero-based index, which the measure name lookup takes as it stands; it was
  // stored in the file as BandNumber item + 1.
  for (int item = 0; item < kSelectionCount; ++item)
    if (before.OptionSelection[item] != after.OptionSelection[item])
      AddDetail(GetEEGMeasureName(item), LoadLangString(after.OptionSelection[item] != 0 ? 470 : 469));
}
