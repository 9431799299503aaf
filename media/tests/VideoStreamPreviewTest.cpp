// The preview dialog driven headless: its sliders start at no effect, and a
// video played straight into its window offers only the resizing slider.
#include "Common/RenderEngine/tests/MediaClip.h"
#include "DialogDriving.h"
#include "MediaTestSupport.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/WindowDc.h"
#include "media/CVideoStreamPreview.h"
#include "win32/Ctl.h"
#include "win32/Responder.h"

namespace mediatest {
namespace {

// The preview dialog of a short grey clip, with the sound on the dummy
// driver.
struct PreviewOfAClip {
  PreviewOfAClip() {
    environment.Set("SDL_AUDIODRIVER", "dummy");
    rendertest::WriteY4mClip((temp.path() / "clip.y4m").string(), 64, 36, 10, {120, 128, 128});
    preview.m_path = CString(temp.File("clip.y4m"));
  }
  TempDir temp;
  ScopedEnvironment environment;
  CVideoStreamPreview preview{nullptr};
};

TEST(VideoStreamPreview, SlidersStartAtNoEffectAndDirectPlayOffersOnlyResizing) {
  PreviewOfAClip clip;
  CVideoStreamPreview& preview = clip.preview;
  win32::ScriptedResponder responder;
  responder.OnDialog(CVideoStreamPreview::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    for (int id : {CVideoStreamPreview::kResize, CVideoStreamPreview::kTunnel, CVideoStreamPreview::kBlur,
                   CVideoStreamPreview::kPixelation}) {
      EXPECT_EQ(SendDlgItemMessage(hwnd, id, TBM_GETPOS, 0, 0), 0) << id;
      EXPECT_EQ(SendDlgItemMessage(hwnd, id, TBM_GETRANGEMAX, 0, 0), 100) << id;
    }
    const bool direct = preview.Player().render.direct_mode();
    EXPECT_TRUE(testsupport::Enabled(hwnd, CVideoStreamPreview::kResize));
    EXPECT_EQ(testsupport::Enabled(hwnd, CVideoStreamPreview::kBlur), !direct);
    EXPECT_EQ(testsupport::Enabled(hwnd, CVideoStreamPreview::kPixelation), !direct);
    HWND resize = GetDlgItem(hwnd, CVideoStreamPreview::kResize);
    SendMessage(resize, TBM_SETPOS, TRUE, 100);
    SendMessage(hwnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 100), reinterpret_cast<LPARAM>(resize));
    EXPECT_TRUE(RenderWindowToPng(hwnd, fs::path(AURELON_RENDER_DIR) / "video-stream-preview.png"));
    return IDCANCEL;
  });
  EXPECT_EQ(preview.DoModal(), IDCANCEL);
}

// The resizing slider shrinks the picture: at its end to a tenth, halfway
// to 0.55, and back at its start to the whole picture again.
TEST(VideoStreamPreview, TheResizingSliderShrinksThePictureAsItMoves) {
  PreviewOfAClip clip;
  CVideoStreamPreview& preview = clip.preview;
  win32::ScriptedResponder responder;
  responder.OnDialog(CVideoStreamPreview::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    qz::Render_control& render = preview.Player().render;
    EXPECT_FALSE(render.direct_mode()) << "the effects need the render engine";
    if (render.main() == nullptr) return IDCANCEL;
    const HWND resize = GetDlgItem(hwnd, CVideoStreamPreview::kResize);
    for (const auto& [position, scale] : {std::pair{100, 0.1f}, std::pair{50, 0.55f}, std::pair{0, 1.0f}}) {
      SendMessage(resize, TBM_SETPOS, TRUE, position);
      SendMessage(hwnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(resize));
      EXPECT_NEAR(render.main()->scale.x, scale, 1e-5) << position;
      EXPECT_NEAR(render.main()->scale.y, scale, 1e-5) << position;
    }
    return IDCANCEL;
  });
  EXPECT_EQ(preview.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace mediatest
