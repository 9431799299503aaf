// The download tool's dialog layouts, registered once: the session file
// information dialog 146.
#pragma once

namespace orvodownload {

void RegisterOrvoDownloadTemplates();

}  // namespace orvodownload
