// The catalogue's two built-in thumbnails (196 x 109, as Base64 text): the
// general placeholder (a PNG) and the web-video placeholder (a JPEG), drawn
// at build time.
#pragma once

#include "mfc/CString.h"

constexpr int kThumbnailWidth = 196;
constexpr int kThumbnailHeight = 109;

const CString& PlaceholderThumbnail();
const CString& WebVideoPlaceholderThumbnail();
