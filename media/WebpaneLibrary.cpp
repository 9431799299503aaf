#include "media/WebpaneLibrary.h"

#include <dlfcn.h>

#include <string>

#include "win32/Module.h"
#include "win32/Path.h"

namespace {

// What an export answers when the library or the export is not there: the
// status of a view that could not be brought up.
template <typename Export>
struct MissingWebpaneExport;
// Takes the pointer type apart so that Answer has exactly the export's parameters and can sit in
// the same pointer. An export with another return type would not compile here.
template <typename... Arguments>
struct MissingWebpaneExport<QZR_STATUS (*)(Arguments...)> {
  static QZR_STATUS Answer(Arguments...) { return kWebpaneMissing; }
};

template <typename Export>
void BindWebpaneExport(HMODULE module, Export& function, const char* name) {
  const FARPROC found = module != nullptr ? GetProcAddress(module, name) : nullptr;
  // The cast is unchecked, so the name and the pointer's type must belong together; the macro
  // below ensures it by making both from one word.
  function = found != nullptr ? reinterpret_cast<Export>(found) : &MissingWebpaneExport<Export>::Answer;
}

// The folder the platform layer's libraries were loaded from. The suite's
// libraries are installed together, so Webpane is there too, also for a
// test program or tool that runs from a folder of its own.
std::u16string PlatformLibraryFolder() {
  Dl_info info{};
  // dladdr names the file that contains GetProcAddress, which is the platform library itself. From
  // /opt/x/lib.so the folder /opt/x is left.
  if (dladdr(reinterpret_cast<void*>(&GetProcAddress), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::u16string() : win32::WindowsPath(path.substr(0, slash));
}

HMODULE LoadWebpane(LPCTSTR libraryName) {
  if (HMODULE module = LoadLibrary(libraryName)) return module;
  const std::u16string name = libraryName;
  // The second try is for a bare name only; one with a folder in it means that place and no other.
  if (name.find_first_of(u"\\/") != std::u16string::npos) return nullptr;
  const std::u16string folder = PlatformLibraryFolder();
  return folder.empty() ? nullptr : LoadLibrary((folder + u"\\" + name).c_str());
}

}  // namespace

WebpaneLibrary::WebpaneLibrary(LPCTSTR libraryName) : module_(LoadWebpane(libraryName)) {
// A new export needs a member in the class and a line here, as the pointers have no default value.
#define AURELON_BIND_WEBPANE(name) BindWebpaneExport(module_, name, #name)
  AURELON_BIND_WEBPANE(QZR_WEBPANE_Init);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_Release);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_CreateView);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_Navigate);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_SetSize);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_DeleteView);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_ExecuteScript);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_FreeStringResult);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_GetDimensions);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_GetFrames);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_GotoFrame);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_InitView);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_SetBGColor);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_SetBounds);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_SetLoop);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_SetMute);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_SetPause);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_SetReverse);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_SetSpeed);
  AURELON_BIND_WEBPANE(QZR_WEBPANE_SetVisible);
  AURELON_BIND_WEBPANE(QZR_YT_AddVideo);
  AURELON_BIND_WEBPANE(QZR_YT_CapturePreview);
  AURELON_BIND_WEBPANE(QZR_YT_Create);
  AURELON_BIND_WEBPANE(QZR_YT_Delete);
  AURELON_BIND_WEBPANE(QZR_YT_WEBPANE_SetBGColor);
  AURELON_BIND_WEBPANE(QZR_YT_GetDuration);
  AURELON_BIND_WEBPANE(QZR_YT_GetPosition);
  AURELON_BIND_WEBPANE(QZR_YT_Init);
  AURELON_BIND_WEBPANE(QZR_YT_PauseVideo);
  AURELON_BIND_WEBPANE(QZR_YT_PlayVideo);
  AURELON_BIND_WEBPANE(QZR_YT_SetBlur);
  AURELON_BIND_WEBPANE(QZR_YT_SetBounds);
  AURELON_BIND_WEBPANE(QZR_YT_SetOpacity);
  AURELON_BIND_WEBPANE(QZR_YT_SetPosition);
  AURELON_BIND_WEBPANE(QZR_YT_SetSize);
  AURELON_BIND_WEBPANE(QZR_YT_SetSpeed);
  AURELON_BIND_WEBPANE(QZR_YT_SetStretch);
  AURELON_BIND_WEBPANE(QZR_YT_SetTunnel);
  AURELON_BIND_WEBPANE(QZR_YT_SetVisible);
  AURELON_BIND_WEBPANE(QZR_YT_SetVolume);
#undef AURELON_BIND_WEBPANE
}

const WebpaneLibrary& WebpaneExports() {
  // A local static is built once even when several threads arrive together; the others wait until
  // the table is complete.
  static const WebpaneLibrary library(u"Webpane.dll");
  return library;
}
