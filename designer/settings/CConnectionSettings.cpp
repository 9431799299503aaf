/*
 * Edits which instrument feeds each action of a target file, and in which mode. The list control
 * holds the working state: a row's item data is its mode and its id cell names the assigned
 * instrument, and OnOK rebuilds the entries from these two. LoadTargetActions creates the rows
 * from the target file and must run before FillRows, which lays the stored entries over them.
 * Selecting a row loads the mode and instrument boxes from it, and a change in either box is
 * written straight back to that row. Row number and entry index are the same thing throughout.
 */
#include "designer/settings/CConnectionSettings.h"

#include <algorithm>
#include <utility>

#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/CConnectionTarget.h"
#include "dialogs/DialogItems.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/ConnectionTargetFile.h"
#include "win32/DialogTemplate.h"

namespace {

using CS = CConnectionSettings;

constexpr int kConnectionNoneText = 1224;
// The text of mode n is 6035 + n. Mode 0 means "not assigned" and is shown with the "none" text in
// the mode box.
constexpr int kFirstModeText = 6035;
constexpr int kNoActionText = 888;
constexpr int kBooleanMode = CConnectionInstrument::kBoolean;
constexpr int kLinkType = 11;
// Line graph, bar graph, scale, link, percentage instrument, growing shape.
constexpr int kSourceTypes[] = {4, 5, 17, kLinkType, 24, 15};

void RegisterConnectionSettingsTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 360;
  dialog.cy = 230;
  const TemplateItems add{dialog};
  add(CS::kInstrumentId, u"Static", kLabel, 7, 7, 200, 8);
  add(CS::kSelectTarget, u"Button", kButton, 7, 20, 110, 14);
  add(CS::kTarget, u"Edit", kEdit | ES_READONLY, 122, 20, 160, 14);
  add(CS::kDirectionLabel, u"Static", kLabel, 7, 40, 60, 8);
  add(CS::kDirections, u"ComboBox", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 70, 38, 100, 60);
  add(CS::kActions, u"SysListView32",
      WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7, 56, 346, 110);
  add(CS::kModeLabel, u"Static", kLabel, 7, 172, 80, 8);
  add(CS::kModes, u"ComboBox", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 7, 182, 100, 60);
  add(CS::kInstrumentsLabel, u"Static", kLabel, 115, 172, 160, 8);
  add(CS::kInstruments, u"ComboBox", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 115, 182, 160, 80);
  add(CS::kRunTarget, u"Button", kCheckBox, 7, 200, 220, 10);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 242, 209, 54, 14);
  add(IDCANCEL, u"Button", kButton, 299, 209, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CS::IDD), std::move(dialog));
}

// An empty or unreadable cell gives 0, which the callers take as "no instrument".
int ReadCell(const CString& text) {
  int value = 0;
  return ConnectionTargetFile::ReadNumber(text, value) ? value : 0;
}

// Cuts at the last dot only, so "a.b.txt" becomes "a.b"; a name without a dot is returned whole.
CString FileTitle(const CString& fileName) {
  const int dot = fileName.ReverseFind(u'.');
  return dot < 0 ? fileName : fileName.Left(dot);
}

}  // namespace

BEGIN_MESSAGE_MAP(CConnectionSettings, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CConnectionSettings::kActions, &CConnectionSettings::OnActionChanged)
  ON_MESSAGE(WM_HELP, &CConnectionSettings::OnHelpRequest)
END_MESSAGE_MAP()

CConnectionSettings::CConnectionSettings(CInstrument* owner, ConnectionValues& values)
    : CDialog(IDD, owner->GetDialogOwner()), m_owner(owner), m_values(values) {
  // Runs once per process, at the first construction, so later dialogs find the template already
  // registered.
  static const bool registered = (RegisterConnectionSettingsTemplate(), true);
  (void)registered;
}

// A mode outside the range gives an empty text, so the mode cell of an unassigned row stays blank.
CString CConnectionSettings::ModeText(int mode) {
  return mode >= CConnectionInstrument::kFullValues && mode <= kBooleanMode ? PanelsmithText(kFirstModeText + mode)
                                                                            : CString();
}

