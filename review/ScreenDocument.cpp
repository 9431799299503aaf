/*
 * Looks for a document beside a screen file by trying the known extensions in turn, and opens a
 * found one through the Windows shell. The search result holds plain names and a kind, and the
 * full path is rebuilt from them on opening.
 */
#include "review/ScreenDocument.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "win32/FileApi.h"
#include "win32/ShellOpen.h"

namespace {

// The kind is added to this number to pick the error text: kWordPad is 2, which gives 2685. The
// order of ScreenDocument::Kind must therefore match the order of the texts.
constexpr int kTextFirstDocumentError = 2683;

struct DocumentType {
  const TCHAR* extension;
  int kind;
};
constexpr DocumentType kDocumentTypes[] = {
    {_T(".pdf"), ScreenDocument::kPdf},   {_T(".rtf"), ScreenDocument::kWordPad}, {_T(".odt"), ScreenDocument::kWordPad},
    {_T(".doc"), ScreenDocument::kWord},  {_T(".docx"), ScreenDocument::kWord},   {_T(".htm"), ScreenDocument::kWebPage},
    {_T(".html"), ScreenDocument::kWebPage},
};

CString ScreensFolder(const CString& folder) { return g_strDataRoot + _T("\\Screens\\") + folder + _T("\\"); }

bool FileExists(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

ScreenDocument FindScreenDocument(const CString& channelSetFile, const CString& screenFile) {
  ScreenDocument document;
  // Four characters are cut from both names, a dot and three letters, so "Relax.abc" gives
  // "Relax". A name of four characters or fewer would leave nothing and finds no document.
  if (channelSetFile.GetLength() <= 4 || screenFile.GetLength() <= 4) return document;
  const CString base = screenFile.Left(screenFile.GetLength() - 4);
  const CString folder = channelSetFile.Left(channelSetFile.GetLength() - 4);
  for (const DocumentType& type : kDocumentTypes) {
    if (!FileExists(ScreensFolder(folder) + base + type.extension)) continue;
    document.fileName = base + type.extension;
    document.folder = folder;
    document.kind = type.kind;
    break;
  }
  return document;
}

void OpenScreenDocument(const ScreenDocument& document, HWND owner) {
  if (!document.Found()) return;
  const CString path = ScreensFolder(document.folder) + document.fileName;
  const auto result = reinterpret_cast<INT_PTR>(ShellExecute(nullptr, _T("open"), path, nullptr, nullptr, SW_SHOW));
  // ShellExecute answers a value above 32 on success; lower values are error codes, shown in the
  // message.
  if (result > 32) return;
  CString text;
  text.Format(LoadLangString(kTextFirstDocumentError + document.kind).GetString(), static_cast<int>(result));
  ShowAppMessage(owner, text, MB_OK | MB_ICONERROR);
}
