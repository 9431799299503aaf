// Target curves from the data root's "Templates" folder, as graphs read
// them: the point count checked against the file, the points, the cycle
// length and the number of copies a graph lays of them.
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "datafiles/ProgramTexts.h"
#include "instruments/TemplateCurve.h"
#include "win32/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool rooted = [] {
    std::filesystem::create_directories(fuzz::ScratchFolder() / "Templates");
    g_strDataRoot = CString(win32::WindowsPath(fuzz::ScratchFolder().string()).c_str());
    return true;
  }();
  (void)rooted;
  fuzz::WriteScratchFile("Templates/curve.tpl", data, size);
  const auto points = ReadTemplateCurve(u"curve.tpl");
  if (!points) return 0;
  (void)TemplateLength(*points);
  (void)MaxTemplateCopies(points->size());
  return 0;
}
