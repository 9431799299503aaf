// The catalogue's two built-in thumbnails (196 x 109, as Base64 text): the
// general placeholder (a PNG) and the web-video placeholder (a JPEG), and
// the video list's overlays (PNGs): the 64 x 64 selection mark, white where
// it is transparent, and the 196 x 109 web-video badge, transparent where
// it has the key colour. All drawn at build time.
#pragma once

#include "mfc/CString.h"

constexpr int kThumbnailWidth = 196;
constexpr int kThumbnailHeight = 109;

const CString& PlaceholderThumbnail();
const CString& WebVideoPlaceholderThumbnail();
const CString& SelectionMarkPicture();
const CString& WebVideoBadgePicture();

constexpr int kSelectionMarkSide = 64;
constexpr COLORREF kWebVideoBadgeKey = RGB(0, 162, 232);
