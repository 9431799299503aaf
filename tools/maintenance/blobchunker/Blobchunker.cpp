// Blobchunker: reads and writes the information chunk at the end of
// channel-set (".chs") and script (".prt") files, and the fixed sensor
// preferences file, for outside programs that keep their strings as
// automation strings. Exported by name and by ordinals 1 to 6. Every call
// answers 1 or 0 and nothing else: no failure escapes as an exception.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>

#include "BlobchunkerRecords.h"
#include "com/Bstr.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Folders.h"
#include "db/DatabaseMaintenance.h"
#include "mfc/Exceptions.h"
#include "win32/Module.h"
#include "win32/Path.h"

#define BLOB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The temporary files of the compactions, by kind.
constexpr int kChannelSetCompaction = 2;
constexpr int kScriptCompaction = 4;
// The longest text the preferences file holds before its terminator.
constexpr int kPreferencesTextLength = 259;

const AurelonOrdinalEntry kOrdinals[] = {
    {1, "ReadChannelSetChunk"}, {2, "WriteChannelSetChunk"},   {3, "ReadScriptChunk"},
    {4, "WriteScriptChunk"},    {5, "ReadSensorPreferences"}, {6, "WriteSensorPreferences"},
    {0, nullptr},
};

CString TextOf(BSTR text) { return CString(text, static_cast<int>(SysStringLen(text))); }

// Replaces an output string of a record, freeing the one it held: the
// caller owns the field's string, and one replaced unfreed would be lost.
// Every read does so, the preferences' text included.
void PutString(BSTR& field, const CString& text) {
  SysFreeString(field);
  field = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
}

// Runs a call, answering 0 for anything thrown on the way.
template <typename Body>
int32_t Guarded(Body body) {
  try {
    return body() ? 1 : 0;
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  return 0;
}

template <typename Block>
bool ReadBlock(const CString& path, uint32_t tag, Block& block) {
  return ReadTrailerBlock(path, tag, &block, sizeof block) == trailerCurrent;
}

// Compacts a data file before its new chunk is appended, so that an earlier
// chunk goes with the compaction; answers whether the file is a clean
// database of the current engine. False in `haveRoot` when there is no
// data root to hold the compaction's temporary file; one whose own rights
// could not be set still names its folder.
bool CompactForChunk(const CString& path, int kind, bool& haveRoot) {
  TCHAR root[MAX_PATH] = {};
  const int status = GetCommonDataFolder(MAX_PATH, root);
  haveRoot = status == 1 || status == 5;
  if (!haveRoot) return false;
  bool needsConversion = false;
  const bool currentEngine = GetJetEngineType(path, needsConversion) == 5 && !needsConversion;
  CompactDatabaseFile(path, root, kind);
  return currentEngine;
}

DATE OleDate(const COleDateTime& date) { return date.GetStatus() == COleDateTime::valid ? DATE(date) : 0.0; }

}  // namespace

BLOB_EXPORT const AurelonOrdinalEntry* AurelonOrdinalTable() { return kOrdinals; }

// Taken as the library is loaded: the program folder, which is the loading
// process's current folder from then on, and the data root, made when it is
// missing. Without a current folder that can be read the library refuses
// to load.
BLOB_EXPORT BOOL AurelonLibraryAttach() {
  TCHAR folder[MAX_PATH] = {};
  if (GetProgramFolder(folder) == 0) return FALSE;
  TCHAR root[MAX_PATH] = {};
  GetCommonDataFolder(MAX_PATH, root);
  return TRUE;
}

BLOB_EXPORT int32_t ReadChannelSetChunk(BlobChannelSetRecord* record) {
  return Guarded([&] {
    const CString path = TextOf(record->Path);
    TChannelSetTrailer block{};
    // A chunk of the current version or a later one, with or without the
    // engine mark; older chunks, short files and missing files fail here.
    if (CheckChannelSetTrailer(path) != trailerCurrent || !ReadBlock(path, kChannelSetTrailerTag, block)) return false;
    TChannelSetFileInfo info;
    InfoFromTrailer(block, info);
    record->SetID = info.SetID;
    PutString(record->Description, info.Description);
    PutString(record->Category, info.Category);
    PutString(record->SuiteName, info.SuiteName);
    std::copy(std::begin(info.EncoderPhysChanStatus), std::end(info.EncoderPhysChanStatus),
              record->EncoderPhysChanStatus);
    record->DateModified = OleDate(info.DateModified);
    record->NumberOfEncoders = info.NumberOfEncoders;
    record->EncoderID = info.EncoderID;
    record->ProtocolID = info.ProtocolID;
    return true;
  });
}

