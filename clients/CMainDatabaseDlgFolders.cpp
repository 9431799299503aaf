// Copying a client's folder elsewhere (archive, restore, export, import),
// collecting what one stored session needs of the data root's content into
// a "Dependences" folder beside it, and installing such a folder into the
// data root.
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/FolderEntries.h"
#include "clients/PackageImport.h"
#include "datafiles/ContentCopy.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScreenCopy.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "win32/FileApi.h"
#include "win32/WinError.h"

namespace {

enum ItemKind { kOpenDisplayItem = 0, kScriptItem = 1, kFavouriteItem = 2 };

// A copy that replaces its target and leaves it writable; false after
// text 596 naming the source.
bool CopyClientFile(HWND owner, const CString& source, const CString& target) {
  if (CopyFile(source, target, FALSE)) {
    SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
    return true;
  }
  CString text;
  text.Format(LoadLangString(596), static_cast<LPCTSTR>(source));
  ShowAppMessage(owner, text, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The session number in the last four characters of a session folder's
// name; 0 when they are no number.
int SessionNumberOfFolder(const CString& name) {
  const CString digits = name.Right(4);
  for (int i = 0; i < digits.GetLength(); ++i)
    if (digits[i] < _T('0') || digits[i] > _T('9')) return 0;
  return digits.IsEmpty() ? 0 : _ttoi(digits);
}

CString WithoutExtension(const CString& channelSet) { return channelSet.Left(channelSet.GetLength() - 4); }

// A data-root file named by a session's records copied into the same
// folder of the dependency root, when it exists; false after the copy error.
bool CopyNamedFile(const CString& folder, const CString& name, const CString& root) {
  if (contentcopy::RefuseUnsafeName(name)) return false;
  const CString source = g_strDataRoot + _T("\\") + folder + _T("\\") + name;
  if (!FileExists(source)) return true;
  contentcopy::ClearReadOnly(source);
  return contentcopy::CopyReplacing(source, root + _T("\\") + folder + _T("\\") + name, source);
}

}  // namespace

bool CMainDatabaseDlg::CopyClientSessionFolders(const CString& source, const CString& target, int mode) {
  CreateDirectory(target, nullptr);
  bool copied = true;
  ForEachFolderEntry(source, [&](const CString& entry, bool isFolder) {
    if (!copied) return;
    if (!isFolder) {
      copied = CopyClientFile(m_hWnd, source + _T("\\") + entry, target + _T("\\") + entry);
      return;
    }
    g_nCurrentSessionID = SessionNumberOfFolder(entry);
    const CString from = source + _T("\\") + entry, to = target + _T("\\") + entry;
    CreateDirectory(to, nullptr);
    ForEachFolderEntry(from, [&](const CString& file, bool fileIsFolder) {
      if (copied && !fileIsFolder) copied = CopyClientFile(m_hWnd, from + _T("\\") + file, to + _T("\\") + file);
    });
    if (!copied) return;
    if (mode == kCopyCollectingContent) {
      m_strDependencyRoot = to + _T("\\Dependences");
      CollectSessionDependencies();
    } else if (mode == kCopyInstallingContent) {
      InstallDependencyFolder(from + _T("\\Dependences"));
    }
  });
  return copied;
}

void CMainDatabaseDlg::CollectSessionDependencies() {
  CString query;
  query.Format(_T("SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d"), g_nCurrentClientID,
               g_nCurrentSessionID);
  CRecSessions session(&Program().m_dbClients);
  try {
    session.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    return;
  }
  // A session without its row counts as a script session without a script.
  const bool found = !session.IsEOF();
  m_bFavouriteBased = found && session.FavouriteBased != FALSE;
  m_bOpenDisplaySession = found && session.OpenSession != FALSE;
  m_strFavouriteFile = found ? session.FavouriteFileName : CString();
  const CString fileName = found ? session.FileName : CString();
  std::vector<CString> sessionScreens;
  if (found)
    for (const CString* screen : {&session.Screen1FileName, &session.Screen2FileName, &session.Screen3FileName,
                                  &session.Screen4FileName, &session.Screen5FileName})
      sessionScreens.push_back(*screen);
  session.Close();
  CollectDependencies(fileName, sessionScreens);
}

// Takes the session's file as the current channel set (open display) or
// script, whose channel set then becomes the current one when asked; false
// when the script names none.
bool CMainDatabaseDlg::TakeSessionFile(const CString& fileName, bool withScriptChannelSet) {
  if (m_bOpenDisplaySession) {
    Program().m_strCurrentChannelSetFile = fileName;
    return true;
  }
  Program().m_strCurrentScriptFile = fileName;
  if (!withScriptChannelSet) return true;
  CString channelSet;
  if (!GetScriptChannelSet(channelSet, fileName, m_hWnd, true)) return false;
  Program().m_strCurrentChannelSetFile = channelSet;
  return true;
}

// The current channel set's screen folder, made in the dependency root.
bool CMainDatabaseDlg::UseScreenFolderOf(const CString& channelSet) {
  m_strScreenFolder = WithoutExtension(channelSet);
  return EnsureFolderExists(m_strDependencyRoot + _T("\\Screens\\") + m_strScreenFolder);
}

void CMainDatabaseDlg::CollectScreen(const CString& screen) {
  if (screen.IsEmpty() || !contentcopy::IsPlainName(screen)) return;
  if (FileExists(m_strDependencyRoot + _T("\\Screens\\") + m_strScreenFolder + _T("\\") + screen)) return;
  CopyScreenWithDependencies(screen, m_strDependencyRoot, m_strScreenFolder);
}

void CMainDatabaseDlg::CollectDependencies(const CString& fileName, const std::vector<CString>& sessionScreens) {
  const CString& root = m_strDependencyRoot;
  m_nItemKind = m_bFavouriteBased ? kFavouriteItem : m_bOpenDisplaySession ? kOpenDisplayItem : kScriptItem;
  m_strPackItem = m_bFavouriteBased ? m_strFavouriteFile : fileName;
  // A favourite's script is looked up only once the favourite is collected:
  // a script that cannot be read does not keep the favourite out.
  if (!TakeSessionFile(fileName, m_nItemKind != kFavouriteItem)) return;
  for (const TCHAR* folder : {_T(""), _T("\\Channels"), _T("\\Screens")})
    if (!EnsureFolderExists(root + folder)) return;

  CString settingsPath;
  settingsPath.Format(_T("%s\\Clients\\%d\\Sess%04d\\Settings.dat"), static_cast<LPCTSTR>(g_strDataRoot),
                      g_nCurrentClientID, g_nCurrentSessionID);
  CADODatabase database;
  if (!OpenDataFile(database, settingsPath)) {
    ShowAppMessage(m_hWnd, LoadLangString(1044) + settingsPath, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CRecSessionSettings settings(&database);
  try {
    settings.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, settingsPath);
    return;
  }

  if (m_nItemKind == kFavouriteItem) {
    const CString favourite = g_strDataRoot + _T("\\Presets\\") + m_strPackItem;
    if (!FileExists(favourite) || !contentcopy::IsPlainName(m_strPackItem)) {
      ShowAppMessage(m_hWnd, LoadLangString(3335) + m_strPackItem + _T(".\n") + LoadLangString(2589), MB_OK | MB_ICONEXCLAMATION);
      m_nItemKind = m_bOpenDisplaySession ? kOpenDisplayItem : kScriptItem;
    } else if (!CopyFavouriteWithDependencies(m_strPackItem, root)) {
      ShowAppMessage(m_hWnd, LoadLangString(2589), MB_OK | MB_ICONEXCLAMATION);
      m_nItemKind = m_bOpenDisplaySession ? kOpenDisplayItem : kScriptItem;
    }
    if (!TakeSessionFile(fileName, true)) return;
  }
  if (!UseScreenFolderOf(Program().m_strCurrentChannelSetFile)) return;

  if (m_nItemKind == kOpenDisplayItem && !CollectOpenDisplay(settings, sessionScreens)) return;
  if (m_nItemKind == kScriptItem) {
    if (!settings.ScriptFileName.IsEmpty()) Program().m_strCurrentScriptFile = settings.ScriptFileName;
    if (!CopyScriptWithDependencies(Program().m_strCurrentScriptFile, root, m_nJobMode)) return;
    if (!settings.ScriptFileName.IsEmpty() && !settings.ReviewScriptFileName.IsEmpty() &&
        settings.ScriptFileName != settings.ReviewScriptFileName &&
        !CopyNamedFile(_T("Scripts"), settings.ReviewScriptFileName, root))
      return;
  }
  // The review's own channel set and screens.
  if (!settings.RRChannelSetFileName.IsEmpty() && settings.RRChannelSetFileName != Program().m_strCurrentChannelSetFile) {
    if (!CopyNamedFile(_T("Channels"), settings.RRChannelSetFileName, root)) return;
    Program().m_strCurrentChannelSetFile = settings.RRChannelSetFileName;
    if (!UseScreenFolderOf(Program().m_strCurrentChannelSetFile)) return;
  }
  const CString reviewScreens[] = {settings.RRScreen1FileName, settings.RRScreen2FileName, settings.RRScreen3FileName,
                                   settings.RRScreen4FileName, settings.RRScreen5FileName};
  for (int i = 0; i < std::min<int>(settings.RRScreenNumber, 5); ++i) CollectScreen(reviewScreens[i]);
  if (!settings.ExcelFileName.IsEmpty()) {
    if (!EnsureFolderExists(root + _T("\\ExcelReports"))) return;
    CopyNamedFile(_T("ExcelReports"), settings.ExcelFileName, root);
  }
}

// An open-display session's channel set and screens; false when the
// collection ends.
bool CMainDatabaseDlg::CollectOpenDisplay(const CRecSessionSettings& settings, const std::vector<CString>& sessionScreens) {
  bool replaced = false;
  if (!settings.ODChannelSetFileName.IsEmpty() &&
      settings.ODChannelSetFileName.CompareNoCase(Program().m_strCurrentChannelSetFile) != 0) {
    Program().m_strCurrentChannelSetFile = settings.ODChannelSetFileName;
    replaced = true;
    if (!UseScreenFolderOf(Program().m_strCurrentChannelSetFile)) return false;
  }
  if (!CopyNamedFile(_T("Channels"), Program().m_strCurrentChannelSetFile, m_strDependencyRoot)) return false;
  const int count = std::min<int>(settings.ODScreenNumber, 5);
  const CString openDisplay[] = {settings.ODScreen1FileName, settings.ODScreen2FileName, settings.ODScreen3FileName,
                                 settings.ODScreen4FileName, settings.ODScreen5FileName};
  for (int i = 0; i < count; ++i) CollectScreen(openDisplay[i]);
  if (replaced) return true;
  for (int i = 0; i < count && i < int(sessionScreens.size()); ++i) {
    const CString& screen = sessionScreens[size_t(i)];
    bool shownInOpenDisplay = false;
    for (int j = 0; j < count; ++j) shownInOpenDisplay |= screen.CompareNoCase(openDisplay[j]) == 0;
    if (!shownInOpenDisplay) CollectScreen(screen);
  }
  return true;
}

// Only the content folders a package may carry are installed, and HTML5
// pages; a folder of another name (the clients' folder, a database's name)
// is passed over.
void CMainDatabaseDlg::InstallDependencyFolder(const CString& folder) {
  if (!IsExistingFolder(folder)) return;
  bool stopped = false;
  ForEachFolderEntry(folder, [&](const CString& content, bool isFolder) {
    if (stopped || !isFolder) return;
    const bool html5 = content.CompareNoCase(_T("HTML5")) == 0;
    if (!html5 && !IsContentFolderName(content)) return;
    const CString target = g_strDataRoot + _T("\\") + content;
    if (!EnsureFolderExists(target)) {
      stopped = true;
      return;
    }
    if (html5) {
      CopyHtml5Folder(folder);
      return;
    }
    const CString source = folder + _T("\\") + content;
    const bool perFolder = content.CompareNoCase(_T("Screens")) == 0 || content.CompareNoCase(_T("AVI")) == 0 ||
                           content.CompareNoCase(_T("Flash")) == 0;
    const auto install = [&stopped](const CString& from, const CString& to) {
      contentcopy::ClearReadOnly(from);
      if (!CopyFile(from, to, FALSE)) {
        ReportFileCopyError(GetLastError(), from);
        stopped = true;
      }
    };
    ForEachFolderEntry(source, [&](const CString& entry, bool entryIsFolder) {
      if (stopped) return;
      if (!entryIsFolder || !perFolder) {
        install(source + _T("\\") + entry, target + _T("\\") + entry);
        return;
      }
      if (!EnsureFolderExists(target + _T("\\") + entry)) {
        stopped = true;
        return;
      }
      ForEachFolderEntry(source + _T("\\") + entry, [&](const CString& file, bool fileIsFolder) {
        if (!stopped && !fileIsFolder)
          install(source + _T("\\") + entry + _T("\\") + file, target + _T("\\") + entry + _T("\\") + file);
      });
    });
  });
}

// The "HTML5" tree of the source folder added to the data root's: files
// already there stay as they are; a file that cannot be copied is reported
// and the copy goes on.
void CMainDatabaseDlg::CopyHtml5Folder(const CString& source) {
  const std::function<void(const CString&, const CString&)> copyTree = [&](const CString& from, const CString& to) {
    EnsureFolderExists(to);
    ForEachFolderEntry(from, [&](const CString& entry, bool isFolder) {
      const CString child = from + _T("\\") + entry, target = to + _T("\\") + entry;
      if (isFolder) {
        copyTree(child, target);
      } else if (!FileExists(target) && !CopyFile(child, target, TRUE)) {
        ReportFileCopyError(GetLastError(), child);
      }
    });
  };
  copyTree(source + _T("\\HTML5"), g_strDataRoot + _T("\\HTML5"));
}
