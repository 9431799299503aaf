/*
 * Keeps video bookmarks in a JSON file and turns play lists into JSON text and back. Nothing is
 * cached between calls: a read and a write both parse the whole file into a rapidjson document and
 * look the key up with the same search, so they agree on which entry is meant. A write changes
 * that document in memory, then hands it to WriteDocument, which swaps the finished file in. The
 * play-list functions touch no file and share only the text conversions.
 */
#include "media/VideoBookmarks.h"

// Debian's rapidjson (1.1) asks whether its internal stacks must grow with
// `stackTop_ + size > stackEnd_` while both are still null, an offset on a
// null pointer that the sanitizer build stops at on the first document
// read or written; the check is left out of rapidjson's own functions only.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "win32/Path.h"
#include "win32/Utf.h"

namespace {

// These names go into documents through StringRef, which stores the pointer and copies nothing, so
// they must live as long as the program.
constexpr const char* kBookmarks = "bookmarks";
constexpr const char* kChannelSet = "channel_set";
constexpr const char* kScreen = "screen";
constexpr const char* kInstrument = "id_instrument";
constexpr const char* kMedia = "id_media";
constexpr const char* kPosition = "position";
// Our own member: the unit of "position", so that a play list that changes
// from local files to web videos (or back) does not read a position 1000
// times off.
constexpr const char* kPositionUnit = "position_unit";
constexpr const char* kSecondsUnit = "s";
constexpr const char* kMillisecondsUnit = "ms";
constexpr size_t kStreamBuffer = 64 * 1024;

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose. The
// result of the close is dropped, so write errors have to be looked for before it.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

std::string Utf8(const CString& text) { return win32::ToUtf8(std::u16string_view(text.GetString(), text.GetLength())); }
CString Wide(const rapidjson::Value& text) {
  return CString(win32::FromUtf8(std::string_view(text.GetString(), text.GetStringLength())));
}

bool BookmarkFileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Reading accepts kParsed alone. Writing needs all three apart: it starts afresh on kMissing but
// first moves the file away on kUnreadable.
enum class ParseResult { kMissing, kParsed, kUnreadable };

// Reads the whole file as one JSON document. A file that cannot be opened
// counts as missing; one that does not parse as a JSON object is unreadable.
ParseResult ParseFile(const std::string& path, rapidjson::Document& document) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return ParseResult::kMissing;
  // The stream borrows both the file and this buffer, so they are declared before it and destroyed
  // after it.
  std::unique_ptr<char[]> buffer(new char[kStreamBuffer]);
  rapidjson::FileReadStream stream(file.get(), buffer.get(), kStreamBuffer);
  // The iterative parser keeps its nesting on the heap, so a deeply nested file cannot exhaust the
  // call stack. Strings are copied into the document, which may therefore outlive the buffer.
  document.ParseStream<rapidjson::kParseIterativeFlag>(stream);
  // An empty file is a parse error and so unreadable, not missing; a file holding just [] parses
  // but fails the object test.
  if (document.HasParseError() || !document.IsObject()) return ParseResult::kUnreadable;
  return ParseResult::kParsed;
}

// The type test comes first because rapidjson's GetString may only be called on a string.
bool SameName(const rapidjson::Value& value, const CString& name) {
  return value.IsString() && win32::EqualNoCase(Wide(value).GetString(), name.GetString());
}

bool Matches(const rapidjson::Value& bookmark, const VideoBookmarkKey& key) {
  if (!bookmark.IsObject()) return false;
  const auto set = bookmark.FindMember(kChannelSet);
  const auto screen = bookmark.FindMember(kScreen);
  const auto instrument = bookmark.FindMember(kInstrument);
  if (set == bookmark.MemberEnd() || screen == bookmark.MemberEnd() || instrument == bookmark.MemberEnd())
    return false;
  // The id has to be stored as an integer: 5 matches a controlId of 5, while 5.0 or "5" does not.
  return SameName(screen->value, key.screen) && SameName(set->value, key.channelSet) &&
         instrument->value.IsInt() && instrument->value.GetInt() == key.controlId;
}

// The pointer leads into the array itself and holds only until the array grows. When two entries
// share a key, the later one is neither read nor updated.
rapidjson::Value* FindBookmark(rapidjson::Value& bookmarks, const VideoBookmarkKey& key) {
  for (auto& bookmark : bookmarks.GetArray())
    if (Matches(bookmark, key)) return &bookmark;
  return nullptr;
}

