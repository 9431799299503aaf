/*
 * Runs the dialog in which screens are picked from a preview list, for a session or a favourite.
 * m_nMode and m_bMultiScreen decide the header, what the kBackId button does and where the choice
 * goes. OnInitDialog preselects the names already in m_strScreens, and the list events are passed
 * on to m_screens. OnOK sends the selection through one of two checking paths and closes only if
 * that path accepts it. SaveIntoSession, reached from the button at kBackId, writes the selection
 * to the session's settings file and leaves the dialog open.
 */
#include "review/CSelectReviewScreens.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/DatabaseMaintenance.h"
#include "db/ProgramObjects.h"
#include "db/ClientRecords.h"
#include "db/SettingsRecords.h"
#include "mfc/CDataExchange.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"

namespace {

using List = CScreenPreviewList;

constexpr DWORD kSelectReviewScreensHelpContext = 74;
constexpr int kTextRecordedStimulus = 319;
constexpr int kTextStimulusNeeded = 546;

// Captions are left empty here because SetTexts fills them in the current language once the window
// exists.
void RegisterSelectReviewScreensTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 660;
  dialog.cy = 330;
  dialog.items = {
      DialogItemTemplate{CSelectReviewScreens::kHeaderId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 6, 646, 10},
      DialogItemTemplate{CSelectReviewScreens::kCategoryLabelId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 22, 120,
                         10},
      DialogItemTemplate{List::kCategoryComboId, u"ComboBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, 130, 20, 220, 120},
      DialogItemTemplate{List::kPictureListId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 370, 22,
                         120, 10},
      DialogItemTemplate{List::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7, 38, 646, 262},
      DialogItemTemplate{List::kInformationId, u"Button", u"", kButton, 0, 7, 308, 110, 16},
      DialogItemTemplate{CSelectReviewScreens::kBackId, u"Button", u"", kButton, 0, 123, 308, 180, 16},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 531, 308, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 595, 308, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectReviewScreens::IDD), std::move(dialog));
}

// The first two widths share a fixed 559: with file names shown they are 279 + 280, without them
// 559 + 0. The second column is kept at width 0 instead of being dropped, so column indexes stay
// the same either way.
CScreenPreviewList::Options ReviewListOptions(bool multiScreen, int mode) {
  const bool names = GlobalOptions.ShowFileNames != 0;
  CScreenPreviewList::Options options;
  options.columns = {{1025, names ? 279 : 559}, {186, names ? 280 : 0}, {756, 279}, {2046, 133}};
  options.categoryColumn = true;
  options.admitScriptScreens = !multiScreen && mode == 0;
  return options;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectReviewScreens, CReviewListDialog)
  ON_BN_CLICKED(CSelectReviewScreens::kBackId, &CSelectReviewScreens::OnBack)
  ON_NOTIFY(LVN_COLUMNCLICK, CScreenPreviewList::kListId, &CSelectReviewScreens::OnScreenColumnClick)
  ON_NOTIFY(LVN_ITEMCHANGED, CScreenPreviewList::kListId, &CSelectReviewScreens::OnScreenItemChanged)
  ON_CBN_SELCHANGE(CScreenPreviewList::kCategoryComboId, &CSelectReviewScreens::OnCategoryChange)
  ON_BN_CLICKED(CScreenPreviewList::kPictureListId, &CSelectReviewScreens::OnPictureList)
  ON_BN_CLICKED(CScreenPreviewList::kInformationId, &CSelectReviewScreens::OnScreenInformation)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSelectReviewScreens::CSelectReviewScreens(CWnd* parent, bool multiScreen, int mode, bool openDisplay)
    : CReviewListDialog(IDD, parent, kSelectReviewScreensHelpContext),
      m_bMultiScreen(multiScreen),
      m_nMode(mode),
      m_bOpenDisplay(openDisplay),
      m_screens(ReviewListOptions(multiScreen, mode)) {
  // The static initialiser runs once per process, so further dialogs reuse the registered
  // template. It must have run before the dialog is shown, since IDD is looked up then.
  static const bool registered = (RegisterSelectReviewScreensTemplate(), true);
  (void)registered;
}

// Both globals are reset when the object dies, not when the window closes. After IDOK,
// g_bSessionStartPending therefore stays true for as long as the caller keeps the dialog object.
CSelectReviewScreens::~CSelectReviewScreens() {
  g_bSessionStartPending = false;
  g_nFillingFileList = 0;
}

void CSelectReviewScreens::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, CScreenPreviewList::kCategoryComboId, m_combo);
  DDX_Control(pDX, CScreenPreviewList::kListId, m_list);
}

