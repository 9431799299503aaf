// The MPEG-2 video decoders installed for the DVD player: libvlc's decoder
// modules that take MPEG-2 video, found by their plug-in files. A decoder
// is named to libvlc by its module name (its "codec" option), which is what
// the program stores as its choice.
#pragma once

#include <string>
#include <vector>

namespace qz {

struct Video_decoder {
  std::u16string name;    // as the user sees it
  std::u16string module;  // as libvlc takes it
};

// libvlc's plug-in folder: VLC_PLUGIN_PATH when set (libvlc reads it too),
// else "vlc/plugins" beside the libvlc library the program runs with.
std::string LibvlcPluginFolder();

// The MPEG-2 decoders whose plug-ins are in the folder, best first.
std::vector<Video_decoder> InstalledMpeg2Decoders(const std::string& pluginFolder = LibvlcPluginFolder());

}  // namespace qz
