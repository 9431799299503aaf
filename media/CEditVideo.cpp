/*
 * Edits one media entry in a modal dialog, as either a local file or a web video link. Text moves
 * from the controls into the text members, is checked there by Refuse, and reaches m_entry only
 * when saving succeeds. To edit an existing entry, SetEntry must come before the dialog opens,
 * because OnInitDialog chooses between editing and adding by m_editMode. GetEntry gives the result
 * once the dialog has ended with IDOK.
 */
#include "CEditVideo.h"

#include "CMediaLibrary.h"
#include "ExtractVideoId.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "mfc/CFileDialog.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

// Paths of up to this many characters are refused: "C:\" has 3 and fails, "C:\a" has 4 and passes
// this check.
constexpr int kShortestPath = 3;

void RegisterEditVideoTemplate() {
  using win32::DialogItemTemplate;
  const DWORD label = WS_VISIBLE | SS_LEFT;
  const DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 280;
  dialog.cy = 214;
  // The captions are empty here and filled in by SetTexts. ES_WANTRETURN lets Enter start a new
  // line in the description instead of pressing the default button.
  dialog.items = {
      DialogItemTemplate{CEditVideo::kTypeGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 5, 266, 30},
      DialogItemTemplate{CEditVideo::kFileChoice, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, 0, 16,
                         17, 110, 12},
      DialogItemTemplate{CEditVideo::kLinkChoice, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON, 0, 140,
                         17, 120, 12},
      DialogItemTemplate{CEditVideo::kPathLabel, u"Static", u"", label, 0, 7, 42, 60, 10},
      DialogItemTemplate{CEditVideo::kPath, u"Edit", u"", edit, 0, 7, 53, 210, 13},
      DialogItemTemplate{CEditVideo::kBrowse, u"Button", u"", button, 0, 221, 52, 52, 15},
      DialogItemTemplate{CEditVideo::kNameLabel, u"Static", u"", label, 0, 7, 72, 60, 10},
      DialogItemTemplate{CEditVideo::kName, u"Edit", u"", edit, 0, 7, 83, 266, 13},
      DialogItemTemplate{CEditVideo::kDescriptionLabel, u"Static", u"", label, 0, 7, 102, 80, 10},
      DialogItemTemplate{CEditVideo::kDescription, u"Edit", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                             ES_WANTRETURN,
                         0, 7, 113, 266, 44},
      DialogItemTemplate{CEditVideo::kCategoryLabel, u"Static", u"", label, 0, 7, 162, 80, 10},
      DialogItemTemplate{CEditVideo::kCategory, u"Edit", u"", edit, 0, 7, 173, 266, 13},
      DialogItemTemplate{CEditVideo::kSave, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 163, 193,
                         52, 15},
      DialogItemTemplate{CEditVideo::kCancel, u"Button", u"", button, 0, 221, 193, 52, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CEditVideo::IDD), std::move(dialog));
}

}  // namespace

// Save and Cancel have ids of their own instead of IDOK and IDCANCEL, so their handlers end the
// dialog themselves with the standard results.
BEGIN_MESSAGE_MAP(CEditVideo, CDialog)
  ON_BN_CLICKED(CEditVideo::kSave, &CEditVideo::OnSave)
  ON_BN_CLICKED(CEditVideo::kCancel, &CEditVideo::OnCancelClicked)
  ON_BN_CLICKED(CEditVideo::kBrowse, &CEditVideo::OnBrowse)
  ON_BN_CLICKED(CEditVideo::kFileChoice, &CEditVideo::OnFileChoice)
  ON_BN_CLICKED(CEditVideo::kLinkChoice, &CEditVideo::OnLinkChoice)
END_MESSAGE_MAP()

CEditVideo::CEditVideo(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterEditVideoTemplate(), true);
  (void)registered;
}

// Both link types show as a link here; OnSave writes either of them back as kMediaWebVideo.
void CEditVideo::SetEntry(const TMediaItem& entry) {
  m_entry = entry;
  m_editMode = true;
  m_isLink = entry.type == kMediaLink || entry.type == kMediaWebVideo ? 1 : 0;
}

// Turns "a", CR, LF, "b" into "a{CR}{LF}b", so the stored notes hold no real line break. The
// argument is a copy, and the caller's text stays unchanged.
CString CEditVideo::NotesFromText(CString text) {
  text.Replace(_T("\r"), _T("{CR}"));
  text.Replace(_T("\n"), _T("{LF}"));
  return text;
}

CString CEditVideo::TextFromNotes(CString notes) {
  notes.Replace(_T("{LF}"), _T("\n"));
  notes.Replace(_T("{CR}"), _T("\r"));
  return notes;
}

BOOL CEditVideo::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTexts();
  // EM_LIMITTEXT restricts what the user types, not text set by the program, so a longer stored
  // value still shows whole. In the description a line break counts as two characters, yet it is
  // stored as the eight of "{CR}{LF}".
  SendDlgItemMessage(kName, EM_LIMITTEXT, kNameLimit, 0);
  SendDlgItemMessage(kCategory, EM_LIMITTEXT, kCategoryLimit, 0);
  SendDlgItemMessage(kDescription, EM_LIMITTEXT, kDescriptionLimit, 0);
  if (m_editMode) {
    GetDlgItem(kFileChoice)->EnableWindow(FALSE);
    GetDlgItem(kLinkChoice)->EnableWindow(FALSE);
    m_pathText = m_entry.path;
    m_nameText = m_entry.name;
    m_categoryText = m_entry.category;
    m_notesText = TextFromNotes(m_entry.notes);
    ShowControls();
  } else {
    m_isLink = 0;
  }
  // Needed for new and existing entries alike: it puts the radio marks and the enabled state of
  // the fields in line with m_isLink.
  UpdateTypeControls();
  return TRUE;
}

