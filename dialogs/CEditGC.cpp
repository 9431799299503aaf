/*
 * Runs a modal list of constants in which an edit takes effect as soon as it is entered. FillList
 * makes one list row per table row and packs the constant's number and an ownership flag into the
 * row's item data; the click and edit handlers read them from there, not from the recordset. A
 * double-click leads to EditRow, which asks UpdateUsageHint first and stops when the constant is
 * owned. m_pChannelSet must be set before the dialog opens, because filling the list already uses
 * it.
 */
#include "dialogs/CEditGC.h"

#include <algorithm>

#include "acquisition/CDBChannelSet.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/SessionEventStore.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "dialogs/CInputString.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextDoubleClickToEdit = 300;
constexpr int kTextGCUseSettingsInstrument = 2330;
// Subtracted from a constant's number for its label, so 501 reads "K 1".
constexpr int kFirstGCConstant = 500;
constexpr int kSettingsInstrumentOfConstant = 4;
constexpr int kValueColumn = 2;

void RegisterEditGCTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.caption = u"Edit Gen Const";
  dialog.cx = 300;
  dialog.cy = 170;
  // The Cancel item lacks WS_VISIBLE, so the user sees only the OK button; Escape still reaches
  // OnCancel through IDCANCEL.
  dialog.items = {
      DialogItemTemplate{CEditGC::kHintId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 7, 286, 10},
      ReportListItem(CEditGC::kListId, 7, 20, 286, 122),
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 243, 148, 50, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_TABSTOP | BS_PUSHBUTTON, 0, 189, 148, 50, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CEditGC::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CEditGC, CDialog)
  ON_NOTIFY(NM_CLICK, CEditGC::kListId, &CEditGC::OnListClick)
  ON_NOTIFY(NM_DBLCLK, CEditGC::kListId, &CEditGC::OnListDoubleClick)
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_HELP, &CEditGC::OnHelpRequest)
END_MESSAGE_MAP()

CEditGC::CEditGC(CRecGeneralConstant* constants, CWnd* pParent) : CDialog(IDD, pParent), constants_(constants) {
  // The static initialiser registers the template once, at the first construction, however many
  // dialogs follow.
  static const bool registered = (RegisterEditGCTemplate(), true);
  (void)registered;
}

void CEditGC::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, list_);
}

BOOL CEditGC::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches list_ to its window; the list calls below
  // depend on that.
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(562));
  SetDlgItemText(kHintId, LoadLangString(kTextDoubleClickToEdit));
  SetDlgItemText(IDOK, LoadLangString(1004));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  list_.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  list_.InsertColumn(0, LoadLangString(297), LVCFMT_LEFT, 70);
  list_.InsertColumn(1, LoadLangString(1025), LVCFMT_LEFT, 278);
  list_.InsertColumn(2, LoadLangString(336), LVCFMT_RIGHT, 60);
  SubclassListForRepaint(list_, *this);
  // A screen file that cannot be read, or a table without rows, ends the dialog here with
  // IDCANCEL.
  if (!FillList()) EndDialog(IDCANCEL);
  return TRUE;
}

// The constants that type-4 settings instruments of the screen control.
bool CEditGC::ReadOwnedConstants(std::vector<int>& owned) {
  const CString& setName = Program().m_strCurrentChannelSetFile;
  // Dropping four characters turns a file name with a three-letter extension into its folder name:
  // "Test.abc" gives "Test".
  const CString path = g_strDataRoot + _T("\\Screens\\") + setName.Left(setName.GetLength() - 4) + _T("\\") +
                       m_strScreenName;
  CADODatabase screen;
  if (!::OpenDataFile(screen, path)) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, m_strScreenName);
    return false;
  }
  CRecSettingsInstr instruments(&screen);
  if (!OpenRecordQuery(instruments, _T("SELECT * FROM SettingsInstr WHERE SettingsType = 4 ORDER BY ChannelNumber ASC"),
                       true)) {
    ReportOutdatedDataFile(m_hWnd, path);
    return false;
  }
  return ForEachRow(instruments, [&] {
    // For these instruments ChannelNumber holds the number of a constant; FillList matches it
    // against ConstantNumber.
    if (instruments.SettingsType == kSettingsInstrumentOfConstant) owned.push_back(instruments.ChannelNumber);
    return true;
  });
}

