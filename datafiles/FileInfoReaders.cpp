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

#include <utility>

namespace {

// The block of a kind with one block size, and its information.
template <class Block, uint32_t tag, class Info>
int ReadOneSizeTrailer(LPCTSTR path, Info& info) {
  Block block{};
  const int read = ReadTrailerBlock(path, tag, &block, sizeof block);
  if (read == trailerCurrent) InfoFromTrailer(block, info);
  return read;
}

// What a kind of content file is read with.
template <class Info>
struct KindOf;

template <>
struct KindOf<TChannelSetFileInfo> {
  static constexpr auto readTrailer = ReadOneSizeTrailer<TChannelSetTrailer, kChannelSetTrailerTag, TChannelSetFileInfo>;
  using Record = CRecChannelSetInfo;
  static constexpr auto write = WriteChannelSetTrailer;
  static int Id(const TChannelSetFileInfo& info) { return info.SetID; }
};

template <>
struct KindOf<TFavouriteFileInfo> {
  static constexpr auto readTrailer = ReadOneSizeTrailer<TFavouriteTrailer, kFavouriteTrailerTag, TFavouriteFileInfo>;
  using Record = CRecPresetInfo;
  static constexpr auto write = WriteFavouriteTrailer;
  static int Id(const TFavouriteFileInfo& info) { return info.PresetID; }
};

template <>
struct KindOf<TScreenFileInfo> {
  using Record = CRecScreenInfo;
  // A screen ends in the block of either program.
  static int readTrailer(LPCTSTR path, TScreenFileInfo& info) {
    uint32_t version = 0;
    return ReadScreenTrailer(path, info, version);
  }
  static bool write(const TScreenFileInfo& info, LPCTSTR path, bool engineMark) {
    return WriteScreenTrailer(info, path, engineMark);
  }
  static int Id(const TScreenFileInfo& info) { return info.ScreenID; }
};

// The screen designer runs no data-file check: it opens a screen without a
// block as it is, and stamps it with its own block.
struct DesignerScreenKind : KindOf<TScreenFileInfo> {
  static constexpr auto write = WriteDesignerScreenTrailer;
  static bool open(CADODatabase& database, const CString& path) { return database.Open(path); }
};

template <>
struct KindOf<TScriptFileInfo> {
  static constexpr auto readTrailer = ReadOneSizeTrailer<TScriptTrailer, kScriptTrailerTag, TScriptFileInfo>;
  using Record = CRecProtocol;
  static constexpr auto write = WriteScriptTrailer;
  static int Id(const TScriptFileInfo& info) { return info.ProtocolID; }
};

// The main program opens a content file through the data-file check.
struct CheckedOpen {
  static bool open(CADODatabase& database, const CString& path) { return OpenDataFile(database, path); }
};

template <class Info, class Opener = CheckedOpen>
bool ReadInfoFromDatabase(Info& info, const CString& path) {
  CADODatabase database;
  try {
    if (!Opener::open(database, path)) return false;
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
template <class Info, class Kind = KindOf<Info>, class Opener = CheckedOpen>
bool ReadInfoAndStamp(Info& info, const CString& path) {
  if (!ReadInfoFromDatabase<Info, Opener>(info, path)) return false;
  Info stamped;
  if (Kind::readTrailer(path, stamped) == trailerCurrent) return true;
  try {
    Kind::write(info, path, IsJet4DatabaseFile(path));
  } catch (CFileException* error) {
    error->Delete();
  }
  return true;
}

template <class Info, class Kind = KindOf<Info>, class Opener = CheckedOpen>
bool ReadFileInfo(Info& info, const CString& path, bool trailerOnly) {
  // A list reads only trailers: a missing file then fails to open, which
  // answers the same as asking for it first.
  if (!trailerOnly && !FileExists(path)) return false;
  Info read = info;
  switch (Kind::readTrailer(path, read)) {
    case trailerCurrent:
      info = std::move(read);
      return true;
    case trailerMissing:
      return !trailerOnly && ReadInfoAndStamp<Info, Kind, Opener>(info, path);
    case trailerNoOpen:
      return !trailerOnly && ReadInfoFromDatabase<Info, Opener>(info, path);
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

bool ReadDesignerScreenFileInfo(TScreenFileInfo& info, const CString& path, bool trailerOnly) {
  return ReadFileInfo<TScreenFileInfo, DesignerScreenKind, DesignerScreenKind>(info, path, trailerOnly);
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
