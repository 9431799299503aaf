/*
 * Lets the user pick instruments of one screen by check box and hides or shows them when OK is
 * pressed. FillList takes the control ids from the screen file, and AddRow stores the id in the
 * row's item data, from which HighlightRow and ApplyRow find the live instrument again. The ticks
 * start from the program-wide hidden list and are written back to it in OnOK, so Cancel leaves
 * that list and the windows as they were. Both ways out deselect the screen's instruments, because
 * highlighting a row selects its instrument there.
 */
#include "session/CHideShowInstruments.h"

#include <algorithm>

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ScreenRecords.h"
#include "instruments/CEPInstrument.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "mfc/CDataExchange.h"
#include "session/CMainFrame.h"
#include "session/SessionNumbers.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kHideShowHelpContext = 52;

// The items carry no text of their own; OnInitDialog fills them in the user's language.
void RegisterHideShowTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CHideShowInstruments;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 290;
  dialog.cy = 190;
  dialog.items = {
      DialogItemTemplate{Dlg::kInstructionId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 4, 276, 18},
      DialogItemTemplate{Dlg::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0,
                         7, 26, 216, 150},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 230, 26, 53, 14},
      DialogItemTemplate{Dlg::kIndicateId, u"Button", u"", kButton, 0, 230, 44, 53, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 230, 62, 53, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

// Returns end() when the pair is not listed. The iterator points into the shared vector, so a
// later push_back or erase may invalidate it; use it before the list changes.
std::vector<HiddenInstrumentEntry>::iterator FindHiddenPair(const CString& screenName, int controlId) {
  std::vector<HiddenInstrumentEntry>& list = TheHiddenInstruments();
  return std::find_if(list.begin(), list.end(), [&](const HiddenInstrumentEntry& entry) {
    return entry.screenName == screenName && entry.controlId == controlId;
  });
}

// A stimulus instrument that presents stimuli is not offered for hiding in
// a live session: the client must see what it presents. A replay or review
// lists it, as it lists every instrument.
bool OfferedForHiding(CInstrument& instrument) {
  // This test must come before the cast below, which relies on the type number alone to know that
  // the object is a CEPInstrument.
  if (instrument.GetInstrumentType() != kEvokedPotentialType || TheReviewState().sessionMode != kSessionLive)
    return true;
  const EPSettings& settings = static_cast<CEPInstrument&>(instrument).m_settings;
  return !settings.AnyPictures() && !settings.AnyAudio();
}

}  // namespace

BEGIN_MESSAGE_MAP(CHideShowInstruments, CReviewListDialog)
  ON_BN_CLICKED(CHideShowInstruments::kIndicateId, &CHideShowInstruments::OnIndicate)
  ON_NOTIFY(NM_DBLCLK, CHideShowInstruments::kListId, &CHideShowInstruments::OnListDoubleClick)
END_MESSAGE_MAP()

CHideShowInstruments::CHideShowInstruments(CMainFrame* screen, int preselectedId, const CString& screenName)
    : CReviewListDialog(IDD, screen, kHideShowHelpContext),
      m_pScreen(screen),
      m_nPreselectedId(preselectedId),
      m_strScreenName(screenName) {
  // The static's initialiser runs once, at the first construction, so the template is registered
  // before a dialog is created from it and later dialogs reuse it.
  static const bool registered = (RegisterHideShowTemplate(), true);
  (void)registered;
}

void CHideShowInstruments::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CHideShowInstruments::OnInitDialog() {
  CReviewListDialog::OnInitDialog();
  SetWindowText(LoadLangString(598));
  SetDlgItemText(kInstructionId, LoadLangString(599));
  SetDlgItemText(kIndicateId, LoadLangString(6015));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  PrepareList(m_list);
  // Check boxes must be switched on before FillList adds rows, since SetCheck in AddRow works
  // through the state images that this style creates.
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
  m_list.InsertColumn(0, LoadLangString(108), LVCFMT_LEFT, 65);
  m_list.InsertColumn(1, LoadLangString(1383), LVCFMT_LEFT, 129);
  m_list.InsertColumn(2, LoadLangString(6007), LVCFMT_LEFT, 107);
  // A failed fill ends the dialog as cancelled. A screen file that merely yields no rows counts as
  // success and leaves an empty list open.
  if (!FillList()) EndDialog(IDCANCEL);
  return TRUE;
}

