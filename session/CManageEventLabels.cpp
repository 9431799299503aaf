/*
 * Lets the user pick a stored event and rename it in the session's in-memory event list. On
 * opening, the events to show are copied into m_rows, and the list control carries each row's
 * index as item data. Selecting a row loads its label into the edit and records it in
 * m_nSelectedRow, m_strCurrentLabel and m_bSettingsEvent, which saving relies on later. A save
 * goes through SaveEdit to StoreLabel, which finds the event again by time, type and label, since
 * no pointer into the list is kept. An unsaved edit is offered for saving before another row is
 * loaded or the dialog is cancelled.
 */
#include "session/CManageEventLabels.h"

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionStoreText.h"
#include "datafiles/SessionValues.h"
#include "mfc/CDataExchange.h"
#include "session/CMainFrame.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kManageLabelsHelpContext = 205;
constexpr int kLabelLimit = kEventLabelUnits - 1;

void RegisterManageLabelsTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CManageEventLabels;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 380;
  dialog.cy = 250;
  // LVS_NOSORTHEADER keeps the column headers from acting as sort buttons. The event list has to
  // stay in the order of m_rows, because OfferUnsavedEdit passes a row index where SaveEdit
  // expects an item index.
  dialog.items = {
      DialogItemTemplate{Dlg::kEventListId, WC_LISTVIEW, u"", kList | LVS_NOSORTHEADER, 0, 7, 7, 366, 110},
      DialogItemTemplate{Dlg::kLabelCaptionId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 122, 200, 10},
      DialogItemTemplate{Dlg::kPrefixId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 136, 40, 12},
      DialogItemTemplate{Dlg::kLabelEditId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 50,
                         134, 263, 14},
      DialogItemTemplate{Dlg::kSaveId, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 320, 134, 53, 14},
      DialogItemTemplate{Dlg::kDetailsListId, WC_LISTVIEW, u"", kList | LVS_NOSORTHEADER, 0, 7, 154, 366, 70},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 320, 230, 53, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

// Area exit markers are left out: they are renamed through their entry marker in StoreLabel.
bool IsListed(int type) {
  return type == kEventUserMarker || type == kEventAreaEntry || (type == kEventSettingsChanged && g_bODMultiSetting);
}

// The default case stands for settings changes, the one other type that IsListed lets through.
int TypeNameText(int type) {
  switch (type) {
    case kEventUserMarker:
      return 824;
    case kEventAreaEntry:
      return 2405;
    default:
      return 2412;
  }
}

// Case is ignored, so an edit that differs only in capitals counts as unchanged.
bool SameText(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// The prefix of a settings-changed label ends with its first ")".
int PrefixEnd(const CString& label) { return label.Find(u')'); }

}  // namespace

BEGIN_MESSAGE_MAP(CManageEventLabels, CReviewListDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CManageEventLabels::kEventListId, &CManageEventLabels::OnEventItemChanged)
  ON_BN_CLICKED(CManageEventLabels::kSaveId, &CManageEventLabels::OnSave)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CManageEventLabels::CManageEventLabels(CMainFrame* owner)
    : CReviewListDialog(IDD, owner, kManageLabelsHelpContext), m_pOwner(owner) {
  static const bool registered = (RegisterManageLabelsTemplate(), true);
  (void)registered;
}

// Takes the digits between the letter and the first ")". For "(V7) x" close is 3, Mid(2, 1) gives
// "7" and the result is 107. A label without ")" or with fewer than three characters gives 0.
short CManageEventLabels::ChannelOfLabel(const CString& label) {
  const int close = PrefixEnd(label);
  if (label.GetLength() < 3 || close < 2) return 0;
  const int base = label[1] == u'V' ? 100 : label[1] == u'K' ? 500 : 0;
  return static_cast<short>(base + _ttoi(label.Mid(2, close - 2)));
}

void CManageEventLabels::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kEventListId, m_events);
  DDX_Control(pDX, kDetailsListId, m_details);
  DDX_Control(pDX, kLabelEditId, m_labelEdit);
}

