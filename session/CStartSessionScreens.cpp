// The start dialog's screens: those a script session's own copy of its
// script names, and the list of the selected session's screens with their
// previews, where missing screen files block starting as selected.
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "datafiles/BusyCursor.h"
#include "session/CStartSession.h"
#include "win32/FileApi.h"

namespace {

constexpr int kTextNoScreensFolder = 2047;
constexpr int kTextCannotFind = 3335;

// The screens of every step but the instructions' and of every prompt,
// each once.
constexpr const TCHAR* kScriptScreensQuery =
    _T("SELECT ScreenName FROM StepDurations WHERE StepType <> 1 \t\t\t\t\t\tUNION SELECT ScreenName FROM PromptDurations");

}  // namespace

bool CStartSession::FindListedScreen(const CString& name) const {
  for (int row = 0; row < m_screens.GetItemCount(); ++row)
    if (m_screens.GetItemText(row, 1).CompareNoCase(name) == 0) return true;
  return false;
}

bool CStartSession::LoadScriptSessionScreens() {
  const CString path = SessionFolder() + _T("\\Protocol.dat");
  CADODatabase script;
  if (!OpenDataFile(script, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
    return false;
  }
  CADORecordset names(&script);
  bool opened = false;
  try {
    opened = names.Open(CADORecordset::openQuery, kScriptScreensQuery, true);
  } catch (CADOException* error) {
    error->Delete();
  }
  if (!opened) {
    ReportOutdatedDataFile(m_hWnd, _T("Protocol.dat"));
    return false;
  }
  m_screenNames.clear();
  for (; !names.IsEOF(); names.MoveNext()) {
    CString name;
    names.GetFieldText(_T("ScreenName"), name);
    if (!name.IsEmpty()) m_screenNames.push_back(name);
  }
  names.Close();
  m_nScreenCount = int(m_screenNames.size());
  return m_nScreenCount > 0;
}

void CStartSession::FillScreenList() {
  CBusyCursor busy;
  m_screenList.Clear(false);
  const DWORD folder = GetFileAttributes(CScreenPreviewList::ScreenFolder());
  if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoScreensFolder), MB_OK | MB_ICONWARNING);
    return;
  }
  m_screens.SendMessage(WM_SETREDRAW, FALSE);
  const std::vector<CString> missing = m_screenList.FillNamedScreens(CScreenPreviewList::ScreenFolder(), m_screenNames);
  m_screens.SendMessage(WM_SETREDRAW, TRUE);
  if (!missing.empty()) {
    GetDlgItem(kStartDefaultsId)->EnableWindow(FALSE);
    GetDlgItem(kStartId)->EnableWindow(FALSE);
    if (StartMode >= 2) return;
    CString text = LoadLangString(kTextCannotFind) + _T("\n");
    for (const CString& name : missing) text += name + _T("\n");
    ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
    return;
  }
  // The listed screens are the session's: an open-display session's slots
  // follow the rows.
  if (m_bOpenDisplay) {
    std::vector<CString> listed;
    for (const CString& name : m_screenNames) {
      if (FindListedScreen(name)) listed.push_back(name);
    }
    m_screenNames = listed;
    for (int slot = 0; slot < kScreenSlots; ++slot)
      m_strScreenSlots[size_t(slot)] = slot < int(listed.size()) ? listed[size_t(slot)] : CString();
  }
  m_nScreenCount = m_screens.GetItemCount();
}