void CEditVideo::SetTexts() {
  SetWindowText(LoadLangString(2665));
  const std::pair<int, int> texts[] = {{kCancel, 1003},       {kSave, 1012},      {kCategoryLabel, 1275},
                                       {kDescriptionLabel, 1025}, {kNameLabel, 6066}, {kTypeGroup, 2695},
                                       {kLinkChoice, 50004},  {kFileChoice, 2671}, {kPathLabel, 2647},
                                       {kBrowse, 2651}};
  for (const auto& [id, number] : texts) SetDlgItemText(id, LoadLangString(number));
}

// A file's path and name come from the file dialog; a link's are typed.
void CEditVideo::UpdateTypeControls() {
  const bool link = m_isLink != 0;
  SendDlgItemMessage(kPath, EM_SETREADONLY, link ? FALSE : TRUE, 0);
  GetDlgItem(kName)->EnableWindow(link);
  GetDlgItem(kBrowse)->EnableWindow(!link);
  // The choices are BS_RADIOBUTTON, not the automatic kind, so a click does not move the mark by
  // itself; both buttons are set here.
  CheckDlgButton(kFileChoice, link ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kLinkChoice, link ? BST_CHECKED : BST_UNCHECKED);
}

// Refuse and OnSave work on these members, not on the controls, so this has to run before them.
// The notes arrive with real line breaks and are encoded only on saving.
void CEditVideo::TakeControls() {
  GetDlgItemText(kPath, m_pathText);
  GetDlgItemText(kName, m_nameText);
  GetDlgItemText(kDescription, m_notesText);
  GetDlgItemText(kCategory, m_categoryText);
}

void CEditVideo::ShowControls() {
  SetDlgItemText(kPath, m_pathText);
  SetDlgItemText(kName, m_nameText);
  SetDlgItemText(kDescription, m_notesText);
  SetDlgItemText(kCategory, m_categoryText);
}

void CEditVideo::OnFileChoice() {
  m_isLink = 0;
  UpdateTypeControls();
}

void CEditVideo::OnLinkChoice() {
  m_isLink = 1;
  UpdateTypeControls();
}

void CEditVideo::OnBrowse() {
  // ShowControls below rewrites all four fields, so a description or category typed so far must be
  // taken first or it would be lost.
  TakeControls();
  // The chooser opens in the current file's folder: "C:\Video\a.avi" has its last backslash at
  // index 8, which gives "C:\Video". A path without a backslash gives an empty folder and falls
  // back to the common data folder.
  CString folder = m_pathText.Left(m_pathText.ReverseFind(u'\\'));
  if (folder.IsEmpty()) {
    TCHAR root[MAX_PATH] = {};
    GetCommonDataFolder(MAX_PATH, root);
    folder = root;
  }
  CFileDialog chooser(TRUE, _T("*.*"), nullptr, OFN_HIDEREADONLY, _T("Any Files: (*.*)|*.*||"), this);
  // The structure keeps only a pointer to the text, so folder must live, unchanged, until DoModal
  // returns.
  chooser.m_ofn.lpstrInitialDir = folder;
  if (chooser.DoModal() != IDOK) return;
  // The edit's own limit does not apply to text set by the program, so the title is cut to
  // kNameLimit here.
  m_nameText = chooser.GetFileTitle().Left(kNameLimit);
  m_pathText = chooser.GetPathName();
  ShowControls();
}

// The checks run in order and stop at the first failure, so the user gets one message at a time.
// The kind decides the last test: a link must yield a video id, a file must be of a kind the media
// library accepts.
bool CEditVideo::Refuse() {
  if (m_nameText.IsEmpty()) {
    ShowAppMessage(m_hWnd, LoadLangString(2663), MB_OK | MB_ICONWARNING);
    return true;
  }
  if (m_pathText.GetLength() <= kShortestPath) {
    ShowAppMessage(m_hWnd, LoadLangString(2664), MB_OK | MB_ICONWARNING);
    return true;
  }
  if (m_isLink && ExtractVideoId(m_pathText).IsEmpty()) {
    ::MessageBox(m_hWnd, LoadLangString(50005), _T(""), MB_OK);
    return true;
  }
  if (!m_isLink && !CMediaLibrary::IsMediaFile(m_pathText)) {
    ShowAppMessage(m_hWnd, LoadLangString(2666) + _T("\n") + LoadLangString(2681) + FileNameOfPath(m_pathText),
                   MB_OK | MB_ICONWARNING);
    return true;
  }
  return false;
}

void CEditVideo::OnSave() {
  TakeControls();
  // A refused entry keeps the dialog open with the user's text in place and m_entry untouched.
  if (Refuse()) return;
  m_entry.type = m_isLink ? kMediaWebVideo : kMediaLocalFile;
  m_entry.path = m_pathText;
  m_entry.category = m_categoryText;
  // Reverses the TextFromNotes call of OnInitDialog, so notes that are edited again come back with
  // their line breaks.
  m_entry.notes = NotesFromText(m_notesText);
  m_entry.name = m_nameText;
  EndDialog(IDOK);
}

// The controls are not read, so m_entry stays as SetEntry left it.
void CEditVideo::OnCancelClicked() { EndDialog(IDCANCEL); }
