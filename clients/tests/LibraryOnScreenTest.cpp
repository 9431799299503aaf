// The content library editor on a real X display: a description typed and
// saved in the edit mode, and a screen picked among the pictures of the
// packager and packed behind the wait box, all by X mouse and keyboard.
#include <gtest/gtest.h>

#include "ContentLibraryFixture.h"
#include "DialogsOnScreen.h"
#include "ScopedEnvironment.h"
#include "XvfbServer.h"
#include "datafiles/GlobalOptions.h"
#include "display/DisplayHost.h"

namespace {

using namespace browsertest;
using namespace dialogsonscreen;

class LibraryOnScreen : public ContentLibrary {};

TEST_F(LibraryOnScreen, ADescriptionIsSavedAndAScreenPackedByRealInput) {
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  testx::XvfbServer server;
  ASSERT_EQ(display::StartDisplayHost(), "");
  GlobalOptions.PictureView = 0;
  responder.OnDialog(Editor::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });

  bool walked = false;
  {
    Editor editor(Editor::kEditMode, nullptr);
    AnsweringBoxes([&] {
      RunWalked(editor, [](HWND hwnd) {
        ClickOn(hwnd, Editor::kScreenRadio, 6, 6);
        display::AwaitInputTaken(hwnd);
        ClickOn(hwnd, Editor::kList, 40, 30);  // the first row, "a.scr"
        display::AwaitInputTaken(hwnd);
        ClickOn(hwnd, Editor::kDescription, 20, 8);
        testx::Xdo("key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace type Alfa");
        ClickOn(hwnd, Editor::kSave, 20, 8);
        AwaitDrawn(hwnd);
        Shot("library_CategoryEditorOnScreen");
        ClickOn(hwnd, Editor::kClose, 20, 8);
      }, &walked);
    });
  }
  EXPECT_TRUE(walked);
  EXPECT_EQ(ScreenInfo("a.scr").Description, CString(_T("Alfa")));
  EXPECT_EQ(ScreenInfo("b.scr").Description, CString(_T("Beta")));

  // The packager shows the screens as pictures; the first is picked with the
  // mouse and packed into the chosen folder on the editor's worker.
  GlobalOptions.PictureView = 1;
  const fs::path package = Root() / "package";
  fs::create_directories(package);
  folderChoices = {package};
  walked = false;
  {
    Editor editor(Editor::kPackagerMode, nullptr);
    AnsweringBoxes([&] {
      RunWalked(editor, [&](HWND hwnd) {
        RECT item{LVIR_BOUNDS, 0, 0, 0};
        ::SendMessage(::GetDlgItem(hwnd, Editor::kList), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        ClickOn(hwnd, Editor::kList, (item.left + item.right) / 2 + 2, (item.top + item.bottom) / 2 + 2);
        // The picked picture's label band shows the selection.
        const auto label = OnScreen(hwnd, Editor::kList, item.left + 8, item.bottom - 4);
        ASSERT_TRUE(label);
        const auto selected = [&] {
          return display::ScreenCapture::Take().At(label->x, label->y) == GetSysColor(COLOR_HIGHLIGHT);
        };
        for (int i = 0; i < 400 && !selected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(display::ScreenCapture::Take().At(label->x, label->y), GetSysColor(COLOR_HIGHLIGHT));
        Shot("library_PackagerPicturesOnScreen");
        ClickOn(hwnd, Editor::kPack, 20, 8);
        for (int i = 0; i < 200 && boxes.empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ClickOn(hwnd, Editor::kClose, 20, 8);
      }, &walked);
    });
  }
  EXPECT_TRUE(walked);
  EXPECT_TRUE(fs::exists(package / "Screens" / "set" / "a.scr"));
  EXPECT_FALSE(fs::exists(package / "Screens" / "set" / "b.scr"));
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(2300)}));
  GlobalOptions.PictureView = 0;
  display::StopDisplayHost();
}

}  // namespace