BOOL CConnectionSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_actions.SubclassDlgItem(kActions, this);
  m_modes.SubclassDlgItem(kModes, this);
  m_instruments.SubclassDlgItem(kInstruments, this);
  m_directions.SubclassDlgItem(kDirections, this);
  // The direction cannot be chosen: the instrument only sends.
  m_directions.SetFont(GetFont());
  m_directions.SetCurSel(m_directions.AddString(PanelsmithText(881)));
  ShowDlgItems(*this, {kDirections, kDirectionLabel}, false);
  CheckDlgButton(kRunTarget, m_values.runOnStart ? BST_CHECKED : BST_UNCHECKED);
  SetUpActionList();
  // The box is filled in mode order and does not sort, so the index of an entry is its mode.
  // OnActionChanged and OnModeChanged both rely on this.
  for (int mode = 0; mode <= kBooleanMode; ++mode)
    m_modes.AddString(mode == 0 ? PanelsmithText(kConnectionNoneText) : ModeText(mode));
  EnableDlgItems(*this, {kModes, kInstruments}, false);
  SetWindowText(PanelsmithText(889));
  SetPanelsmithTexts(*this, {{kSelectTarget, 890}, {kModeLabel, 463}, {kInstrumentsLabel, 460},
                             {kDirectionLabel, 891}, {kRunTarget, 892}, {IDOK, 1002}, {IDCANCEL, 1003}});
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_owner->m_controlId);
  SetDlgItemText(kInstrumentId, id);
  // Without a target there is nothing to assign: even OK is disabled, and only choosing a target
  // or cancelling is possible. OnSelectTarget enables the controls again.
  if (m_values.target.IsEmpty()) {
    SetDlgItemText(kTarget, PanelsmithText(kConnectionNoneText));
    EnableControls(false);
    return TRUE;
  }
  SetDlgItemText(kTarget, FileTitle(m_values.target));
  LoadTargetActions();
  FillRows();
  return TRUE;
}

void CConnectionSettings::SetUpActionList() {
  m_actions.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP);
  CRect client;
  m_actions.GetClientRect(&client);
  // The shares add up to slightly less than the whole width: for 360 pixels they are 40, 90, 60,
  // 45 and 120, together 355. Enlarging one column means shrinking another.
  const int w = client.Width();
  // The two number columns are wide enough for their titles, the
  // description giving them the room; together the columns fit the list
  // without a horizontal scroll bar.
  const std::pair<int, int> columns[] = {{1102, w / 9}, {883, w / 4}, {463, w / 6}, {884, w / 8}, {1383, w / 3}};
  for (int i = 0; i < 5; ++i) m_actions.InsertColumn(i, PanelsmithText(columns[i].first), LVCFMT_LEFT, columns[i].second);
}

// An entry whose instrument left the screen, or whose action the file
// gives no mode, is cleared; the others show their instrument.
void CConnectionSettings::FillRows() {
  CScreen& screen = *m_owner->m_screen;
  for (int i = 0; i < m_actions.GetItemCount() && i < CConnectionInstrument::kEntryCount; ++i) {
    // A reference, so clearing or refreshing an entry here changes m_values at once. The
    // instrument pointer is looked up anew from the control id, and the stored pointer is not
    // relied on.
    CConnectionInstrument::Entry& entry = m_values.entries[i];
    CInstrument* source = entry.controlId == 0 ? nullptr : screen.FindInstrument(-1, entry.controlId, true);
    // At this point the item data is still the mode LoadTargetActions read from the file. With
    // fixed modes, a 0 there means the action cannot take an instrument.
    if (!source || (m_modesFixed && m_actions.GetItemData(i) == 0)) {
      entry = CConnectionInstrument::Entry{};
    } else {
      entry.instrument = source;
    }
    // If the file leaves the modes open, the stored entry supplies the mode, and the row takes it
    // over in both its text and its item data. Fixed modes stay as loaded.
    if (!m_modesFixed) {
      m_actions.SetItemText(i, kModeColumn, ModeText(entry.kind));
      m_actions.SetItemData(i, static_cast<DWORD_PTR>(entry.instrument ? entry.kind : 0));
    }
    CString number;
    if (entry.controlId != 0) number.Format(u"%d", entry.controlId);
    m_actions.SetItemText(i, kIdColumn, number);
    m_actions.SetItemText(i, kNameColumn, entry.instrument ? entry.instrument->m_name : CString());
  }
}

