/*
 * Writes, reads and checks the fixed-size block at the end of a content file. The Write functions
 * fill a zeroed block from an information record and hand it to AppendBlock; the InfoFromTrailer
 * overloads turn a block back into a record. Path checks go through ReadTrailerBlock, or through
 * ReadScreenTail for screens, which may end in either of two blocks. Only when the tag fits is the
 * version compared, after the engine mark has been taken off. CheckContentTrailer applies the same
 * rules to bytes already in memory. No state is kept between calls.
 */
#include "datafiles/DataFileTrailers.h"

#include <algorithm>
#include <cstring>

#include "mfc/Exceptions.h"
#include "win32/FileApi.h"
#include "win32/WinError.h"

namespace {

// The version with the current-engine mark removed.
uint32_t PlainVersion(uint32_t version) {
  // Without this a marked block would pass as newer than any requirement: 100680000 has to compare
  // as 680000.
  return version > kCurrentEngineMark ? version - kCurrentEngineMark : version;
}

// The mark is added to the number, not set as a bit: version 660000 with the mark is stored as
// 100660000, and PlainVersion subtracts it again.
TTrailerHeader Header(uint32_t tag, uint32_t size, uint32_t version, bool engineMark) {
  return TTrailerHeader{tag, size, version + (engineMark ? kCurrentEngineMark : 0)};
}

// The whole field is zeroed first, so no old characters stay behind a shorter text. Longer texts
// are cut to 255 units, which leaves the last unit as the terminator GetText looks for.
void PutText(TTrailerText& field, const CString& text) {
  std::fill(std::begin(field), std::end(field), u'\0');
  const int length = std::min(text.GetLength(), 255);
  std::copy_n(text.GetString(), length, field);
}

// The search stops at the field's end, so a block from disk without a terminator gives a text of
// 256 units instead of a read past the field.
CString GetText(const TTrailerText& field) {
  const auto end = std::find(std::begin(field), std::end(field), u'\0');
  return CString(field, static_cast<int>(end - std::begin(field)));
}

// An invalid date, or one that cannot be converted, is stored as zeros. GetDate reads those back
// as an invalid date, so the state survives the round trip.
void PutDate(TTrailerDate& field, const COleDateTime& date) {
  SYSTEMTIME time{};
  if (date.GetStatus() != COleDateTime::valid || !date.GetAsSystemTime(time)) time = SYSTEMTIME{};
  field = TTrailerDate{time.wYear,   time.wMonth,  time.wDayOfWeek, time.wDay,
                       time.wHour,   time.wMinute, time.wSecond,    time.wMilliseconds};
}

COleDateTime GetDate(const TTrailerDate& field) {
  const SYSTEMTIME time{field.wYear, field.wMonth,  field.wDayOfWeek, field.wDay,
                        field.wHour, field.wMinute, field.wSecond,    field.wMilliseconds};
  return COleDateTime(time);  // invalid when the fields make no date
}

// The largest block: room for every kind.
using TAnyTrailer = TScriptTrailer;
// CheckTrailer reads `size` bytes into one buffer of this type, so a new kind with a larger block
// has to be covered here or the read would overrun it.
static_assert(sizeof(TAnyTrailer) >= sizeof(TScreenTrailer) && sizeof(TAnyTrailer) >= sizeof(TChannelSetTrailer) &&
              sizeof(TAnyTrailer) >= sizeof(TFavouriteTrailer));

// Only a lower version is old; a file stamped with a higher version than this program knows counts
// as current.
int VersionCheck(const TTrailerHeader& header, uint32_t currentVersion) {
  return PlainVersion(header.dwVersion) < currentVersion ? trailerOld : trailerCurrent;
}

int CheckTrailer(LPCTSTR path, uint32_t tag, uint32_t size, uint32_t currentVersion) {
  TAnyTrailer block{};
  // Any answer but trailerCurrent means the block was not filled with a matching trailer, so its
  // version must not be looked at.
  const int read = ReadTrailerBlock(path, tag, &block, size);
  if (read != trailerCurrent) return read;
  return VersionCheck(block.header, currentVersion);
}

// Opens the file without sharing, so a file someone else holds gives false. It does not look for
// an earlier trailer: the new block goes behind whatever the file ends with.
bool AppendBlock(LPCTSTR path, const void* block, DWORD size) {
  const HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
                  WriteFile(file, block, size, &written, nullptr) && written == size;
  // Fetched before CloseHandle, which may change the last error; the handle is closed before the
  // throw so that it does not leak.
  const DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) AfxThrowFileException(CFileException::hardIO, static_cast<LONG>(error), path);
  return true;
}

}  // namespace

DWORD TrailerShareMode(uint32_t tag) {
  // Channel sets and session copies let writers share; the others are read
  // only when nobody else holds them.
  return tag == kChannelSetTrailerTag || tag == kSessionTrailerTag ? FILE_SHARE_WRITE : 0;
}

