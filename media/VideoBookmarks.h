// The two small JSON documents of the video stream instrument: the client's
// bookmarks file, which remembers per channel set, screen and instrument
// which video was playing and where it stopped, and the play-list text kept
// in the [Video] row's FileName column.
#pragma once

#include <vector>

#include "mfc/CString.h"

// Which instrument a bookmark belongs to. The names compare without regard
// to letter case, the control id exactly.
struct VideoBookmarkKey {
  CString channelSet;
  CString screen;
  int controlId = 0;
};

// The unit of a bookmark's position: the media renderer reports seconds,
// the web video renderer milliseconds. A bookmark written before the unit
// was recorded has none, and its position is taken as it stands.
enum class PositionUnit { kUnknown, kSeconds, kMilliseconds };

struct VideoBookmark {
  CString mediaId;
  float position = 0.0f;
  PositionUnit unit = PositionUnit::kUnknown;
};

// The first bookmark (in file order) whose key matches; false when the
// file is missing or unreadable, or holds no complete bookmark for the key.
bool ReadVideoBookmark(const CString& path, const VideoBookmarkKey& key, VideoBookmark& bookmark);

// Stores the bookmark under its key and rewrites the file, keeping every
// other bookmark and every member it does not know. A file that exists but
// is not a JSON object is kept aside (its name with ".unreadable" and, when
// that is taken, a number) before a new one is written. The new text goes to
// a temporary file that then replaces the old one, so a failed write leaves
// the old file whole. False when nothing could be written.
bool WriteVideoBookmark(const CString& path, const VideoBookmarkKey& key, const VideoBookmark& bookmark);

// The bookmark's position in the unit of the renderer that is to play it.
float PositionInUnit(const VideoBookmark& bookmark, PositionUnit wanted);

// The play-list text: {"playlist":["id",...]} in compact form. Anything
// that is not such an object (the empty text included) is an empty list;
// elements that are not strings are left out.
std::vector<CString> ParsePlaylistText(const CString& text);
CString BuildPlaylistText(const std::vector<CString>& ids);