// Enabling leaves the mode and instrument boxes alone, since they depend on the selected row and
// are switched on by OnActionChanged. Disabling turns them off as well.
void CConnectionSettings::EnableControls(bool enable) {
  if (!enable) EnableDlgItems(*this, {kModes, kInstruments}, false);
  EnableDlgItems(*this, {kActions, kDirections, kRunTarget, IDOK}, enable);
}

void CConnectionSettings::LoadTargetActions() {
  m_modes.SetCurSel(0);
  m_instruments.SetCurSel(0);
  EnableDlgItems(*this, {kModes, kInstruments}, false);
  std::vector<ConnectionTargetFile::Action> actions;
  const CString path = ConnectionTargetFile::PathOf(m_values.target);
  ConnectionTargetFile file;
  // If the path is empty, the file is absent or loading fails, the actions stay empty and the list
  // ends up without rows; OnOK then refuses, as nothing can be assigned.
  if (!path.IsEmpty() && FileExists(path) && file.Load(m_values.target)) {
    actions = file.Actions();
    SetDlgItemText(kTarget, FileTitle(m_values.target));
  }
  m_modesFixed = ConnectionTargetFile::FixesModes(actions);
  m_actions.DeleteAllItems();
  for (const ConnectionTargetFile::Action& action : actions) {
    CString id;
    id.Format(u"%d", action.id);
    const int row = m_actions.InsertItem(m_actions.GetItemCount(), id);
    m_actions.SetItemText(row, kDescriptionColumn, action.description);
    m_actions.SetItemText(row, kModeColumn, ModeText(action.mode));
    // The mode is kept as a number beside its text, because later steps read the item data and
    // never parse the mode cell.
    m_actions.SetItemData(row, static_cast<DWORD_PTR>(action.mode));
  }
  if (m_modesFixed) m_modes.EnableWindow(FALSE);
}

int CConnectionSettings::SelectedRow() const { return m_actions.GetNextItem(-1, LVNI_SELECTED); }

// Offers only instruments with a smaller control id than the owner's: an owner with id 12 sees 11
// and below. The Boolean mode requires a threshold and then admits links too; the other modes
// leave links out. The box gets "none" first and then m_candidates in order, so box index 3
// belongs to m_candidates[2].
void CConnectionSettings::FillInstrumentList(int mode) {
  m_instruments.ResetContent();
  m_candidates.clear();
  for (CInstrument* instrument : m_owner->m_screen->Instruments()) {
    const int type = instrument->GetInstrumentType();
    if (std::find(std::begin(kSourceTypes), std::end(kSourceTypes), type) == std::end(kSourceTypes)) continue;
    if (instrument->m_controlId >= m_owner->m_controlId) continue;
    if (mode == kBooleanMode ? !instrument->HasThreshold() : type == kLinkType) continue;
    m_candidates.push_back(Candidate{instrument, instrument->m_controlId});
  }
  m_instruments.AddString(PanelsmithText(kConnectionNoneText));
  for (const Candidate& candidate : m_candidates) m_instruments.AddString(candidate.instrument->m_name);
  m_instruments.SetCurSel(0);
}

