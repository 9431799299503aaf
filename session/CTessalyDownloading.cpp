/*
 * Runs a dialog with two buttons that both end in ChooseClientAndSessions; the source passed to it
 * is the sole difference from there on. The folder button first asks for a folder and stores it as
 * a setting, while the direct button goes straight on. The client choice and the session list then
 * run as nested modal dialogs before this one ends. The dialog template is built in memory and
 * registered by the first constructor call, so it exists before any DoModal.
 */
#include "session/CTessalyDownloading.h"

#include "datafiles/FolderChoosers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "session/CSelectClient.h"
#include "session/CSelectSessionToDownload.h"
#include "session/MainSettingsFile.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kTessalyHelpContext = 21;

void RegisterTessalyTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CTessalyDownloading;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
  win32::DialogTemplate dialog;
  dialog.cx = 374;
  dialog.cy = 145;
  dialog.items = {
      DialogItemTemplate{Dlg::kInstructionId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 360, 72},
      DialogItemTemplate{Dlg::kFolderImportId, u"Button", u"", kButton, 0, 7, 90, 180, 20},
      DialogItemTemplate{Dlg::kDirectDownloadId, u"Button", u"", kButton, 0, 187, 90, 180, 20},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 127, 124, 120, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CTessalyDownloading, CDialog)
  ON_BN_CLICKED(CTessalyDownloading::kFolderImportId, &CTessalyDownloading::OnFolderImport)
  ON_BN_CLICKED(CTessalyDownloading::kDirectDownloadId, &CTessalyDownloading::OnDirectDownload)
  ON_MESSAGE(WM_HELP, &CTessalyDownloading::OnHelpRequest)
END_MESSAGE_MAP()

CTessalyDownloading::CTessalyDownloading(CWnd* parent) : CDialog(IDD, parent) {
  // The comma expression gives the void call a value, so the static's initialisation runs the
  // registration once per process.
  static const bool registered = (RegisterTessalyTemplate(), true);
  (void)registered;
}

BOOL CTessalyDownloading::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(2757));
  SetDlgItemText(kInstructionId, LoadLangString(2436));
  SetDlgItemText(kFolderImportId, LoadLangString(2437));
  SetDlgItemText(kDirectDownloadId, LoadLangString(2731));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  return TRUE;
}

void CTessalyDownloading::OnFolderImport() {
  const CString folder = BrowseForFolder(m_hWnd, m_strSessionsFolder, 2750);
  // An empty path means no folder was chosen: the remembered folder and the stored setting stay as
  // they were.
  if (folder.IsEmpty()) return;
  m_strSessionsFolder = folder;
  WriteWearableSessionsFolderKey(m_strSessionsFolder);
  ChooseClientAndSessions(CSelectSessionToDownload::kFolderSource);
}

void CTessalyDownloading::OnDirectDownload() { ChooseClientAndSessions(CSelectSessionToDownload::kWearableSource); }

void CTessalyDownloading::ChooseClientAndSessions(int source) {
  CSelectClient client(CSelectClient::kSelectForSession, this);
  if (client.DoModal() == IDCANCEL) return;
  // Repaints at once what the client dialog covered, before the next modal dialog opens.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CSelectSessionToDownload sessions(this, source);
  sessions.m_strSessionFolder = m_strSessionsFolder;
  sessions.DoModal();
  // IDCANCEL is the result even after sessions were listed, so it tells the caller nothing about
  // what was brought in.
  EndDialog(IDCANCEL);
}

LRESULT CTessalyDownloading::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kTessalyHelpContext);
  return TRUE;
}
