// The trailer at the very end of every content file: a fixed-size block
// behind the database (which ignores it) with a type tag, the block size, a
// version and, for the four content kinds, a copy of the file's information
// row. It tells without opening the database whether a file is current, and
// lets lists show many files quickly.
//
// Writing to the database can grow the file over its trailer; whoever
// writes a content file compacts it and appends a new trailer, and the data
// file check stamps a file that lost its trailer.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "mfc/COleDateTime.h"
#include "mfc/CString.h"

class CADORecordset;

static_assert(std::endian::native == std::endian::little, "the trailers are little-endian on disk");

// A writer may add this to the version: the database inside is of the
// current engine type without the old module tables.
constexpr uint32_t kCurrentEngineMark = 100000000;

constexpr uint32_t kChannelSetTrailerTag = 0xB919B002;
constexpr uint32_t kFavouriteTrailerTag = 0xD919D002;
constexpr uint32_t kScreenTrailerTag = 0xA919A002;
constexpr uint32_t kScriptTrailerTag = 0xC919C002;
constexpr uint32_t kSessionTrailerTag = 0xE919E002;

constexpr uint32_t kChannelSetVersion = 670000;
constexpr uint32_t kFavouriteVersion = 660000;
constexpr uint32_t kScreenVersion = 680000;
// The screen version the upgrade utilities write (and count as current).
constexpr uint32_t kUpgradedScreenVersion = 680200;
// The screen designer writes its own, shorter screen block (without the
// suite name) under this version; every program takes it as current.
constexpr uint32_t kDesignerScreenVersion = 620002;
constexpr uint32_t kScriptVersion = 660001;
constexpr uint32_t kSessionScriptVersion = 600006;
constexpr uint32_t kSessionSettingsVersion = 670000;

#pragma pack(push, 1)

