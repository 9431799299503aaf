/*
 * Builds the paths of two bitmaps below the folder's Resources directory and hands them, keyed by
 * icon number, to the image service for the program's module.
 */
#include "OrvoDownloadIcons.h"

#include "gdi/ImageFiles.h"
#include "mfc/CWinApp.h"

namespace orvodownload {

void RegisterOrvoDownloadIcons(const CString& folder) {
  const std::u16string resources = std::u16string(folder.GetString()) + u"\\Resources\\";
  gdi::ServeImageFiles(AfxGetInstanceHandle(),
                       {{kMainIcon, resources + u"OrvoDownload.bmp"}, {kSmallIcon, resources + u"OrvoDownloadSmall.bmp"}});
}

}  // namespace orvodownload