// `block` must have room for `size` bytes, and `size` must be at least that of the header, which
// is copied out of it.
int ReadTrailerBlock(LPCTSTR path, uint32_t tag, void* block, uint32_t size) {
  // Lists read hundreds of these: the file is opened, read at its end and
  // closed in one call.
  int64_t length = 0;
  DWORD read = 0;
  if (!win32::ReadFileEnd(path, TrailerShareMode(tag), block, size, length, read)) return trailerNoOpen;
  // A file no longer than the block would have no database in front of it: a favourite of exactly
  // 1572 bytes is too short, one of 1573 is looked at.
  if (length <= static_cast<int64_t>(size)) return trailerTooShort;
  if (read < size) return trailerMissing;
  TTrailerHeader header{};
  // Copied rather than cast, because the caller's buffer comes as an untyped pointer.
  std::memcpy(&header, block, sizeof header);
  return header.dwTag == tag ? trailerCurrent : trailerMissing;
}

int CheckChannelSetTrailer(LPCTSTR path) {
  return CheckTrailer(path, kChannelSetTrailerTag, sizeof(TChannelSetTrailer), kChannelSetVersion);
}

int CheckFavouriteTrailer(LPCTSTR path) {
  return CheckTrailer(path, kFavouriteTrailerTag, sizeof(TFavouriteTrailer), kFavouriteVersion);
}

int CheckScriptTrailer(LPCTSTR path) {
  return CheckTrailer(path, kScriptTrailerTag, sizeof(TScriptTrailer), kScriptVersion);
}

// Both session copies carry the same tag and differ only in the version, so the caller has to say
// which copy it is. A script copy's 600006 is current as a script but old when checked as
// settings.
int CheckSessionFileTrailer(LPCTSTR path, bool scriptCopy) {
  return CheckTrailer(path, kSessionTrailerTag, sizeof(TSessionTrailer),
                      scriptCopy ? kSessionScriptVersion : kSessionSettingsVersion);
}

namespace {

// A screen's last block, read from the file's last sizeof(TScreenTrailer)
// bytes (`tail`, all of them, or none when the file is shorter): the main
// program's block fills them (its tag first), the designer's ends them (its
// tag and size 512 bytes in). Answers as ReadTrailerBlock.
int ReadScreenTail(const char* tail, size_t got, int64_t length, TScreenFileInfo& info, uint32_t& version) {
  // The smaller block sets this first limit, since the kind of block is not known yet. Files of
  // 1573 to 2083 bytes get past it but cannot fill the tail, and answer trailerMissing.
  if (length <= static_cast<int64_t>(sizeof(TDesignerScreenTrailer))) return trailerTooShort;
  if (got < sizeof(TScreenTrailer)) return trailerMissing;
  TTrailerHeader header{};
  std::memcpy(&header, tail, sizeof header);
  if (header.dwTag == kScreenTrailerTag) {
    // Exactly 2084 bytes is too short for the main program's block, but not for the designer's,
    // which then still has 512 bytes in front of it.
    if (length <= static_cast<int64_t>(sizeof(TScreenTrailer))) return trailerTooShort;
    TScreenTrailer block;  // filled whole from the tail
    std::memcpy(&block, tail, sizeof block);
    InfoFromTrailer(block, info);
    version = block.header.dwVersion;
    return trailerCurrent;
  }
  // 2084 - 1572 = 512: both blocks end at the file's end, so the shorter one starts this far into
  // the tail.
  constexpr size_t kDesignerOffset = sizeof(TScreenTrailer) - sizeof(TDesignerScreenTrailer);
  TDesignerScreenTrailer block{};
  std::memcpy(&block, tail + kDesignerOffset, sizeof block);
  // At this offset a foreign tail may hold any bytes, so the stored size must agree as well as the
  // tag.
  if (block.header.dwTag != kScreenTrailerTag || block.header.dwSize != sizeof block) return trailerMissing;
  InfoFromTrailer(block, info);
  version = block.header.dwVersion;
  return trailerCurrent;
}

// A screen the designer saved carries its own block and version, and is as
// current for the main program as one it stamped: checked against the main
// program's block alone, every screen just saved in the designer would go
// through the upgrade utility, or be refused, at its next open. The upgrade
// utilities know their own block only, so they bring such a screen up and
// stamp it.
int ScreenVersionCheck(uint32_t found, uint32_t currentVersion) {
  // The designer's 620002 is below 680000 and would otherwise be old. It is accepted only against
  // kScreenVersion; against the upgrade utilities' 680200 both 620002 and 680000 are old.
  const bool designerCurrent = currentVersion == kScreenVersion && PlainVersion(found) == kDesignerScreenVersion;
  return designerCurrent || PlainVersion(found) >= currentVersion ? trailerCurrent : trailerOld;
}

}  // namespace

