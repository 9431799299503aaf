// The sync-sample table of a finished camera recording. libvlc's MP4 muxer
// leaves a recording's first sample, its opening key frame, out of the
// table; a player seeking into the opening seconds then goes on to the
// next key frame, which may lie many seconds later. The mend lists the
// first sample as the key frame it is.
#pragma once

#include <string>

namespace qz {

// Lists sample 1 in the sync-sample table of every track of the MP4 file
// whose table leaves it out. The file must end with its movie box (the
// muxer writes it last when it is not asked to move it to the front): the
// mended box is written behind it and the old one becomes a free box, so
// nothing before it moves and a write that fails half-way leaves the file
// as it was. False, with the file untouched, when it cannot be read, has
// another layout or the mended box cannot be written.
bool ListFirstSampleAsSync(const std::string& path);

}  // namespace qz