BOOL CManageEventLabels::OnInitDialog() {
  // The base call comes first because it runs the data exchange that attaches m_events, m_details
  // and m_labelEdit to their windows; the calls below need them.
  CReviewListDialog::OnInitDialog();
  SetWindowText(LoadLangString(2447));
  SetDlgItemText(kLabelCaptionId, LoadLangString(2038));
  SetDlgItemText(kSaveId, LoadLangString(1012));
  SetDlgItemText(IDCANCEL, LoadLangString(1004));
  SetDlgItemText(kPrefixId, u"");
  ShowLabelControls(false);
  m_details.ShowWindow(SW_HIDE);
  PrepareList(m_events);
  m_events.InsertColumn(0, LoadLangString(2037), LVCFMT_LEFT, 90);
  m_events.InsertColumn(1, LoadLangString(2039), LVCFMT_LEFT, 120);
  m_events.InsertColumn(2, LoadLangString(2038), LVCFMT_LEFT, 346);
  PrepareList(m_details);
  // 441 + 115 makes 556, the same total as the event list's 90 + 120 + 346.
  m_details.InsertColumn(0, LoadLangString(111), LVCFMT_LEFT, 441);
  m_details.InsertColumn(1, LoadLangString(336), LVCFMT_LEFT, 115);
  if (!FillEventList()) EndDialog(IDCANCEL);
  return TRUE;
}

bool CManageEventLabels::FillEventList() {
  {
    // The lock covers only the copying into m_rows. It is released before the message box below,
    // which would otherwise hold it until the user answers.
    SessionEventStoreLock lock;
    CPtrList& list = GetSessionEventList();
    for (POSITION at = list.GetHeadPosition(); at;) {
      const auto* event = static_cast<const TSessionEvent*>(list.GetNext(at));
      if (!IsListed(event->type)) continue;
      EventLabelRow row;
      row.label = EventLabelText(event->label);
      row.time = event->time;
      row.type = static_cast<short>(event->type);
      if (event->type == kEventSettingsChanged) row.channel = ChannelOfLabel(row.label);
      m_rows.push_back(row);
    }
  }
  if (m_rows.empty()) {
    ShowAppMessage(m_hWnd, LoadLangString(2448), MB_OK | MB_ICONINFORMATION);
    return false;
  }
  for (size_t n = 0; n < m_rows.size(); ++n) {
    const EventLabelRow& row = m_rows[n];
    const int item = m_events.InsertItem(static_cast<int>(n), FormatSecondsHMS(static_cast<float>(row.time)));
    m_events.SetItemText(item, 1, LoadLangString(TypeNameText(row.type)));
    m_events.SetItemText(item, 2, row.label);
    m_events.SetItemData(item, n);
  }
  return true;
}

void CManageEventLabels::ShowLabelControls(bool show) {
  m_labelEdit.ShowWindow(show ? SW_SHOW : SW_HIDE);
  // Only hiding is done here. OnRowSelected shows the prefix itself, since just the
  // settings-changed rows have one.
  if (!show) GetDlgItem(kPrefixId)->ShowWindow(SW_HIDE);
  GetDlgItem(kSaveId)->EnableWindow(show);
}

void CManageEventLabels::OnEventItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<const NMLISTVIEW*>(header);
  if (!(change.uChanged & LVIF_STATE)) return;
  // Counts only a change from unselected to selected, so a mere focus change does not reload the
  // edit and discard what was typed.
  const bool nowSelected = (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
  if (nowSelected)
    OnRowSelected();
  else if (change.uNewState == 0 && change.uOldState != 0)
    OnRowDeselected();
}

CString CManageEventLabels::CandidateLabel() const {
  CString text;
  m_labelEdit.GetWindowText(text);
  if (!m_bSettingsEvent) return text;
  if (text.Find(u"(V") >= 0) return m_strCurrentLabel;
  CString prefix;
  GetDlgItemText(kPrefixId, prefix);
  return prefix + u" " + text;
}