BLOB_EXPORT int32_t WriteChannelSetChunk(BlobChannelSetRecord* record) {
  return Guarded([&] {
    const CString path = TextOf(record->Path);
    bool haveRoot = false;
    const bool currentEngine = CompactForChunk(path, kChannelSetCompaction, haveRoot);
    if (!haveRoot) return false;
    TChannelSetFileInfo info;
    info.SetID = record->SetID;
    info.Description = TextOf(record->Description);
    info.Category = TextOf(record->Category);
    info.SuiteName = TextOf(record->SuiteName);
    std::copy(std::begin(record->EncoderPhysChanStatus), std::end(record->EncoderPhysChanStatus),
              info.EncoderPhysChanStatus);
    info.DateModified = COleDateTime(record->DateModified);
    info.NumberOfEncoders = static_cast<uint8_t>(record->NumberOfEncoders);
    info.EncoderID = static_cast<uint8_t>(record->EncoderID);
    info.ProtocolID = static_cast<uint8_t>(record->ProtocolID);
    return WriteChannelSetTrailer(info, path, currentEngine);
  });
}

BLOB_EXPORT int32_t ReadScriptChunk(BlobScriptRecord* record) {
  return Guarded([&] {
    const CString path = TextOf(record->Path);
    TScriptTrailer block{};
    if (CheckScriptTrailer(path) != trailerCurrent || !ReadBlock(path, kScriptTrailerTag, block)) return false;
    TScriptFileInfo info;
    InfoFromTrailer(block, info);
    record->ProtocolID = info.ProtocolID;
    PutString(record->ChannelSet, info.ChannelSet);
    PutString(record->Category, info.Category);
    PutString(record->Description, info.Description);
    PutString(record->SuiteName, info.SuiteName);
    record->DateModified = OleDate(info.DateModified);
    record->Duration = info.Duration;
    record->NumberOfActivities = info.NumberOfActivities;
    return true;
  });
}

BLOB_EXPORT int32_t WriteScriptChunk(BlobScriptRecord* record) {
  return Guarded([&] {
    const CString path = TextOf(record->Path);
    bool haveRoot = false;
    const bool currentEngine = CompactForChunk(path, kScriptCompaction, haveRoot);
    if (!haveRoot) return false;
    TScriptFileInfo info;
    info.ProtocolID = record->ProtocolID;
    info.ChannelSet = TextOf(record->ChannelSet);
    info.Category = TextOf(record->Category);
    info.Description = TextOf(record->Description);
    info.SuiteName = TextOf(record->SuiteName);
    info.DateModified = COleDateTime(record->DateModified);
    info.Duration = static_cast<float>(record->Duration);
    info.NumberOfActivities = record->NumberOfActivities;
    return WriteScriptTrailer(info, path, currentEngine);
  });
}

BLOB_EXPORT int32_t ReadSensorPreferences(BlobSensorPreferences* record) {
  return Guarded([&] {
    std::ifstream file(win32::NativePath(TextOf(record->Path).GetString()), std::ios::binary);
    if (!file) return false;
    // A shorter file leaves the rest zero; a longer one is read to 1128 bytes.
    TSensorPreferencesFile content{};
    file.read(reinterpret_cast<char*>(&content), sizeof content);
    if (file.bad()) return false;
    const auto end = std::find(std::begin(content.szText), std::end(content.szText), u'\0');
    PutString(record->Text, CString(content.szText, static_cast<int>(end - std::begin(content.szText))));
    record->FirstNumber = content.nFirst;
    record->SecondNumber = content.nSecond;
    std::memcpy(record->FirstBlock, content.byFirstBlock, sizeof content.byFirstBlock);
    std::memcpy(record->SecondBlock, content.bySecondBlock, sizeof content.bySecondBlock);
    return true;
  });
}

BLOB_EXPORT int32_t WriteSensorPreferences(BlobSensorPreferences* record) {
  return Guarded([&] {
    TSensorPreferencesFile content{};
    const UINT length = std::min<UINT>(SysStringLen(record->Text), kPreferencesTextLength);
    if (length > 0) std::copy_n(record->Text, length, content.szText);
    content.nFirst = record->FirstNumber;
    content.nSecond = record->SecondNumber;
    std::memcpy(content.byFirstBlock, record->FirstBlock, sizeof content.byFirstBlock);
    std::memcpy(content.bySecondBlock, record->SecondBlock, sizeof content.bySecondBlock);
    std::ofstream file(win32::NativePath(TextOf(record->Path).GetString()), std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(&content), sizeof content);
    return static_cast<bool>(file.flush());
  });
}
