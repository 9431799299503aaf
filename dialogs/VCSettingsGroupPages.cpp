// The pages of the settings editor that need more than a few labelled
// rows: time periods with reaction tests and heart-beat intervals, options
// with window functions and item selection, event averaging with the area
// under the curve and the electrode sites, feedback comparators and NN
// statistics, slow cortical potentials and four-band measures,
// time-frequency analysis, multi-band processing and Z-score thresholds;
// and what the page's radios, its first check box and its band edits do
// when the user changes them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/ChannelSetInstance.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/SettingTexts.h"
#include "mfc/CRect.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/CVCSettings.h"
#include "datafiles/SessionEventStore.h"

namespace {

using Editor = CVCSettings;

// A row number picks the matching entry in the label, edit and list tables, so their orders must
// stay in step. There are five labelled rows but four lists, so a list row takes 0 to 3. The fifth
// row ends in the text control kText5 instead of an edit.
constexpr int kPageRowLabels[] = {Editor::kLabel1, Editor::kLabel2, Editor::kLabel3, Editor::kLabel4, Editor::kLabel5};
constexpr int kPageRowEdits[] = {Editor::kEdit1, Editor::kEdit2, Editor::kEdit3, Editor::kEdit4, Editor::kText5};
constexpr int kPageLists[] = {Editor::kList1, Editor::kList2, Editor::kList3, Editor::kList4};
// The four band edges of a four-band page and the labels above them.
constexpr int kBandEdgeEdits[] = {Editor::kEdit2, Editor::kEdit3, Editor::kEdit4, Editor::kEdit5};
// These labels start at the second row, which leaves kLabel1 and kEdit1 free for the time period
// on the same page.
constexpr int kBandEdgeLabels[] = {Editor::kLabel2, Editor::kLabel3, Editor::kLabel4, Editor::kLabel5};
constexpr int kTwoSiteMeasures = 76;
constexpr int kEEGSites = 19;
constexpr int kWindowTypes = 5;
constexpr double kLargestSetting = 10000.0;

CString PageText(int number) { return LoadLangString(number); }

// The format must take exactly one floating-point value. The double parameter also converts
// whole-number arguments, such as the integer upper limit in CheckBandEdges, which would not match
// a %f if passed straight to Format.
CString PrintedBound(LPCTSTR format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

// Text 840: "enter a value between <low> and <high>", both printed alike.
CString RangeMessage(LPCTSTR format, double low, double high) {
  return FormatMessageText(PageText(840), {PrintedBound(format, low), PrintedBound(format, high)});
}

// Fractions are refused, not rounded: for the range 1 to 8, 3 passes while 3.5 fails because its
// truncated value is 3. Both bounds belong to the range.
bool IsWholeNumberIn(double value, double low, double high) {
  return value == std::trunc(value) && value >= low && value <= high;
}

std::vector<CString> TextList(std::initializer_list<int> numbers) {
  std::vector<CString> texts;
  for (const int number : numbers) texts.push_back(PageText(number));
  return texts;
}

bool IsBeatInterval(int algorithm) { return algorithm == 84 || algorithm == 102 || algorithm == 105; }
bool IsReactionAlgorithm(int algorithm) { return algorithm == 72 || algorithm == 73; }
bool IsEventAveraging(int algorithm) { return algorithm == 54 || algorithm == 59 || algorithm == 71; }
bool IsSlowPotential(int algorithm) { return algorithm == 97 || algorithm == 98; }
bool IsFourBandAlgorithm(int algorithm) { return algorithm == 62 || algorithm == 79 || algorithm == 80; }
// A second input whose option picks target A or B (or stimulus A or B).
bool TakesTargetFlag(int flag) { return flag == 1 || flag == 3; }

// "<text> (ms). Valor por defecto: <n>".
CString ThresholdRowText(int text, int defaultValue) {
  CString defaults;
  defaults.Format(PageText(2582).GetString(), defaultValue);
  return PageText(text) + _T(" ") + PageText(2333) + _T(". ") + defaults;
}

// The criterion for Find on a record set keyed by channel number; for channel 103 it reads
// "VChannelNumber = 103".
CString ChannelCriterion(int number) {
  CString criterion;
  criterion.Format(_T("VChannelNumber = %d"), number);
  return criterion;
}

// The kind of item a statistics matrix passes on, by the algorithm of the
// matrix's own input.
int MatrixSourceKind(int algorithm) {
  switch (algorithm) {
    case 73: return 1;
    case 57: return 2;
    case 85: return 3;
    case 86: return 4;
    case 95: return 5;
    default: return 0;
  }
}

// A failed read gives 255, which TakesTargetFlag rejects, so the page then shows no A/B choice and
// leaves the stored target as it is.
int InputSettingsFlag(CDBChannelSet& set, int channel) {
  uint8_t flag = 0;
  return set.GetInputSettingsFlag(channel, 2, 1, flag) ? flag : 255;
}

// Calls a function for every processing channel (algorithm 86) that
// averages around the events of the current channel.
template <typename Visit>
void ForEachDependant(CRecVirtChan* rows, int channel, Visit&& visit) {
  // Without a record set nothing is visited. The walk moves the set's own cursor, so a caller must
  // not count on the row it stood on before; the visitor gets the channel number as a plain int
  // and does not depend on the cursor.
  if (!rows) return;
  ForEachRow(*rows, [&] {
    if (rows->Input1 == channel && rows->AlgorithmID == 86) visit(int(rows->VChannelNumber));
    return true;
  });
}

}  // namespace

// ---- Controls --------------------------------------------------------------

void CVCSettings::HideRow(int row) {
  ShowControl(kPageRowLabels[row], false);
  ShowControl(kPageRowEdits[row], false);
}

void CVCSettings::ShowControl(int id, bool show) { GetDlgItem(id)->ShowWindow(show ? SW_SHOW : SW_HIDE); }

void CVCSettings::EnableControl(int id, bool enable) { GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE); }

void CVCSettings::ClearValue(int editId) { SetDlgItemText(editId, CString()); }

// Shows the row's list in place of its edit; the edit itself is not touched here. The position of
// an entry is the value the settings store, so changing the order of the texts changes what saved
// settings mean.
void CVCSettings::ShowListRow(int row, const CString& label, const std::vector<CString>& entries) {
  SetDlgItemText(kPageRowLabels[row], label);
  ShowControl(kPageRowLabels[row], true);
  FillChoices(kPageLists[row], entries);
  ShowControl(kPageLists[row], true);
}

void CVCSettings::FillChoices(int listId, const std::vector<CString>& entries) {
  // CB_ADDSTRING appends to what the list already holds; nothing here empties it first.
  for (const CString& entry : entries) SendDlgItemMessage(listId, CB_ADDSTRING, 0, LPARAM(entry.GetString()));
}

// An entry beyond the list's end leaves it without a selection.
void CVCSettings::SelectListEntry(int listId, int entry) {
  // The count is asked from the list itself, so the entries must be filled in before a selection
  // is made. With five entries, 4 selects the last one, while 5 or a negative number clears the
  // selection.
  const int count = int(SendDlgItemMessage(listId, CB_GETCOUNT, 0, 0));
  SendDlgItemMessage(listId, CB_SETCURSEL, WPARAM(entry >= 0 && entry < count ? entry : -1), 0);
}

int CVCSettings::ListSelection(int listId) const { return int(SendDlgItemMessage(listId, CB_GETCURSEL, 0, 0)); }

bool CVCSettings::Checked(int checkId) const { return IsDlgButtonChecked(checkId) == BST_CHECKED; }

// The channel's own row of the working copy, for its stored option and type.
CRecVCSettings& CVCSettings::CurrentRow() {
  // The result is the shared working copy moved to the channel's row, not a copy of that row.
  // Another Find on the same set changes what the reference shows, so read what is needed at once.
  m_pVCSettings->Find(ChannelCriterion(m_nCurrentChannel));
  return *m_pVCSettings;
}

