// The storage editor driven headless: its folders, its list of the library
// filtered by kind, and a folder that cannot be made.
#include "DialogDriving.h"
#include "MediaTestSupport.h"
#include "TestLanguage.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/WindowDc.h"
#include "media/CStorageEditor.h"
#include "win32/Ctl.h"
#include "win32/Responder.h"

namespace mediatest {
namespace {

using testsupport::Text;

class StorageEditorTest : public LibraryTest {
 protected:
  // Runs once for the suite, while the inherited SetUp still gives each test its own folders and
  // catalogue.
  static void SetUpTestSuite() { LoadTestLanguage(); }
};

TEST_F(StorageEditorTest, MakesOnlyTheMissingFolder) {
  Touch(VideoDir() / "kept.mp4");
  // Only the inner folder is removed. The video folder and its file must survive the repair, which
  // shows that it is not made anew.
  fs::remove_all(MetaDir());
  EXPECT_TRUE(EnsureStorageFolders(nullptr));
  EXPECT_TRUE(fs::is_directory(MetaDir()));
  EXPECT_TRUE(fs::exists(VideoDir() / "kept.mp4"));
  // With both folders present there is nothing to make, and that counts as success.
  EXPECT_TRUE(EnsureStorageFolders(nullptr));
}

TEST_F(StorageEditorTest, ListsTheLibraryByKind) {
  Touch(VideoDir() / "clip.mp4");
  WriteMeta("0f8fad5b-d9cb-469f-a165-70867728950e", "name=site\r\ntype=Link\r\npath=https://example.org/v\r\n");
  CStorageEditor editor(nullptr, library_.get());
  win32::ScriptedResponder responder;
  responder.OnDialog(CStorageEditor::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    EXPECT_EQ(testsupport::DialogItemText(hwnd, CStorageEditor::kAdd), Text(383));
    EXPECT_EQ(SendDlgItemMessage(hwnd, CStorageEditor::kTypeChoice, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, CStorageEditor::kPictureView), BST_CHECKED);
    // The test never calls Rescan itself, so opening the editor has to bring in both the new file
    // and the hand-written entry.
    EXPECT_EQ(editor.List().GetItemCount(), 2);
    EXPECT_TRUE(RenderWindowToPng(hwnd, fs::path(AURELON_RENDER_DIR) / "storage-editor.png"));
    // The first choice, index 0, showed both entries above; index 1 leaves the local file and
    // index 2 the link.
    for (const auto& [choice, rows, name] : {std::tuple{1, 1, "clip"}, std::tuple{2, 1, "site"}}) {
      SendDlgItemMessage(hwnd, CStorageEditor::kTypeChoice, CB_SETCURSEL, choice, 0);
      // CB_SETCURSEL does not notify the parent, so the change a user would cause is sent by hand.
      // Without it the list would keep its old rows.
      SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(CStorageEditor::kTypeChoice, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(GetDlgItem(hwnd, CStorageEditor::kTypeChoice)));
      EXPECT_EQ(editor.List().GetItemCount(), rows);
      EXPECT_EQ(Narrow(editor.List().GetItemText(0, 0)), name);
    }
    testsupport::ClickButton(hwnd, CStorageEditor::kClose);
    return std::nullopt;
  });
  // Closing answers 0, which differs from the IDCANCEL given when the folders cannot be made.
  EXPECT_EQ(editor.DoModal(), 0);
}

// The library list fills its place edge to edge: it has no frame of its
// own, unlike the lists of the play-list dialogs.
TEST_F(StorageEditorTest, TheListHasNoFrame) {
  Touch(VideoDir() / "clip.mp4");
  CStorageEditor editor(nullptr, library_.get());
  win32::ScriptedResponder responder;
  responder.OnDialog(CStorageEditor::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    const HWND list = editor.List().m_hWnd;
    RECT area{};
    GetWindowRect(list, &area);
    const HBITMAP bitmap = RenderWindowToBitmap(list);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    // The bitmap is addressed from its own corner, so the screen position is taken off. A window
    // 300 wide has its last column at 299.
    const int right = area.right - area.left - 1;
    const int bottom = area.bottom - area.top - 1;
    const COLORREF background = editor.List().GetBkColor();
    // The far corner and the middle of the right and bottom edges lie where a frame would be
    // drawn, away from the row of the one clip.
    for (const auto& [x, y] : {std::pair{right, bottom}, std::pair{right, bottom / 2}, std::pair{right / 2, bottom}})
      EXPECT_EQ(GetPixel(dc, x, y), background) << x << "," << y;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    testsupport::ClickButton(hwnd, CStorageEditor::kClose);
    return std::nullopt;
  });
  EXPECT_EQ(editor.DoModal(), 0);
}

TEST_F(StorageEditorTest, AFolderThatCannotBeMadeClosesTheEditor) {
  fs::remove_all(VideoDir());
  // A plain file of the same name makes creating the folder fail.
  Touch(VideoDir());  // a file where the folder should be
  CStorageEditor editor(nullptr, library_.get());
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  EXPECT_EQ(editor.DoModal(), IDCANCEL);
  // The error box is the only request, so the editor itself never opened. Asserted because the
  // next lines read the first request.
  ASSERT_EQ(responder.Requests().size(), 1u);
  // The message must name the folder, in its Windows form.
  EXPECT_NE(responder.Requests()[0].text.find(win32::WindowsPath(VideoDir().string())), std::u16string::npos);
  EXPECT_EQ(responder.Requests()[0].caption, Text(102));
}

}  // namespace
}  // namespace mediatest