int ReadScreenTrailer(LPCTSTR path, TScreenFileInfo& info, uint32_t& version) {
  // Sized for the larger block, so that one read serves both kinds.
  char tail[sizeof(TScreenTrailer)];  // only the bytes read are looked at
  int64_t length = 0;
  DWORD read = 0;
  if (!win32::ReadFileEnd(path, TrailerShareMode(kScreenTrailerTag), tail, sizeof tail, length, read))
    return trailerNoOpen;
  return ReadScreenTail(tail, read, length, info, version);
}

int CheckScreenTrailer(LPCTSTR path, uint32_t version) {
  // The information is decoded along the way and dropped; only the version counts here.
  TScreenFileInfo info;
  uint32_t found = 0;
  const int read = ReadScreenTrailer(path, info, found);
  return read == trailerCurrent ? ScreenVersionCheck(found, version) : read;
}

int CheckContentTrailer(std::span<const char> file, uint32_t tag) {
  if (tag == kScreenTrailerTag) {
    // With a shorter file the tail pointer below is the end of the data and `got` is 0;
    // ReadScreenTail returns before it reads through the pointer.
    const size_t got = file.size() >= sizeof(TScreenTrailer) ? sizeof(TScreenTrailer) : 0;
    TScreenFileInfo info;
    uint32_t version = 0;
    const int read = ReadScreenTail(file.data() + file.size() - got, got, static_cast<int64_t>(file.size()), info,
                                    version);
    // Always the main program's requirement; there is no way to ask for the upgrade utilities'
    // version here.
    return read == trailerCurrent ? ScreenVersionCheck(version, kScreenVersion) : read;
  }
  struct Kind {
    uint32_t tag, size, version;
  };
  static constexpr Kind kKinds[] = {{kChannelSetTrailerTag, sizeof(TChannelSetTrailer), kChannelSetVersion},
                                    {kFavouriteTrailerTag, sizeof(TFavouriteTrailer), kFavouriteVersion},
                                    {kScriptTrailerTag, sizeof(TScriptTrailer), kScriptVersion}};
  const Kind* kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return k.tag == tag; });
  // The session tag is not in the table, so session copies answer trailerMissing.
  if (kind == std::end(kKinds)) return trailerMissing;
  if (file.size() <= kind->size) return trailerTooShort;
  TTrailerHeader header{};
  std::memcpy(&header, file.data() + file.size() - kind->size, sizeof header);
  return header.dwTag == tag ? VersionCheck(header, kind->version) : trailerMissing;
}

bool WriteChannelSetTrailer(const TChannelSetFileInfo& info, LPCTSTR path, bool engineMark) {
  // Value-initialised so that the reserved byte, which is not set below, reaches the disk as zero.
  TChannelSetTrailer block{};
  block.header = Header(kChannelSetTrailerTag, sizeof block, kChannelSetVersion, engineMark);
  block.nSetID = info.SetID;
  block.byProtocolID = info.ProtocolID;
  std::copy(std::begin(info.EncoderPhysChanStatus), std::end(info.EncoderPhysChanStatus),
            block.nEncoderPhysChanStatus);
  block.byNumberOfEncoders = info.NumberOfEncoders;
  block.byEncoderID = info.EncoderID;
  PutText(block.szDescription, info.Description);
  PutDate(block.DateModified, info.DateModified);
  PutText(block.szCategory, info.Category);
  PutText(block.szSuiteName, info.SuiteName);
  return AppendBlock(path, &block, sizeof block);
}

bool WriteFavouriteTrailer(const TFavouriteFileInfo& info, LPCTSTR path, bool engineMark) {
  TFavouriteTrailer block{};
  block.header = Header(kFavouriteTrailerTag, sizeof block, kFavouriteVersion, engineMark);
  block.nPresetID = info.PresetID;
  PutText(block.szDescription, info.Description);
  PutText(block.szCategory, info.Category);
  PutText(block.szSuiteName, info.SuiteName);
  PutDate(block.DateModified, info.DateModified);
  // Any nonzero value is stored as 1, so -1 in the record comes back as 1.
  block.nOpenSession = info.OpenSession != 0 ? 1 : 0;
  return AppendBlock(path, &block, sizeof block);
}

// The version is the caller's and the mark comes on top: 680200 with the mark is written as
// 100680200.
bool WriteScreenTrailer(const TScreenFileInfo& info, LPCTSTR path, bool engineMark, uint32_t version) {
  TScreenTrailer block{};
  block.header = Header(kScreenTrailerTag, sizeof block, version, engineMark);
  block.nScreenID = info.ScreenID;
  block.nScreenType = info.ScreenType;
  PutText(block.szDescription, info.Description);
  PutText(block.szCategory, info.Category);
  PutText(block.szSuiteName, info.SuiteName);
  PutText(block.szChannelSet, info.ChannelSet);
  PutDate(block.DateModified, info.DateModified);
  return AppendBlock(path, &block, sizeof block);
}

