// The conversion of one data file by EngineMender.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

#include <optional>

#include "CEngineMenderDlg.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/SchemaVerification.h"
#include "db/CADORecordset.h"
#include "db/DatabaseMaintenance.h"
#include "win32/FileApi.h"
#include "win32/OpenDatabases.h"
#include "win32/Path.h"

namespace {

// What the conversion needs of a kind: its trailer (length, tag, marked
// version; none for kinds 8 to 11), template, temporary file and
// compaction kind (-1 for none).
struct EngineKind {
  int kind;
  uint32_t blockSize;
  uint32_t tag;
  uint32_t markedVersion;
  const TCHAR* templateName;
  const TCHAR* temporaryName;
  int compaction;
};

constexpr EngineKind kKinds[] = {
    {1, sizeof(TChannelSetTrailer), kChannelSetTrailerTag, kCurrentEngineMark + kChannelSetVersion,
     _T("\\ChannelSets.emp"), _T("\\Channels\\TempChSet.mdb"), 2},
    {2, sizeof(TScriptTrailer), kScriptTrailerTag, kCurrentEngineMark + kScriptVersion, _T("\\Protocols.emp"),
     _T("\\Scripts\\TempScript.mdb"), 4},
    {3, sizeof(TFavouriteTrailer), kFavouriteTrailerTag, kCurrentEngineMark + kFavouriteVersion, _T("\\Presets.emp"),
     _T("\\Presets\\TempPreset.mdb"), 7},
    {4, sizeof(TScreenTrailer), kScreenTrailerTag, kCurrentEngineMark + kUpgradedScreenVersion, _T("\\Screens.emp"),
     _T("\\Screens\\TempScreen.mdb"), 3},
    {5, sizeof(TSessionTrailer), kSessionTrailerTag, kCurrentEngineMark + kSessionSettingsVersion, _T("\\Settings.emp"),
     _T("\\Clients\\TempSessionSettings.mdb"), 5},
    {6, sizeof(TSessionTrailer), kSessionTrailerTag, kCurrentEngineMark + kSessionScriptVersion, _T("\\Protocol.emp"),
     _T("\\Clients\\TempSessionProtocol.mdb"), 6},
    {8, 0, 0, 0, _T("\\Labels.emp"), _T("\\TempLabels.mdb"), -1},
    {9, 0, 0, 0, _T("\\Main.emp"), _T("\\TempMain.mdb"), -1},
    {10, 0, 0, 0, _T("\\Main.emp"), _T("\\Clients\\TempBackup.mdb"), -1},
    {11, 0, 0, 0, _T("\\HRVModule.emp"), _T("\\TempHRVModule.mdb"), -1},
};

const EngineKind* FindKind(int kind) {
  for (const EngineKind& entry : kKinds)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

// Whether the file's last block is the kind's trailer with the mark.
bool CarriesMark(const EngineKind& kind, const CString& path) {
  if (kind.blockSize == 0) return false;
  TTrailerHeader header{};
  std::vector<char> block(kind.blockSize);
  if (ReadTrailerBlock(path, kind.tag, block.data(), kind.blockSize) != trailerCurrent) return false;
  std::memcpy(&header, block.data(), sizeof header);
  return header.dwVersion == kind.markedVersion;
}

// Access and modification times (this system keeps no creation time).
std::optional<struct stat> FileTimes(const CString& path) {
  struct stat info {};
  if (::stat(win32::NativePath(path.GetString()).c_str(), &info) != 0) return std::nullopt;
  return info;
}

void PutTimesBack(const CString& path, const struct stat& info) {
  const timespec times[2] = {info.st_atim, info.st_mtim};
  ::utimensat(AT_FDCWD, win32::NativePath(path.GetString()).c_str(), times, 0);
}

CString Formatted(LPCTSTR format, const CString& first, const CString& second) {
  CString line;
  line.Format(format, first.GetString(), second.GetString());
  return line;
}

}  // namespace

void CEngineMenderDlg::ConvertDatabase(int kindNumber, const CString& path) {
  const EngineKind* kind = FindKind(kindNumber);
  // Taken before anything reads the file, which may move its access time.
  const std::optional<struct stat> times = FileTimes(path);
  if (kind == nullptr) return;
  // A file in Jet's own format is outdated whatever its trailer says; once
  // converted it is the clean file it is.
  const bool jetFormat = IsJetFormatFile(path);
  if (!jetFormat && CarriesMark(*kind, path)) return;
  m_bFileFailed = false;
  if (jetFormat && !ImportJetDatabaseFile(path, m_strDataRoot)) {
    FailWith(_T("Cannot open database %s\n"), path);
    return;
  }
  if (IsJet4DatabaseFile(path)) {
    RewriteTrailer(kindNumber, path);
    if (times) PutTimesBack(path, *times);
    return;
  }
  if (RebuildFromTemplate(kindNumber, path)) RewriteTrailer(kindNumber, path);
}

bool CEngineMenderDlg::RebuildFromTemplate(int kindNumber, const CString& path) {
  const EngineKind& kind = *FindKind(kindNumber);
  // Claimed before the copy reads it, until the rebuilt file has taken its
  // place: a process that opened the file meanwhile and wrote to it would
  // lose its rows with the file replaced. It waits, and then opens the
  // rebuilt file; one that has it open keeps it from being replaced.
  const win32::ReplacementClaim claim(win32::NativePath(path.GetString()));
  if (!claim.Held()) {
    FailWith(_T("Cannot replace existing file %s\n"), path);
    return false;
  }
  const CString templatePath = m_strAppFolder + kind.templateName;
  const CString temporary = m_strDataRoot + kind.temporaryName;
  if (!CopyFile(templatePath, temporary, FALSE)) {
    FailWith(_T("Cannot copy empty file %s\n"), templatePath);
    return false;
  }
  const auto abort = [&] {
    if (m_database.IsOpen()) m_database.Close();
    if (m_target.IsOpen()) m_target.Close();
    DeleteFile(temporary);
    return false;
  };
  if (!OpenDatabase(m_database, path)) {
    FailWith(_T("Cannot open original file %s\n"), path);
    return abort();
  }
  if (!OpenDatabase(m_target, temporary)) {
    FailWith(_T("Cannot open temporary file %s\n"), temporary);
    return abort();
  }
  // The copy is one transaction on the new file: it is written at once
  // when complete, and an abort throws it away with the file.
  bool copied = Guarded([&] { m_target.BeginTrans(); });
  for (int i = 0; copied && i < m_target.GetTableCount(); ++i) {
    CString table;
    m_target.GetTableNameAt(i, table);
    copied = CopyTable(kindNumber, table, path, temporary);
  }
  if (!copied || !Guarded([&] { m_target.CommitTrans(); })) return abort();
  m_database.Close();
  m_target.Close();
  if (!MoveFileEx(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    FailWith(_T("Cannot replace existing file %s\n"), path);
    DeleteFile(temporary);
    return false;
  }
  return true;
}

namespace {

// The rows a table's copy reads before it writes them.
constexpr size_t kRowsPerRun = 256;

// The position of the source's column of that name (case ignored), which
// the caller has found to exist.
int SourcePosition(CADORecordset& source, const CString& name) {
  for (long j = 0; j < source.GetFieldCount(); ++j) {
    TADOFieldInfo field;
    source.GetFieldInfoAt(static_cast<int>(j), &field);
    if (field.m_strName.CompareNoCase(name) == 0) return static_cast<int>(j);
  }
  return -1;
}

}  // namespace

bool CEngineMenderDlg::CopyTable(int kind, const CString& table, const CString& path, const CString& temporary) {
  if (!m_database.TableExists(table)) {
    Fail(Formatted(_T("Source file: %s. Table %s does not exist\n"), path, table));
    return false;
  }
  const CString source = _T("[") + table + _T("]");
  CADORecordset from(&m_database);
  CADORecordset to(&m_target);
  if (!Guarded([&] { from.Open(CADORecordset::openTable, source, true); })) {
    Fail(Formatted(_T("Source file: %s. Cannot open table %s\n"), path, table));
    return false;
  }
  if (!Guarded([&] { to.Open(CADORecordset::openTable, source, false); })) {
    Fail(Formatted(_T("Target file: %s. Cannot open table %s\n"), temporary, table));
    return false;
  }
  struct CopiedColumn {
    int source, target;
  };
  std::vector<CopiedColumn> columns;
  for (long i = 0; i < to.GetFieldCount(); ++i) {
    TADOFieldInfo target;
    to.GetFieldInfoAt(static_cast<int>(i), &target);
    if (!m_database.FieldExists(table, target.m_strName)) {
      CString line;
      line.Format(_T("Source file: %s, table: %s. There is no field %s in source file\n"), path.GetString(),
                  table.GetString(), target.m_strName.GetString());
      Fail(line);
      return false;
    }
    TADOFieldInfo found;
    from.GetFieldInfo(target.m_strName, &found);
    if (found.m_nType != target.m_nType &&
        !IsToleratedTypeChange(kind == 10 ? 9 : kind, table, target.m_strName, target.m_nType, found.m_nType)) {
      CString line;
      line.Format(_T("Source file: %s, table: %s, field %s. Empty file type is %d, source type is %d\n"),
                  path.GetString(), table.GetString(), target.m_strName.GetString(), static_cast<int>(target.m_nType),
                  static_cast<int>(found.m_nType));
      Fail(line);
      return false;
    }
    columns.push_back({SourcePosition(from, target.m_strName), static_cast<int>(i)});
  }
  // Columns go by their positions: a table of many rows would otherwise
  // look every column up by its name twice for each row. The values pass
  // as the provider's cells, typed as their VARIANTs would be, so that a
  // row costs no VARIANT (and no BSTR for a text) per column; the rows are
  // written a run at a time, each run's statements sharing the engine's
  // work of a statement.
  const bool rowsCopied = Guarded([&] {
    std::vector<int> targets;
    for (const CopiedColumn& column : columns) targets.push_back(column.target);
    std::vector<ado::Cell> values;
    values.reserve(columns.size() * kRowsPerRun);
    for (; !from.IsEOF(); from.MoveNext()) {
      for (const CopiedColumn& column : columns) from.GetFieldCellAt(column.source, values.emplace_back());
      if (values.size() < columns.size() * kRowsPerRun) continue;
      to.WriteNewRows(targets, values);
      values.clear();
    }
    if (!values.empty()) to.WriteNewRows(targets, values);
  });
  if (!rowsCopied) Fail(Formatted(_T("Target file: %s. Cannot open table %s\n"), temporary, table));
  return rowsCopied;
}

// Sessions carry the short trailer of their own; the other kinds an info
// chunk read from their info table; kinds without a trailer get nothing.
void CEngineMenderDlg::RewriteTrailer(int kindNumber, const CString& path) {
  switch (kindNumber) {
    case 1: RewriteChannelSetTrailer(path); break;
    case 2: RewriteScriptTrailer(path); break;
    case 3: RewriteFavouriteTrailer(path); break;
    case 4: RewriteScreenTrailer(path); break;
    case 5: case 6: RewriteSessionTrailer(kindNumber, path); break;
    default: break;
  }
}

void CEngineMenderDlg::RewriteSessionTrailer(int kindNumber, const CString& path) {
  CompactAndStamp(
      path, FindKind(kindNumber)->compaction,
      [&](bool currentEngine) { return WriteSessionFileTrailer(path, kindNumber == 6, currentEngine); },
      _T("Cannot write modify version into file %s\n"));
}

// Channel sets, scripts, favourites and screens differ only in their info
// table, their chunk and their messages.
void CEngineMenderDlg::RewriteInfoTrailer(int kindNumber, const CString& path) {
  const EngineKind& kind = *FindKind(kindNumber);
  struct Trailer {
    const TCHAR* table;
    const TCHAR* openFailure;
    const TCHAR* writeFailure;
  };
  static const Trailer kTrailers[] = {
      {_T("[SetInfo]"), _T("Cannot open channel set info recordset in database %s\n"),
       _T("Cannot write channel set info chunk into file %s\n")},
      {_T("[Protocol]"), _T("Cannot open script info recordset in database %s\n"),
       _T("Cannot write script info chunk into file %s\n")},
      {_T("[PresetInfo]"), _T("Cannot open Preset info recordset in database %s\n"),
       _T("Cannot write Preset info chunk into file %s\n")},
      {_T("[ScreenInfo]"), _T("Cannot open Screen info recordset in database %s\n"),
       _T("Cannot write Screen info chunk into file %s\n")},
  };
  const Trailer& trailer = kTrailers[kindNumber - 1];
  if (!OpenDatabase(m_database, path)) {
    FailWith(_T("Cannot open file %s\n"), path);
    return;
  }
  TChannelSetFileInfo channelSet;
  TScriptFileInfo script;
  TFavouriteFileInfo favourite;
  TScreenFileInfo screen;
  const bool read = Guarded([&] {
    CADORecordset info(&m_database);
    info.Open(CADORecordset::openTable, trailer.table, true);
    if (!info.IsEOF()) {
      switch (kindNumber) {
        case 1: channelSet.FromRecord(info); break;
        case 2: script.FromRecord(info); break;
        case 3: favourite.FromRecord(info); break;
        default: screen.FromRecord(info); break;
      }
    }
    info.Close();
  });
  m_database.Close();
  if (!read) {
    FailWith(trailer.openFailure, path);
    return;
  }
  CompactAndStamp(
      path, kind.compaction,
      [&](bool currentEngine) {
        switch (kindNumber) {
          case 1: return WriteChannelSetTrailer(channelSet, path, currentEngine);
          case 2: return WriteScriptTrailer(script, path, currentEngine);
          case 3: return WriteFavouriteTrailer(favourite, path, currentEngine);
          default: return WriteScreenTrailer(screen, path, currentEngine, kUpgradedScreenVersion);
        }
      },
      trailer.writeFailure);
}
