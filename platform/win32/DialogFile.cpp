// The Open and Save As dialogs (GetOpenFileName, GetSaveFileName).
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "win32/CtlInternal.h"
#include "win32/Dialog.h"
#include "win32/DialogCommon.h"
#include "win32/DialogWords.h"
#include "win32/FileApi.h"
#include "win32/Window.h"

namespace win32 {
namespace {

bool IsFileNameSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsAbsolute(const std::u16string& name) {
  return (!name.empty() && IsFileNameSeparator(name[0])) || (name.size() > 1 && name[1] == u':');
}

size_t NameStart(const std::u16string& path) {
  // The index just after the last separator, or 0 for a bare name: in C:\docs\a.txt the last
  // separator is at 7, so the name starts at 8.
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? 0 : slash + 1;
}

std::u16string Join(const std::u16string& folder, const std::u16string& name) {
  if (folder.empty() || IsAbsolute(name)) return name;
  return IsFileNameSeparator(folder.back()) ? folder + name : folder + u"\\" + name;
}

bool IsExistingFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The texts of a double-null-ended list.
std::vector<std::u16string> TextList(LPCTSTR list) {
  std::vector<std::u16string> texts;
  // Each step jumps over a text and its null; the empty text at the end stops the loop. A null
  // list gives no texts.
  for (LPCTSTR at = list; at && *at; at += texts.back().size() + 1) texts.emplace_back(at);
  return texts;
}

// The names typed in the file name field: several as quoted names when the
// dialog takes several, else the whole field.
std::vector<std::u16string> TypedNames(const std::u16string& field, bool several) {
  std::vector<std::u16string> names;
  if (several && field.find(u'"') != std::u16string::npos) {
    // Takes the text between each pair of quotes, so "a.txt" "b.txt" gives two names. An empty
    // pair is skipped, and a quote without a partner ends the search.
    for (size_t open = field.find(u'"'); open != std::u16string::npos; open = field.find(u'"', open)) {
      const size_t close = field.find(u'"', open + 1);
      if (close == std::u16string::npos) break;
      if (close > open + 1) names.push_back(field.substr(open + 1, close - open - 1));
      open = close + 1;
    }
    return names;
  }
  // Blanks around the name are dropped; a field of blanks alone gives no name.
  const size_t first = field.find_first_not_of(u' ');
  if (first != std::u16string::npos) names.push_back(field.substr(first, field.find_last_not_of(u' ') - first + 1));
  return names;
}

std::u16string CurrentFolder() {
  char16_t buffer[MAX_PATH] = {};
  GetCurrentDirectory(MAX_PATH, buffer);
  return buffer;
}

// One run of an Open or Save As dialog. Build fills the hidden window from the caller's structure,
// UserAnswer gets a button and leaves the choice in the controls, Accept turns the field into
// checked paths, and Write stores them in the structure. The controls hold the state between these
// steps.
class FileDialog {
 public:
  FileDialog(OPENFILENAME& ofn, bool save)
      : ofn_(ofn),
        save_(save),
        title_(ofn.lpstrTitle ? ofn.lpstrTitle : CommonDialogTitle(save ? kSaveDialogName : kOpenDialogName)),
        window_(ofn.hwndOwner, title_) {}

  BOOL Run() {
    // Cleared first, so that after FALSE the caller can tell a cancelled dialog, with code 0, from
    // a failed one.
    SetCommonDialogError(0);
    Build();
    for (;;) {
      if (UserAnswer() != IDOK) return FALSE;
      std::vector<std::u16string> paths;
      // A refused name asks again with the same window, which still holds what was entered.
      if (!Accept(paths)) continue;
      return Write(paths);
    }
  }

 private:
  std::u16string InitialName() const {
    return ofn_.lpstrFile && ofn_.nMaxFile ? std::u16string(ofn_.lpstrFile) : std::u16string();
  }

