/*
 * Matches a fixed table of decoder modules against the plug-in files on disk, without loading one,
 * and lists the hits in table order.
 */
#include "RenderEngine/VideoDecoders.h"

#include <dlfcn.h>
#include <vlc/vlc.h>

#include <cstdlib>
#include <filesystem>

namespace qz {

namespace {

struct Known_decoder {
  const char* module;
  const char16_t* name;
};

// libvlc's decoders of MPEG-2 video, in the order libvlc itself prefers
// them. (Hardware decoding is libavcodec's own choice, not a decoder.)
constexpr Known_decoder kMpeg2Decoders[] = {
    {"avcodec", u"FFmpeg libavcodec (MPEG-2)"},
    {"libmpeg2", u"libmpeg2 (MPEG-1/2)"},
};

}  // namespace

std::string LibvlcPluginFolder() {
  if (const char* path = std::getenv("VLC_PLUGIN_PATH"); path != nullptr && *path != 0) return path;
  Dl_info library{};
  // The address of a libvlc function leads to the library file that holds it: /usr/lib/libvlc.so
  // gives /usr/lib/vlc/plugins.
  if (dladdr(reinterpret_cast<void*>(&libvlc_new), &library) == 0 || library.dli_fname == nullptr) return {};
  return (std::filesystem::path(library.dli_fname).parent_path() / "vlc" / "plugins").string();
}

std::vector<Video_decoder> InstalledMpeg2Decoders(const std::string& pluginFolder) {
  std::vector<Video_decoder> found;
  if (pluginFolder.empty()) return found;
  const std::filesystem::path codecs = std::filesystem::path(pluginFolder) / "codec";
  for (const Known_decoder& decoder : kMpeg2Decoders) {
    std::error_code error;
    const std::string module = decoder.module;
    // For "avcodec" this looks for codec/libavcodec_plugin.so. The error argument makes a folder
    // that cannot be read count as not installed instead of throwing.
    if (!std::filesystem::exists(codecs / ("lib" + module + "_plugin.so"), error)) continue;
    found.push_back(Video_decoder{decoder.name, std::u16string(module.begin(), module.end())});
  }
  return found;
}

}  // namespace qz
