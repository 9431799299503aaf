// The download tool's own resources: its dialog layouts, registered once
// (the About box 100, the main window 102 and the session file information
// 146), and the two texts it holds itself rather than its language library.
#pragma once

namespace orvodownload {

void RegisterOrvoDownloadTemplates();

// Text 145, shown when the language library cannot be loaded.
inline constexpr char16_t kLibraryMissing[] = u"Cannot open a required library. Application will exit.";
// Text 147, the maker's notice in the About box.
inline constexpr char16_t kMakerNotice[] = u"Copyright (c) Veltrane. All rights reserved.";

}  // namespace orvodownload