  void Build() {
    const std::u16string initial = InitialName();
    // A given initial folder comes first, then the folder of an absolute initial name, then the
    // current directory.
    if (ofn_.lpstrInitialDir && *ofn_.lpstrInitialDir) folder_ = ofn_.lpstrInitialDir;
    else if (IsAbsolute(initial)) folder_ = initial.substr(0, NameStart(initial));
    else folder_ = CurrentFolder();
    window_.AddControl(edt1, u"Edit", initial.substr(IsAbsolute(initial) ? NameStart(initial) : 0), ES_AUTOHSCROLL);
    HWND types = window_.AddControl(cmb1, WC_COMBOBOX, u"", CBS_DROPDOWNLIST);
    const auto filter = TextList(ofn_.lpstrFilter);
    // The filter alternates label and pattern. The list shows just the labels, so entry n of the
    // list stands for pair n of the filter.
    for (size_t i = 0; i < filter.size(); i += 2)
      SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter[i].c_str()));
    // nFilterIndex counts from 1 and the list from 0. Raising 0 to 1 first keeps the unsigned
    // subtraction from wrapping.
    SendMessage(types, CB_SETCURSEL, std::max<DWORD>(ofn_.nFilterIndex, 1) - 1, 0);
    HWND readOnly = window_.AddControl(chx1, u"Button", u"Open as read-only", BS_AUTOCHECKBOX);
    SendMessage(readOnly, BM_SETCHECK, (ofn_.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  // What the user does: the responder fills the hidden dialog, or the
  // display shows the user a chooser whose choice fills it.
  INT_PTR UserAnswer() {
    const std::u16string kind = save_ ? kSaveDialogName : kOpenDialogName;
    if (!CommonDialogsOnDisplay()) return window_.Run(kind);
    HWND dialog = window_.Handle();
    CommonDialogChoice choice;
    choice.kind = kind;
    choice.title = title_;
    choice.owner = ofn_.hwndOwner;
    choice.folder = folder_;
    const std::u16string typed = window_.Text(edt1);
    choice.name = typed.substr(NameStart(typed));
    const auto filter = TextList(ofn_.lpstrFilter);
    for (size_t i = 0; i + 1 < filter.size(); i += 2) choice.types.emplace_back(filter[i], filter[i + 1]);
    // With nothing selected CB_GETCURSEL answers -1, which becomes the first type.
    choice.type = static_cast<int>(std::max<LRESULT>(0, SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0)));
    choice.several = (ofn_.Flags & OFN_ALLOWMULTISELECT) != 0;
    if (ChooseOnDisplay(choice) != IDOK || choice.paths.empty()) return IDCANCEL;
    // As the user would have typed them: one path, or several quoted.
    std::u16string names = choice.paths.size() == 1 ? choice.paths[0] : u"";
    if (choice.paths.size() > 1)
      for (const auto& path : choice.paths) names += u"\"" + path + u"\" ";
    // The choice goes into the same controls a responder fills, so Accept and Write need not know
    // where the answer came from.
    SetDlgItemText(dialog, edt1, names.c_str());
    SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(choice.type), 0);
    return IDOK;
  }

  // The default extension goes on a name typed without one.
  std::u16string WithDefaultExtension(std::u16string path) const {
    if (!ofn_.lpstrDefExt || !*ofn_.lpstrDefExt) return path;
    // The search starts at the name, so a dot in a folder does not count: with "txt",
    // C:\v1.2\notes becomes C:\v1.2\notes.txt.
    if (path.find(u'.', NameStart(path)) != std::u16string::npos) return path;
    return path + u"." + ofn_.lpstrDefExt;
  }

  bool Ask(const std::u16string& text, UINT type, int wanted) {
    return MessageBox(window_.Handle(), text.c_str(), title_.c_str(), type | MB_ICONWARNING) == wanted;
  }

