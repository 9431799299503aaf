// The trailer block at the end of content files, read by every file list:
// each kind of trailer checked and turned into its information row.
#include <cstdint>

#include "FuzzSupport.h"
#include "datafiles/DataFileTrailers.h"
#include "win32/Path.h"

namespace {

template <typename Block, typename Info>
void ReadBlock(LPCTSTR path, uint32_t tag) {
  Block block{};
  if (ReadTrailerBlock(path, tag, &block, sizeof block) != 0) return;
  Info info;
  InfoFromTrailer(block, info);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = win32::WindowsPath(fuzz::WriteScratchFile("content.dat", data, size));
  CheckChannelSetTrailer(path.c_str());
  CheckFavouriteTrailer(path.c_str());
  CheckScreenTrailer(path.c_str());
  CheckScriptTrailer(path.c_str());
  CheckSessionFileTrailer(path.c_str(), false);
  CheckSessionFileTrailer(path.c_str(), true);
  ReadBlock<TChannelSetTrailer, TChannelSetFileInfo>(path.c_str(), kChannelSetTrailerTag);
  ReadBlock<TFavouriteTrailer, TFavouriteFileInfo>(path.c_str(), kFavouriteTrailerTag);
  ReadBlock<TScreenTrailer, TScreenFileInfo>(path.c_str(), kScreenTrailerTag);
  ReadBlock<TScriptTrailer, TScriptFileInfo>(path.c_str(), kScriptTrailerTag);
  return 0;
}
