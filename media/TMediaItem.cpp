#include "TMediaItem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "MediaPlaceholders.h"
#include "RenderEngine/CFreeImage.h"
#include "datafiles/Base64.h"
#include "win32/Profile.h"
#include "win32/Utf.h"

namespace {

constexpr LPCTSTR kSection = _T("meta");
// Values come back as from a buffer of this size, so at most one character
// less of a value is read.
constexpr size_t kValueBuffer = 65535;

CString ReadKey(const win32::ProfileReading& file, LPCTSTR key, LPCTSTR defaultValue) {
  const std::u16string value = file.Value(kSection, key, defaultValue);
  return CString(value.data(), static_cast<int>(std::min(value.size(), kValueBuffer - 1)));
}

void WriteKey(const CString& file, LPCTSTR key, const CString& value) {
  WritePrivateProfileString(kSection, key, value, file);
}

LPCTSTR TypeText(int type) {
  if (type == kMediaLink) return _T("Link");
  if (type == kMediaWebVideo) return _T("YT");
  return _T("Local");
}

int TypeOfText(CString text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] >= u'a' && text[i] <= u'z') text.SetAt(i, static_cast<TCHAR>(text[i] - u'a' + u'A'));
  if (text == _T("LINK")) return kMediaLink;
  if (text == _T("YT")) return kMediaWebVideo;
  return kMediaLocalFile;
}

// The thumbnail text is accepted only when it holds a picture of exactly the
// thumbnail's size.
bool IsThumbnailText(const CString& text) {
  Base64 serializer;
  CFreeImage picture;
  picture.SetSerializer(&serializer);
  picture.LoadFromText(win32::ToUtf8(text.GetString()), false);
  return picture.GetWidth() == static_cast<unsigned>(kThumbnailWidth) &&
         picture.GetHeight() == static_cast<unsigned>(kThumbnailHeight);
}

}  // namespace

CString FileTitleOfPath(const CString& path) {
  const int slash = path.ReverseFind(u'\\');
  const int dot = path.ReverseFind(u'.');
  const int start = slash + 1;
  return dot > slash ? path.Mid(start, dot - start) : path.Mid(start);
}

bool EqualsNoCase(const CString& a, const CString& b) {
  if (a.GetLength() != b.GetLength()) return false;
  const auto lower = [](TCHAR c) { return c >= u'A' && c <= u'Z' ? static_cast<TCHAR>(c - u'A' + u'a') : c; };
  for (int i = 0; i < a.GetLength(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

CString DurationText(double milliseconds) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, milliseconds);
  return CString(std::string(text, result.ptr).c_str());
}

double ParseDuration(const CString& text) {
  const std::string narrow = win32::ToUtf8(text.GetString());
  size_t start = 0;
  while (start < narrow.size() && (narrow[start] == ' ' || narrow[start] == '\t')) ++start;
  // from_chars takes no plus sign, which a number written by others may have.
  if (start < narrow.size() && narrow[start] == '+') ++start;
  double value = 0;
  const auto result = std::from_chars(narrow.data() + start, narrow.data() + narrow.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

TMediaItem LoadMediaItem(const CString& metaFilePath) {
  TMediaItem item;
  item.metaPath = metaFilePath;
  // One read of the file for all its keys: the thumbnail alone makes it
  // long, and every key read anew would read and decode it all again.
  const win32::ProfileReading file(metaFilePath);
  item.id = FileTitleOfPath(metaFilePath);
  item.name = ReadKey(file, _T("Name"), _T(""));
  item.path = ReadKey(file, _T("path"), _T(""));
  item.url = ReadKey(file, _T("url"), _T(""));
  item.category = ReadKey(file, _T("category"), _T(""));
  item.notes = ReadKey(file, _T("notes"), _T(""));
  item.tnpending = ReadKey(file, _T("tnpending"), _T("1")) == _T("1");
  item.deleted = ReadKey(file, _T("delete"), _T("0")) == _T("1");
  item.duration = static_cast<float>(ParseDuration(ReadKey(file, _T("duration"), DurationText(0))));
  item.type = TypeOfText(ReadKey(file, _T("type"), _T("file")));
  // A file without a thumbnail never had one made: like an empty or wrong
  // one it shows the placeholder and waits for a real one. Only a stored
  // placeholder (a worker that gave up) keeps the file's "tnpending".
  item.thumbnail = ReadKey(file, _T("thumbnail"), _T(""));
  if (!IsThumbnailText(item.thumbnail)) {
    item.thumbnail = PlaceholderThumbnail();
    item.tnpending = true;
  }
  return item;
}

void TMediaItem::Save() const {
  WriteKey(metaPath, _T("name"), name);
  WriteKey(metaPath, _T("type"), TypeText(type));
  WriteKey(metaPath, _T("path"), path);
  WriteKey(metaPath, _T("url"), url);
  WriteKey(metaPath, _T("category"), category);
  WriteKey(metaPath, _T("notes"), notes);
  WriteKey(metaPath, _T("thumbnail"), thumbnail);
  WriteKey(metaPath, _T("tnpending"), tnpending ? _T("1") : _T("0"));
  WriteKey(metaPath, _T("duration"), DurationText(duration));
  WriteKey(metaPath, _T("Delete"), deleted ? _T("1") : _T("0"));
}

void TMediaItem::InitFromFile(const CString& filePath, const CString& metaFolder) {
  id = CString(NewUuidText().c_str());
  path = filePath;
  type = kMediaLocalFile;
  category.Empty();
  notes.Empty();
  duration = 0;
  thumbnail = PlaceholderThumbnail();
  tnpending = true;
  name = FileTitleOfPath(filePath);
  metaPath = metaFolder + id + _T(".meta");
}