void CSelectReviewScreens::SetTexts() {
  SetWindowText(LoadLangString(2035));
  CString header;
  if (m_nMode == 0 && m_bMultiScreen) header = LoadLangString(875) + _T(" ") + LoadLangString(582);
  else if (m_nMode == 0) header = LoadLangString(876);
  else if (m_nMode == 4) header = LoadLangString(2035);
  else header = LoadLangString(309);
  SetDlgItemText(kHeaderId, header);
  SetDlgItemText(kCategoryLabelId, LoadLangString(2159));
  SetDlgItemText(CScreenPreviewList::kPictureListId, LoadLangString(959));
  SetDlgItemText(CScreenPreviewList::kInformationId, LoadLangString(2692));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  // One button serves two roles: going back in mode 0 with several screens, saving in modes 1 and
  // 2. In other cases, and for a favourite, it has no role and is hidden. These conditions must
  // match the branches in OnBack.
  const bool back = m_nMode == 0 && m_bMultiScreen;
  const bool save = m_nMode == 1 || m_nMode == 2;
  if (back) SetDlgItemText(kBackId, LoadLangString(660));
  if (save) SetDlgItemText(kBackId, LoadLangString(2247));
  if (m_bFavourite || (!back && !save)) GetDlgItem(kBackId)->ShowWindow(SW_HIDE);
}

BOOL CSelectReviewScreens::OnInitDialog() {
  CDialog::OnInitDialog();
  g_nFillingFileList = 1;
  SetTexts();
  // A favourite brings its own names and count; if it can't be read, the dialog ends as cancelled
  // before the list is set up. Otherwise the count comes from the non-empty names the caller put
  // in m_strScreens.
  if (m_bFavourite) {
    CString unused;
    if (!ReadFavouriteScreens(m_hWnd, false, unused, m_nScreenCount, m_strScreens)) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
  } else {
    m_nScreenCount = 0;
    for (const CString& name : m_strScreens) m_nScreenCount += name.IsEmpty() ? 0 : 1;
  }
  // The first m_nScreenCount entries are taken, so names must be packed at the front without gaps.
  // The limit of 5 bounds the range whatever count was read.
  if (m_nScreenCount > 0)
    m_screens.Preselect(std::vector<CString>(m_strScreens.begin(), m_strScreens.begin() + std::min(m_nScreenCount, 5)));
  if (!m_bMultiScreen) m_list.ModifyStyle(0, LVS_SINGLESEL);
  m_screens.Setup(this, m_combo, m_list);
  SubclassList(m_list);
  const CBusyCursor busy;
  m_screens.FillCategoryCombo();
  return TRUE;
}

// Appends the name of the session's recorded stimulus screen on a second line, but only in modes 1
// and 4 and not for kTextOneStimulus. For example, text 319 in mode 1 shows the name, while
// kTextOneStimulus in mode 1 shows the bare text.
void CSelectReviewScreens::WarnStimulus(int textNumber) {
  const bool recorded = (m_nMode == 1 || m_nMode == 4) && textNumber != kTextOneStimulus;
  CString text = LoadLangString(textNumber);
  if (recorded) text += _T("\n") + LoadLangString(kTextScreen) + _T(": ") + m_strSessionStimulusScreen;
  ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
}

// m_bChanged is cleared first and set only at the end, so each refusal leaves it false.
bool CSelectReviewScreens::TakeCheckedScreens() {
  m_bChanged = false;
  const bool stored = m_nMode == 1 || m_nMode == 4;
  TScreenNeeds needs;
  CString stimulusScreen;
  const int second = stored ? kTextRecordedStimulus : kTextOneStimulus;
  if (!m_screens.GatherNeeds(m_hWnd, needs, [&] { WarnStimulus(second); }, &stimulusScreen)) return false;
  const std::vector<CString> chosen = m_screens.SelectedFileNames();
  TakeScreenNames(m_strScreens, chosen);
  // A session that already has a stimulus screen must keep it: the selection needs a stimulus, and
  // it must be the same file, compared without regard to case. With no recorded name the check is
  // skipped.
  if (stored && !m_strSessionStimulusScreen.IsEmpty()) {
    if (!needs.stimulus) {
      WarnStimulus(kTextStimulusNeeded);
      return false;
    }
    if (stimulusScreen.CompareNoCase(m_strSessionStimulusScreen) != 0) {
      WarnStimulus(kTextRecordedStimulus);
      return false;
    }
  }
  m_bChanged = true;
  return true;
}

