// Fontconfig's configuration: the fonts and the rules that every text is
// drawn with, read once a process from the system's files. Fontconfig keeps
// it for the life of the process and frees it only in FcFini, which nothing
// may call while another thread could still draw text.
#pragma once

namespace gdi {

// Reads the configuration unless it is read already; false when it cannot
// be read. Under the leak check it is read outside the check: kept for the
// life of the process, it would be counted lost at the end. Whatever reads
// fontconfig's configuration calls this first (Pango would read it anew).
bool LoadFontConfiguration();

}  // namespace gdi
