/*
 * Asks for the name, description and category of a screen, offering the files and categories
 * already in the channel set's folder. The folder is listed once, in OnInitDialog, and m_files
 * then serves the list box, the category combo and the overwrite checks. Text moves between the
 * controls and the three public members through UpdateData, so a handler that changes one member
 * first reads all the fields and then writes them all back. The dialog ends with IDOK by way of
 * the name check in OnOK or a confirmed double-click on a file.
 */
#include "designer/CSaveScreen.h"

#include <algorithm>

#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/ProgramTexts.h"
#include "designer/CEditor.h"
#include "designer/PanelsmithTexts.h"
#include "designer/SaveNameRules.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr SaveNameRule kScreenNameRule{u".scr", 255, true};
constexpr int kScreenHelpTopic = 55;
constexpr int kCannotReadText = 131;
constexpr int kSavedAsText = 132;

// The three labels are empty here and get their words in SetTexts. The list box needs LBS_NOTIFY,
// without which neither selection nor double-click would reach the handlers.
void RegisterSaveScreenTemplate() {
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 200;
  dialog.items = {
      {1073, u"Static", u"", WS_VISIBLE, 0, 7, 7, 120, 10},
      {CSaveScreen::kFileNameId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 7, 18, 180, 12},
      {CSaveScreen::kFileListId, u"ListBox", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY,
       0, 7, 34, 180, 70},
      {1009, u"Static", u"", WS_VISIBLE, 0, 7, 110, 120, 10},
      {CSaveScreen::kDescriptionId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 7, 121, 180, 12},
      {8396, u"Static", u"", WS_VISIBLE, 0, 7, 140, 120, 10},
      {CSaveScreen::kCategoryId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 7, 151, 90, 12},
      {CSaveScreen::kCategoryComboId, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL,
       0, 100, 151, 87, 80},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 203, 18, 50, 14},
      {IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP, 0, 203, 36, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSaveScreen::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSaveScreen, CDialog)
  ON_LBN_SELCHANGE(CSaveScreen::kFileListId, &CSaveScreen::OnFileSelected)
  ON_LBN_DBLCLK(CSaveScreen::kFileListId, &CSaveScreen::OnFileDoubleClicked)
  ON_CBN_SELCHANGE(CSaveScreen::kCategoryComboId, &CSaveScreen::OnCategorySelected)
  ON_MESSAGE(WM_HELP, &CSaveScreen::OnHelpRequest)
END_MESSAGE_MAP()

CSaveScreen::CSaveScreen(const CString& channelSetName, bool firstSave, CEditor* canvas)
    : CDialog(IDD, canvas), m_channelSetName(channelSetName), m_firstSave(firstSave), m_canvas(canvas) {
  static const bool registered = (RegisterSaveScreenTemplate(), true);
  (void)registered;
}

CString CSaveScreen::Folder() const {
  return g_strDataRoot + u"\\Screens\\" + m_channelSetName.Left(m_channelSetName.GetLength() - 4);
}

// Each length check has to follow the exchange of its own field, because a failed check sends the
// focus to the control exchanged last. More than 255 characters of description or 50 of category
// make UpdateData(TRUE) fail, which keeps OnOK from going on.
void CSaveScreen::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kCategoryComboId, m_categoryCombo);
  DDX_Control(pDX, kFileListId, m_fileList);
  DDX_Text(pDX, kFileNameId, m_fileName);
  DDX_Text(pDX, kDescriptionId, m_description);
  DDV_MaxChars(pDX, m_description, 255);
  DDX_Text(pDX, kCategoryId, m_category);
  DDV_MaxChars(pDX, m_category, 50);
}

void CSaveScreen::SetTexts() {
  SetWindowText(PanelsmithText(126));
  SetDlgItemText(1009, PanelsmithText(115));
  SetDlgItemText(1073, PanelsmithText(127));
  SetDlgItemText(8396, PanelsmithText(1275));
  SetDlgItemText(IDOK, PanelsmithText(1002));
  SetDlgItemText(IDCANCEL, PanelsmithText(1003));
}

