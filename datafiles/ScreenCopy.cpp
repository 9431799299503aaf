#include "datafiles/ScreenCopy.h"

#include <vector>

#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Folders.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "win32/WinError.h"

using namespace contentcopy;

namespace {

// The folders, below either root, in which a media file of an extension is
// looked for, in order; the first is made below the destination root.
struct MediaFolders {
  const TCHAR* extension;
  std::vector<const TCHAR*> folders;
};

const std::vector<MediaFolders>& MediaFolderRule() {
  static const std::vector<MediaFolders> rule = {
      {_T("avi"), {_T("AVI"), _T("AVI\\Counter"), _T("AVI\\Circular"), _T("AVI\\Linear"), _T("AVI\\Binary"),
                   _T("AVI\\AVI_With_Sound")}},
      {_T("swf"), {_T("Flash"), _T("Flash\\Counter"), _T("Flash\\Circular"), _T("Flash\\Linear"), _T("Flash\\Binary")}},
      {_T("pal"), {_T("Palette")}},
      {_T("mid"), {_T("MIDI")}},
      {_T("bmp"), {_T("Pictures"), _T("Stims")}},
      {_T("jpg"), {_T("Pictures")}},
      {_T("mp3"), {_T("Sounds")}},
      {_T("tlt"), {_T("Templates")}},
      {_T("wav"), {_T("Waves"), _T("Stims")}},
      {_T("xml"), {_T("Externals")}},
  };
  return rule;
}

const MediaFolders* FoldersOfComponent(const CString& name) {
  const int dot = name.ReverseFind(_T('.'));
  if (dot < 0) return nullptr;
  CString extension = name.Mid(dot + 1);
  extension.MakeLower();
  for (const auto& entry : MediaFolderRule()) {
    if (extension == entry.extension) return &entry;
  }
  return nullptr;
}

// What the copy needs of the screen database.
struct ScreenContents {
  CString channelSet;
  std::vector<CString> components;
};

// Reads the channel set and the component names; false after the message
// (the outdated-file report, or text 3338).
bool ReadScreenContents(const CString& path, const CString& screenFile, ScreenContents& contents) {
  CADODatabase database;
  if (!OpenDataFile(database, path)) return false;
  CRecComponents components(&database);
  CRecScreenInfo info(&database, false);
  try {
    components.OpenTable(CADORecordset::openTable, true);
    info.OpenTable(CADORecordset::openTable, true);
    if (info.GetRecordCount() != 1) {
      database.Close();
      ShowNoInformationRow();
      return false;
    }
    contents.channelSet = info.ChannelSet;
    info.Close();
    if (components.GetRecordCount() > 0) {
      for (components.MoveFirst(); !components.IsEOF(); components.MoveNext())
        contents.components.push_back(components.FileName);
    }
    components.Close();
  } catch (CADOException* error) {
    error->Delete();
    database.Close();
    ReportOutdatedDataFile(nullptr, screenFile);
    return false;
  } catch (const _com_error&) {
    database.Close();
    ReportOutdatedDataFile(nullptr, screenFile);
    return false;
  }
  database.Close();
  return true;
}

// A media file, taken from the first of its folders that holds it.
bool CopyMediaFile(const CString& name, const MediaFolders& rule, const CString& destinationRoot) {
  if (!EnsureFolderExists(destinationRoot + _T("\\") + rule.folders.front())) return false;
  for (const TCHAR* folder : rule.folders) {
    const CString source = g_strDataRoot + _T("\\") + folder + _T("\\") + name;
    if (!FileExists(source)) continue;
    ClearReadOnly(source);
    const CString target = destinationRoot + _T("\\") + folder;
    if (folder != rule.folders.front() && !EnsureFolderExists(target)) return false;
    return CopyReplacing(source, target + _T("\\") + name, name);
  }
  ReportFileCopyError(ERROR_FILE_NOT_FOUND, name);
  return false;
}

bool CopyComponent(const CString& name, const CString& destinationRoot) {
  if (RefuseUnsafeName(name)) return false;
  TCHAR animation[MAX_PATH] = {};
  if (FindAnimationFolder(name, animation) == 1) {
    CopyDataFolderTree(destinationRoot, animation, name);
    return true;
  }
  const MediaFolders* rule = FoldersOfComponent(name);
  return !rule || CopyMediaFile(name, *rule, destinationRoot);
}

// The thumbnail and the first description document that exist beside the
// screen; neither is missed when absent.
bool CopyCompanionFiles(const CString& sourceFolder, const CString& targetFolder, const CString& screenFile) {
  const CString stem = screenFile.Left(screenFile.GetLength() - 3);
  const CString thumbnail = stem + _T("jpg");
  if (FileExists(sourceFolder + thumbnail) &&
      !CopyReplacing(sourceFolder + thumbnail, targetFolder + thumbnail, sourceFolder + thumbnail)) {
    return false;
  }
  for (const TCHAR* extension : {_T("pdf"), _T("rtf"), _T("odt"), _T("doc"), _T("docx"), _T("htm"), _T("html")}) {
    const CString document = stem + extension;
    if (!FileExists(sourceFolder + document)) continue;
    return CopyReplacing(sourceFolder + document, targetFolder + document, sourceFolder + document);
  }
  return true;
}

}  // namespace

bool CopyScreenWithDependencies(CString screenFile, CString destinationRoot, CString channelSetFolder) {
  if (RefuseUnsafeName(screenFile) || RefuseUnsafeName(channelSetFolder)) return false;
  const CString sourceFolder = g_strDataRoot + _T("\\Screens\\") + channelSetFolder + _T("\\");
  const CString source = sourceFolder + screenFile;
  if (!FileExists(source)) {
    ShowMissingFile(source);
    return false;
  }
  const CString targetFolder = destinationRoot + _T("\\Screens\\") + channelSetFolder;
  if (!EnsureFolderExists(targetFolder)) return false;
  ScreenContents contents;
  if (!ReadScreenContents(source, screenFile, contents)) return false;
  if (!CopyChannelSetFile(contents.channelSet, destinationRoot)) return false;
  for (const CString& component : contents.components) {
    if (!CopyComponent(component, destinationRoot)) return false;
  }
  // The screen goes last, so a package never holds a screen without its
  // components.
  const CString target = targetFolder + _T("\\") + screenFile;
  if (!GuardedCopy(contentScreen, source, target, screenFile)) return false;
  return CopyCompanionFiles(sourceFolder, targetFolder + _T("\\"), screenFile);
}

void CopyDataFolderTree(CString destinationRoot, CString sourceFolder, CString folderName) {
  const CString relative = sourceFolder.Mid(g_strDataRoot.GetLength());
  CString target = destinationRoot;
  int position = 0;
  for (CString name = relative.Tokenize(_T("\\"), position); position >= 0;
       name = relative.Tokenize(_T("\\"), position)) {
    if (name == folderName) break;
    target += _T("\\") + name;
    EnsureFolderExists(target);
  }
  CopyFolderTree(sourceFolder, target);
}