PositionUnit UnitOf(const rapidjson::Value& bookmark) {
  const auto unit = bookmark.FindMember(kPositionUnit);
  if (unit == bookmark.MemberEnd() || !unit->value.IsString()) return PositionUnit::kUnknown;
  // As a std::string the comparisons below look at the characters, not at pointers. Case counts:
  // "MS" gives kUnknown, and PositionInUnit then leaves the number alone.
  const std::string text = unit->value.GetString();
  if (text == kSecondsUnit) return PositionUnit::kSeconds;
  if (text == kMillisecondsUnit) return PositionUnit::kMilliseconds;
  return PositionUnit::kUnknown;
}

// Sets a member in place when it exists, so the object keeps its order;
// appends it otherwise.
void SetMember(rapidjson::Value& object, const char* name, rapidjson::Value value,
               rapidjson::Document::AllocatorType& allocator) {
  const auto member = object.FindMember(name);
  if (member != object.MemberEnd()) {
    member->value = std::move(value);
    return;
  }
  // The name is kept by reference, so a caller must pass one that outlives the document.
  object.AddMember(rapidjson::StringRef(name), std::move(value), allocator);
}

rapidjson::Value Text(const CString& text, rapidjson::Document::AllocatorType& allocator) {
  const std::string utf8 = Utf8(text);
  // Passing the allocator makes rapidjson copy the characters; the local string is gone once this
  // returns.
  return rapidjson::Value(utf8.c_str(), static_cast<rapidjson::SizeType>(utf8.size()), allocator);
}

// A name beside the unreadable file that no file has yet.
std::string AsideName(const std::string& path) {
  // For b.json the names tried are b.json.unreadable, b.json.unreadable1, b.json.unreadable2 and
  // so on.
  std::string aside = path + ".unreadable";
  for (int n = 1; BookmarkFileExists(aside); ++n) aside = path + ".unreadable" + std::to_string(n);
  return aside;
}