// The base call runs the first data exchange, which attaches the combo and list members to their
// controls; filling them has to wait for it. The members set afterwards reach the screen only with
// the UpdateData(FALSE) at the end.
BOOL CSaveScreen::OnInitDialog() {
  m_files = ListFolderFiles(Folder(), u"*.scr");
  CDialog::OnInitDialog();
  SetTexts();
  FillCategories();
  FillFiles();
  // A first save has no file name yet and proposes the description instead.
  m_fileName = m_firstSave ? m_canvas->Description() : m_canvas->FileName();
  m_description = m_canvas->Description();
  m_category = m_canvas->Category();
  // FindStringExact ignores case, so the entry found is compared again: for the category "engine"
  // an entry "Engine" is not selected.
  const int entry = m_categoryCombo.FindStringExact(-1, m_category);
  if (entry >= 0) {
    CString text;
    m_categoryCombo.GetLBText(entry, text);
    if (text == m_category) m_categoryCombo.SetCurSel(entry);
  }
  UpdateData(FALSE);
  return TRUE;
}

void CSaveScreen::FillCategories() {
  // Only the blocks at the files' ends are read: listing the folder never
  // opens (or writes) a screen.
  m_categoryCombo.ResetContent();
  // Each category is offered once, and empty ones are left out. The comparison heeds case, so
  // "Engine" and "engine" are two entries. A file that cannot be read costs a warning and its
  // category, but still appears in the file list.
  std::vector<CString> categories;
  for (const CString& file : m_files) {
    TScreenFileInfo info;
    if (!ReadScreenFileInfo(info, Folder() + u"\\" + file, true)) {
      Warn(PanelsmithText(kCannotReadText) + file);
      continue;
    }
    if (info.Category.IsEmpty() || std::find(categories.begin(), categories.end(), info.Category) != categories.end())
      continue;
    categories.push_back(info.Category);
    m_categoryCombo.AddString(info.Category);
  }
}

// The list box sorts its entries, so a position in it is no index into m_files; SelectedFile
// therefore reads the text.
void CSaveScreen::FillFiles() {
  m_fileList.ResetContent();
  for (const CString& file : m_files) m_fileList.AddString(file);
}

void CSaveScreen::Warn(const CString& text) { ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONWARNING); }

// Stays open when a field is too long or the name is refused. Blanks around the name are trimmed
// before it is checked.
void CSaveScreen::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_fileName.Trim();
  if (!AcceptSaveName(m_hWnd, kFileNameId, m_fileName, kScreenNameRule, kSavedAsText, m_files)) return;
  EndDialog(IDOK);
}

// The empty name tells the caller that nothing was chosen, whatever had been typed.
void CSaveScreen::OnCancel() {
  m_fileName.Empty();
  CDialog::OnCancel();
}

// With no selection GetCurSel gives a negative value and the name stays empty.
CString CSaveScreen::SelectedFile() const {
  CString name;
  const int selected = m_fileList.GetCurSel();
  if (selected >= 0) m_fileList.GetText(selected, name);
  return name;
}

void CSaveScreen::OnFileSelected() {
  // Fetches what was typed in description and category; without it the UpdateData(FALSE) below
  // would put the older values back over them.
  UpdateData(TRUE);
  m_fileName = SelectedFile();
  UpdateData(FALSE);
}

// The name comes from the list, so only the overwriting has to be confirmed, not the form of the
// name. A refusal keeps the dialog open with the file's name in the edit.
void CSaveScreen::OnFileDoubleClicked() {
  OnFileSelected();
  if (!ConfirmOverwrite(m_hWnd, m_files, m_fileName)) return;
  EndDialog(IDOK);
}

// Copies the chosen entry into the category edit, which is the field that counts: a category not
// in the combo can be typed there.
void CSaveScreen::OnCategorySelected() {
  UpdateData(TRUE);
  const int selected = m_categoryCombo.GetCurSel();
  if (selected >= 0) m_categoryCombo.GetLBText(selected, m_category);
  UpdateData(FALSE);
}

LRESULT CSaveScreen::OnHelpRequest(WPARAM, LPARAM lParam) {
  // Opens the topic for a window's help request only; either way the message counts as handled.
  if (reinterpret_cast<const HELPINFO*>(lParam)->iContextType == HELPINFO_WINDOW)
    HtmlHelp(nullptr, g_strAppFolder + u"\\PanelsmithHelp.chm", HH_HELP_CONTEXT, kScreenHelpTopic);
  return TRUE;
}
