/*
 * Replaces a report's working copy with a fresh one from the PrintTemplates folder. Target and
 * template are tested for locks before the copy starts, so each of these cases gets its own
 * message; other failures show up in the copy itself and share one text. A successful copy ends
 * with its read-only attribute cleared.
 */
#include "reports/ReportTemplateCopy.h"

#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "win32/FileApi.h"

namespace {

constexpr int kTextCopyHeldOpen = 1166;
constexpr int kTextTemplateHeldOpen = 1167;
constexpr int kTextCopyFailed = 596;

// Overwrites the shared g_strMessage. The text's placeholder takes path, and after is appended as
// it stands.
void Tell(HWND owner, int text, const CString& path, const CString& after, UINT icon) {
  g_strMessage.Format(LoadLangString(text).GetString(), path.GetString());
  g_strMessage += after;
  ShowAppMessage(owner, g_strMessage, MB_OK | icon);
}

}  // namespace

bool CopyReportTemplate(HWND owner, const CString& templateName, const CString& target,
                        TemplateCopyFailureText failureText) {
  if (IsFileLocked(target)) {
    Tell(owner, kTextCopyHeldOpen, target, CString(), MB_ICONERROR);
    return false;
  }
  const CString source = g_strAppFolder + _T("\\PrintTemplates\\") + templateName;
  if (IsFileLocked(source)) {
    Tell(owner, kTextTemplateHeldOpen, source, CString(), MB_ICONERROR);
    return false;
  }
  if (!CopyFile(source, target, FALSE)) {
    switch (failureText) {
      case TemplateCopyFailureText::kCopyOnly: Tell(owner, kTextCopyFailed, target, CString(), MB_ICONWARNING); break;
      case TemplateCopyFailureText::kTemplateOnly: Tell(owner, kTextCopyFailed, source, CString(), MB_ICONWARNING); break;
      case TemplateCopyFailureText::kTemplateThenCopy: Tell(owner, kTextCopyFailed, source, target, MB_ICONWARNING); break;
    }
    return false;
  }
  // A template installed read-only would give a copy the word processor
  // cannot save the report into.
  const DWORD attributes = GetFileAttributes(target);
  // INVALID_FILE_ATTRIBUTES has all bits set and would look read-only without the first test.
  // Failing to read or clear the attribute does not change the answer, as the copy exists.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    SetFileAttributes(target, attributes & ~FILE_ATTRIBUTE_READONLY);
  return true;
}
