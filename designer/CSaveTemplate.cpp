/*
 * Asks for the name under which a line template is to be stored, listing the templates that exist.
 * OnInitDialog fills m_files and the list box from the same listing, and m_files is what both ways
 * to IDOK check the name against. The result is left in m_fileName, which is empty after Cancel;
 * saving is up to the caller.
 */
#include "designer/CSaveTemplate.h"

#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "designer/SaveNameRules.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

// Template names are refused the characters a screen name is refused:
// a separator in one would put the template into another folder.
constexpr SaveNameRule kTemplateNameRule{u".tlt", 50, false};
constexpr int kTemplateHelpTopic = 14;
constexpr int kTemplateNameLabelText = 377;
constexpr int kTemplateSavedAsText = 132;

// The label 1073 gets its words in OnInitDialog. LBS_NOTIFY is what lets the list box report
// selections and double-clicks.
void RegisterSaveTemplateTemplate() {
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 130;
  dialog.items = {
      {1073, u"Static", u"", WS_VISIBLE, 0, 7, 7, 120, 10},
      {CSaveTemplate::kFileNameId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 7, 18, 180, 12},
      {CSaveTemplate::kFileListId, u"ListBox", u"",
       WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 0, 7, 34, 180, 80},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 203, 18, 50, 14},
      {IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP, 0, 203, 36, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSaveTemplate::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSaveTemplate, CDialog)
  ON_LBN_SELCHANGE(CSaveTemplate::kFileListId, &CSaveTemplate::OnFileSelected)
  ON_LBN_DBLCLK(CSaveTemplate::kFileListId, &CSaveTemplate::OnFileDoubleClicked)
  ON_MESSAGE(WM_HELP, &CSaveTemplate::OnHelpRequest)
END_MESSAGE_MAP()

CSaveTemplate::CSaveTemplate(CWnd* parent) : CDialog(IDD, parent) {
  // Registers the template once, however many of these dialogs are constructed.
  static const bool registered = (RegisterSaveTemplateTemplate(), true);
  (void)registered;
}

// The base OnInitDialog runs this first, so m_fileList is attached before it is filled.
void CSaveTemplate::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kFileListId, m_fileList);
  DDX_Text(pDX, kFileNameId, m_fileName);
}

BOOL CSaveTemplate::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_caption);
  SetDlgItemText(1073, PanelsmithText(kTemplateNameLabelText));
  // Listed once per showing: a template added to the folder while the dialog is open is not in
  // m_files.
  m_files = ListFolderFiles(g_strDataRoot + u"\\Templates", u"*.tlt");
  m_fileList.ResetContent();
  for (const CString& file : m_files) m_fileList.AddString(file);
  return TRUE;
}

// A refused name returns without ending the dialog, so the user can correct it.
void CSaveTemplate::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!AcceptSaveName(m_hWnd, kFileNameId, m_fileName, kTemplateNameRule, kTemplateSavedAsText, m_files)) return;
  EndDialog(IDOK);
}

void CSaveTemplate::OnCancel() {
  m_fileName.Empty();
  CDialog::OnCancel();
}

// The name is the only text field, so nothing typed elsewhere has to be fetched before
// UpdateData(FALSE). Without a selection the typed name stays.
void CSaveTemplate::OnFileSelected() {
  const int selected = m_fileList.GetCurSel();
  if (selected < 0) return;
  m_fileList.GetText(selected, m_fileName);
  UpdateData(FALSE);
}

// Selects first, so that the question concerns the file clicked. On a refusal its name remains in
// the edit for changing.
void CSaveTemplate::OnFileDoubleClicked() {
  OnFileSelected();
  if (!ConfirmOverwrite(m_hWnd, m_files, m_fileName)) return;
  EndDialog(IDOK);
}

LRESULT CSaveTemplate::OnHelpRequest(WPARAM, LPARAM lParam) {
  // A request from a menu item opens no topic but is still reported as handled.
  if (reinterpret_cast<const HELPINFO*>(lParam)->iContextType == HELPINFO_WINDOW)
    HtmlHelp(nullptr, g_strAppFolder + u"\\PanelsmithHelp.chm", HH_HELP_CONTEXT, kTemplateHelpTopic);
  return TRUE;
}
