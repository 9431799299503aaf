/*
 * Gives a data file the trailer by which later checks know it without opening its database. A
 * stamp goes through fixed steps: the file must exist, its schema must match the template of its
 * kind, its information row is read where the kind has one, and only then is the trailer appended.
 * The first step that fails ends the stamp, and its status goes back to the caller, which
 * OpenDataFile turns into a message or an upgrade.
 */
#include "datafiles/DataFileStamping.h"

#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileLog.h"
#include "datafiles/Folders.h"
#include "datafiles/SchemaVerification.h"
#include "db/ChannelSetRecords.h"
#include "db/DatabaseMaintenance.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "mfc/Exceptions.h"

namespace {

// Appends the trailer through write(engine mark); a failed write is logged,
// the stamp still counts.
template <class Write>
void AppendTrailer(const CString& path, Write write) {
  try {
    // The engine mark is found out inside the try block, before the write changes the file.
    write(IsJet4DatabaseFile(path));
  } catch (CFileException* error) {
    FILE_LOG(logWARNING) << "Cannot write the trailer of " << path;
    // MFC exceptions caught by pointer are released with Delete.
    error->Delete();
  }
}

// Reads the information row of Record's table into info; 0, or the status
// of the failure.
template <class Record, class Info>
int ReadInformationRow(const CString& path, Info& info) {
  CADODatabase database;
  if (!database.Open(path)) return stampNoDatabase;
  Record row(&database, false);
  // A table without its row fails like a provider error instead of
  // escaping as a raw one.
  const auto readFailed = [&] {
    // Shared by the three failures below, so that each closes the row before its database.
    row.Close();
    database.Close();
    return stampReadError;
  };
  try {
    row.Open(CADORecordset::openTable, nullptr, true);
    if (row.IsEOF()) return readFailed();
    info.FromRecord(row);
  } catch (CADOException* error) {
    error->Delete();
    return readFailed();
  } catch (const _com_error&) {
    return readFailed();
  }
  row.Close();
  // Closed before returning, so this connection no longer holds the file when the caller appends
  // the trailer.
  database.Close();
  return stampDone;
}

template <class Record, class Info>
int StampContentFile(const CString& path, int kind, bool (*writer)(const Info&, LPCTSTR, bool)) {
  if (!FileExists(path)) return stampNoFile;
  const int schema = VerifyDatabaseSchema(kind, path);
  // Positive values are failures and are passed on unchanged.
  if (schema > 0) return schema;
  Info info;
  const int status = ReadInformationRow<Record>(path, info);
  if (status != stampDone) return status;
  AppendTrailer(path, [&](bool mark) { writer(info, path, mark); });
  return stampDone;
}

// The folder that holds the file: screens lie in a folder named after their
// channel set.
CString HoldingFolderName(const CString& path) {
  // "C:\Data\Screens\Alpha\one.scr" gives "Alpha"; a path without a backslash gives an empty name.
  const int slash = path.ReverseFind(_T('\\'));
  return slash < 0 ? CString() : FileNameOfPath(path.Left(slash));
}

// Session files have no information row read: a matching schema is enough, and scriptCopy tells
// the trailer writer which of the two kinds it has.
int StampSessionFile(const CString& path, int kind, bool scriptCopy) {
  if (!FileExists(path)) return stampNoFile;
  const int schema = VerifyDatabaseSchema(kind, path);
  if (schema > 0) return schema;
  AppendTrailer(path, [&](bool mark) { WriteSessionFileTrailer(path, scriptCopy, mark); });
  return stampDone;
}

}  // namespace

int StampChannelSetFile(const CString& path) {
  return StampContentFile<CRecChannelSetInfo, TChannelSetFileInfo>(path, templateChannelSet, WriteChannelSetTrailer);
}

int StampFavouriteFile(const CString& path) {
  return StampContentFile<CRecPresetInfo, TFavouriteFileInfo>(path, templateFavourite, WriteFavouriteTrailer);
}

int StampScriptFile(const CString& path) {
  return StampContentFile<CRecProtocol, TScriptFileInfo>(path, templateScript, WriteScriptTrailer);
}

int StampScreenFile(const CString& path, CString* channelSet) {
  if (!FileExists(path) || path.Find(_T('.')) < 0) return stampNoFile;
  const int schema = VerifyDatabaseSchema(templateScreen, path);
  if (schema > 0) return schema;
  TScreenFileInfo info;
  const int status = ReadInformationRow<CRecScreenInfo>(path, info);
  if (status != stampDone) return status;
  // "Temp.scr" is stamped wherever it lies, and channelSet is then left as it was.
  if (FileNameOfPath(path).CompareNoCase(_T("Temp.scr")) != 0) {
    // Filled before the comparison, because OpenDataFile names this channel set in its mismatch
    // message.
    if (channelSet != nullptr) *channelSet = info.ChannelSet;
    const int point = info.ChannelSet.Find(_T('.'));
    const CString setName = point < 0 ? info.ChannelSet : info.ChannelSet.Left(point);
    // A screen that records "Alpha.chs" fits the folder "alpha", as case does not count. On a
    // mismatch no trailer is written, so the file does not pass as current later.
    if (setName.CompareNoCase(HoldingFolderName(path)) != 0) return stampOtherChannelSet;
  }
  AppendTrailer(path, [&](bool mark) { WriteScreenTrailer(info, path, mark); });
  return stampDone;
}

int StampSessionProtocolFile(const CString& path) { return StampSessionFile(path, templateSessionScript, true); }

int StampSessionSettingsFile(const CString& path) { return StampSessionFile(path, templateSessionSettings, false); }