// The system time structure: an invalid date is sixteen zero bytes.
struct TTrailerDate {
  uint16_t wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
static_assert(sizeof(TTrailerDate) == 16);

// 255 UTF-16 units at most, then a terminator; the rest is zero.
using TTrailerText = char16_t[256];

struct TTrailerHeader {
  uint32_t dwTag;
  uint32_t dwSize;
  uint32_t dwVersion;
};
static_assert(sizeof(TTrailerHeader) == 12);

struct TChannelSetTrailer {
  TTrailerHeader header;
  int32_t nSetID;
  uint8_t byProtocolID;
  uint8_t byReserved;
  int16_t nEncoderPhysChanStatus[4];
  uint8_t byNumberOfEncoders;
  uint8_t byEncoderID;
  TTrailerText szDescription;
  TTrailerDate DateModified;
  TTrailerText szCategory;
  TTrailerText szSuiteName;
};
static_assert(sizeof(TChannelSetTrailer) == 1580);

struct TFavouriteTrailer {
  TTrailerHeader header;
  int32_t nPresetID;
  TTrailerText szDescription;
  TTrailerText szCategory;
  TTrailerText szSuiteName;
  TTrailerDate DateModified;
  int32_t nOpenSession;
};
static_assert(sizeof(TFavouriteTrailer) == 1572);

struct TScreenTrailer {
  TTrailerHeader header;
  int32_t nScreenID;
  int16_t nScreenType;
  TTrailerText szDescription;
  TTrailerText szCategory;
  TTrailerText szSuiteName;
  TTrailerText szChannelSet;
  TTrailerDate DateModified;
  uint16_t wReserved;
};
static_assert(sizeof(TScreenTrailer) == 2084);

// The screen designer's block.
struct TDesignerScreenTrailer {
  TTrailerHeader header;
  int32_t nScreenID;
  int16_t nScreenType;
  TTrailerText szDescription;
  TTrailerText szCategory;
  TTrailerText szChannelSet;
  TTrailerDate DateModified;
  uint16_t wReserved;
};
static_assert(sizeof(TDesignerScreenTrailer) == 1572);

struct TScriptTrailer {
  TTrailerHeader header;
  int32_t nProtocolID;
  int16_t nNumberOfActivities;
  uint16_t wReserved;
  float fDuration;
  TTrailerText szDescription;
  TTrailerText szCategory;
  TTrailerText szChannelSet;
  TTrailerDate DateModified;
  TTrailerText szSuiteName;
};
static_assert(sizeof(TScriptTrailer) == 2088);

struct TSessionTrailer {
  TTrailerHeader header;
};
static_assert(sizeof(TSessionTrailer) == 12);

#pragma pack(pop)

// The information of a content file, as its information row holds it. A new
// record has empty texts, the date 0 (valid) and zero numbers.
struct TChannelSetFileInfo {
  CString Description;
  COleDateTime DateModified{0.0};
  int32_t SetID = 0;
  uint8_t ProtocolID = 0;
  uint8_t NumberOfEncoders = 0;
  uint8_t EncoderID = 0;
  int16_t EncoderPhysChanStatus[4] = {};
  CString Category;
  CString SuiteName;
  static constexpr int BlockSize() { return sizeof(TChannelSetTrailer); }
  // Copies the same-named columns of the [SetInfo] row.
  void FromRecord(CADORecordset& row);
};

struct TFavouriteFileInfo {
  int32_t PresetID = 0;
  CString Description;
  CString Category;
  CString SuiteName;
  COleDateTime DateModified{0.0};
  int32_t OpenSession = 0;
  static constexpr int BlockSize() { return sizeof(TFavouriteTrailer); }
  // From the [PresetInfo] row.
  void FromRecord(CADORecordset& row);
};

struct TScreenFileInfo {
  CString Description;
  CString Category;
  CString SuiteName;
  CString ChannelSet;
  COleDateTime DateModified{0.0};
  int16_t ScreenType = 0;
  int32_t ScreenID = 0;
  static constexpr int BlockSize() { return sizeof(TScreenTrailer); }
  // From the [ScreenInfo] row.
  void FromRecord(CADORecordset& row);
};

struct TScriptFileInfo {
  int16_t NumberOfActivities = 0;
  float Duration = 0;
  CString Description;
  CString Category;
  CString ChannelSet;
  CString SuiteName;
  COleDateTime DateModified{0.0};
  int32_t ProtocolID = 0;
  static constexpr int BlockSize() { return sizeof(TScriptTrailer); }
  // From the [Protocol] row.
  void FromRecord(CADORecordset& row);
};

// Answers of the version checks.
enum TTrailerCheck {
  trailerCurrent = 0,
  trailerOld = 1,
  trailerMissing = 2,   // no valid block: too short a read or another tag
  trailerNoOpen = 3,    // the file cannot be opened (also: held by another)
  trailerTooShort = 4,  // the file is not longer than the block
};

int CheckChannelSetTrailer(LPCTSTR path);
int CheckFavouriteTrailer(LPCTSTR path);
// Screens are current from `version`: the main program counts from
// kScreenVersion, the upgrade utilities from kUpgradedScreenVersion. A
// screen ending in the designer's block is current for the main program
// only.
int CheckScreenTrailer(LPCTSTR path, uint32_t version = kScreenVersion);
int CheckScriptTrailer(LPCTSTR path);
int CheckSessionFileTrailer(LPCTSTR path, bool scriptCopy);
// The same check of a content file (the four kinds' tags) read whole: what
// the check of its kind answers for the file with these bytes.
int CheckContentTrailer(std::span<const char> file, uint32_t tag);

// Append a block to an existing file; false when it cannot be opened. A
// failed write throws the framework's CFileException*.
bool WriteChannelSetTrailer(const TChannelSetFileInfo& info, LPCTSTR path, bool engineMark);
bool WriteFavouriteTrailer(const TFavouriteFileInfo& info, LPCTSTR path, bool engineMark);
// The upgrade utilities write kUpgradedScreenVersion.
bool WriteScreenTrailer(const TScreenFileInfo& info, LPCTSTR path, bool engineMark, uint32_t version = kScreenVersion);
// The screen designer's block, version kDesignerScreenVersion.
bool WriteDesignerScreenTrailer(const TScreenFileInfo& info, LPCTSTR path, bool engineMark);
bool WriteScriptTrailer(const TScriptFileInfo& info, LPCTSTR path, bool engineMark);
bool WriteSessionFileTrailer(LPCTSTR path, bool scriptCopy, bool engineMark);

// The information of a block, whatever its version.
void InfoFromTrailer(const TChannelSetTrailer& block, TChannelSetFileInfo& info);
void InfoFromTrailer(const TFavouriteTrailer& block, TFavouriteFileInfo& info);
void InfoFromTrailer(const TScreenTrailer& block, TScreenFileInfo& info);
void InfoFromTrailer(const TDesignerScreenTrailer& block, TScreenFileInfo& info);
void InfoFromTrailer(const TScriptTrailer& block, TScriptFileInfo& info);

// Reading the last block of a file: the share mode its kind is opened with,
// and the block. Answers trailerCurrent when a whole block with the tag was
// read (its version not looked at), else trailerMissing, trailerNoOpen or
// trailerTooShort.
DWORD TrailerShareMode(uint32_t tag);
int ReadTrailerBlock(LPCTSTR path, uint32_t tag, void* block, uint32_t size);
// A screen's last block, of either program: the information it carries and
// its version. Answers as ReadTrailerBlock.
int ReadScreenTrailer(LPCTSTR path, TScreenFileInfo& info, uint32_t& version);