// Writes the same channel set and screens to two places: the SettingsTemp.dat working copy, then
// the settings row in the clients database. If the second table can't be opened the result is
// false although the working copy is already updated.
bool CSelectReviewScreens::StoreInWorkingCopy(int selected) {
  const CString path = g_strDataRoot + _T("\\SettingsTemp.dat");
  CADODatabase working;
  if (!OpenDataFile(working, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecSessionSettings settings(&working);
  if (!CADORecordset::OpenTableChecked(&settings, false)) return false;
  // An empty table has no record to edit, so one is added first.
  if (settings.IsEOF()) settings.AddNew();
  settings.Edit();
  settings.ODChannelSetFileName = Program().m_strCurrentChannelSetFile;
  WriteODScreens(settings, selected, m_strScreens);
  settings.Update();
  settings.Close();
  working.Close();
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return false;
  row.Edit();
  row.ODChannelSetFileName = Program().m_strCurrentChannelSetFile;
  WriteODScreens(row, selected, m_strScreens);
  row.Update();
  return true;
}

bool CSelectReviewScreens::TakeScreensWithNeeds() {
  if (!m_screens.GatherNeeds(m_hWnd, m_needs, [&] { WarnStimulus(kTextOneStimulus); })) return false;
  const int selected = int(m_list.GetSelectedCount());
  // Mode 2 only hands the names back to the caller; other modes that get here also store them in
  // the working copy.
  if (m_nMode == 2) {
    TakeScreenNames(m_strScreens, m_screens.SelectedFileNames());
    return true;
  }
  TakeScreenNames(m_strScreens, m_screens.ChosenFileNames());
  return StoreInWorkingCopy(selected);
}

// Modes 1 and 4, and any single-screen selection, go through TakeCheckedScreens; the rest go
// through TakeScreensWithNeeds. Mode 0 with several screens thus reaches StoreInWorkingCopy, while
// mode 0 with one screen does not. On refusal the dialog stays open and m_nScreenCount keeps its
// old value.
void CSelectReviewScreens::OnOK() {
  if (!m_screens.SelectionCountFits()) return;
  const int selected = int(m_list.GetSelectedCount());
  g_nFillingFileList = 0;
  g_bSessionStartPending = true;
  const bool firstKind = m_nMode == 1 || m_nMode == 4 || !m_bMultiScreen;
  if (!(firstKind ? TakeCheckedScreens() : TakeScreensWithNeeds())) return;
  m_nScreenCount = selected;
  EndDialog(IDOK);
}

void CSelectReviewScreens::SaveIntoSession() {
  if (!m_screens.SelectionCountFits()) return;
  const std::vector<CString> chosen = m_screens.SelectedFileNames();
  TakeScreenNames(m_strScreens, chosen);
  m_nScreenCount = int(chosen.size());
  const CString path = CurrentSessionSettingsPath();
  CADODatabase session;
  if (!OpenDataFile(session, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
    return;
  }
  try {
    CRecSessionSettings settings(&session);
    settings.OpenTable(CADORecordset::openTable, false);
    if (settings.IsEOF()) settings.AddNew();
    settings.Edit();
    // Mode 1 fills the OD fields and mode 2 the RR fields of the same record, so saving one set
    // leaves the other alone. OnBack calls this method in no other mode.
    if (m_nMode == 1) {
      settings.ODChannelSetFileName = Program().m_strCurrentChannelSetFile;
      WriteODScreens(settings, m_nScreenCount, m_strScreens);
    } else {
      settings.RRChannelSetFileName = Program().m_strCurrentChannelSetFile;
      WriteRRScreens(settings, m_nScreenCount, m_strScreens);
      if (!m_bOpenDisplay) settings.ReviewScriptFileName = Program().m_strCurrentScriptFile;
    }
    settings.Update();
    settings.Close();
  } catch (CADOException* e) {
    // MFC exceptions caught by pointer must be released with Delete. Returning here skips the
    // trailer and the copy, so SettingsTemp.dat is left as it was.
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return;
  }
  // The order matters: the database is closed before its file is handled by path, and the trailer
  // is written before the copy so that the working copy carries it too.
  session.Close();
  WriteSessionFileTrailer(path, false, IsJet4DatabaseFile(path));
  // FALSE lets CopyFile overwrite an existing working copy.
  if (!CopyFile(path, g_strDataRoot + _T("\\SettingsTemp.dat"), FALSE)) ShowWarningMessageId(m_hWnd, kTextCannotCreate);
}

void CSelectReviewScreens::OnBack() {
  if (m_nMode == 1 || m_nMode == 2) {
    SaveIntoSession();
    return;
  }
  if (m_nMode != 0 || !m_bMultiScreen) return;
  // Going back also ends with IDCANCEL, so the caller needs m_bBack to tell it from a real cancel.
  m_bBack = true;
  EndDialog(IDCANCEL);
}

void CSelectReviewScreens::OnScreenColumnClick(NMHDR* notify, LRESULT* result) {
  m_screens.Sort(reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

void CSelectReviewScreens::OnScreenItemChanged(NMHDR* notify, LRESULT* result) {
  m_screens.OnItemChanged(*reinterpret_cast<NMLISTVIEW*>(notify));
  *result = 0;
}

void CSelectReviewScreens::OnCategoryChange() { m_screens.OnCategoryChange(); }

void CSelectReviewScreens::OnPictureList() { m_screens.OnPictureList(); }

void CSelectReviewScreens::OnScreenInformation() { m_screens.OpenDocument(); }

void CSelectReviewScreens::OnVScroll(UINT, UINT, CScrollBar*) { RepaintList(m_list); }