// A refusal of the band page's check: the message only when asked for, and
// the selection is not held on this channel.
bool CVCSettings::PageRefuse(bool withMessages, const CString& text) {
  // The result is false in both modes, so a check can return this call directly.
  if (withMessages) ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
  return false;
}

// ---- Group 2: time periods, reaction tests, heart-beat intervals ------------

void CVCSettings::BuildTimePeriodPage(const TVirtChannelSettings& block) {
  // The heart-beat algorithms use the same controls for other values, so they leave before the
  // common time-period row is shown.
  const int algorithm = m_nCurrentAlgorithm;
  if (IsBeatInterval(algorithm)) {
    BuildHeartBeatPage(block);
    return;
  }
  ShowRow(0, PageText(1081));
  if (algorithm == 61) {
    ShowRadios(kTypeGroup, {362, 2491});
    // Shown by the second type only.
    SetDlgItemText(kLabel2, PageText(2278));
  }
  if (IsReactionAlgorithm(algorithm)) {
    ShowRow(1, PageText(2278));
    ShowRow(2, PageText(2497) + _T(" ") + PageText(2453));
    // The flag is kept in a member because ShowTimePeriodValues and CheckTimePeriod decide by it
    // whether the A/B radios count. The page must therefore be built before its values are shown
    // or checked.
    m_nInputSettingsFlag = InputSettingsFlag(*m_pChannelSet, m_nCurrentChannel);
    if (TakesTargetFlag(m_nInputSettingsFlag)) {
      ShowRadioTexts(kTypeGroup, {_T("A"), _T("B")});
      SetDlgItemText(kTypeGroup, PageText(839));
    }
  }
}

void CVCSettings::ShowThresholdRows() {
  ShowRow(0, ThresholdRowText(2218, 300));
  ShowRow(1, ThresholdRowText(2219, 2000));
}

// The basic method takes two thresholds; the advanced one a scale factor
// when its artefact detection is on.
void CVCSettings::BuildHeartBeatPage(const TVirtChannelSettings& block) {
  ShowRadios(kTypeGroup, {2204, 2250});
  SetDlgItemText(kTypeGroup, PageText(2203));
  // In a paused session the method cannot be changed: the radios are disabled here, and
  // CheckHeartBeat also leaves the stored type alone in that mode.
  const bool typeFixed = m_nOpenMode == kFromPausedSession;
  EnableControl(kType0, !typeFixed);
  EnableControl(kType1, !typeFixed);
  ShowRadios(kOptionGroup, {2331, 2332});
  SetDlgItemText(kOptionGroup, PageText(2554));
  // Only algorithm 84 has the scale-factor form of the second type. Algorithms 102 and 105 show
  // the two thresholds for both types, and CheckHeartBeat makes the same distinction.
  if (m_nCurrentAlgorithm == 84 && block.Type == 1) {
    ShowRow(0, PageText(2174));
    SetDlgItemText(kCheck1, PageText(2173));
    ShowControl(kCheck1, true);
    // With detection off, the scale factor and the options stay visible but disabled; OnCheck1
    // switches them when the user ticks the box.
    const bool detects = block.Order == 1;
    for (const int id : {kEdit1, kOption0, kOption1}) EnableControl(id, detects);
  } else {
    ShowThresholdRows();
  }
}

