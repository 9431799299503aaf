/*
 * Ties the program's two icon ids to bitmap files below the given folder, on the running program's
 * instance handle.
 */
#include "GlancerIcons.h"

#include "gdi/ImageFiles.h"
#include "mfc/CWinApp.h"

namespace glancer {

void RegisterGlancerIcons(const CString& folder) {
  const std::u16string resources = std::u16string(folder.GetString()) + u"\\Resources\\";
  gdi::ServeImageFiles(AfxGetInstanceHandle(),
                       {{kMainIcon, resources + u"Glancer.bmp"}, {kSmallIcon, resources + u"GlancerSmall.bmp"}});
}

}  // namespace glancer