// One row per instrument of the screen file that stands on the screen, in
// type and control id order; an instrument that failed to load is not
// there and is not listed.
bool CHideShowInstruments::FillList() {
  m_list.DeleteAllItems();
  if (m_strScreenName.IsEmpty()) return false;
  CADODatabase screenFile;
  if (!OpenDataFile(screenFile, m_pScreen->ScreenFolder() + m_strScreenName)) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, m_strScreenName);
    return false;
  }
  CRecControlInfo controls(&screenFile);
  try {
    controls.Open(CADORecordset::openQuery, _T("SELECT * FROM ControlInfo ORDER BY Type, ControlID ASC"), true);
    for (; !controls.IsEOF(); controls.MoveNext())
      if (CInstrument* instrument = m_pScreen->FindInstrument(-1, controls.ControlID, true))
        if (OfferedForHiding(*instrument)) AddRow(*instrument);
  } catch (CADOException* error) {
    // The exception is caught by pointer and has to be freed through its own Delete. Rows added
    // before the failure don't matter, as the false result closes the dialog.
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, m_strScreenName);
    return false;
  }
  return true;
}

void CHideShowInstruments::AddRow(CInstrument& instrument) {
  CString id;
  id.Format(_T("%d"), instrument.m_controlId);
  const int row = m_list.InsertItem(m_list.GetItemCount(), id);
  m_list.SetItemText(row, 1, instrument.m_name);
  m_list.SetItemText(row, 2, instrument.GetTypeName());
  const bool evoked = instrument.GetInstrumentType() == kEvokedPotentialType;
  // The low 16 bits hold the control id and bit 16 marks an evoked-potential instrument. Id 300 of
  // that type is stored as 65536 + 300 = 65836, and masking with 0xFFFF gives 300 back, so readers
  // must mask.
  m_list.SetItemData(row, (evoked ? kEvokedPotentialRow : 0) | static_cast<DWORD_PTR>(instrument.m_controlId & 0xFFFF));
  if (instrument.m_controlId == m_nPreselectedId) {
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
  }
  m_list.SetCheck(row, FindHiddenPair(m_strScreenName, instrument.m_controlId) != TheHiddenInstruments().end());
}

void CHideShowInstruments::HighlightRow(int row) {
  const int controlId = static_cast<int>(m_list.GetItemData(row) & 0xFFFF);
  if (CInstrument* instrument = m_pScreen->FindInstrument(-1, controlId, true)) instrument->SelectInstrument();
}

void CHideShowInstruments::OnIndicate() {
  const std::vector<int> rows = SelectedRows(m_list);
  if (rows.empty()) {
    ShowAppMessage(m_hWnd, LoadLangString(617), MB_OK | MB_ICONWARNING);
    return;
  }
  HighlightRow(rows.front());
}

void CHideShowInstruments::OnListDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  // iItem is -1 when the double click lands beside the rows.
  const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
  if (row >= 0) HighlightRow(row);
}

void CHideShowInstruments::ApplyRow(int row) {
  const int controlId = static_cast<int>(m_list.GetItemData(row) & 0xFFFF);
  const bool ticked = m_list.GetCheck(row) != FALSE;
  const auto entry = FindHiddenPair(m_strScreenName, controlId);
  const bool listed = entry != TheHiddenInstruments().end();
  // Rows whose tick agrees with the list stop here. This keeps a pair from being added twice and
  // guarantees that erase below gets a real entry, not end().
  if (ticked == listed) return;
  if (ticked)
    TheHiddenInstruments().push_back(HiddenInstrumentEntry{m_strScreenName, static_cast<short>(controlId)});
  else
    TheHiddenInstruments().erase(entry);
  // The hidden list is already updated here, so the choice is kept even if the instrument can't be
  // found on the screen.
  CInstrument* instrument = m_pScreen->FindInstrument(-1, controlId, true);
  if (!instrument) return;
  // An instrument without a window skips this call but still gets its SetHidden below.
  if (instrument->m_hWnd) instrument->ShowWindow(ticked ? SW_HIDE : SW_SHOW);
  // A hidden stimulus instrument keeps its stimuli off the full screen.
  if (instrument->GetInstrumentType() == kEvokedPotentialType) static_cast<CEPInstrument*>(instrument)->SetHidden(ticked);
}

void CHideShowInstruments::OnOK() {
  // Instruments that FillList left out have no row, so an entry they have in the hidden list stays
  // untouched.
  for (int row = 0; row < m_list.GetItemCount(); ++row) ApplyRow(row);
  m_pScreen->DeselectAll();
  EndDialog(IDOK);
}

void CHideShowInstruments::OnCancel() {
  m_pScreen->DeselectAll();
  EndDialog(IDCANCEL);
}