void CVCSettings::ShowTimePeriodValues(const TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  // The target is stored from 1 and the radios count from 0: Order 2 selects B, and any other
  // value, including an unset 0, selects A. CheckTimePeriod reverses this with type + 1, so B is
  // radio 1 and is stored as 2.
  if (IsReactionAlgorithm(algorithm)) {
    SetValue(kEdit2, block.Coefficient1);
    SetValue(kEdit3, block.Coefficient2);
    if (TakesTargetFlag(m_nInputSettingsFlag)) SetTypeRadio(block.Order == 2 ? 1 : 0);
  }
  if (algorithm == 61) {
    SetTypeRadio(block.Type);
    // The second row of algorithm 61 had only its text set while the page was built. It becomes
    // visible here for a stored type 1, and in OnTypeRadio when the user switches.
    if (block.Type == 1) {
      ShowControl(kLabel2, true);
      ShowControl(kEdit2, true);
      SetValue(kEdit2, block.Coefficient1);
    }
  }
  if (!IsBeatInterval(algorithm)) {
    SetValue(kEdit1, block.TimePeriod);
    return;
  }
  SetTypeRadio(block.Type);
  SetOptionRadio(block.Option);
  // Here the first edit stands for the scale factor, kept in TimePeriod. The threshold form below
  // fills the same edit from Coefficient1, so the two forms must not be mixed.
  if (algorithm == 84 && block.Type != 0) {
    CheckDlgButton(kCheck1, block.Order != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (block.Order == 1) {
      SetValue(kEdit1, block.TimePeriod);
    } else {
      ClearValue(kEdit1);
    }
    return;
  }
  SetValue(kEdit1, block.Coefficient1);
  SetValue(kEdit2, block.Coefficient2);
}

// Checks everything first and writes afterwards, so a refusal leaves the block unchanged.
// Algorithms 61 and 94 accept up to 300, the others up to 100; the printed limit follows the same
// choice.
bool CVCSettings::CheckTimePeriod(TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (IsBeatInterval(algorithm)) return CheckHeartBeat(block);
  const double limit = algorithm == 61 || algorithm == 94 ? 300.0 : 100.0;
  const auto within = [limit](double value) { return value >= 0.0 && value <= limit; };
  const CString beyond = PrintedBound(PageText(267), limit);
  const int type = TypeRadio();
  const double period = Value(kEdit1);
  // The second value counts only while type 1 shows its edit; for type 0 the hidden edit must not
  // cause a refusal.
  if (algorithm == 61 && type == 1 && !within(Value(kEdit2))) return Refuse(beyond);
  if (!within(period)) return Refuse(beyond);
  if (IsReactionAlgorithm(algorithm)) {
    // The two reaction values have limits of their own, apart from the general one: the delay runs
    // from 0.15 to 300 and the dead zone from 0 to 300, all bounds included. A delay of 0.1 is
    // refused although a dead zone of 0.1 is accepted.
    const double delay = Value(kEdit2);
    const double deadZone = Value(kEdit3);
    if (delay < 0.15 || delay > 300.0) {
      return Refuse(
          FormatMessageText(PageText(600), {PrintedBound(_T("%.2f"), 0.15), PrintedBound(_T("%.1f"), 300.0)}));
    }
    if (deadZone < 0.0 || deadZone > 300.0) return Refuse(PrintedBound(PageText(267), 300.0));
    if (TakesTargetFlag(m_nInputSettingsFlag)) block.Order = uint8_t(type + 1);
    block.Coefficient1 = float(delay);
    block.Coefficient2 = float(deadZone);
  }
  if (algorithm == 61) {
    block.Type = uint8_t(type);
    if (type == 1) block.Coefficient1 = float(Value(kEdit2));
  }
  block.TimePeriod = float(period);
  return true;
}

bool CVCSettings::CheckHeartBeat(TVirtChannelSettings& block) {
  const int type = TypeRadio();
  // This must agree with the form BuildHeartBeatPage shows, since it decides whether the first
  // edit is read as a threshold in milliseconds or as a scale factor.
  const bool thresholds = type == 0 || (type == 1 && m_nCurrentAlgorithm != 84);
  const double first = Value(kEdit1);
  const double second = Value(kEdit2);
  const bool detects = Checked(kCheck1);
  if (thresholds) {
    // Testing the lower threshold from below and the upper one from above is enough once their
    // order is checked too: both then lie in 300 to 2000. The pair 400 and 900 passes, 900 and 400
    // is refused by the second test, and equal values are accepted.
    if (first < 300.0 || second > 2000.0) return RefuseId(2334);
    if (first > second) return RefuseId(2440);
  } else if (detects && (first < 1.0 || first > 10.0)) {
    return Refuse(RangeMessage(_T("%.2f"), 1.0, 10.0));
  }
  if (m_nOpenMode != kFromPausedSession) block.Type = uint8_t(type);
  block.Option = uint8_t(OptionRadio());
  if (thresholds) {
    // The fields of the other form are cleared, so a block never carries both thresholds and a
    // scale factor after a successful check.
    block.Order = 0;
    block.TimePeriod = 0.0f;
    block.Coefficient1 = float(first);
    block.Coefficient2 = float(second);
    return true;
  }
  // Order records whether detection is on. When it is off, the scale factor is stored as 0 and the
  // edit is emptied to match, whatever was typed there.
  block.Order = detects ? 1 : 0;
  block.TimePeriod = detects ? float(first) : 0.0f;
  if (!detects) ClearValue(kEdit1);
  block.Coefficient1 = 0.0f;
  block.Coefficient2 = 0.0f;
  return true;
}

// ---- Groups 3 and 10: window functions and item selection -------------------

// The pages of groups 3 and 10 that are not a plain option group; false
// leaves the option group to the caller.
bool CVCSettings::BuildOptionsPage(const TVirtChannelSettings& block) {
  // Algorithms 28 and 29 choose from a list of window functions; 28 also has a type, whose first
  // choice fixes the list to its first entry.
  const int algorithm = m_nCurrentAlgorithm;
  if (algorithm == 28 || algorithm == 29) {
    ShowListRow(0, PageText(523), TextList({2635, 2636, 2637, 2638}));
    EnableControl(kNonEditable, true);
    if (algorithm == 28) ShowRadios(kTypeGroup, {2407, 2408});
    return true;
  }
  if (algorithm != 63) return false;
  BuildItemSelectionPage(block);
  return true;
}

// What an item selection picks from follows the channel that feeds it.
void CVCSettings::BuildItemSelectionPage(const TVirtChannelSettings& block) {
  // Follows the inputs backwards through the record set: from this channel to its source and, when
  // the source is a matrix (algorithm 96), one step further to the matrix's own input. A matrix
  // fed by algorithm 85, for instance, gives kind 3 and the A/B radios. If a channel on the way is
  // not found, the kind stays 0.
  CRecVirtChan& rows = *m_pOriginalVirtualChannels;
  m_nItemSelectionSource = 0;
  int source = 0;
  int sourceChannel = 0;
  if (rows.Find(ChannelCriterion(m_nCurrentChannel))) {
    // Saved before the next Find, which moves the same cursor to the source's row; ShowBandChoices
    // needs the number to read the source's band table.
    sourceChannel = rows.Input1;
    if (rows.Find(ChannelCriterion(sourceChannel))) {
      source = rows.AlgorithmID;
      if (source != 96) {
        // For a source that is not a matrix, the kind was stored with the settings in Type.
        m_nItemSelectionSource = block.Type;
      } else if (rows.Find(ChannelCriterion(rows.Input1))) {
        m_nItemSelectionSource = MatrixSourceKind(rows.AlgorithmID);
      }
    }
  }
  switch (m_nItemSelectionSource) {
    case 1: ShowListRow(0, PageText(286), TextList({6142, 6143, 6144, 6145, 6146, 6147})); return;
    case 2: {
      std::vector<CString> measures;
      // The list length follows the site mode, so with two sites a stored measure from the
      // four-site range finds no entry and the list shows no selection.
      const int count = ZScoreTwoSiteMode ? kTwoSiteMeasures : kMeasureCount;
      for (int i = 0; i < count; ++i) measures.push_back(GetArrayItemName(57, i, false));
      ShowListRow(0, PageText(286), measures);
      return;
    }
    case 3: ShowRadioTexts(kOptionGroup, {_T("A"), _T("B"), PageText(1415)}); return;
    case 4: ShowRadios(kOptionGroup, {1410, 1411, 1412, 1413, 1414}); return;
    case 5: ShowRadios(kOptionGroup, {1306, 1307, 1308}); return;
    default: ShowBandChoices(source, sourceChannel); return;
  }
}

// The bands of the source: a multi-band channel's own table, four bands for
// any other source, none when the source is not in the channel set. A
// multi-band source whose table cannot be read leaves the list empty and
// the page without values.
void CVCSettings::ShowBandChoices(int source, int sourceChannel) {
  std::vector<CString> bands;
  if (source == 82) {
    // Kind 6 is set before the table is read, so that ListsItems treats the page as a list even
    // when the read fails.
    m_nItemSelectionSource = 6;
    TVirtChannelSettings table = NewVirtChannelSettings();
    int algorithm = 0;
    if (!m_pChannelSet->GetVirtChannelSettings(sourceChannel, table, algorithm)) {
      ShowListRow(0, PageText(2503), bands);
      m_bPageSourceUnread = true;
      return;
    }
    // The count comes from stored settings and is used as an index into the band arrays, so it is
    // held between 0 and kBandCount.
    const int count = std::clamp<int>(table.AveragingFactor, 0, kBandCount);
    for (int i = 0; i < count; ++i) {
      CString item;
      item.Format(_T("%s %d (%.2f - %.2f)%s"), PageText(1116).GetString(), i + 1, table.BandLCF[i],
                  table.BandHCF[i], PageText(1287).GetString());
      bands.push_back(item);
    }
  } else if (source != 0) {
    // Any kind that led here is replaced by 0, so that ListsItems agrees with the list shown. The
    // label counts from 1 while the stored option counts from 0: "1" in the list is option 0.
    m_nItemSelectionSource = 0;
    for (int i = 1; i <= 4; ++i) {
      CString item;
      item.Format(_T("%s %d"), PageText(1116).GetString(), i);
      bands.push_back(item);
    }
  }
  ShowListRow(0, PageText(2503), bands);
}

// Item selections that list their items keep the chosen one in Option.
bool CVCSettings::ListsItems() const { return m_nItemSelectionSource < 3 || m_nItemSelectionSource == 6; }

void CVCSettings::ShowOptionsValues(const TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (algorithm == 28 || algorithm == 29) {
    SelectListEntry(kList1, block.Order);
    EnableControl(kList1, true);
    if (algorithm == 28) {
      SetTypeRadio(block.Type);
      // With the first type the window function is not the user's choice: whatever Order held, the
      // list shows entry 0 and is disabled. OnTypeRadio does the same when the user changes the
      // type.
      if (TypeRadio() == 0) {
        SelectListEntry(kList1, 0);
        EnableControl(kList1, false);
      }
    }
  } else if (algorithm == 63) {
    if (ListsItems()) {
      SelectListEntry(kList1, block.Option);
    } else if (m_nItemSelectionSource == 5) {
      // Kind 5 stores its choice from 1, the other radio kinds from 0. Stored 1, 2 and 3 select
      // radios 0, 1 and 2; an unset 0 selects radio 1, which CheckOptions then saves as 2.
      SetOptionRadio(block.Option == 0 ? 1 : block.Option - 1);
    } else {
      SetOptionRadio(block.Option);
    }
  }
}

bool CVCSettings::CheckOptions(TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (algorithm == 28 || algorithm == 29) {
    // The entry's position is the stored value. When the first type of algorithm 28 holds the list
    // at its first entry, Order therefore becomes 0.
    block.Order = uint8_t(ListSelection(kList1));
    if (algorithm == 28) block.Type = uint8_t(TypeRadio());
  } else if (algorithm == 63) {
    if (ListsItems()) {
      block.Option = uint8_t(ListSelection(kList1));
    } else {
      block.Option = uint8_t(OptionRadio() + (m_nItemSelectionSource == 5 ? 1 : 0));
    }
  }
  return true;
}

// ---- Group 11: event averaging, area under the curve, electrode sites -------

void CVCSettings::BuildEventAveragingPage(const TVirtChannelSettings& block) {
  // Group 11 holds three unrelated pages: the area under the curve, the event averages, and the
  // electrode sites for whatever algorithm remains. The show and check methods split the same way,
  // so a new algorithm must be added to all of them.
  const int algorithm = m_nCurrentAlgorithm;
  if (algorithm == 65) {
    BuildAreaPage(block);
    return;
  }
  if (!IsEventAveraging(algorithm)) {
    BuildSitesPage();
    return;
  }
  EnableControl(kNonEditable, true);
  // In a paused session only the third row can be shown; the event window, the target and the
  // second radio group stay hidden, and CheckEventAveraging does not store the two radio choices
  // then.
  if (m_nOpenMode != kFromPausedSession) {
    if (algorithm != 59) ShowRow(0, PageText(800) + _T(" ") + PageText(2453));
    ShowRow(1, PageText(801) + _T(" ") + PageText(2453));
    if (algorithm == 71) {
      m_nInputSettingsFlag = InputSettingsFlag(*m_pChannelSet, m_nCurrentChannel);
      if (TakesTargetFlag(m_nInputSettingsFlag)) {
        ShowRadioTexts(kTypeGroup, {_T("A"), _T("B")});
        SetDlgItemText(kTypeGroup, PageText(200));
      }
    }
    if (algorithm != 59) {
      ShowRadios(kOptionGroup, {958, 795});
      SetDlgItemText(kOptionGroup, PageText(2193));
    }
  }
  // The third row has two meanings: a time period for option 0, otherwise the number of events to
  // average. Algorithm 59 knows only the number, so it gets that label even when its stored option
  // is still 0. Algorithm 71 with a type other than 0 and a nonzero option shows no third row.
  if (block.Option == 0) {
    ShowRow(2, PageText(algorithm == 59 ? 223 : 1081));
  } else if (algorithm == 59 || block.Type == 0) {
    ShowRow(2, PageText(223));
  }
}

// Start and stop levels of type 3, a moving window (and its overlap when
// the user defines it) of type 4.
void CVCSettings::BuildAreaPage(const TVirtChannelSettings& block) {
  EnableControl(kNonEditable, true);
  const int type = block.Type;
  // In this combination the page has no values of its own to edit, and without a second input
  // Apply is disabled.
  if (type == 3 && block.Option == 0 && !m_bCurrentInput2) EnableControl(kApply, false);
  if (type == 4) ShowRadios(kOptionGroup, {540, 541});
  if (type == 4 || (type == 3 && block.Option == 1)) {
    ShowRow(0, PageText(type == 3 ? 2085 : 2087));
    ShowRow(1, PageText(type == 3 ? 2086 : 2088));
  }
  // The overlap edit is closed while the default overlap is in force; OnOptionRadio opens it when
  // the user picks the second option.
  EnableControl(kEdit2, !(type == 4 && block.Option == 0));
}

// The sites of a Z-score channel's inputs, chosen from the 19 EEG sites.
void CVCSettings::BuildSitesPage() {
  ShowRadios(kOptionGroup, {2133, 2134});
  const int sites = ZScoreTwoSiteMode ? 2 : 4;
  std::vector<CString> names;
  for (int i = 0; i < kEEGSites; ++i) names.push_back(GetEEGSiteName(i));
  // All the lists in use are filled before the input names are looked up. If the lookup fails, the
  // third and fourth lists stay hidden but still hold their entries and selections, which
  // CheckSites reads.
  for (int i = 0; i < sites; ++i) FillChoices(kPageLists[i], names);
  ShowControl(kList1, true);
  ShowControl(kList2, true);
  std::array<CString, 4> inputs;
  const CString& setName = Program().m_strCurrentChannelSetFile;
  const int found = GetVirtChannelInputNames(m_hWnd, setName, m_nCurrentChannel, false, inputs);
  if (found == 2) ShowAppMessage(m_hWnd, PageText(189) + setName, MB_OK | MB_ICONWARNING);
  if (found == 3) ShowAppMessage(m_hWnd, PageText(1103), MB_OK | MB_ICONWARNING);
  // Any result other than 0 means there are no names to put on the labels; results 2 and 3 have
  // told the user so above.
  if (found != 0) return;
  for (int i = 0; i < sites; ++i) {
    CString label;
    label.Format(_T("%s %d: %s"), PageText(2114).GetString(), i + 1, inputs[size_t(i)].GetString());
    SetDlgItemText(kPageRowLabels[i], label);
    ShowControl(kPageRowLabels[i], true);
    ShowControl(kPageLists[i], true);
  }
}

void CVCSettings::ShowEventAveragingValues(const TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (algorithm == 65) {
    if (!(block.Type == 4 || (block.Type == 3 && block.Option == 1))) return;
    if (block.Type == 4) SetOptionRadio(block.Option);
    SetValue(kEdit1, block.Coefficient1);
    // The option is read back from the radio just set, so the edit matches what the user sees: no
    // overlap value for the default choice.
    if (block.Type == 4 && OptionRadio() == 0) {
      ClearValue(kEdit2);
    } else {
      SetValue(kEdit2, block.Coefficient2);
    }
    return;
  }
  if (!IsEventAveraging(algorithm)) {
    // The site page borrows general fields: Type, Order, Ripple and Damping hold the positions of
    // the four sites in the list of 19. The last two are floats, which hold such small whole
    // numbers exactly.
    SetOptionRadio(block.Option);
    SelectListEntry(kList1, block.Type);
    SelectListEntry(kList2, block.Order);
    if (!ZScoreTwoSiteMode) {
      SelectListEntry(kList3, int(block.Ripple));
      SelectListEntry(kList4, int(block.Damping));
    }
    if (IsReviewing()) {
      for (const int id : kPageLists) EnableControl(id, false);
    }
    return;
  }
  if (m_nOpenMode != kFromPausedSession) {
    if (algorithm == 71 && TakesTargetFlag(m_nInputSettingsFlag)) SetTypeRadio(block.Order == 2 ? 1 : 0);
    if (algorithm != 59) SetOptionRadio(int(block.Ripple));
  }
  // Both window edits are filled even when their rows are hidden, because CheckEventAveraging
  // reads them in every mode; left empty, they would not give back the stored window.
  SetValue(kEdit2, block.Coefficient2);
  SetValue(kEdit1, block.Coefficient1);
  if (block.Option != 0) {
    if (!(algorithm == 71 && block.Type != 0)) SetValue(kEdit3, block.AveragingFactor);
  } else {
    // For algorithm 59 with option 0 the edit starts at one event, as this row asks for a number
    // there and not for the stored time period.
    SetValue(kEdit3, algorithm == 59 ? 1.0 : block.TimePeriod);
  }
}

bool CVCSettings::CheckEventAveraging(TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (algorithm == 65) return CheckArea(block);
  if (!IsEventAveraging(algorithm)) return CheckSites(block);
  // Set ahead of the checks, because the option decides whether the third edit is a time period or
  // a number of events.
  if (algorithm == 59) block.Option = 1;
  const double before = Value(kEdit1);
  const double after = Value(kEdit2);
  const double third = Value(kEdit3);
  const auto within = [](double value) { return value >= 0.0 && value <= 100.0; };
  // The third value is held to 0 to 100 only as a time period. As a number of events it is tested
  // below against 1 to 256, so 200 is valid there but not here.
  if (!within(before) || !within(after) || (block.Option == 0 && !within(third))) {
    return Refuse(PrintedBound(PageText(267), 100.0));
  }
  // The window needs some length on the side that matters: before the event for most algorithms,
  // after it for algorithm 59, whose part before the event is stored as 0.
  if ((algorithm != 59 && before == 0.0) || (algorithm == 59 && after == 0.0)) return RefuseId(430);
  // Algorithm 71 averages only with type 0. With another type and a nonzero option the third edit
  // is neither checked nor stored.
  const bool averages = block.Option != 0 && (algorithm != 71 || block.Type == 0);
  if (averages && !IsWholeNumberIn(third, 1, 256)) return Refuse(FormatMessageText(PageText(292), {1LL, 256LL}));
  if (!CheckEventWindow(before, after)) return false;
  if (block.Option == 0) {
    block.TimePeriod = float(third);
  } else if (averages) {
    block.AveragingFactor = int16_t(third);
  }
  if (m_nOpenMode != kFromPausedSession) {
    // The choice of the second radio group is kept in Ripple, because Option already tells what
    // the third value means.
    if (algorithm != 59) block.Ripple = float(OptionRadio());
    if (algorithm == 71 && TakesTargetFlag(m_nInputSettingsFlag)) block.Order = uint8_t(TypeRadio() + 1);
  }
  block.Coefficient1 = algorithm == 59 ? 0.0f : float(before);
  block.Coefficient2 = float(after);
  m_bMultiSettingsChanged = true;
  return true;
}

// A new window must still hold the windows of the channels processing it.
bool CVCSettings::CheckEventWindow(double before, double after) {
  // The user enters the time before the event as a positive number, while a processing channel
  // stores its start relative to the event. With 0.5 before and 1.0 after, a channel using -0.2 to
  // 0.8 fits, and one starting at -0.6 conflicts because -0.6 is below -0.5. Channels whose
  // settings cannot be read are passed over.
  CString conflicts;
  ForEachDependant(m_pOriginalVirtualChannels.get(), m_nCurrentChannel, [&](int number) {
    TVirtChannelSettings window = NewVirtChannelSettings();
    int algorithm = 0;
    if (!m_pChannelSet->GetVirtChannelSettings(number, window, algorithm)) return;
    if (window.Coefficient1 < -before || window.Coefficient2 > after) {
      CString name;
      // Processing channels are numbered from above 100 and shown without that offset, so 103
      // appears as V3. Several conflicts are joined into one message, as in "V3, V5".
      name.Format(_T("V%d"), number - 100);
      conflicts += (conflicts.IsEmpty() ? CString() : CString(_T(", "))) + name;
    }
  });
  return conflicts.IsEmpty() || Refuse(FormatMessageText(PageText(2207), {conflicts}));
}

// The processing channels of an event-averaging channel take its new
// window as their own limits.
void CVCSettings::PassWindowToDependants(const TVirtChannelSettings& stored) {
  // Only an event average has such dependants. The length before the event changes its sign here,
  // so a stored window of 0.5 and 1.0 becomes the limits -0.5 and 1.0. The channels' own chosen
  // windows in Coefficient1 and Coefficient2 are left alone.
  if (!IsEventAveraging(m_nCurrentAlgorithm)) return;
  const float low = -stored.Coefficient1;
  const float high = stored.Coefficient2;
  ForEachDependant(m_pOriginalVirtualChannels.get(), m_nCurrentChannel, [&](int number) {
    TVirtChannelSettings window = NewVirtChannelSettings();
    int algorithm = 0;
    if (!m_pChannelSet->GetVirtChannelSettings(number, window, algorithm)) return;
    window.LowCutoffFrequency = low;
    window.HighCutoffFrequency = high;
    // A channel set in stored mode is not written to. The change can still be entered in the
    // session's list of setting changes by the next step, which depends on the open mode and on a
    // live session.
    if (m_pChannelSet->mode != acq::kModeStored) m_pChannelSet->SetVirtChannelSettings(number, &window, false, 0.0f);
    if (m_nOpenMode > kFromReview && IsLive()) {
      AddMultiSettingsEntry(m_dSessionTime, int16_t(number), kMultiSettingsBlock, window, 0.0f);
      if (RecordedSettingsInUse()) m_pChannelSet->ResetVirtualChannels();
    }
  });
  // Puts the working copy back on the current channel's row after the work on other channels.
  CurrentRow();
}

// The types that show no edits pass unchanged. This condition must match the one in BuildAreaPage,
// or hidden edits would be checked and stored.
bool CVCSettings::CheckArea(TVirtChannelSettings& block) {
  const int type = block.Type;
  if (!(type == 4 || (type == 3 && block.Option == 1))) return true;
  const double first = Value(kEdit1);
  const double second = Value(kEdit2);
  const int option = OptionRadio();
  if (type == 3) {
    const auto within = [](double value) { return value >= 0.0 && value <= kLargestSetting; };
    if (!within(first) || !within(second)) return Refuse(PrintedBound(PageText(267), kLargestSetting));
  } else {
    if (first < 0.0 || first > 300.0) return Refuse(PrintedBound(PageText(267), 300.0));
    // The overlap must be shorter than the window it belongs to: with a window of 10, an overlap
    // of 4 passes and one of 10 is refused. The default option skips this test, since its overlap
    // is stored as 0 whatever the edit holds.
    if (option == 1 && !(second >= 0.0 && second < first)) return RefuseId(2089);
    block.Option = uint8_t(option);
  }
  block.Coefficient1 = float(first);
  block.Coefficient2 = type == 4 && option == 0 ? 0.0f : float(second);
  return true;
}

bool CVCSettings::CheckSites(TVirtChannelSettings& block) {
  const int sites = ZScoreTwoSiteMode ? 2 : 4;
  std::array<int, 4> chosen{};
  for (int i = 0; i < sites; ++i) chosen[size_t(i)] = ListSelection(kPageLists[i]);
  // Compares each pair once, as no site may serve two inputs. Two lists without a selection both
  // report -1 and so count as a duplicate too.
  for (int i = 0; i < sites; ++i) {
    for (int j = i + 1; j < sites; ++j) {
      if (chosen[size_t(i)] == chosen[size_t(j)]) return RefuseId(2135);
    }
  }
  block.Option = uint8_t(OptionRadio());
  block.Type = uint8_t(chosen[0]);
  block.Order = uint8_t(chosen[1]);
  if (sites == 4) {
    block.Ripple = float(chosen[2]);
    block.Damping = float(chosen[3]);
  }
  // The shared site names change only after the check has passed. With two sites the last two
  // names keep their earlier values.
  for (int i = 0; i < sites; ++i) ZScoreSiteNames[size_t(i)] = GetEEGSiteName(chosen[size_t(i)]);
  return true;
}

// ---- Group 13: feedback comparator and NN statistics -------------------------

void CVCSettings::BuildFeedbackPage() {
  // Algorithm 77 gets only the text of its dead-zone row here; ShowFeedbackRadios shows or hides
  // the row once the type is known.
  if (m_nCurrentAlgorithm == 77) {
    ShowRadios(kTypeGroup, {2372, 2373});
    ShowRadios(kOptionGroup, {236, 237});
    SetDlgItemText(kLabel1, PageText(2497));
    return;
  }
  ShowListRow(0, PageText(2708), TextList({2709, 2710, 2711}));
  ShowRow(1, PageText(1081));
  if (m_nCurrentConnection != 2) ShowRadios(kOptionGroup, {953, 635, 954});
  ShowRadios(kTypeGroup, {2164, 2165});
}

// Against the limit the comparator says greater or less; against its
// previous value up or down, past a dead zone.
void CVCSettings::ShowFeedbackRadios(bool againstPrevious) {
  ShowControl(kLabel1, againstPrevious);
  ShowControl(kEdit1, againstPrevious);
  SetDlgItemText(kOption0, PageText(againstPrevious ? 2498 : 236));
  SetDlgItemText(kOption1, PageText(againstPrevious ? 2499 : 237));
}

void CVCSettings::ShowFeedbackValues(const TVirtChannelSettings& block) {
  // The radios come first, because the choice between the two forms is read back from them.
  // ShowFeedbackRadios then sets the texts for that type before the dead zone is filled in.
  SetTypeRadio(block.Type);
  SetOptionRadio(block.Option);
  if (m_nCurrentAlgorithm == 77) {
    const bool againstPrevious = TypeRadio() != 0;
    ShowFeedbackRadios(againstPrevious);
    if (againstPrevious) SetValue(kEdit1, block.TimePeriod);
  } else if (m_nCurrentAlgorithm == 78) {
    SelectListEntry(kList1, block.AveragingFactor);
    SetValue(kEdit2, block.TimePeriod);
  }
}

bool CVCSettings::CheckFeedback(TVirtChannelSettings& block) {
  const int type = TypeRadio();
  if (m_nCurrentAlgorithm == 77) {
    const double deadZone = Value(kEdit1);
    // The dead zone matters only against the previous value. For the other type it is not checked
    // and is stored as 0.
    if (type == 1 && (deadZone < 0.0 || deadZone > 300.0)) return Refuse(RangeMessage(_T("%.2f"), 0.0, 300.0));
    block.TimePeriod = type == 1 ? float(deadZone) : 0.0f;
  } else {
    const double period = Value(kEdit2);
    if (period < 0.01 || period > 2.0) return Refuse(RangeMessage(_T("%.2f"), 0.01, 2.0));
    block.AveragingFactor = int16_t(ListSelection(kList1));
    block.TimePeriod = float(period);
  }
  block.Type = uint8_t(type);
  block.Option = uint8_t(OptionRadio());
  return true;
}

// ---- Group 14: slow cortical potentials and four-band measures ---------------

void CVCSettings::BuildBandPage(const TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (IsSlowPotential(algorithm)) {
    ShowRadios(kTypeGroup, {2571, 2572, 2573});
    ShowRadios(kOptionGroup, {2576, 2577});
    // The choices depend on the first check box for algorithm 97 (stored in Order), while
    // algorithm 98 shows them regardless. ShowBandValues and CheckBandPage use the same rule.
    ShowSlowPotentialChoices(algorithm == 98 || block.Order == 1);
    ShowRow(0, PageText(2087));
    // The third type takes no window length, so its edit is closed. Algorithm 97 with its box
    // unticked counts as the first type whatever Type holds, and keeps the edit open.
    EnableControl(kEdit1, (algorithm == 97 && block.Order == 0) || block.Type < 2);
    SetDlgItemText(kCheck2, PageText(2193));
    ShowControl(kCheck2, true);
    if (algorithm == 97) {
      SetDlgItemText(kCheck1, PageText(2578));
      ShowControl(kCheck1, true);
    } else {
      ShowRow(1, PageText(624));
    }
    return;
  }
  // The step is taken from the channel's stored option and must be set before ShowBandValues,
  // which builds the band starts from it.
  if (IsFourBandAlgorithm(algorithm)) m_dFrequencyStep = CurrentRow().Option == 0 ? 1.0 : 0.5;
  EnableControl(kNonEditable, true);
  if (m_nOpenMode != kFromPausedSession) ShowRadios(kTypeGroup, {540, 541});
  if (block.Type == 1) ShowRow(0, PageText(1081));
  for (const int id : kBandEdgeLabels) ShowControl(id, true);
  for (const int id : kBandEdgeEdits) ShowControl(id, true);
  // The fourth edge takes the place of the text row.
  CRect place;
  // GetWindowRect gives screen coordinates, while MoveWindow on a child control expects those of
  // the parent's client area, hence the conversion in between.
  GetDlgItem(kText5)->GetWindowRect(&place);
  ScreenToClient(&place);
  GetDlgItem(kEdit5)->MoveWindow(&place);
}

void CVCSettings::ShowSlowPotentialChoices(bool show) {
  for (const int id : {kTypeGroup, kType0, kType1, kType2, kOptionGroup, kOption0, kOption1}) ShowControl(id, show);
}

// "Banda <n> (Hz): <start>".
void CVCSettings::ShowBandLabel(int labelId, int band, double start) {
  CString label;
  label.Format(_T("%s %d (%s): %.1f"), PageText(1116).GetString(), band, PageText(254).GetString(), start);
  SetDlgItemText(labelId, label);
}

void CVCSettings::ShowBandValues(const TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (IsSlowPotential(algorithm)) {
    CheckDlgButton(kCheck2, block.AveragingFactor != 0 ? BST_CHECKED : BST_UNCHECKED);
    const bool choices = algorithm == 98 || block.Order == 1;
    // Without the choices the stored type and option are not in force, so the radios fall back to
    // the first ones, which is also what CheckBandPage stores.
    SetTypeRadio(choices ? block.Type : 0);
    SetOptionRadio(choices ? block.Option : 0);
    if (TypeRadio() < 2) SetValue(kEdit1, block.TimePeriod);
    if (algorithm == 97) {
      CheckDlgButton(kCheck1, block.Order != 0 ? BST_CHECKED : BST_UNCHECKED);
    } else {
      SetValue(kEdit2, block.LowCutoffFrequency);
    }
    return;
  }
  SetTypeRadio(block.Type);
  if (TypeRadio() == 1) {
    SetValue(kEdit1, block.TimePeriod);
  } else if (m_nOpenMode == kFromPausedSession) {
    SetValue(kEdit1, block.Option != 0 ? 4.0 : 3.0);
  }
  const double step = m_dFrequencyStep;
  // The four edges are spread over fields with other names, in this order; CheckBandPage writes
  // them back the same way.
  const double edges[] = {block.LowCutoffFrequency, block.HighCutoffFrequency, block.Ripple, block.Damping};
  // Each label shows where its band begins: one step for the first, then one step above the
  // previous edge. With a step of 1 and edges 3, 7, 12 and 30, the starts read 1.0, 4.0, 8.0 and
  // 13.0.
  double start = step;
  for (int i = 0; i < 4; ++i) {
    ShowBandLabel(kBandEdgeLabels[i], i + 1, start);
    SetValue(kBandEdgeEdits[i], edges[i]);
    start = edges[i] + step;
  }
}

bool CVCSettings::CheckBandPage(TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (!IsSlowPotential(algorithm)) {
    // This must run before the edits are read below, because it rounds and corrects the band edges
    // in the edits themselves.
    if (!CheckPageValues(true)) return false;
    // In a paused session the type and period stay as stored, while the band edges can still
    // change.
    if (m_nOpenMode != kFromPausedSession) {
      block.Type = uint8_t(TypeRadio());
      block.TimePeriod = float(Value(kEdit1));
    }
    block.LowCutoffFrequency = float(Value(kEdit2));
    block.HighCutoffFrequency = float(Value(kEdit3));
    block.Ripple = float(Value(kEdit4));
    block.Damping = float(Value(kEdit5));
    return true;
  }
  const bool choices = algorithm == 98 || Checked(kCheck1);
  const int type = choices ? TypeRadio() : 0;
  const double window = Value(kEdit1);
  if (type < 2) {
    // The window must cover at least one sample: at 256 samples per second the minimum is 1/256,
    // printed as 0.004. A rate of 0 would divide by zero, so the minimum is then 0. The upper
    // bound is exclusive: 300 itself is refused.
    const int rate = m_pChannelSet->GetChannelRate(m_nCurrentChannel);
    const double minimum = rate > 0 ? 1.0 / rate : 0.0;
    if (window < minimum || window >= 300.0) return Refuse(RangeMessage(_T("%.3f"), minimum, 300.0));
  }
  if (algorithm == 98) {
    const double threshold = Value(kEdit2);
    if (threshold <= 0.0 || threshold >= 1000.0) {
      return Refuse(
          FormatMessageText(PageText(2574), {PrintedBound(_T("%.2f"), 0.0), PrintedBound(_T("%.2f"), 1000.0)}));
    }
    block.LowCutoffFrequency = float(threshold);
  }
  block.AveragingFactor = Checked(kCheck2) ? 1 : 0;
  block.Type = uint8_t(type);
  block.Option = choices ? uint8_t(OptionRadio()) : 0;
  // The third type has no window, so 0 replaces whatever the edit contained.
  block.TimePeriod = type < 2 ? float(window) : 0.0f;
  if (algorithm == 97) block.Order = Checked(kCheck1) ? 1 : 0;
  return true;
}

// The time period of a user-defined type, then the band edges of a
// four-band page. Quiet when a band edit loses the focus, with messages
// when the page is saved; a refusal leaves the user on the channel.
bool CVCSettings::CheckPageValues(bool withMessages) {
  if (TypeRadio() == 1) {
    // The smallest period follows the same stored option as the frequency step: 4 seconds with the
    // half step, 2 with the whole one. An empty edit is refused on its own, before its number can
    // count.
    const double minimum = CurrentRow().Option != 0 ? 4.0 : 2.0;
    const double period = Value(kEdit1);
    if (m_numEdits[1].GetWindowTextLength() == 0 || period < minimum || period > 300.0) {
      return PageRefuse(withMessages, FormatMessageText(PageText(542), {PrintedBound(_T("%.1f"), minimum),
                                                                        PrintedBound(_T("%.1f"), 300.0)}));
    }
  }
  // Pages without band edges end here with false, which OnBandEditLeft ignores.
  if (!IsFourBandAlgorithm(m_nCurrentAlgorithm)) return false;
  return CheckBandEdges(withMessages);
}

// Each edge falls to a whole step and each band starts a step above the
// one before it; the last must stay within a quarter of the input's rate.
// The check after a refused one (the message box takes the focus from the
// edit) is skipped once.
bool CVCSettings::CheckBandEdges(bool withMessages) {
  if (!m_bBandCheckArmed) {
    m_bBandCheckArmed = true;
    return false;
  }
  // Disarmed before the first test, so that each refusal below leaves it disarmed without having
  // to say so; reaching the end arms it again.
  m_bBandCheckArmed = false;
  int top = 512;
  if (m_pOriginalVirtualChannels && m_pOriginalVirtualChannels->Find(ChannelCriterion(m_nCurrentChannel))) {
    // The integer division drops the remainder: a rate of 256 gives 64, a rate of 250 gives 62. If
    // the channel has no row, the check goes on with 512.
    top = m_pChannelSet->GetChannelRate(m_pOriginalVirtualChannels->Input1) / 4;
  } else {
    ShowAppMessage(m_hWnd, PageText(583), MB_OK | MB_ICONWARNING);
  }
  m_dFrequencyStep = CurrentRow().Option != 0 ? 0.5 : 1.0;
  const double step = m_dFrequencyStep;
  std::array<double, 4> edges{};
  for (size_t i = 0; i < edges.size(); ++i) {
    if (GetDlgItem(kBandEdgeEdits[i])->GetWindowTextLength() == 0) return PageRefuse(withMessages, PageText(329));
    // An empty edit stops the check before its value is used. Otherwise the edge is cut down to
    // the step's grid: 7.8 becomes 7.5 with a step of 0.5 and 7 with a step of 1.
    edges[i] = std::trunc(Value(kBandEdgeEdits[i]) / step) * step;
  }
  const CString outside = RangeMessage(_T("%.2f"), step, top);
  if (edges[0] < step || std::ranges::any_of(edges, [top](double edge) { return edge > top; })) {
    return PageRefuse(withMessages, outside);
  }
  // Works upwards, so each band is compared with the already corrected edge below it. An edge
  // exactly one step above the previous one stays; a lower one moves to two steps above. With a
  // step of 1, the edges 4, 4, 12, 30 become 4, 6, 12, 30.
  for (size_t i = 1; i < edges.size(); ++i) {
    ShowBandLabel(kBandEdgeLabels[i], int(i) + 1, edges[i - 1] + step);
    if (edges[i - 1] + step > edges[i]) edges[i] = edges[i - 1] + 2 * step;
  }
  // The edits take the corrected edges because CheckBandPage stores what it reads from them.
  for (size_t i = 0; i < edges.size(); ++i) SetValue(kBandEdgeEdits[i], edges[i]);
  // Pushing edges up can carry the last one past the limit although all passed before: with a step
  // of 1 and a limit of 64, the edges 62, 64, 64, 64 become 62, 64, 66, 68 and are refused.
  if (edges[3] > top) return PageRefuse(withMessages, outside);
  m_bBandCheckArmed = true;
  return true;
}

// ---- Group 15: joint time-frequency analysis ----------------------------------

void CVCSettings::BuildTimeFrequencyPage(const TVirtChannelSettings& block) {
  EnableControl(kNonEditable, true);
  // The stored type decides between radios and a typed number for the remaining algorithms, and
  // ShowTimeFrequencyValues and CheckTimeFrequency branch in the same order. Keep the three in
  // step, or an edit that was never shown would be read.
  const int algorithm = m_nCurrentAlgorithm;
  if (algorithm == 67) {
    std::vector<CString> windows;
    for (int i = 0; i < kWindowTypes; ++i) windows.push_back(GetWindowTypeName(i));
    ShowListRow(0, PageText(2184), windows);
    if (block.Type == 1) ShowRow(1, PageText(2187));
  } else if (algorithm == 69) {
    ShowRadios(kOptionGroup, {469, 470});
    SetDlgItemText(kOptionGroup, PageText(2178));
  } else if (block.Type == 0) {
    ShowRadios(kOptionGroup, {2181, 2182, 2183});
    SetDlgItemText(kOptionGroup, PageText(algorithm == 68 ? 2179 : 2180));
  } else {
    ShowRow(0, PageText(algorithm == 68 ? 2188 : 2189));
  }
}

void CVCSettings::ShowTimeFrequencyValues(const TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (algorithm == 67) {
    SelectListEntry(kList1, block.Option);
    if (block.Type == 1) SetValue(kEdit2, block.HighCutoffFrequency);
  } else if (algorithm == 69 || block.Type == 0) {
    SetOptionRadio(block.Option);
  } else {
    // The typed number lives in Order for algorithm 68 and in Option for the others, so Option has
    // two meanings there depending on Type.
    SetValue(kEdit1, algorithm == 68 ? block.Order : block.Option);
  }
}

bool CVCSettings::CheckTimeFrequency(TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (algorithm == 67) {
    if (block.Type == 1) {
      const double length = Value(kEdit2);
      if (length < 10.0 || length > 90.0) return RefuseId(2190);
      block.HighCutoffFrequency = float(length);
    }
    block.Option = uint8_t(ListSelection(kList1));
    return true;
  }
  if (algorithm == 69 || block.Type == 0) {
    block.Option = uint8_t(OptionRadio());
    return true;
  }
  const double count = Value(kEdit1);
  // The two kinds of count have different ceilings, 8 and 10, and fractions are refused. The
  // bounds also guarantee that the number fits the byte it is stored in.
  if (algorithm == 68) {
    if (!IsWholeNumberIn(count, 1, 8)) return RefuseId(2191);
    block.Order = uint8_t(count);
  } else {
    if (!IsWholeNumberIn(count, 1, 10)) return RefuseId(2192);
    block.Option = uint8_t(count);
  }
  return true;
}

// ---- Groups 18 and 19: multi-band processing, Z-score thresholds --------------

void CVCSettings::BuildMultiBandPage() {
  EnableControl(kNonEditable, true);
  if (m_nCurrentConnection != 2) ShowRadios(kOptionGroup, {953, 635, 954});
}

// The band table is edited in the algorithm-settings dialog; the page only
// keeps it for the apply.
void CVCSettings::ShowMultiBandValues(const TVirtChannelSettings& block) {
  // The choice is kept as 0, 1 or 2 in the float TimePeriod. Comparing with the midpoints 0.5 and
  // 1.5 avoids testing floats for equality: 1.0 gives option 1 and 2.0 gives option 2. Connection
  // 2, which shows no radios, takes 0.
  int option = 1;
  if (m_nCurrentConnection == 2 || block.TimePeriod < 0.5f) {
    option = 0;
  } else if (block.TimePeriod > 1.5f) {
    option = 2;
  }
  SetOptionRadio(option);
  EnableControl(kAlgorithmSettings, true);
  // The count is held to the size of the tables before it drives the copies. Entries beyond the
  // channel's bands keep what they held, and CheckMultiBand copies back no more than the same
  // count.
  const int bands = std::clamp<int>(block.AveragingFactor, 0, kBandCount);
  std::copy_n(block.BandLCF, bands, m_bandLow.begin());
  std::copy_n(block.BandHCF, bands, m_bandHigh.begin());
  std::copy_n(block.BandGain, bands, m_bandGain.begin());
}

bool CVCSettings::CheckMultiBand(TVirtChannelSettings& block) {
  // Reverses the mapping of ShowMultiBandValues. For connection 2 the radios are hidden, but their
  // selection was set to 0 there and is saved as such.
  block.TimePeriod = float(OptionRadio());
  const int bands = std::clamp<int>(block.AveragingFactor, 0, kBandCount);
  std::copy_n(m_bandLow.begin(), bands, block.BandLCF);
  std::copy_n(m_bandHigh.begin(), bands, block.BandHCF);
  std::copy_n(m_bandGain.begin(), bands, block.BandGain);
  return true;
}

void CVCSettings::BuildZScorePage() {
  // Connection 4 has no thresholds: the rows are not shown, and CheckZScore leaves the stored ones
  // untouched.
  if (m_nCurrentConnection != 4) {
    ShowRow(0, PageText(2218));
    ShowRow(1, PageText(2219));
  }
}

// With two sites only the first 76 measures exist.
void CVCSettings::ShowZScoreValues(const TVirtChannelSettings& block) {
  if (m_nCurrentConnection != 4) {
    SetValue(kEdit1, block.Coefficient1);
    SetValue(kEdit2, block.Coefficient2);
  }
  EnableControl(kAlgorithmSettings, true);
  std::copy_n(block.OptionSelection, kMeasureCount, m_zscoreSelected.begin());
  // Selections beyond the two-site range are dropped from the page's copy, so a selection made
  // with four sites does not carry over.
  if (ZScoreTwoSiteMode) std::fill(m_zscoreSelected.begin() + kTwoSiteMeasures, m_zscoreSelected.end(), 0);
}

bool CVCSettings::CheckZScore(TVirtChannelSettings& block) {
  if (m_nCurrentConnection != 4) {
    const double lower = Value(kEdit1);
    const double upper = Value(kEdit2);
    // The thresholds must lie on either side of zero and within 20 of it: -2 and 2 pass, while 0
    // and 2 are refused because the lower one must be negative.
    if (!(lower >= -20.0 && lower < 0.0 && upper > 0.0 && upper <= 20.0)) return RefuseId(6182);
    block.Coefficient1 = float(lower);
    block.Coefficient2 = float(upper);
  }
  for (int i = 0; i < kMeasureCount; ++i) {
    block.OptionSelection[i] = ZScoreTwoSiteMode && i >= kTwoSiteMeasures ? 0 : m_zscoreSelected[size_t(i)];
  }
  return true;
}

// ---- Reactions of the page's controls -----------------------------------------

void CVCSettings::OnTypeRadio(UINT id) {
  const int type = TypeRadio();
  // Remembers the last type shown, so that the pages below can tell a real change from a second
  // click on the same radio.
  const bool changed = type != m_nShownType;
  m_nShownType = type;
  const int algorithm = m_nCurrentAlgorithm;
  const bool first = id == UINT(kType0);
  const bool second = id == UINT(kType1);
  if (algorithm == 28) {
    if (first) SelectListEntry(kList1, 0);
    EnableControl(kList1, !first);
  } else if (algorithm == 47 || IsFourBandAlgorithm(algorithm)) {
    // A repeated click must not replace the period the user has typed with the default below.
    if (!changed) return;
    if (second) {
      SetDlgItemText(kLabel1, PageText(1081));
      // The default lies within the range CheckPageValues accepts: 4 against a minimum of 4 with
      // the half step, 3 against a minimum of 2 with the whole one.
      SetValue(kEdit1, CurrentRow().Option != 0 ? 4.0 : 3.0);
    }
    ShowControl(kLabel1, second);
    ShowControl(kEdit1, second);
  } else if (algorithm == 61) {
    ShowControl(kLabel2, second);
    ShowControl(kEdit2, second);
  } else if (algorithm == 77) {
    ShowFeedbackRadios(second);
  } else if (algorithm == 84) {
    ReactToHeartBeatType(second);
  } else if (IsSlowPotential(algorithm)) {
    // The third type works without a window length, so the edit is emptied and closed;
    // CheckBandPage neither checks nor stores it then.
    const bool third = !first && !second;
    EnableControl(kEdit1, !third);
    if (third) ClearValue(kEdit1);
  }
}

// The basic method's two thresholds with their defaults, or the advanced
// method's scale factor behind its artefact detection.
void CVCSettings::ReactToHeartBeatType(bool advanced) {
  if (advanced) {
    SetDlgItemText(kLabel1, PageText(2174));
    // The scale factor and the options stay closed until OnCheck1 sees the detection box ticked.
    EnableControl(kEdit1, false);
    ClearValue(kEdit1);
    ClearValue(kEdit2);
    HideRow(1);
    EnableControl(kOption0, false);
    EnableControl(kOption1, false);
    SetDlgItemText(kCheck1, PageText(2173));
    ShowControl(kCheck1, true);
    return;
  }
  SetDlgItemText(kOptionGroup, PageText(2554));
  SetDlgItemText(kOption0, PageText(2331));
  SetDlgItemText(kOption1, PageText(2332));
  EnableControl(kOption0, true);
  EnableControl(kOption1, true);
  // The options must have a valid choice before they are opened; without one, the first is taken.
  if (OptionRadio() != 0 && OptionRadio() != 1) SetOptionRadio(0);
  ShowThresholdRows();
  // The defaults are the outer limits CheckHeartBeat allows, so the pair can be saved unchanged.
  SetDlgItemText(kEdit1, _T("300"));
  SetDlgItemText(kEdit2, _T("2000"));
  EnableControl(kEdit1, true);
  EnableControl(kEdit2, true);
  ShowControl(kCheck1, false);
  // The hidden box is cleared, so that a later switch to the advanced method starts with detection
  // off, as its disabled controls show.
  CheckDlgButton(kCheck1, BST_UNCHECKED);
}

void CVCSettings::OnOptionRadio(UINT id) {
  const int option = OptionRadio();
  const bool changed = option != m_nShownOption;
  // Updated before the early return, so the record stays right on pages where the option has no
  // further effect.
  m_nShownOption = option;
  const bool firstTwo = id == UINT(kOption0) || id == UINT(kOption1);
  if (!firstTwo || !changed || m_nCurrentAlgorithm != 65 || CurrentRow().Type != 4) return;
  // A default overlap is no overlap.
  const bool userDefined = id == UINT(kOption1);
  EnableControl(kEdit2, userDefined);
  if (!userDefined) ClearValue(kEdit2);
}

void CVCSettings::OnCheck1() {
  const bool ticked = Checked(kCheck1);
  if (m_nCurrentAlgorithm == 84 && TypeRadio() == 1) {
    EnableControl(kEdit1, ticked);
    // Ticking the box offers 1.2, which lies within the accepted range of 1 to 10; unticking
    // empties the edit, matching the 0 that CheckHeartBeat stores.
    SetDlgItemText(kEdit1, ticked ? _T("1.2") : _T(""));
    EnableControl(kOption0, ticked);
    EnableControl(kOption1, ticked);
  } else if (m_nCurrentAlgorithm == 97) {
    ShowSlowPotentialChoices(ticked);
    if (!ticked) {
      // With the choices hidden, both groups return to their first radio, as CheckBandPage stores
      // 0 for them. The remembered type and option follow, so that the next click is compared with
      // what the radios really show.
      SetTypeRadio(0);
      SetOptionRadio(0);
      m_nShownType = 0;
      m_nShownOption = 0;
    }
  }
}

void CVCSettings::OnBandEditLeft() {
  // Edits can lose the focus while the dialog is still being set up or when no channel is
  // selected, and the check needs a current channel. The result is not used: here the check serves
  // to round the edges and refresh the band labels.
  if (m_bInitDone && m_nCurrentItem >= 0) CheckPageValues(false);
}
