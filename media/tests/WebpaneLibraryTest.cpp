// The web view library as media/ and dialogs/ reach it: loaded by name,
// every export bound to the library's own, found beside the suite's
// libraries from a test program's own folder, and calls that fail instead
// of crashing where the library or an export is not there.
#include "media/WebpaneLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "win32/Module.h"

namespace {

struct BoundExport {
  std::string name;
  FARPROC bound;
  FARPROC own;  // the library's function as the linker found it
};

// Every export of the library's header, as a WebpaneLibrary bound it.
std::vector<BoundExport> BoundExports(const WebpaneLibrary& library) {
#define AURELON_WEBPANE_EXPORT(name) \
  BoundExport{#name, reinterpret_cast<FARPROC>(library.name), reinterpret_cast<FARPROC>(&::name)}
  return {
      AURELON_WEBPANE_EXPORT(QZR_WEBPANE_Init),        AURELON_WEBPANE_EXPORT(QZR_WEBPANE_Release),
      AURELON_WEBPANE_EXPORT(QZR_WEBPANE_CreateView),  AURELON_WEBPANE_EXPORT(QZR_WEBPANE_Navigate),
      AURELON_WEBPANE_EXPORT(QZR_WEBPANE_SetSize),     AURELON_WEBPANE_EXPORT(QZR_WEBPANE_DeleteView),
      AURELON_WEBPANE_EXPORT(QZR_WEBPANE_ExecuteScript), AURELON_WEBPANE_EXPORT(QZR_WEBPANE_FreeStringResult),
      AURELON_WEBPANE_EXPORT(QZR_WEBPANE_GetDimensions), AURELON_WEBPANE_EXPORT(QZR_WEBPANE_GetFrames),
      AURELON_WEBPANE_EXPORT(QZR_WEBPANE_GotoFrame),   AURELON_WEBPANE_EXPORT(QZR_WEBPANE_InitView),
      AURELON_WEBPANE_EXPORT(QZR_WEBPANE_SetBGColor),  AURELON_WEBPANE_EXPORT(QZR_WEBPANE_SetBounds),
      AURELON_WEBPANE_EXPORT(QZR_WEBPANE_SetLoop),     AURELON_WEBPANE_EXPORT(QZR_WEBPANE_SetMute),
      AURELON_WEBPANE_EXPORT(QZR_WEBPANE_SetPause),    AURELON_WEBPANE_EXPORT(QZR_WEBPANE_SetReverse),
      AURELON_WEBPANE_EXPORT(QZR_WEBPANE_SetSpeed),    AURELON_WEBPANE_EXPORT(QZR_WEBPANE_SetVisible),
      AURELON_WEBPANE_EXPORT(QZR_YT_AddVideo),         AURELON_WEBPANE_EXPORT(QZR_YT_CapturePreview),
      AURELON_WEBPANE_EXPORT(QZR_YT_Create),           AURELON_WEBPANE_EXPORT(QZR_YT_Delete),
      AURELON_WEBPANE_EXPORT(QZR_YT_WEBPANE_SetBGColor), AURELON_WEBPANE_EXPORT(QZR_YT_GetDuration),
      AURELON_WEBPANE_EXPORT(QZR_YT_GetPosition),      AURELON_WEBPANE_EXPORT(QZR_YT_Init),
      AURELON_WEBPANE_EXPORT(QZR_YT_PauseVideo),       AURELON_WEBPANE_EXPORT(QZR_YT_PlayVideo),
      AURELON_WEBPANE_EXPORT(QZR_YT_SetBlur),          AURELON_WEBPANE_EXPORT(QZR_YT_SetBounds),
      AURELON_WEBPANE_EXPORT(QZR_YT_SetOpacity),       AURELON_WEBPANE_EXPORT(QZR_YT_SetPosition),
      AURELON_WEBPANE_EXPORT(QZR_YT_SetSize),          AURELON_WEBPANE_EXPORT(QZR_YT_SetSpeed),
      AURELON_WEBPANE_EXPORT(QZR_YT_SetStretch),       AURELON_WEBPANE_EXPORT(QZR_YT_SetTunnel),
      AURELON_WEBPANE_EXPORT(QZR_YT_SetVisible),       AURELON_WEBPANE_EXPORT(QZR_YT_SetVolume),
  };
#undef AURELON_WEBPANE_EXPORT
}

TEST(WebpaneLibrary, EveryExportIsBoundToTheLibrarysOwn) {
  const WebpaneLibrary& library = WebpaneExports();
  ASSERT_TRUE(library.IsLoaded());
  EXPECT_EQ(&WebpaneExports(), &library);
  const auto exports = BoundExports(library);
  EXPECT_EQ(exports.size(), 40u);
  for (const BoundExport& entry : exports) EXPECT_EQ(entry.bound, entry.own) << entry.name;
}

// What the callers check of a call that could not reach a view: the view
// handle stays null, the set-up and the navigation report failure, a
// capture is empty and a script is refused.
void ExpectCallsFail(const WebpaneLibrary& library) {
  for (const BoundExport& entry : BoundExports(library)) {
    EXPECT_NE(entry.bound, nullptr) << entry.name;
    EXPECT_NE(entry.bound, entry.own) << entry.name;
  }
  QZR_WEBVIEW view = nullptr;
  EXPECT_EQ(library.QZR_YT_Create(nullptr, &view, 0, 0, 11024), kWebpaneMissing);
  EXPECT_EQ(view, nullptr);
  EXPECT_NE(library.QZR_YT_Init(view, 0, 0, 320, 240, u"page.html"), 0);
  EXPECT_NE(StatusOf(library.QZR_WEBPANE_Navigate(view, u"file:///page.html")), 0);
  EXPECT_NE(StatusOf(library.QZR_WEBPANE_InitView(view, 0, 0, 320, 240)), 0);
  DWORD size = 0;
  BYTE* picture = nullptr;
  library.QZR_YT_CapturePreview(view, 160, 120, 0, &size, &picture);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(picture, nullptr);
  LPTSTR answer = nullptr;
  EXPECT_NE(StatusOf(library.QZR_WEBPANE_ExecuteScript(view, u"GetFramesCount()", 1, &answer)), 0);
  EXPECT_EQ(answer, nullptr);
}

TEST(WebpaneLibrary, ALibraryThatIsNotThereLeavesCallsThatFail) {
  const WebpaneLibrary library(u"NoSuchWebpane.dll");
  EXPECT_FALSE(library.IsLoaded());
  ExpectCallsFail(library);
}

// A library of the suite that is neither beside the test program nor in its
// working folder, and that exports none of the web view's functions. The
// dynamic loader searches the run path of dlopen's caller: the platform
// library has none, so the loader does not find it either and only the
// fallback does. In a clang sanitizer build the caller is the program itself
// (the sanitizer's dlopen is linked into it), whose run path holds the
// suite's libraries, so there the loader's search finds it first.
TEST(WebpaneLibrary, ALibraryBesideTheSuitesIsFoundAndItsMissingExportsFail) {
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  for (const std::filesystem::path& folder : {program.parent_path(), std::filesystem::current_path()})
    ASSERT_FALSE(std::filesystem::exists(folder / "libPeerlink.so")) << "the test wants it outside " << folder;
  const WebpaneLibrary library(u"Peerlink.dll");
  EXPECT_TRUE(library.IsLoaded());
  ExpectCallsFail(library);
}

}  // namespace
