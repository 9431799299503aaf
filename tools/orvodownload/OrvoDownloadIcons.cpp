#include "OrvoDownloadIcons.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "gdi/Gdi.h"
#include "mfc/CWinApp.h"
#include "win32/Path.h"

namespace orvodownload {

namespace {

std::optional<std::vector<BYTE>> ReadIconPicture(const CString& path) {
  std::ifstream file(win32::NativePath(path.GetString()), std::ios::binary);
  if (!file) return std::nullopt;
  return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

void RegisterOrvoDownloadIcons(const CString& folder) {
  const CString resources = folder + u"\\Resources\\";
  gdi::SetModuleImageResourceLoader(
      AfxGetInstanceHandle(), [resources](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
        if (!IS_INTRESOURCE(name)) return std::nullopt;
        switch (static_cast<UINT>(reinterpret_cast<uintptr_t>(name))) {
          case kMainIcon: return ReadIconPicture(resources + u"OrvoDownload.bmp");
          case kSmallIcon: return ReadIconPicture(resources + u"OrvoDownloadSmall.bmp");
          default: return std::nullopt;
        }
      });
}

}  // namespace orvodownload