bool CEditGC::FillList() {
  std::vector<int> owned;
  // Without a screen name no file is opened and owned stays empty, so no row gets the flag.
  if (!m_strScreenName.IsEmpty() && !ReadOwnedConstants(owned)) return false;
  // In stored mode ownership is ignored and each constant can be edited, though a named screen's
  // file must still open.
  const bool reviewing = m_pChannelSet->mode == acq::kModeStored;
  int row = 0;
  for (constants_->MoveFirst(); !constants_->IsEOF(); constants_->MoveNext(), ++row) {
    const int number = constants_->ConstantNumber;
    CString text;
    text.Format(_T("K %d"), number - kFirstGCConstant);
    list_.InsertItem(row, text);
    list_.SetItemText(row, 1, constants_->Description);
    // The table's value goes in first, so it is what the row shows if GetConstantValue leaves the
    // variable as it was.
    float value = constants_->Value;
    m_pChannelSet->GetConstantValue(number, value);
    text.Format(_T("%.2f"), value);
    list_.SetItemText(row, kValueColumn, text);
    const bool isOwned = !reviewing && std::ranges::find(owned, number) != owned.end();
    // The low word carries the number and the high word the flag: an owned 503 is stored as
    // 0x101F7, which splits into 1 and 503. Numbers must therefore fit in 16 bits.
    list_.SetItemData(row, DWORD_PTR((isOwned ? 0x10000 : 0) + number));
  }
  return row > 0;
}

bool CEditGC::UpdateUsageHint(CString* valueText) {
  POSITION position = list_.GetFirstSelectedItemPosition();
  const int row = position ? list_.GetNextSelectedItem(position) : -1;
  if (row < 0) {
    SetDlgItemText(kHintId, LoadLangString(kTextDoubleClickToEdit));
    return false;
  }
  // A nonzero high word is the flag set by FillList. valueText stays unfilled on this path, as the
  // caller does not go on to edit.
  if (HIWORD(list_.GetItemData(row)) != 0) {
    SetDlgItemText(kHintId, LoadLangString(kTextGCUseSettingsInstrument));
    return true;
  }
  SetDlgItemText(kHintId, LoadLangString(kTextDoubleClickToEdit));
  if (valueText) *valueText = list_.GetItemText(row, kValueColumn);
  return false;
}

void CEditGC::OnListClick(NMHDR*, LRESULT* result) {
  UpdateUsageHint(nullptr);
  *result = 0;
}

void CEditGC::OnListDoubleClick(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const int row = reinterpret_cast<NMITEMACTIVATE*>(notice)->iItem;
  // iItem is -1 when the double-click hits no item.
  if (row >= 0 && row < list_.GetItemCount()) EditRow(row);
}

void CEditGC::EditRow(int row) {
  CString oldText;
  if (UpdateUsageHint(&oldText)) return;
  CInputString input(this, CInputString::kDecimalMode, 0);
  input.m_strText = oldText;
  if (input.DoModal() != IDOK) return;
  const double value = StringToDouble(input.m_strText);
  // Compares numbers, not text, so "1.50" retyped as "1.5" is no change. The old value is the
  // two-decimal text of the row, so confirming 1.23 for a held 1.234 keeps the finer value.
  if (value == StringToDouble(oldText)) return;
  m_bChanged = true;
  list_.SetItemText(row, kValueColumn, input.m_strText);
  const int number = LOWORD(list_.GetItemData(row));
  m_pChannelSet->SetChannelValue(number, float(value));
  // The running set has the new value by now; the flag decides only whether the change is also
  // recorded.
  if (!m_bRecordChanges) return;
  AddMultiSettingsEntry(m_pChannelSet->GetSessionTime(), number, kMultiSettingsValue, NewVirtChannelSettings(),
                        float(value));
  if (g_bODMultiSetting) m_pChannelSet->ResetVirtualChannels();
}

// Edits are already applied and closing undoes none, so both ways out report IDOK once a value has
// changed.
void CEditGC::OnOK() { EndDialog(m_bChanged ? IDOK : IDCANCEL); }

void CEditGC::OnCancel() { EndDialog(m_bChanged ? IDOK : IDCANCEL); }

void CEditGC::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(*this); }

LRESULT CEditGC::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 89); }
