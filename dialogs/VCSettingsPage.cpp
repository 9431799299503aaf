// The settings page of the virtual-channel settings editor: one set of
// controls that each setting group labels, fills from the channel's block
// and reads back into it after checking the values.
#include <cmath>
#include <cstring>
#include <vector>

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/ChannelSetInstance.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/SettingTexts.h"
#include "db/ChannelSetRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CVCSettings.h"
#include "datafiles/SessionEventStore.h"

namespace {

using D = CVCSettings;

// The index in this table is also the index in m_numEdits, so the order must match the number
// controls: entry 0 is the constant's field, entries 1 to 5 the page's own. Value, SetValue and
// ReadPage rely on it.
constexpr int kEditIds[] = {D::kConstantEdit, D::kEdit1, D::kEdit2, D::kEdit3, D::kEdit4, D::kEdit5};
constexpr int kListIds[] = {D::kList1, D::kList2, D::kList3, D::kList4};
constexpr int kTypeIds[] = {D::kType0, D::kType1, D::kType2};
constexpr int kOptionIds[] = {D::kOption0, D::kOption1, D::kOption2, D::kOption3, D::kOption4};
constexpr int kRowLabels[] = {D::kLabel1, D::kLabel2, D::kLabel3, D::kLabel4, D::kLabel5};
// The fifth row ends in the free text field kText5, not in kEdit5, so a row's number maps to a
// number field just for rows 0 to 3: row 1, for example, is kEdit2.
constexpr int kRowEdits[] = {D::kEdit1, D::kEdit2, D::kEdit3, D::kEdit4, D::kText5};
constexpr double kValueLimit = 10000.0;

CString Text(int number) { return LoadLangString(number); }

// The format must hold exactly one floating-point conversion, as the value is passed on as a
// double. Whole numbers such as CheckFilter's maximum are converted to double by the parameter.
CString Printed(LPCTSTR format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

// Both ends are included, and a fraction fails: 12.5 truncates to 12 and no longer equals itself.
// Callers test this before casting to int16_t, so the cast loses nothing.
bool IsWholeIn(double value, double low, double high) {
  return value == std::trunc(value) && value >= low && value <= high;
}

// These algorithms use a second pair of edges in group 5, kept in the block's Ripple and Damping
// fields.
bool IsBandAlgorithm(int algorithm) { return algorithm == 50 || algorithm == 81; }

// Row 1's text of the calculation factor (group 4).
int FactorText(int algorithm) {
  if (algorithm >= 55 && algorithm <= 58) return 837;
  if (algorithm == 53) return 2097;
  return 223;
}

// The option radios' texts of a group-3 page.
std::initializer_list<int> OptionTexts(int algorithm) {
  // The lists are static because an initializer_list merely points at its elements; those of an
  // ordinary local list would be gone once the function returned.
  static constexpr std::initializer_list<int> kComparison = {236, 237, 238};
  static constexpr std::initializer_list<int> kStatistics = {953, 635, 954};
  static constexpr std::initializer_list<int> kTrigger = {362, 1271, 2743};
  static constexpr std::initializer_list<int> kBloodPressure = {2445, 2446, 1161};
  static constexpr std::initializer_list<int> kTimer = {953, 2490};
  static constexpr std::initializer_list<int> kSpeed = {242, 243};
  if (algorithm == 56) return kComparison;
  if ((algorithm >= 23 && algorithm <= 27) || algorithm == 46 || algorithm == 109 || algorithm == 110)
    return kStatistics;
  if (algorithm == 76) return kTrigger;
  if (algorithm == 95) return kBloodPressure;
  if (algorithm == 92) return kTimer;
  // Algorithms not named above get this pair. ShowRadioTexts shows one radio for each text, so a
  // list of two leaves the remaining option radios hidden.
  return kSpeed;
}

}  // namespace

// An id outside the number fields, kText5 included, yields 0.0, which can't be told apart from a
// field that holds zero.
double CVCSettings::Value(int editId) const {
  for (size_t i = 0; i < m_numEdits.size(); ++i) {
    if (kEditIds[i] == editId) return m_numEdits[i].GetValue();
  }
  return 0.0;
}

void CVCSettings::SetValue(int editId, double value) {
  for (size_t i = 0; i < m_numEdits.size(); ++i) {
    if (kEditIds[i] == editId) m_numEdits[i].SetValue(value);
  }
}

// Rows are shown here and never hidden; a row left over from the previous channel goes away
// through ResetPage. The row must lie between 0 and 4.
void CVCSettings::ShowRow(int row, const CString& label) {
  SetDlgItemText(kRowLabels[row], label);
  GetDlgItem(kRowLabels[row])->ShowWindow(SW_SHOW);
  GetDlgItem(kRowEdits[row])->ShowWindow(SW_SHOW);
}

void CVCSettings::ShowRadios(int group, std::initializer_list<int> texts) {
  std::vector<CString> captions;
  for (const int text : texts) captions.push_back(Text(text));
  ShowRadioTexts(group, captions);
}

// The group under its title (types or options) with its first radios.
void CVCSettings::ShowRadioTexts(int group, const std::vector<CString>& texts) {
  // The group's id also selects the radio table, so a caller may pass at most three texts for
  // types and five for options.
  const bool type = group == kTypeGroup;
  SetDlgItemText(group, Text(type ? 208 : 209));
  GetDlgItem(group)->ShowWindow(SW_SHOW);
  for (size_t i = 0; i < texts.size(); ++i) {
    const int id = type ? kTypeIds[i] : kOptionIds[i];
    SetDlgItemText(id, texts[i]);
    GetDlgItem(id)->ShowWindow(SW_SHOW);
  }
}

// CheckDlgButton changes one button and leaves its neighbours alone, so each radio is set in turn.
// A value that matches no index, such as -1, clears them all.
void CVCSettings::SetTypeRadio(int value) {
  for (int i = 0; i < 3; ++i) CheckDlgButton(kTypeIds[i], i == value ? BST_CHECKED : BST_UNCHECKED);
}

void CVCSettings::SetOptionRadio(int value) {
  for (int i = 0; i < 5; ++i) CheckDlgButton(kOptionIds[i], i == value ? BST_CHECKED : BST_UNCHECKED);
}

// The radio's index is the value stored in the block's Type; -1 means that none is checked. Hidden
// radios count too, and some groups use them just to carry the type.
int CVCSettings::TypeRadio() const {
  for (int i = 0; i < 3; ++i) {
    if (IsDlgButtonChecked(kTypeIds[i]) == BST_CHECKED) return i;
  }
  return -1;
}

int CVCSettings::OptionRadio() const {
  for (int i = 0; i < 5; ++i) {
    if (IsDlgButtonChecked(kOptionIds[i]) == BST_CHECKED) return i;
  }
  return -1;
}

void CVCSettings::ResetPage() {
  for (const int id : {kConstantLabel, kLabel1, kLabel2, kLabel3, kLabel4, kLabel5, kTypeGroup, kOptionGroup, kCheck1,
                       kCheck2}) {
    GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  // Fields, radios and lists are enabled again as well as hidden, so a control disabled for one
  // channel doesn't stay disabled for the next.
  for (const int id : {kConstantEdit, kEdit1, kEdit2, kEdit3, kEdit4, kText5, kEdit5, kType0, kType1, kType2,
                       kOption0, kOption1, kOption2, kOption3, kOption4}) {
    GetDlgItem(id)->ShowWindow(SW_HIDE);
    GetDlgItem(id)->EnableWindow(TRUE);
  }
  for (const int id : kListIds) {
    // The lists are emptied here, so a page that uses one has to fill it again before a selection
    // can be set.
    SendDlgItemMessage(id, CB_RESETCONTENT, 0, 0);
    GetDlgItem(id)->ShowWindow(SW_HIDE);
    GetDlgItem(id)->EnableWindow(TRUE);
  }
  // The buttons start disabled, and the page building enables kNonEditable where it applies.
  for (const int id : {kApply, kAlgorithmSettings, kNonEditable}) GetDlgItem(id)->EnableWindow(FALSE);
}

void CVCSettings::ClearPageValues() {
  // -1 is the same mark that ReadPage uses for an empty field, and SetTypeRadio and SetOptionRadio
  // take it as "none checked".
  for (const int id : kEditIds) SetValue(id, -1.0);
  SetDlgItemText(kText5, CString());
  SetTypeRadio(-1);
  SetOptionRadio(-1);
  for (const int id : kListIds) SendDlgItemMessage(id, CB_SETCURSEL, WPARAM(-1), 0);
  CheckDlgButton(kCheck1, BST_UNCHECKED);
  CheckDlgButton(kCheck2, BST_UNCHECKED);
  m_snapshot = PageSnapshot{};
}

CVCSettings::PageSnapshot CVCSettings::ReadPage() const {
  PageSnapshot page;
  for (size_t i = 0; i < m_numEdits.size(); ++i) {
    // An empty field counts as -1 and not as 0, so erasing a shown 0 is noticed as a change when
    // the page is compared with its snapshot.
    page.edits[i] = m_numEdits[i].GetWindowTextLength() == 0 ? -1.0 : m_numEdits[i].GetValue();
  }
  GetDlgItemText(kText5, page.text);
  page.typeRadio = TypeRadio();
  page.optionRadio = OptionRadio();
  // CB_GETCURSEL answers -1 for a list without a selection, so an unused list compares equal from
  // one reading to the next.
  for (int i = 0; i < 4; ++i) page.lists[i] = int(SendDlgItemMessage(kListIds[i], CB_GETCURSEL, 0, 0));
  page.checks = {IsDlgButtonChecked(kCheck1) == BST_CHECKED, IsDlgButtonChecked(kCheck2) == BST_CHECKED};
  return page;
}

// Hidden controls are compared along with the visible ones. This works because the snapshot is
// read from the same controls once they have been filled, and again after a successful apply.
bool CVCSettings::ControlsDiffer() const {
  const PageSnapshot page = ReadPage();
  return page.edits != m_snapshot.edits || page.text.CompareNoCase(m_snapshot.text) != 0 ||
         page.typeRadio != m_snapshot.typeRadio || page.optionRadio != m_snapshot.optionRadio ||
         page.lists != m_snapshot.lists || page.checks != m_snapshot.checks;
}

// The constant false lets a check refuse and leave in one statement. The guard that
// ApplySettingsPage raised is lowered here, after the message has been closed.
bool CVCSettings::Refuse(const CString& text) {
  ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
  m_bSelectionGuard = false;
  return false;
}

bool CVCSettings::RefuseId(int textNumber) { return Refuse(Text(textNumber)); }

// Fills the page in a fixed order: find the channel's row, decide whether it can be edited, show
// the controls, put the values in, then take the snapshot. Each step needs the one before it, and
// an early return leaves the later ones undone.
void CVCSettings::LoadSettingsPage() {
  CRecVCSettings& row = *m_pVCSettings;
  CString criterion;
  criterion.Format(_T("VChannelNumber = %d"), m_nCurrentChannel);
  if (!row.Find(criterion)) {
    ShowAppMessage(m_hWnd, Text(579), MB_OK | MB_ICONWARNING);
    return;
  }
  // Group and algorithm are stored before any test, since building, showing and checking the page
  // all choose their branch by these members.
  m_nCurrentSettingGroup = row.SettingGroup;
  m_nCurrentAlgorithm = row.AlgorithmID;
  const int group = m_nCurrentSettingGroup;
  const int algorithm = m_nCurrentAlgorithm;
  const CString heading = Text(235) + _T(": ") + GetAlgorithmName(algorithm);
  const CString fixedTitle = heading + _T(". ") + Text(2514);
  const int type = row.Type;
  const int option = row.Option;
  // Any one of these conditions is enough. For algorithm 65, types 0 to 2 are always fixed, while
  // type 3 is fixed only with option 0 and no constant as second input.
  const bool notEditable = group == 16 || (algorithm == 95 && option == 1) ||
                           ((algorithm == 47 || group == 14) && m_nOpenMode == kFromPausedSession) ||
                           (algorithm == 65 && (type < 3 || (type == 3 && option == 0 && !row.Input2))) ||
                           m_nCurrentConnection == 5 || m_nCurrentConnection == 8;
  if (notEditable) {
    SetDlgItemText(kPageGroup, fixedTitle);
    GetDlgItem(kNonEditable)->EnableWindow(TRUE);
    GetDlgItem(kApply)->EnableWindow(FALSE);
    return;
  }
  if (m_nCurrentConnection > 0) {
    SetDlgItemText(kPageGroup, fixedTitle);
    GetDlgItem(kNonEditable)->EnableWindow(TRUE);
    // Connection 6 ends here with the fixed title and no controls. Other connections go on, and
    // the later steps leave out just the fields that the connection governs.
    if (m_nCurrentConnection == 6) return;
  }
  m_bCurrentInput2 = row.Input2 != FALSE;
  // The constant's row is for channels whose second input is a constant.
  if (m_bCurrentInput2) SetDlgItemText(kConstantLabel, Text(224));
  // With connections 1 and 9 the constant's row stays hidden, but m_bCurrentInput2 remains set, so
  // the value is still loaded into the field and written back on apply.
  if (m_bCurrentInput2 && m_nCurrentConnection != 1 && m_nCurrentConnection != 9) {
    GetDlgItem(kConstantLabel)->ShowWindow(SW_SHOW);
    GetDlgItem(kConstantEdit)->ShowWindow(SW_SHOW);
  }
  // Fields that the group doesn't use then read 0 in the snapshot. ApplySettingsPage also turns
  // empty fields into 0, so both readings agree on them.
  for (const int id : {kEdit1, kEdit2, kEdit3, kEdit4, kEdit5}) SetValue(id, 0.0);
  // Ten characters is also where CheckScaling cuts the unit off.
  SendDlgItemMessage(kText5, EM_LIMITTEXT, 10, 0);
  TVirtChannelSettings block = NewVirtChannelSettings();
  // Group 0 has no settings block; such a channel can offer just its constant.
  if (group > 0) {
    int blockAlgorithm = 0;
    if (!m_pChannelSet->GetVirtChannelSettings(m_nCurrentChannel, block, blockAlgorithm)) return;
    // Building the page can raise this flag. It is cleared first so that an earlier channel's
    // failure doesn't count, and if it is raised the page stops before any values or snapshot are
    // taken.
    m_bPageSourceUnread = false;
    BuildGroupPage(block);
    if (m_bPageSourceUnread) return;
  }
  ShowLiveValues(block);
  // The snapshot has to follow ShowLiveValues; taken earlier, the loaded values themselves would
  // look like edits.
  m_snapshot = ReadPage();
  m_nShownType = m_snapshot.typeRadio;
  m_nShownOption = m_snapshot.optionRadio;
  CString title = heading;
  if (group == 7 || group == 12) {
    // The filter's type is read from the radio that ShowLiveValues has just set, so the title
    // can't be composed before the values are in.
    title += _T(" (") + GetFilterTypeName(TypeRadio()) + _T(").");
  } else {
    title += _T(".");
  }
  SetDlgItemText(kPageGroup, title);
}

// Labels and shows the controls the channel's group and algorithm use.
void CVCSettings::BuildGroupPage(const TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  switch (m_nCurrentSettingGroup) {
    case 1:
      if (algorithm == 89 || algorithm == 96) {
        // With connection 2 the option radios stay hidden, yet ShowLiveValues still sets one, so
        // CheckGroup1 writes the present option back unchanged.
        if (m_nCurrentConnection != 2) ShowRadios(kOptionGroup, {953, 635, 954});
        if (algorithm == 89) ShowRow(0, Text(2311));
        if (algorithm == 96) {
          GetDlgItem(kNonEditable)->EnableWindow(TRUE);
          SetDlgItemText(kCheck1, Text(2594));
          GetDlgItem(kCheck1)->ShowWindow(SW_SHOW);
        }
      } else if (algorithm == 86) {
        ShowRow(0, Text(414) + _T(" ") + Text(2453));
        ShowRow(1, Text(415) + _T(" ") + Text(2453));
      } else if (algorithm == 55) {
        ShowThresholdRows();
        ShowRow(2, Text(837));
      } else if (algorithm == 106 || algorithm == 107) {
        ShowRow(0, Text(2725));
        ShowRow(1, Text(2726));
      } else {
        ShowRow(0, Text(204));
        ShowRow(1, Text(205));
        if (algorithm == 4) GetDlgItem(kNonEditable)->EnableWindow(TRUE);
      }
      break;
    case 2:
      BuildTimePeriodPage(block);
      break;
    case 3:
    case 10:
      // A true result means that the options page has been laid out in full; otherwise the plain
      // option radios are shown.
      if (BuildOptionsPage(block)) break;
      ShowRadios(kOptionGroup, OptionTexts(algorithm));
      break;
    case 4:
      ShowRow(0, Text(FactorText(algorithm)) + _T(" (") + Text(838) + _T(")"));
      break;
    case 5:
      // With connection 3 the band's edges aren't edited here, and CheckFrequencyBand takes them
      // from the block instead.
      if (m_nCurrentConnection != 3) {
        ShowRow(0, Text(226));
        ShowRow(1, Text(227));
      }
      if (IsBandAlgorithm(algorithm)) {
        ShowRow(2, Text(565));
        ShowRow(3, Text(567));
      }
      break;
    case 6:
      if (algorithm == 90) {
        ShowRow(0, Text(2303));
      } else {
        ShowRow(0, Text(223));
        ShowRow(1, Text(1081));
      }
      break;
    case 7:
    case 12:
      GetDlgItem(kNonEditable)->EnableWindow(TRUE);
      // Filter types 0 and 1 have one cut-off, higher types two. Row 0 stays unused, so the edges
      // are in kEdit2 and kEdit3.
      ShowRow(1, Text(block.Type < 2 ? 234 : 226));
      if (block.Type > 1) ShowRow(2, Text(227));
      break;
    case 8:
      ShowRow(0, Text(232));
      break;
    case 13:
      BuildComparatorPage(block);
      break;
    case 11:
      BuildEventAveragingPage(block);
      break;
    case 14:
      BuildBandPage(block);
      break;
    case 15:
      BuildTimeFrequencyPage(block);
      break;
    case 18:
      BuildMultiBandPage();
      break;
    case 19:
      BuildZScorePage();
      break;
    case 17: {
      // For an algorithm not listed the vector stays empty, and the group's frame and title appear
      // without radios.
      std::vector<CString> types;
      if (algorithm == 40) types = {Text(812), Text(957) + _T("\n") + Text(726)};
      if (algorithm == 108) types = {_T("X"), _T("Y"), _T("Z")};
      if (algorithm == 111) types = {Text(2787), Text(2788) + _T("10"), Text(2788) + _T("2")};
      ShowRadioTexts(kTypeGroup, types);
      break;
    }
    case 9:
      // The five texts are numbered in row order, from 229 for row 0 to 233 for row 4, the unit.
      // Row 3 thus gets 232, the text that group 8 uses for the same OutputMax field.
      for (int i = 0; i < 5; ++i) ShowRow(i, Text(229 + i));
      break;
    default:
      break;
  }
}

// The running set's values go into the controls the page shows.
void CVCSettings::ShowLiveValues(const TVirtChannelSettings& loaded) {
  // A reviewed session whose recorded changes are in use shows each
  // channel as the changes left it at the review position.
  if (RecordedSettingsInUse() && !g_bSuppressSettingsReplay && IsReviewing() &&
      (m_nOpenMode == kFromSession || m_nOpenMode == kFromPausedSession)) {
    // The replay changes the channel set itself, so it has to run before the constant and the
    // block are read from it below.
    ReplaySettingsChangesUntil(*m_pChannelSet, m_dReplayTime);
  }
  if (m_bCurrentInput2) {
    float value = 0.0f;
    if (!m_pChannelSet->GetVirtChannelValue(m_nCurrentChannel, value)) return;
    SetValue(kConstantEdit, value);
  }
  if (m_nCurrentSettingGroup == 0) return;
  TVirtChannelSettings block = loaded;
  int algorithm = 0;
  // The block is read again because the replay may have changed it since the page was built from
  // the loaded one.
  if (!m_pChannelSet->GetVirtChannelSettings(m_nCurrentChannel, block, algorithm)) return;
  // The algorithm the set answers is dropped in favour of the one the page was built for, so
  // values and controls follow the same branch.
  algorithm = m_nCurrentAlgorithm;
  switch (m_nCurrentSettingGroup) {
    case 1:
      if (algorithm == 89 || algorithm == 96) SetOptionRadio(block.Option);
      if (algorithm == 55) SetValue(kEdit3, block.AveragingFactor);
      if (algorithm == 96) {
        // Algorithm 96 has a check box in place of the coefficient rows, and its state is kept in
        // the block's Order.
        CheckDlgButton(kCheck1, block.Order ? BST_CHECKED : BST_UNCHECKED);
      } else {
        SetValue(kEdit1, block.Coefficient1);
        if (algorithm != 89) SetValue(kEdit2, block.Coefficient2);
      }
      break;
    case 2: ShowTimePeriodValues(block); break;
    case 10: ShowOptionsValues(block); break;
    case 11: ShowEventAveragingValues(block); break;
    case 14: ShowBandValues(block); break;
    case 15: ShowTimeFrequencyValues(block); break;
    case 18: ShowMultiBandValues(block); break;
    case 19: ShowZScoreValues(block); break;
    case 3: SetOptionRadio(block.Option); break;
    case 4: SetValue(kEdit1, block.AveragingFactor); break;
    case 5:
      if (m_nCurrentConnection != 3) {
        SetValue(kEdit1, block.LowCutoffFrequency);
        SetValue(kEdit2, block.HighCutoffFrequency);
      }
      if (IsBandAlgorithm(algorithm)) {
        SetValue(kEdit3, block.Ripple);
        SetValue(kEdit4, block.Damping);
      }
      break;
    case 6:
      if (algorithm == 90) {
        SetValue(kEdit1, block.TimePeriod);
      } else {
        SetValue(kEdit1, block.AveragingFactor);
        SetValue(kEdit2, block.TimePeriod);
      }
      break;
    case 7:
    case 12:
      SetValue(kEdit2, block.LowCutoffFrequency);
      // The type radios aren't shown for filters. They carry the type for the page title and for
      // the snapshot.
      SetTypeRadio(block.Type);
      if (block.Type > 1) SetValue(kEdit3, block.HighCutoffFrequency);
      break;
    case 8: SetValue(kEdit1, block.OutputMax); break;
    case 13:
      if (algorithm == 5 || algorithm == 12) {
        // For algorithms 5 and 12 the type radio is set though hidden; CheckComparator later reads
        // the type back from it.
        SetTypeRadio(block.Type);
        SetOptionRadio(block.Option);
        if (TypeRadio() != 0 && m_nCurrentConnection != 1) SetValue(kEdit1, block.TimePeriod);
      } else if (algorithm == 47) {
        SetTypeRadio(block.Type);
        if (TypeRadio() == 1) {
          SetValue(kEdit1, block.TimePeriod);
        } else if (m_nOpenMode == kFromPausedSession) {
          SetValue(kEdit1, block.Option != 0 ? 4.0 : 3.0);
        }
      } else {
        ShowFeedbackValues(block);
      }
      break;
    case 17: SetTypeRadio(block.Type); break;
    case 9:
      SetValue(kEdit1, block.InputMin);
      SetValue(kEdit2, block.InputMax);
      SetValue(kEdit3, block.OutputMin);
      SetValue(kEdit4, block.OutputMax);
      SetDlgItemText(kText5, CurrentUnit());
      break;
    default: break;
  }
}

// The set answers blocks without their unit: it is the one edited here
// when there is one, else the working copy's.
CString CVCSettings::CurrentUnit() {
  TVirtChannelView edited;
  // Both the flag and the pointer must be set before the edited block is used; otherwise the
  // working copy's unit is the answer.
  if (m_pChannelSet->FindVirtChannel(m_nCurrentChannel, edited) && edited.bSettingsEdited && edited.pEditedSettings) {
    return CString(edited.pEditedSettings->OutputUnit);
  }
  return m_pVCSettings->OutputUnit;
}

// Nothing reaches the channel set until the constant and the group's values have passed their
// checks. Changes are collected in a local block, so a refusal leaves the running settings as they
// were.
void CVCSettings::ApplySettingsPage() {
  m_bSelectionGuard = true;
  // Counting starts at 1 to leave the constant's field alone; the page's other empty fields become
  // a visible 0 and are then checked like typed values.
  for (size_t i = 1; i < m_numEdits.size(); ++i) {
    if (m_numEdits[i].GetWindowTextLength() == 0) m_numEdits[i].SetWindowText(_T("0"));
  }
  TVirtChannelSettings block = NewVirtChannelSettings();
  float constant = 1.0f;
  if (m_nCurrentSettingGroup > 0) {
    int algorithm = 0;
    // The block starts from the channel's current settings, so fields that the page doesn't offer
    // are written back unchanged.
    if (!m_pChannelSet->GetVirtChannelSettings(m_nCurrentChannel, block, algorithm)) return;
  }
  if (m_bCurrentInput2) {
    const double value = Value(kConstantEdit);
    const int algorithm = m_nCurrentAlgorithm;
    if (std::fabs(value) > kValueLimit) {
      RefuseId(265);
      return;
    }
    // Zero is refused for algorithm 11, and for algorithm 4 with option 0. CheckGroup1 applies the
    // same rule to algorithm 4's second coefficient.
    if (value == 0.0 && ((algorithm == 4 && block.Option == 0) || algorithm == 11)) {
      RefuseId(754);
      return;
    }
    // Values above the limit were turned away by the first test, so here it is negative constants
    // that are caught.
    if (algorithm == 65 && block.Type == 3 && block.Option == 0 && (value < 0.0 || value > kValueLimit)) {
      Refuse(Printed(Text(267), kValueLimit));
      return;
    }
    constant = float(value);
  }
  if (!CheckAndWriteGroup(block)) return;
  const bool storesBlock = m_nCurrentSettingGroup > 0;
  // A channel the running set does not know takes nothing: that is said,
  // and nothing is flagged or recorded as if it had.
  const bool stored = storesBlock       ? m_pChannelSet->SetVirtChannelSettings(m_nCurrentChannel, &block,
                                                                                 m_bCurrentInput2, constant)
                      : m_bCurrentInput2 ? m_pChannelSet->SetVirtChannelSettings(m_nCurrentChannel, nullptr, true,
                                                                                 constant)
                                         : true;
  if (!stored) {
    RefuseId(579);
    return;
  }
  if (m_nOpenMode > kFromReview && IsLive()) {
    // The kind tells which parts the entry holds: a group 4 channel with a constant is recorded as
    // both, the same channel without one as a block alone.
    const int kind = storesBlock ? (m_bCurrentInput2 ? kMultiSettingsBoth : kMultiSettingsBlock) : kMultiSettingsValue;
    AddMultiSettingsEntry(m_dSessionTime, int16_t(m_nCurrentChannel), kind, block, constant);
    if (RecordedSettingsInUse()) m_pChannelSet->ResetVirtualChannels();
  }
  PassWindowToDependants(block);
  // What was applied becomes the new baseline, so ControlsDiffer reports no change until the user
  // edits again.
  m_snapshot = ReadPage();
  m_bOriginalSettingsChanged = true;
  m_bSettingsChanged = true;
  GetDlgItem(kSaveOriginal)->EnableWindow(TRUE);
}

// Checks the page's values for the channel's group; on success writes them
// into the block. A refusal has shown its message and changed nothing.
bool CVCSettings::CheckAndWriteGroup(TVirtChannelSettings& block) {
  switch (m_nCurrentSettingGroup) {
    case 1: return CheckGroup1(block);
    case 2: return CheckTimePeriod(block);
    case 3: block.Option = uint8_t(OptionRadio()); return true;
    case 10: return CheckOptions(block);
    case 11: return CheckEventAveraging(block);
    case 14: return CheckBandPage(block);
    case 15: return CheckTimeFrequency(block);
    case 18: return CheckMultiBand(block);
    case 19: return CheckZScore(block);
    case 4: {
      const double factor = Value(kEdit1);
      // The stored factor is a whole number from 1 to 256; 0, 257 and 2.5 are all refused.
      if (!IsWholeIn(factor, 1, 256)) return Refuse(FormatMessageText(Text(292), {1LL, 256LL}));
      block.AveragingFactor = int16_t(factor);
      return true;
    }
    case 5: return CheckFrequencyBand(block);
    case 6: return CheckSmoothing(block);
    case 7:
    case 12: return CheckFilter(block);
    case 8: {
      const double maximum = Value(kEdit1);
      if (maximum <= 0.0 || maximum > kValueLimit) return Refuse(Printed(Text(267), kValueLimit));
      block.OutputMax = float(maximum);
      return true;
    }
    case 9: return CheckScaling(block);
    case 13: return CheckComparator(block);
    case 17: block.Type = uint8_t(TypeRadio()); return true;
    // Groups without a check pass, so a group 0 channel can still have its constant applied.
    default: return true;
  }
}

bool CVCSettings::CheckGroup1(TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  const double first = Value(kEdit1);
  const double second = Value(kEdit2);
  if (algorithm == 89 || algorithm == 96) {
    if (algorithm == 89 && (first <= 0.0 || first > kValueLimit)) return RefuseId(2312);
    block.Option = uint8_t(OptionRadio());
    if (algorithm == 89) block.Coefficient1 = float(first);
    if (algorithm == 96) block.Order = IsDlgButtonChecked(kCheck1) == BST_CHECKED ? 1 : 0;
    return true;
  }
  if (algorithm == 86) {
    if (first < block.LowCutoffFrequency || second > block.HighCutoffFrequency) {
      int source = 0;
      CString criterion;
      criterion.Format(_T("VChannelNumber = %d"), m_nCurrentChannel);
      if (m_pOriginalVirtualChannels && m_pOriginalVirtualChannels->Find(criterion)) {
        // The message names the input by its number less 100, so an Input1 of 103 is shown as 3.
        // If no record is found the number stays 0.
        source = m_pOriginalVirtualChannels->Input1 - 100;
      }
      return Refuse(FormatMessageText(Text(2206), {Printed(_T("%.3f"), block.LowCutoffFrequency),
                                                   Printed(_T("%.3f"), block.HighCutoffFrequency),
                                                   static_cast<long long>(source)}));
    }
  } else if (algorithm == 55) {
    // Three tests cover four limits: with the first value at least 300, the second at most 2000
    // and the first no larger than the second, both lie between 300 and 2000.
    if (first < 300.0 || second > 2000.0) return RefuseId(2334);
    if (first > second) return RefuseId(2440);
    const double skip = Value(kEdit3);
    if (!IsWholeIn(skip, 0, 255)) return Refuse(FormatMessageText(Text(292), {0LL, 255LL}));
    block.AveragingFactor = int16_t(skip);
  } else if (algorithm == 106 || algorithm == 107) {
    if (std::fabs(first) > kValueLimit || std::fabs(second) > kValueLimit) return RefuseId(265);
    // The first coefficient may be 0.8 but must stay below 1, while the second may take either end
    // of 0 to 1.
    if (first < 0.8 || first >= 1.0) return Refuse(FormatMessageText(Text(2727), {1LL}));
    if (second < 0.0 || second > 1.0) return RefuseId(2728);
  } else {
    if (std::fabs(first) > kValueLimit || std::fabs(second) > kValueLimit) return RefuseId(265);
    if (algorithm == 4 && block.Option == 0 && second == 0.0) return RefuseId(754);
    if (algorithm == 4 && block.Option == 1 && first == 0.0) return RefuseId(754);
  }
  // Reached by the branches that use both coefficients, and only after their tests have passed;
  // algorithms 89 and 96 have returned above.
  block.Coefficient1 = float(first);
  block.Coefficient2 = float(second);
  return true;
}

// Comparators (and the share of time a signal meets them) and the
// coherence over the full spectrum.
void CVCSettings::BuildComparatorPage(const TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  if (algorithm == 5 || algorithm == 12) {
    GetDlgItem(kNonEditable)->EnableWindow(TRUE);
    // The number of options depends on the block's type: three for type 0, two for the others.
    if (block.Type == 0) {
      ShowRadios(kOptionGroup, {236, 237, 238});
    } else {
      ShowRadios(kOptionGroup, {1148, 1149});
    }
    if (m_nCurrentConnection != 1) ShowRow(0, Text(2218) + _T(" (") + Text(356) + _T(")"));
    return;
  }
  if (algorithm == 47) {
    GetDlgItem(kNonEditable)->EnableWindow(TRUE);
    // In a paused session the type can't be chosen, and CheckComparator accordingly leaves the
    // type and period in the block untouched.
    if (m_nOpenMode != kFromPausedSession) ShowRadios(kTypeGroup, {540, 541});
    if (block.Type == 1) ShowRow(0, Text(1081));
    return;
  }
  if (algorithm == 77 || algorithm == 78) BuildFeedbackPage();
}

bool CVCSettings::CheckComparator(TVirtChannelSettings& block) {
  const int algorithm = m_nCurrentAlgorithm;
  const int type = TypeRadio();
  const double period = Value(kEdit1);
  if (algorithm == 5 || algorithm == 12) {
    block.Type = uint8_t(type);
    block.Option = uint8_t(OptionRadio());
    // The period matters for type 1 alone; for other types the block gets 0 whatever the field
    // holds.
    block.TimePeriod = type == 1 ? float(period) : 0.0f;
    return true;
  }
  if (algorithm == 77 || algorithm == 78) return CheckFeedback(block);
  if (algorithm != 47) return true;
  if (type == 1) {
    // The page doesn't offer the option for algorithm 47, so it is taken from the block. A period
    // of 3.0 passes with option 0, where the minimum is 2.0, and is refused with any other option.
    const double minimum = block.Option == 0 ? 2.0 : 4.0;
    if (period < minimum || period > 300.0) {
      return Refuse(FormatMessageText(Text(542), {Printed(_T("%.1f"), minimum), Printed(_T("%.1f"), 300.0)}));
    }
  }
  if (m_nOpenMode != kFromPausedSession) {
    block.Type = uint8_t(type);
    block.TimePeriod = float(period);
  }
  return true;
}


// The edges must lie within the spectrum of the channel's input.
bool CVCSettings::CheckFrequencyBand(TVirtChannelSettings& block) {
  double width = 1.0;
  const int bins = m_pChannelSet->GetSpectrumBins(m_nCurrentChannel, width);
  // The top edge is the number of bins times their width: 64 bins of 0.5 reach up to 32. With a
  // width of 0.1 or less the top is taken as 0.5.
  const double top = width > 0.1 ? bins * width : 0.5;
  const bool ownEdges = m_nCurrentConnection != 3;
  const double low = Value(kEdit1);
  const double high = Value(kEdit2);
  if (ownEdges && high < width) return RefuseId(674);
  const auto outside = [&] {
    return Refuse(FormatMessageText(Text(840), {Printed(_T("%.2f"), width), Printed(_T("%.2f"), top)}));
  };
  if (IsBandAlgorithm(m_nCurrentAlgorithm)) {
    const double totalLow = Value(kEdit3);
    const double totalHigh = Value(kEdit4);
    if (totalLow < 0.0 || totalHigh > top) return outside();
    // The total range is compared with the band that will be in force, which is the block's own
    // when connection 3 keeps the edges from being edited.
    const double bandLow = ownEdges ? low : block.LowCutoffFrequency;
    const double bandHigh = ownEdges ? high : block.HighCutoffFrequency;
    // The total range must enclose the band, and shared edges are allowed. A band of 8 to 12 fits
    // a total of 4 to 30, but not one of 9 to 30.
    if (totalLow > bandLow || bandHigh > totalHigh) return RefuseId(545);
    block.Ripple = float(totalLow);
    block.Damping = float(totalHigh);
  } else if (ownEdges && (low < width || high > top)) {
    return outside();
  }
  if (ownEdges) {
    block.LowCutoffFrequency = float(low);
    block.HighCutoffFrequency = float(high);
  }
  return true;
}

bool CVCSettings::CheckSmoothing(TVirtChannelSettings& block) {
  const double first = Value(kEdit1);
  if (m_nCurrentAlgorithm == 90) {
    CString text;
    // The text is composed from the same limit of 200 that the test below uses, so the two have to
    // be changed together.
    text.Format(Text(2304).GetString(), 200);
    if (first < 0.0 || first > 200.0) return Refuse(text);
    block.TimePeriod = float(first);
    return true;
  }
  if (!IsWholeIn(first, 1, 256)) return Refuse(FormatMessageText(Text(292), {1LL, 256LL}));
  const double period = Value(kEdit2);
  if (period < 0.0 || period > 100.0) return Refuse(Printed(Text(267), 100.0));
  block.AveragingFactor = int16_t(first);
  block.TimePeriod = float(period);
  return true;
}

// Cut-offs up to a quarter of the channel's rate; a refused edge is put
// back to the value in force.
bool CVCSettings::CheckFilter(TVirtChannelSettings& block) {
  // Whole-number division rounds the limit down: a rate of 250 gives 62, so a cut-off of 62.5 is
  // refused.
  const int maximum = m_pChannelSet->GetChannelRate(m_nCurrentChannel) / 4;
  const double low = Value(kEdit2);
  if (low <= 0.0 || low > maximum) {
    SetValue(kEdit2, block.LowCutoffFrequency);
    return Refuse(FormatMessageText(Text(840), {Printed(_T("%.2f"), 0.0), Printed(_T("%.2f"), maximum)}));
  }
  // The type comes from the block, not from the radios, and the second edge is neither read nor
  // changed for types 0 and 1.
  if (block.Type > 1) {
    const double high = Value(kEdit3);
    if (high < 0.0 || high > maximum) {
      SetValue(kEdit3, block.HighCutoffFrequency);
      return Refuse(Printed(Text(267), maximum));
    }
    // Equal edges are refused too, as they would leave no band between them. Both fields are put
    // back because either could be the wrong one.
    if (low >= high) {
      SetValue(kEdit2, block.LowCutoffFrequency);
      SetValue(kEdit3, block.HighCutoffFrequency);
      return RefuseId(674);
    }
    // Both edges have passed by now, so the block never receives one of them from a page that is
    // refused.
    block.HighCutoffFrequency = float(high);
  }
  block.LowCutoffFrequency = float(low);
  return true;
}

bool CVCSettings::CheckScaling(TVirtChannelSettings& block) {
  const double inMin = Value(kEdit1), inMax = Value(kEdit2), outMin = Value(kEdit3), outMax = Value(kEdit4);
  for (const double value : {inMin, inMax, outMin, outMax}) {
    if (std::fabs(value) > kValueLimit) return RefuseId(265);
  }
  // Each minimum must be strictly below its maximum; an input range of 5 to 5 would have no width
  // to scale from.
  if (inMin >= inMax || outMin >= outMax) return RefuseId(755);
  block.InputMin = float(inMin);
  block.InputMax = float(inMax);
  block.OutputMin = float(outMin);
  block.OutputMax = float(outMax);
  CString unit;
  GetDlgItemText(kText5, unit);
  unit = unit.Left(10);
  // Clearing the whole field first leaves no tail of a longer earlier unit, and the zeros end the
  // new text, since the copy below brings no terminator.
  std::memset(block.OutputUnit, 0, sizeof block.OutputUnit);
  std::memcpy(block.OutputUnit, unit.GetString(), sizeof(char16_t) * size_t(unit.GetLength()));
  return true;
}
