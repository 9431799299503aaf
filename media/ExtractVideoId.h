// The video id that a link to the YouTube site names.
#pragma once

#include "mfc/CString.h"

// Empty unless the link holds the site's secure address: then the id follows
// the last marker in the link ("youtu.be/", "v/", "vi/", "u/X/", "embed/",
// "shorts/", "v=", "vi=", in any letter case) and runs to the first "#", "&"
// or "?" (it may be empty). The link is read as ANSI text, as the id is only
// ever ANSI: other characters end it like "?" does.
CString ExtractVideoId(const CString& link);
