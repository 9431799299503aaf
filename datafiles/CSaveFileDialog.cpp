/*
 * Repeats one save question until it yields a path or is cancelled. DoModal loops over AskOnce,
 * which gets a name from the display's chooser or from a modal responder and leaves it in
 * m_strTyped. ResolveTypedName turns that into a path, and ConfirmOverwrite can send the loop
 * round again. m_strPathName is written only when a path is accepted, so a cancelled run leaves it
 * as it was.
 */
#include "datafiles/CSaveFileDialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "datafiles/Folders.h"
#include "win32/FileApi.h"
#include "win32/Dialog.h"
#include "win32/DialogCommon.h"
#include "win32/DialogWords.h"
#include "win32/Responder.h"
#include "win32/UserModal.h"
#include "win32/Window.h"

namespace {

CSaveFileDialog*& ActiveDialog() {
  static CSaveFileDialog* active = nullptr;
  return active;
}

// Names the dialog as the one shown for the length of one modal run.
class ActiveScope {
 public:
  // Remembering the previous dialog lets runs nest: when an inner one ends, Active() names the
  // outer one again.
  explicit ActiveScope(CSaveFileDialog* dialog) : m_pPrevious(ActiveDialog()) { ActiveDialog() = dialog; }
  ~ActiveScope() { ActiveDialog() = m_pPrevious; }
  ActiveScope(const ActiveScope&) = delete;
  ActiveScope& operator=(const ActiveScope&) = delete;

 private:
  CSaveFileDialog* m_pPrevious;
};

// Gives -1 without a separator, so adding 1 yields the start of the file name in either case.
int LastSeparator(const CString& path) { return std::max(path.ReverseFind(_T('\\')), path.ReverseFind(_T('/'))); }

CString FolderOf(const CString& path) {
  const int separator = LastSeparator(path);
  return separator < 0 ? CString() : path.Left(separator);
}

// The file types of a filter in either form ("Text|*.txt||", or parts
// ended by null characters): description and patterns.
std::vector<std::pair<std::u16string, std::u16string>> FilterTypes(const CString& filter) {
  std::vector<std::u16string> parts(1);
  for (int i = 0; i < filter.GetLength(); ++i) {
    const TCHAR c = filter[i];
    if (c == _T('|') || c == 0)
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  std::vector<std::pair<std::u16string, std::u16string>> types;
  // "Text|*.txt||" splits into "Text", "*.txt" and two empty parts; the empty description at index
  // 2 ends the list with one type. A last description without patterns is dropped.
  for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) types.emplace_back(parts[i], parts[i + 1]);
  return types;
}

}  // namespace

CSaveFileDialog::CSaveFileDialog(LPCTSTR defaultExtension, LPCTSTR initialFileName, DWORD flags,
                                 const CString& filter, HWND owner, LPCTSTR title)
    : m_strDefaultExtension(defaultExtension != nullptr ? defaultExtension : _T("")),
      m_strInitialFileName(initialFileName != nullptr ? initialFileName : _T("")),
      m_dwFlags(flags),
      m_strFilter(filter),
      m_hOwner(owner),
      m_strTitle(title != nullptr ? title : _T("")) {}

CSaveFileDialog* CSaveFileDialog::Active() { return ActiveDialog(); }

INT_PTR CSaveFileDialog::DoModal() {
  for (;;) {
    // AskOnce puts the proposed name back each round, so a name refused in the last one is
    // forgotten.
    if (AskOnce() != IDOK) return IDCANCEL;
    const CString path = ResolveTypedName();
    // The system dialog stays open on an empty name or a refused overwrite.
    if (path.IsEmpty()) continue;
    if ((m_dwFlags & OFN_OVERWRITEPROMPT) != 0 && FileExists(path) && !ConfirmOverwrite(path)) continue;
    m_strPathName = path;
    SetCurrentDirectory(FolderOf(path));
    return IDOK;
  }
}

INT_PTR CSaveFileDialog::AskOnce() {
  // The name field starts with the proposed name, which OK takes as it is.
  m_strTyped = m_strInitialFileName.Mid(LastSeparator(m_strInitialFileName) + 1);
  if (win32::CommonDialogsOnDisplay()) return AskOnDisplay();
  win32::ModalRequest request;
  request.kind = win32::ModalKind::CommonDialog;
  request.window = m_hOwner;
  request.templateName = u"Save As";
  request.text = m_strTitle.GetString();
  // Set before the request is posted, so that the responder finds this dialog through Active() and
  // can replace m_strTyped.
  ActiveScope active(this);
  win32::ModalResponse response(request);
  const HWND root = m_hOwner != nullptr && IsWindow(m_hOwner) ? GetAncestor(m_hOwner, GA_ROOT) : nullptr;
  response.Post(root);
  // A false result from the loop counts as Cancel, and no answer is read.
  if (!win32::RunModalLoop(MSGF_DIALOGBOX, nullptr, [&] { return response.Answered(); })) return IDCANCEL;
  return response.Answer();
}

// The user chooses in the display's file chooser, which opens in the initial
// folder with the proposed name; the chosen path goes on as if typed.
INT_PTR CSaveFileDialog::AskOnDisplay() {
  win32::CommonDialogChoice choice;
  choice.kind = win32::kSaveDialogName;
  choice.title = m_strTitle.IsEmpty() ? win32::CommonDialogTitle(win32::kSaveDialogName)
                                      : std::u16string(m_strTitle.GetString());
  choice.owner = m_hOwner;
  choice.folder = FolderOf(m_strInitialFileName).GetString();
  choice.name = m_strInitialFileName.Mid(LastSeparator(m_strInitialFileName) + 1).GetString();
  choice.types = FilterTypes(m_strFilter);
  if (win32::ChooseOnDisplay(choice) != IDOK || choice.paths.empty()) return IDCANCEL;
  m_strTyped = choice.paths.front().c_str();
  return IDOK;
}

CString CSaveFileDialog::ResolveTypedName() const {
  CString name = m_strTyped;
  name.Trim();
  if (name.IsEmpty()) return name;
  const CString folder = FolderOf(m_strInitialFileName);
  // With the initial name C:\Data\old.txt and the extension txt, a typed "notes" becomes
  // C:\Data\notes here and C:\Data\notes.txt below. A name with a separator, such as sub\notes, is
  // not put into the initial folder.
  if (LastSeparator(name) < 0 && !folder.IsEmpty()) name = folder + _T("\\") + name;
  const CString fileName = name.Mid(LastSeparator(name) + 1);
  // Only the file name is searched for a dot, so one in a folder name does not suppress the
  // extension. The stored extension is expected without a dot of its own.
  if (fileName.Find(_T('.')) < 0 && !m_strDefaultExtension.IsEmpty()) name += _T(".") + m_strDefaultExtension;
  return name;
}

bool CSaveFileDialog::ConfirmOverwrite(const CString& path) const {
  const CString question(
      win32::FileDialogQuestion(win32::FileQuestion::kReplace, path.Mid(LastSeparator(path) + 1).GetString()).c_str());
  const CString caption =
      m_strTitle.IsEmpty() ? CString(win32::CommonDialogTitle(win32::kSaveDialogName).c_str()) : m_strTitle;
  return MessageBox(m_hOwner, question, caption, MB_YESNO | MB_ICONWARNING) == IDYES;
}
