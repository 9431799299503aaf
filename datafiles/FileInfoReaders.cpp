#include "datafiles/FileInfoReaders.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/ChannelSetRecords.h"
#include "db/DatabaseMaintenance.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "mfc/Exceptions.h"

namespace {

// What a kind of content file is read with.
template <class Info>
struct KindOf;

template <>
struct KindOf<TChannelSetFileInfo> {
  using Block = TChannelSetTrailer;
  using Record = CRecChannelSetInfo;
  static constexpr uint32_t tag = kChannelSetTrailerTag;
  static constexpr auto write = WriteChannelSetTrailer;
  static int Id(const TChannelSetFileInfo& info) { return info.SetID; }
};

template <>
struct KindOf<TFavouriteFileInfo> {
  using Block = TFavouriteTrailer;
  using Record = CRecPresetInfo;
  static constexpr uint32_t tag = kFavouriteTrailerTag;
  static constexpr auto write = WriteFavouriteTrailer;
  static int Id(const TFavouriteFileInfo& info) { return info.PresetID; }
};

template <>
struct KindOf<TScreenFileInfo> {
  using Block = TScreenTrailer;
  using Record = CRecScreenInfo;
  static constexpr uint32_t tag = kScreenTrailerTag;
  static bool write(const TScreenFileInfo& info, LPCTSTR path, bool engineMark) {
    return WriteScreenTrailer(info, path, engineMark);
  }
  static int Id(const TScreenFileInfo& info) { return info.ScreenID; }
};

template <>
struct KindOf<TScriptFileInfo> {
  using Block = TScriptTrailer;
  using Record = CRecProtocol;
  static constexpr uint32_t tag = kScriptTrailerTag;
  static constexpr auto write = WriteScriptTrailer;
  static int Id(const TScriptFileInfo& info) { return info.ProtocolID; }
};

template <class Info>
bool ReadInfoFromDatabase(Info& info, const CString& path) {
  CADODatabase database;
  try {
    if (!OpenDataFile(database, path)) return false;
    typename KindOf<Info>::Record row(&database, false);
    if (!CADORecordset::OpenTableChecked(&row, true) || row.IsEOF()) return false;
    Info read;
    read.FromRecord(row);
    row.Close();
    info = read;
    return true;
  } catch (CADOException* error) {
    error->Delete();
  } catch (const _com_error&) {
  }
  return false;
}

// The database road of a file without a valid trailer: the row is read and
// the file gets its trailer, unless the check on the way stamped it already.
template <class Info>
bool ReadInfoAndStamp(Info& info, const CString& path) {
  using Kind = KindOf<Info>;
  if (!ReadInfoFromDatabase(info, path)) return false;
  typename Kind::Block block{};
  if (ReadTrailerBlock(path, Kind::tag, &block, sizeof block) == trailerCurrent) return true;
  try {
    Kind::write(info, path, IsJet4DatabaseFile(path));
  } catch (CFileException* error) {
    error->Delete();
  }
  return true;
}

template <class Info>
bool ReadFileInfo(Info& info, const CString& path, bool trailerOnly) {
  using Kind = KindOf<Info>;
  // A list reads only trailers: a missing file then fails to open, which
  // answers the same as asking for it first.
  if (!trailerOnly && !FileExists(path)) return false;
  typename Kind::Block block{};
  switch (ReadTrailerBlock(path, Kind::tag, &block, sizeof block)) {
    case trailerCurrent:
      InfoFromTrailer(block, info);
      return true;
    case trailerMissing:
      return !trailerOnly && ReadInfoAndStamp(info, path);
    case trailerNoOpen:
      return !trailerOnly && ReadInfoFromDatabase(info, path);
    default:
      return false;
  }
}

template <class Info>
bool IsUnlockedContent(const CString& destination) {
  Info info;
  if (!ReadFileInfo(info, destination, false)) return true;
  return KindOf<Info>::Id(info) == 1;
}

bool IsUnlocked(int kind, const CString& destination) {
  switch (kind) {
    case contentChannelSet: return IsUnlockedContent<TChannelSetFileInfo>(destination);
    case contentScreen: return IsUnlockedContent<TScreenFileInfo>(destination);
    case contentScript: return IsUnlockedContent<TScriptFileInfo>(destination);
    case contentFavourite: return IsUnlockedContent<TFavouriteFileInfo>(destination);
    default: return true;
  }
}

}  // namespace

bool ReadChannelSetFileInfo(TChannelSetFileInfo& info, const CString& path, bool trailerOnly) {
  return ReadFileInfo(info, path, trailerOnly);
}

bool ReadFavouriteFileInfo(TFavouriteFileInfo& info, const CString& path, bool trailerOnly) {
  return ReadFileInfo(info, path, trailerOnly);
}

bool ReadScreenFileInfo(TScreenFileInfo& info, const CString& path, bool trailerOnly) {
  return ReadFileInfo(info, path, trailerOnly);
}

bool ReadScriptFileInfo(TScriptFileInfo& info, const CString& path, bool trailerOnly) {
  return ReadFileInfo(info, path, trailerOnly);
}

bool ReadChannelSetInfoFromDatabase(TChannelSetFileInfo& info, const CString& path) {
  return ReadInfoFromDatabase(info, path);
}

bool ReadFavouriteInfoFromDatabase(TFavouriteFileInfo& info, const CString& path) {
  return ReadInfoFromDatabase(info, path);
}

bool ReadScreenInfoFromDatabase(TScreenFileInfo& info, const CString& path) { return ReadInfoFromDatabase(info, path); }

bool ReadScriptInfoFromDatabase(TScriptFileInfo& info, const CString& path) { return ReadInfoFromDatabase(info, path); }

bool ConfirmReplaceLockedFile(int kind, const CString& destination, const CString& name, bool ask) {
  if (!FileExists(destination) || IsUnlocked(kind, destination) || !ask) return true;
  CString question;
  question.Format(LoadLangString(3333).GetString(), name.GetString());
  return ShowAppMessage(nullptr, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool ReadFavouriteSummary(CString& description, int& openSession, const CString& name, HWND owner, bool report) {
  description.Empty();
  TFavouriteFileInfo info;
  if (ReadFavouriteFileInfo(info, g_strDataRoot + _T("\\Presets\\") + name, false)) {
    description = info.Description;
    openSession = info.OpenSession;
    return true;
  }
  if (report) ShowAppMessage(owner, LoadLangString(1044) + name, MB_OK | MB_ICONWARNING);
  return false;
}