void CManageEventLabels::OfferUnsavedEdit() {
  if (m_strCurrentLabel.IsEmpty() || m_nSelectedRow < 0) return;
  if (SameText(m_rows[m_nSelectedRow].label, CandidateLabel())) return;
  // The edit belongs to the row selected before, whichever row the list
  // selects now: a Yes saves it there.
  if (ShowAppMessage(m_hWnd, LoadLangString(2323), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
    SaveEdit(m_nSelectedRow);
}

void CManageEventLabels::OnRowSelected() {
  // Must run before anything below: the edit, the prefix and the m_ fields still describe the
  // previous row, and the save needs them together.
  OfferUnsavedEdit();
  const int first = m_events.GetNextItem(-1, LVNI_SELECTED);
  if (first < 0) return;
  m_nSelectedRow = static_cast<int>(m_events.GetItemData(first));
  const EventLabelRow& row = m_rows[m_nSelectedRow];
  const CString label = m_events.GetItemText(first, 2);
  ShowLabelControls(true);
  m_bSettingsEvent = row.type == kEventSettingsChanged;
  CWnd* prefix = GetDlgItem(kPrefixId);
  if (m_bSettingsEvent) {
    const int close = PrefixEnd(label);
    prefix->SetWindowText(label.Left(close + 1));
    prefix->ShowWindow(SW_SHOW);
    // Skips the ")" and the space after it. With "(V12) Alpha" close is 4, so the prefix is
    // Left(5) and the edit gets Mid(6), "Alpha".
    m_strCurrentLabel = label.Mid(close + 2);
    // Prefix, space and text together stay within 63 characters: with close at 4, that is 5 + 1 +
    // 57.
    m_labelEdit.SetLimitText(static_cast<UINT>(61 - close));
    m_labelEdit.SetWindowText(m_strCurrentLabel);
    m_details.ShowWindow(SW_SHOW);
    FillDetails(row);
  } else {
    m_details.ShowWindow(SW_HIDE);
    prefix->SetWindowText(u"");
    prefix->ShowWindow(SW_HIDE);
    m_labelEdit.SetLimitText(kLabelLimit);
    m_labelEdit.SetWindowText(label);
    m_strCurrentLabel = label;
  }
  RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  if (CMainFrame::GetReplayTime() != row.time) m_pOwner->CenterReviewOnTime(row.time);
}

// The row index, current label and edit text are kept, so an unsaved edit can still be offered
// afterwards.
void CManageEventLabels::OnRowDeselected() {
  ShowLabelControls(false);
  m_details.ShowWindow(SW_HIDE);
}

void CManageEventLabels::OnSave() {
  const int item = m_events.GetNextItem(-1, LVNI_SELECTED);
  if (item >= 0) SaveEdit(item);
}

// The rows are listed in the order of m_rows, so a row's item has its index.
void CManageEventLabels::SaveEdit(int item) {
  CString text;
  m_labelEdit.GetWindowText(text);
  // An unchanged text returns before m_bLabelsChanged is set, so it does not cause the events to
  // be written.
  if (SameText(text, m_strCurrentLabel)) return;
  m_nSelectedRow = static_cast<int>(m_events.GetItemData(item));
  m_bLabelsChanged = true;
  CString shown = text;
  if (m_bSettingsEvent) {
    GetDlgItemText(kPrefixId, shown);
    shown += u" " + text;
  }
  shown = shown.Left(kLabelLimit);
  StoreLabel(shown);
  m_events.SetItemText(item, 2, shown);
  // Updated only after StoreLabel, which still needs the old label to find the exit marker. For a
  // settings change it holds the text without prefix, as the edit does.
  m_strCurrentLabel = m_bSettingsEvent ? text : shown;
}

// Both markers of one area keep one label: an entry marker's rename goes on
// to the first exit marker after it that still has the old label.
bool CManageEventLabels::StoreLabel(const CString& newLabel) {
  EventLabelRow& row = m_rows[m_nSelectedRow];
  const auto write = [&](TSessionEvent& event) {
    store::CopyText(event.label, kEventLabelUnits, newLabel);
    // Read back from the event, so the row holds exactly what was stored.
    row.label = EventLabelText(event.label);
  };
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionEventList();
  bool entryFound = false;
  for (POSITION at = list.GetHeadPosition(); at;) {
    auto& event = *static_cast<TSessionEvent*>(list.GetNext(at));
    const CString label = EventLabelText(event.label);
    if (row.type == kEventSettingsChanged) {
      // Time alone is not enough here, as several settings may change at one moment; the old
      // label, prefix included, picks the right event.
      if (event.type != kEventSettingsChanged || event.time != row.time || !SameText(label, row.label)) continue;
      write(event);
      return true;
    }
    if (event.type != kEventSettingsChanged && event.time == row.time) {
      write(event);
      if (event.type != kEventAreaEntry) return true;
      // The search goes on for the exit marker. It compares with m_strCurrentLabel because write
      // has already put the new label into row.label.
      entryFound = true;
    } else if (entryFound && event.type == kEventAreaExit && SameText(label, m_strCurrentLabel)) {
      write(event);
      return true;
    }
  }
  // An entry marker without a matching exit marker still counts as stored.
  return entryFound;
}

void CManageEventLabels::OnCancel() {
  // Asked while the dialog is still open, because the candidate label is read from its controls.
  OfferUnsavedEdit();
  CReviewListDialog::OnCancel();
}

// Only the list that scrolls is drawn anew.
void CManageEventLabels::OnVScroll(UINT, UINT, CScrollBar* bar) { RepaintScrolledList(bar, {&m_events}, m_details); }