  // The checks a user meets before the dialog closes; false keeps it open.
  bool Check(const std::u16string& path) {
    const std::u16string folder = path.substr(0, NameStart(path));
    // A path without a folder part has nothing to look up here and goes on to the file checks.
    if ((ofn_.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.empty() && !IsExistingFolder(folder)) {
      Ask(FileDialogQuestion(FileQuestion::kPathMissing, path), MB_OK, IDOK);
      return false;
    }
    const bool exists = IsExistingFile(path);
    if (!save_ && !exists && (ofn_.Flags & OFN_FILEMUSTEXIST)) {
      Ask(FileDialogQuestion(FileQuestion::kFileMissing, path), MB_OK, IDOK);
      return false;
    }
    // A question answered with anything but Yes refuses the path, and Run then asks for a name
    // again.
    if (!save_ && !exists && (ofn_.Flags & OFN_CREATEPROMPT))
      return Ask(FileDialogQuestion(FileQuestion::kCreate, path), MB_YESNO, IDYES);
    if (save_ && exists && (ofn_.Flags & OFN_OVERWRITEPROMPT))
      return Ask(FileDialogQuestion(FileQuestion::kReplace, path), MB_YESNO, IDYES);
    return true;
  }

  bool Accept(std::vector<std::u16string>& paths) {
    const auto names = TypedNames(window_.Text(edt1), (ofn_.Flags & OFN_ALLOWMULTISELECT) != 0);
    if (names.empty()) throw std::logic_error("OK of the file dialog was pressed with no file name");
    for (const auto& name : names) paths.push_back(WithDefaultExtension(Join(folder_, name)));
    // Stops at the first refused path, so the ones after it raise no messages.
    return std::all_of(paths.begin(), paths.end(), [&](const std::u16string& path) { return Check(path); });
  }

  BOOL TooSmall(size_t needed) {
    // The needed length in characters, with the closing null, goes into the first character of the
    // buffer so that the caller can retry with a larger one. One character holds 16 bits, hence
    // the cap.
    if (ofn_.lpstrFile && ofn_.nMaxFile >= 1) ofn_.lpstrFile[0] = static_cast<char16_t>(std::min<size_t>(needed, 0xFFFF));
    SetCommonDialogError(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }

  BOOL Write(const std::vector<std::u16string>& paths) {
    std::u16string result;
    if (paths.size() == 1) {
      result = paths[0];
      ofn_.nFileOffset = static_cast<WORD>(NameStart(result));
      const size_t dot = result.find_last_of(u'.');
      // For C:\docs\a.txt the name offset is 8 and the extension offset 10, just after the dot.
      // Without a dot in the name it is the length of the path, where the closing null stands.
      ofn_.nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot >= ofn_.nFileOffset ? dot + 1 : result.size());
    } else {
      // Several files of one folder: the folder, then each name.
      const std::u16string folder = paths[0].substr(0, NameStart(paths[0]) - 1);
      // C:\docs\a.txt and C:\docs\b.txt become C:\docs, a.txt and b.txt, each ended by a null. The
      // offset of the first name is then 7 + 1 = 8.
      result = folder;
      result.push_back(u'\0');
      for (const auto& path : paths) {
        result += path.substr(NameStart(path));
        result.push_back(u'\0');
      }
      ofn_.nFileOffset = static_cast<WORD>(folder.size() + 1);
      ofn_.nFileExtension = 0;
    }
    // The size counts the nulls between names. The extra one is the closing null, which also makes
    // the double null at the end of a list of several files.
    if (!ofn_.lpstrFile || result.size() + 1 > ofn_.nMaxFile) return TooSmall(result.size() + 1);
    std::copy(result.begin(), result.end(), ofn_.lpstrFile);
    ofn_.lpstrFile[result.size()] = 0;
    if (ofn_.lpstrFileTitle)
      CopyText(paths[0].substr(NameStart(paths[0])), ofn_.lpstrFileTitle, static_cast<int>(ofn_.nMaxFileTitle));
    // Back to counting from 1; with no selection, -1 + 1 gives 0.
    ofn_.nFilterIndex = static_cast<DWORD>(SendDlgItemMessage(window_.Handle(), cmb1, CB_GETCURSEL, 0, 0) + 1);
    const bool readOnly = IsDlgButtonChecked(window_.Handle(), chx1) == BST_CHECKED;
    ofn_.Flags = readOnly ? (ofn_.Flags | OFN_READONLY) : (ofn_.Flags & ~OFN_READONLY);
    // Cleared first because the caller may pass a structure that still has the flag from an
    // earlier call.
    ofn_.Flags &= ~OFN_EXTENSIONDIFFERENT;
    if (paths.size() == 1 && ofn_.lpstrDefExt && ofn_.nFileExtension < result.size() &&
        CompareIgnoringCase(result.substr(ofn_.nFileExtension), ofn_.lpstrDefExt) != 0)
      ofn_.Flags |= OFN_EXTENSIONDIFFERENT;
    return TRUE;
  }

  // The caller's own structure, read in each step and written by Write, so it must outlive the
  // dialog.
  OPENFILENAME& ofn_;
  const bool save_;
  // Must stay declared before window_: members are initialised in this order, and the window is
  // created with this title.
  const std::u16string title_;
  CommonDialogWindow window_;
  std::u16string folder_;
};

BOOL RunFileDialog(LPOPENFILENAME ofn, bool save) {
  if (!ofn || ofn->lStructSize < sizeof(OPENFILENAME)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // The temporary lives until Run has returned, so Write can still read the controls; its
  // destructor then destroys the hidden window.
  return FileDialog(*ofn, save).Run();
}

}  // namespace
}  // namespace win32

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return win32::RunFileDialog(ofn, false); }

BOOL GetSaveFileName(LPOPENFILENAME ofn) { return win32::RunFileDialog(ofn, true); }
