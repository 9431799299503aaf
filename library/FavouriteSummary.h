// The favourite summary's report document (report kind 9): what a saved
// favourite records, reviews and exports, its scripts and its rejection
// settings, as labelled texts under the root's TYPE, for the report
// factory's page of the kind.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "mfc/CString.h"

class CXmlDocument;
struct HWND__;
using HWND = HWND__*;

// The report kind of the summary.
inline constexpr int kFavouriteSummaryReport = 9;

// The word processor's texts: each bookmark of the template "Favourites"
// with the text inserted after it, in the order of insertion.
using TFavouriteSummaryBookmarks = std::vector<std::pair<CString, CString>>;

// Fills the document, whose root holds its TYPE, from the favourite of
// "\Presets" (its file name), and the bookmarks' texts when asked;
// openDisplay takes the favourite's kind. The descriptions of the files it
// names are read with their messages on. False after a message (text 189
// with the path, or the outdated-file report), with nothing more added.
// Once the favourite is open, before anything of it is read, opened is
// asked whether to go on (the caller's own checks, which tell why not).
bool BuildFavouriteSummary(HWND owner, const CString& fileName, CXmlDocument& document, bool& openDisplay,
                           TFavouriteSummaryBookmarks* bookmarks = nullptr,
                           const std::function<bool()>& opened = [] { return true; });