BOOL CConnectionSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kSelectTarget && code == BN_CLICKED) {
    OnSelectTarget();
    return TRUE;
  }
  if (id == kModes && code == CBN_SELCHANGE) {
    OnModeChanged();
    return TRUE;
  }
  if (id == kInstruments && code == CBN_SELCHANGE) {
    OnInstrumentChanged();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CConnectionSettings::OnSelectTarget() {
  CConnectionTarget dialog(this);
  dialog.m_target = m_values.target;
  if (dialog.DoModal() != IDOK) return;
  m_values.target = dialog.m_target;
  if (m_values.target.IsEmpty()) return;
  // The new rows start without instruments, since FillRows is not called here: the old entries
  // belonged to the actions of the previous target. OnOK replaces them.
  EnableControls(true);
  LoadTargetActions();
}

void CConnectionSettings::OnActionChanged(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notice);
  // Goes on only if the selected bit flipped. A change from focused (1) to focused and selected
  // (3) differs by 2, the selected bit, and passes; a mere focus change differs by 1 and is
  // ignored.
  if (!(change->uChanged & LVIF_STATE) || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return;
  // The list is asked for its selection because moving it sends one notice for the row left and
  // another for the row entered; with no row selected, both boxes are reset and disabled.
  const int row = SelectedRow();
  if (row < 0) {
    m_modes.SetCurSel(0);
    m_instruments.SetCurSel(0);
    EnableDlgItems(*this, {kModes, kInstruments}, false);
    return;
  }
  m_modes.EnableWindow(!m_modesFixed);
  const int mode = static_cast<int>(m_actions.GetItemData(row));
  m_modes.SetCurSel(mode);
  if (mode == 0) {
    m_instruments.SetCurSel(0);
    m_instruments.EnableWindow(FALSE);
    return;
  }
  m_instruments.EnableWindow(TRUE);
  FillInstrumentList(mode);
  // The candidates were just rebuilt for this mode, so an assigned instrument that does not
  // qualify is not found, and the box shows "none".
  const int controlId = ReadCell(m_actions.GetItemText(row, kIdColumn));
  const auto found = std::find_if(m_candidates.begin(), m_candidates.end(),
                                  [controlId](const Candidate& c) { return c.controlId == controlId; });
  if (found == m_candidates.end() || m_instruments.SelectString(-1, found->instrument->m_name) < 0)
    m_instruments.SetCurSel(0);
}

void CConnectionSettings::OnModeChanged() {
  const int row = SelectedRow();
  if (row < 0) return;
  const int mode = std::max(0, m_modes.GetCurSel());
  m_actions.SetItemText(row, kModeColumn, ModeText(mode));
  m_actions.SetItemData(row, static_cast<DWORD_PTR>(mode));
  m_instruments.EnableWindow(mode > 0);
  if (mode > 0) FillInstrumentList(mode);
  // The assignment is dropped on every mode change, since an instrument allowed in one mode may
  // not be offered in another. The user picks again from the refilled list.
  m_actions.SetItemText(row, kIdColumn, u"");
  m_actions.SetItemText(row, kNameColumn, u"");
}

void CConnectionSettings::OnInstrumentChanged() {
  const int row = SelectedRow();
  if (row < 0) return;
  const int index = m_instruments.GetCurSel();
  // Index 0 is "none" and -1 means no selection; both clear the row. The upper bound keeps index -
  // 1 inside m_candidates.
  if (index <= 0 || index > static_cast<int>(m_candidates.size())) {
    m_actions.SetItemText(row, kIdColumn, u"");
    m_actions.SetItemText(row, kNameColumn, u"");
    return;
  }
  const Candidate& candidate = m_candidates[static_cast<size_t>(index - 1)];
  CString number;
  number.Format(u"%d", candidate.controlId);
  m_actions.SetItemText(row, kIdColumn, number);
  m_actions.SetItemText(row, kNameColumn, candidate.instrument->m_name);
}

void CConnectionSettings::OnOK() {
  // Actions beyond the fixed number of entries have no place to be stored and are ignored, also
  // when checking whether anything is assigned.
  const int rows = std::min(m_actions.GetItemCount(), CConnectionInstrument::kEntryCount);
  bool assigned = false;
  for (int i = 0; i < rows && !assigned; ++i) assigned = !m_actions.GetItemText(i, kIdColumn).IsEmpty();
  if (!assigned) {
    MessageBox(PanelsmithText(kNoActionText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  // All entries are reset first, so a row without an instrument, or one whose instrument is no
  // longer found, leaves a default entry at its index and no stale one. The others keep their
  // position: row 4 goes to entries[4].
  m_values.entries = CConnectionInstrument::Entries{};
  for (int i = 0; i < rows; ++i) {
    const int controlId = ReadCell(m_actions.GetItemText(i, kIdColumn));
    CInstrument* source = controlId == 0 ? nullptr : m_owner->m_screen->FindInstrument(-1, controlId, true);
    if (!source) continue;
    m_values.entries[i] = CConnectionInstrument::Entry{source, controlId, static_cast<int>(m_actions.GetItemData(i))};
  }
  m_values.runOnStart = IsDlgButtonChecked(kRunTarget) == BST_CHECKED;
  EndDialog(IDOK);
}

LRESULT CConnectionSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