bool WriteDocument(const std::string& path, const rapidjson::Document& document) {
  // The temporary file sits in the same folder, so the rename stays within one file system and
  // replaces the old file in a single step.
  const std::string temporary = path + ".tmp";
  {
    // The inner block closes the file before the rename below.
    File file(std::fopen(temporary.c_str(), "wb"));
    if (!file) return false;
    std::unique_ptr<char[]> buffer(new char[kStreamBuffer]);
    rapidjson::FileWriteStream stream(file.get(), buffer.get(), kStreamBuffer);
    rapidjson::PrettyWriter<rapidjson::FileWriteStream> writer(stream);
    // Accept fails when the writer refuses a value; JSON has no NaN or infinity, so such a
    // position ends here and the old file stays.
    const bool written = document.Accept(writer);
    // This only moves rapidjson's buffer into the FILE and reports no error. ferror catches a
    // failed write up to here, and fflush one that shows when stdio hands its own buffer to the
    // system, as on a full disk.
    stream.Flush();
    if (!written || std::ferror(file.get()) || std::fflush(file.get()) != 0) {
      file.reset();
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

// Everything but kMilliseconds comes out as "s", so kUnknown has to be ruled out before the call.
const char* UnitText(PositionUnit unit) {
  return unit == PositionUnit::kMilliseconds ? kMillisecondsUnit : kSecondsUnit;
}

}  // namespace

bool ReadVideoBookmark(const CString& path, const VideoBookmarkKey& key, VideoBookmark& bookmark) {
  rapidjson::Document document;
  if (ParseFile(win32::NativePath(path.GetString()), document) != ParseResult::kParsed) return false;
  const auto bookmarks = document.FindMember(kBookmarks);
  if (bookmarks == document.MemberEnd() || !bookmarks->value.IsArray()) return false;
  const rapidjson::Value* found = FindBookmark(bookmarks->value, key);
  if (!found) return false;
  const auto media = found->FindMember(kMedia);
  const auto position = found->FindMember(kPosition);
  if (media == found->MemberEnd() || position == found->MemberEnd()) return false;
  // IsNumber takes whole numbers as well as fractions, and GetDouble converts either. The caller's
  // bookmark is filled only after all checks, so it is unchanged when the answer is false.
  if (!media->value.IsString() || !position->value.IsNumber()) return false;
  bookmark.mediaId = Wide(media->value);
  // A float holds whole numbers exactly up to 16777216, which in milliseconds is about 4.6 hours;
  // beyond that the position is rounded.
  bookmark.position = static_cast<float>(position->value.GetDouble());
  bookmark.unit = UnitOf(*found);
  return true;
}

bool WriteVideoBookmark(const CString& path, const VideoBookmarkKey& key, const VideoBookmark& bookmark) {
  const std::string native = win32::NativePath(path.GetString());
  rapidjson::Document document;
  switch (ParseFile(native, document)) {
    case ParseResult::kParsed: break;
    case ParseResult::kUnreadable:
      // The unreadable file must be out of the way before anything is written under its name; if
      // it cannot be moved, the call gives up and leaves it in place.
      if (std::rename(native.c_str(), AsideName(native).c_str()) != 0) return false;
      [[fallthrough]];
    // A new document is null and a rejected one may be an array; members can be added only to an
    // object.
    case ParseResult::kMissing: document.SetObject(); break;
  }
  auto& allocator = document.GetAllocator();
  auto bookmarks = document.FindMember(kBookmarks);
  if (bookmarks == document.MemberEnd()) {
    document.AddMember(rapidjson::StringRef(kBookmarks), rapidjson::Value(rapidjson::kArrayType), allocator);
    // Looked up again because adding a member may move the member storage, which makes the earlier
    // iterator invalid.
    bookmarks = document.FindMember(kBookmarks);
  } else if (!bookmarks->value.IsArray()) {
    // A "bookmarks" that is no array holds no bookmark of ours; an array
    // takes its place.
    bookmarks->value.SetArray();
  }
  rapidjson::Value* target = FindBookmark(bookmarks->value, key);
  if (!target) {
    // A new entry gets only its key here; the media and position follow through the same SetMember
    // calls that update an old one.
    rapidjson::Value added(rapidjson::kObjectType);
    added.AddMember(rapidjson::StringRef(kChannelSet), Text(key.channelSet, allocator), allocator);
    added.AddMember(rapidjson::StringRef(kScreen), Text(key.screen, allocator), allocator);
    added.AddMember(rapidjson::StringRef(kInstrument), rapidjson::Value(key.controlId), allocator);
    bookmarks->value.PushBack(std::move(added), allocator);
    // The pointer is taken from the array after the push, since the move has left the local value
    // null.
    target = &bookmarks->value[bookmarks->value.Size() - 1];
  }
  SetMember(*target, kMedia, Text(bookmark.mediaId, allocator), allocator);
  SetMember(*target, kPosition, rapidjson::Value(static_cast<double>(bookmark.position)), allocator);
  if (bookmark.unit != PositionUnit::kUnknown)
    SetMember(*target, kPositionUnit, rapidjson::Value(rapidjson::StringRef(UnitText(bookmark.unit))), allocator);
  return WriteDocument(native, document);
}

float PositionInUnit(const VideoBookmark& bookmark, PositionUnit wanted) {
  if (bookmark.unit == PositionUnit::kUnknown || wanted == PositionUnit::kUnknown || bookmark.unit == wanted)
    return bookmark.position;
  // 12.5 seconds become 12500 for a millisecond renderer, and 12500 milliseconds become 12.5 for
  // one that counts seconds.
  return wanted == PositionUnit::kMilliseconds ? bookmark.position * 1000.0f : bookmark.position / 1000.0f;
}

std::vector<CString> ParsePlaylistText(const CString& text) {
  std::vector<CString> ids;
  const std::string utf8 = Utf8(text);
  rapidjson::Document document;
  document.Parse<rapidjson::kParseIterativeFlag>(utf8.c_str(), utf8.size());
  if (document.HasParseError() || !document.IsObject()) return ids;
  const auto playlist = document.FindMember("playlist");
  if (playlist == document.MemberEnd() || !playlist->value.IsArray()) return ids;
  // File order and repeated ids are kept, so a video may stand in the list twice.
  for (const auto& id : playlist->value.GetArray())
    if (id.IsString()) ids.push_back(Wide(id));
  return ids;
}

CString BuildPlaylistText(const std::vector<CString>& ids) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  writer.Key("playlist");
  writer.StartArray();
  for (const CString& id : ids) {
    const std::string utf8 = Utf8(id);
    // The writer escapes quotes and backslashes, so an id containing them does not break the text.
    // An empty list gives {"playlist":[]}, which ParsePlaylistText reads as no ids.
    writer.String(utf8.c_str(), static_cast<rapidjson::SizeType>(utf8.size()));
  }
  writer.EndArray();
  writer.EndObject();
  return CString(win32::FromUtf8(std::string_view(buffer.GetString(), buffer.GetSize())));
}