bool WriteDesignerScreenTrailer(const TScreenFileInfo& info, LPCTSTR path, bool engineMark) {
  TDesignerScreenTrailer block{};
  // The tag is the same as in the main program's block; the size written here is what lets
  // ReadScreenTail accept this one.
  block.header = Header(kScreenTrailerTag, sizeof block, kDesignerScreenVersion, engineMark);
  block.nScreenID = info.ScreenID;
  block.nScreenType = info.ScreenType;
  PutText(block.szDescription, info.Description);
  PutText(block.szCategory, info.Category);
  PutText(block.szChannelSet, info.ChannelSet);
  PutDate(block.DateModified, info.DateModified);
  return AppendBlock(path, &block, sizeof block);
}

bool WriteScriptTrailer(const TScriptFileInfo& info, LPCTSTR path, bool engineMark) {
  TScriptTrailer block{};
  block.header = Header(kScriptTrailerTag, sizeof block, kScriptVersion, engineMark);
  block.nProtocolID = info.ProtocolID;
  block.nNumberOfActivities = info.NumberOfActivities;
  block.fDuration = info.Duration;
  PutText(block.szDescription, info.Description);
  PutText(block.szCategory, info.Category);
  PutText(block.szChannelSet, info.ChannelSet);
  PutDate(block.DateModified, info.DateModified);
  PutText(block.szSuiteName, info.SuiteName);
  return AppendBlock(path, &block, sizeof block);
}

bool WriteSessionFileTrailer(LPCTSTR path, bool scriptCopy, bool engineMark) {
  // The block is named inside its own initialiser only within sizeof, which does not read it. This
  // trailer is a bare header, without any information.
  const TSessionTrailer block{Header(kSessionTrailerTag, sizeof block,
                                     scriptCopy ? kSessionScriptVersion : kSessionSettingsVersion, engineMark)};
  return AppendBlock(path, &block, sizeof block);
}

void InfoFromTrailer(const TChannelSetTrailer& block, TChannelSetFileInfo& info) {
  info.Description = GetText(block.szDescription);
  info.DateModified = GetDate(block.DateModified);
  info.SetID = block.nSetID;
  info.ProtocolID = block.byProtocolID;
  info.NumberOfEncoders = block.byNumberOfEncoders;
  info.EncoderID = block.byEncoderID;
  std::copy(std::begin(block.nEncoderPhysChanStatus), std::end(block.nEncoderPhysChanStatus),
            info.EncoderPhysChanStatus);
  info.Category = GetText(block.szCategory);
  info.SuiteName = GetText(block.szSuiteName);
}

void InfoFromTrailer(const TFavouriteTrailer& block, TFavouriteFileInfo& info) {
  info.PresetID = block.nPresetID;
  info.Description = GetText(block.szDescription);
  info.Category = GetText(block.szCategory);
  info.SuiteName = GetText(block.szSuiteName);
  info.DateModified = GetDate(block.DateModified);
  info.OpenSession = block.nOpenSession;
}

void InfoFromTrailer(const TScreenTrailer& block, TScreenFileInfo& info) {
  info.Description = GetText(block.szDescription);
  info.Category = GetText(block.szCategory);
  info.SuiteName = GetText(block.szSuiteName);
  info.ChannelSet = GetText(block.szChannelSet);
  info.DateModified = GetDate(block.DateModified);
  info.ScreenType = block.nScreenType;
  info.ScreenID = block.nScreenID;
}

void InfoFromTrailer(const TDesignerScreenTrailer& block, TScreenFileInfo& info) {
  info.Description = GetText(block.szDescription);
  info.Category = GetText(block.szCategory);
  // The designer's block has no suite name; clearing it keeps a reused record from showing the
  // name of the screen read before.
  info.SuiteName.Empty();
  info.ChannelSet = GetText(block.szChannelSet);
  info.DateModified = GetDate(block.DateModified);
  info.ScreenType = block.nScreenType;
  info.ScreenID = block.nScreenID;
}

void InfoFromTrailer(const TScriptTrailer& block, TScriptFileInfo& info) {
  info.NumberOfActivities = block.nNumberOfActivities;
  info.Duration = block.fDuration;
  info.Description = GetText(block.szDescription);
  info.Category = GetText(block.szCategory);
  info.ChannelSet = GetText(block.szChannelSet);
  info.SuiteName = GetText(block.szSuiteName);
  info.DateModified = GetDate(block.DateModified);
  info.ProtocolID = block.nProtocolID;
}
