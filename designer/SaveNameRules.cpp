/*
 * Turns a typed name into the file name to save under, or into the number of a text saying why
 * not. CheckSaveName only computes, without any window; AcceptSaveName shows its result, writes
 * the name back and then asks about overwriting. The list of existing names comes from the caller,
 * for which ListFolderFiles can read a folder.
 */
#include "designer/SaveNameRules.h"

#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "win32/FileFind.h"
#include "win32/Dialog.h"

namespace {

constexpr char16_t kForbiddenCharacters[] = u"\\/:*?\"<>|%";
constexpr int kEnterNameText = 128;
constexpr int kTooLongText = 161;
constexpr int kForbiddenText = 406;
constexpr int kOverwriteText = 129;

}  // namespace

bool HasForbiddenFileNameCharacter(const CString& name) { return name.FindOneOf(kForbiddenCharacters) >= 0; }

SaveNameCheck CheckSaveName(const CString& typed, const SaveNameRule& rule) {
  SaveNameCheck check;
  if (HasForbiddenFileNameCharacter(typed)) {
    check.refusalText = kForbiddenText;
    return check;
  }
  if (typed.IsEmpty() || typed[0] == u'.') {
    check.refusalText = kEnterNameText;
    return check;
  }
  // The first dot counts, so everything after it is replaced: "a.b.scr" becomes "a.scr" and is
  // reported as renamed. "plant.SCR" becomes "plant.scr" without a report, since only the case
  // differs.
  const int dot = typed.Find(u'.');
  if (dot < 0) {
    check.name = typed + rule.extension;
  } else {
    CString stem = typed.Left(dot);
    if (rule.trimBeforeDot) stem.TrimRight();
    check.name = stem + rule.extension;
    check.renamed = check.name.CompareNoCase(typed) != 0;
  }
  // Measured after the extension is added. The name stays filled in on this refusal, so callers
  // must look at refusalText first.
  if (check.name.GetLength() > rule.maxLength) {
    check.refusalText = kTooLongText;
    check.refusalLength = rule.maxLength;
  }
  return check;
}

std::vector<CString> ListFolderFiles(const CString& folder, LPCTSTR pattern) {
  std::vector<CString> names;
  WIN32_FIND_DATA found{};
  HANDLE search = ::FindFirstFile(folder + u"\\" + pattern, &found);
  // A folder that cannot be searched and one without a match both give an empty list.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (::FindNextFile(search, &found));
  ::FindClose(search);
  return names;
}

bool ConfirmOverwrite(HWND owner, const std::vector<CString>& listed, const CString& name) {
  for (const CString& entry : listed) {
    if (entry.CompareNoCase(name) != 0) continue;
    CString question;
    question.Format(PanelsmithText(kOverwriteText).GetString(), name.GetString());
    // No is the default button, so a hasty Enter does not overwrite.
    if (::MessageBox(owner, question, g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO) return false;
  }
  return true;
}

bool AcceptSaveName(HWND dialog, int fieldId, CString& fileName, const SaveNameRule& rule, int savedAsText,
                    const std::vector<CString>& listed) {
  const auto warn = [dialog](const CString& text) {
    ::MessageBox(dialog, text, g_strAppTitle, MB_OK | MB_ICONWARNING);
  };
  const SaveNameCheck check = CheckSaveName(fileName, rule);
  if (check.refusalText != 0) {
    CString text = PanelsmithText(check.refusalText);
    if (check.refusalLength) text.Format(PanelsmithText(check.refusalText).GetString(), check.refusalLength);
    warn(text);
    return false;
  }
  // From here on the caller's string is changed, even if the overwrite question is then answered
  // No; a refusal above leaves it as typed.
  fileName = check.name;
  if (check.renamed) {
    CString text;
    text.Format(PanelsmithText(savedAsText).GetString(), fileName.GetString());
    warn(text);
  }
  ::SetDlgItemText(dialog, fieldId, fileName);
  return ConfirmOverwrite(dialog, listed, fileName);
}
