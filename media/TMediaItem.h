// One entry of the media library: a local media file, a link or a web video,
// described by a small ".meta" settings file (section "meta") named after the
// entry's id in the library's meta folder. A plain value: the catalogue hands
// out copies and stores copies.
#pragma once

#include "mfc/CString.h"

// The entry's kinds as the ".meta" file's "type" key names them.
enum : int { kMediaLocalFile = 1, kMediaLink = 2, kMediaWebVideo = 3 };

struct TMediaItem {
  bool tnpending = false;
  CString name;
  CString path;
  CString url;  // kept with the entry; the catalogue gives it no meaning
  CString category;
  CString notes;
  double duration = 0;  // milliseconds, 0 when unknown
  int type = kMediaLocalFile;
  CString thumbnail;  // a 196 x 109 picture as Base64 text
  CString metaPath;
  CString id;  // a UUID text, also the base name of the ".meta" file
  bool deleted = false;  // its media file could not be removed yet

  CString GetPath() const { return path; }
  CString GetId() const { return id; }

  // Writes all ten keys to metaPath.
  void Save() const;
  // A new pending entry for a media file found in the video folder.
  void InitFromFile(const CString& filePath, const CString& metaFolder);
};

// Reads an entry from its ".meta" file; missing keys read as their defaults
// and a thumbnail that is not a 196 x 109 JPEG or PNG becomes the
// placeholder, pending.
TMediaItem LoadMediaItem(const CString& metaFilePath);

// The name of the file a path names without its extension (the whole name
// when no dot follows the last backslash).
CString FileTitleOfPath(const CString& path);

// Equal length and equal characters once A to Z are made lower case.
bool EqualsNoCase(const CString& a, const CString& b);

// The duration as the ".meta" file keeps it: the shortest text that reads
// back as the same number, with a dot whatever the user's number format.
CString DurationText(double milliseconds);
// The leading decimal number of a text, 0 when there is none; reads the
// short exponent form older files hold ("1.23457e+06") too.
double ParseDuration(const CString& text);
