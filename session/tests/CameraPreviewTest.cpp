// The camera preview before a session that records cameras: each camera's
// live picture from its device, the exchange of devices between the two
// cameras, fewer devices than cameras, at most ten offered, and no device
// at all. Small video files stand in for the cameras: they reach the
// pictures through the same player a camera does.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RenderEngine/CCameraPreview.h"
#include "RenderEngine/tests/MediaClip.h"
#include "RenderEngine/tests/RenderTestSupport.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "datafiles/LanguageTexts.h"
#include "win32/Responder.h"

// A namespace of its own: the folder's tests are built as one unit.
namespace camerapreview {

using Dlg = CCameraPreview;

constexpr rendertest::Yuv kRed{81, 90, 240};
constexpr rendertest::Yuv kBlue{41, 240, 110};

class CameraPreview : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static ScopedEnvironment environment;
    environment.Set("SDL_AUDIODRIVER", "dummy");
  }

  // A stand-in camera: ten seconds of one colour.
  qz::Capture_device Camera(const std::string& name, rendertest::Yuv colour) {
    const std::string path = (folder.path() / (name + ".y4m")).string();
    rendertest::WriteY4mClip(path, 64, 48, 250, colour);
    return {std::u16string(name.begin(), name.end()), std::u16string(path.begin(), path.end())};
  }

  // Whether the slot's picture is mostly red (or else blue) at its centre.
  static std::optional<bool> ShowsRed(const Dlg& preview, int slot) {
    qz::Render_control* control = preview.Preview(slot);
    if (control == nullptr) return std::nullopt;
    CFreeImage picture;
    qz::Capture_request request;
    request.picture = &picture;
    if (!control->CaptureFrame(request) || picture.GetWidth() == 0) return std::nullopt;
    const rendertest::Rgb centre = rendertest::PixelAt(picture, picture.GetWidth() / 2, picture.GetHeight() / 2);
    if (centre.r > 180 && centre.b < 80) return true;
    if (centre.b > 180 && centre.r < 80) return false;
    return std::nullopt;
  }

  template <typename Predicate>
  static bool PumpUntil(Predicate done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      usertest::PumpWaiting();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }

  static void Choose(HWND dialog, int comboId, int device) {
    ::SendDlgItemMessage(dialog, comboId, CB_SETCURSEL, WPARAM(device), 0);
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), LPARAM(::GetDlgItem(dialog, comboId)));
  }

  TempDir folder;
  win32::ScriptedResponder responder;
};

TEST_F(CameraPreview, ShowsEachCamerasPictureAndExchangesDevicesFromTheListsAndTheMenu) {
  const qz::Capture_device red = Camera("red", kRed), blue = Camera("blue", kBlue);
  Dlg preview(nullptr, 2, {red, blue});
  responder.OnDialog(Dlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog, Dlg::kSecondCaptionId)));
    EXPECT_TRUE(PumpUntil([&] { return ShowsRed(preview, 0) == true && ShowsRed(preview, 1) == false; }));
    // The first camera takes the second's device: the two exchange theirs.
    Choose(dialog, Dlg::kFirstComboId, 1);
    EXPECT_TRUE(PumpUntil([&] { return ShowsRed(preview, 0) == false && ShowsRed(preview, 1) == true; }));
    EXPECT_EQ(::SendDlgItemMessage(dialog, Dlg::kSecondComboId, CB_GETCURSEL, 0, 0), 0);
    // The device menu on the second camera's picture: the blue device
    // (command 11) goes back to it.
    RECT second{};
    ::GetWindowRect(preview.Preview(1)->m_hWnd, &second);
    ::SendMessage(dialog, WM_CONTEXTMENU, WPARAM(dialog), MAKELPARAM(second.left + 20, second.top + 20));
    EXPECT_TRUE(PumpUntil([&] { return ShowsRed(preview, 0) == true && ShowsRed(preview, 1) == false; }));
    return IDOK;
  });
  responder.OnPopupMenu(11);
  ASSERT_EQ(preview.DoModal(), IDOK);
  std::vector<std::u16string> chosen;
  EXPECT_EQ(preview.GetSelectedCameras(chosen), 2);
  EXPECT_EQ(chosen, (std::vector<std::u16string>{red.location, blue.location}));
}

// The cameras shown follow the devices there are; at most ten are offered.
TEST_F(CameraPreview, ShowsNoMoreCamerasThanDevicesAndOffersTenDevices) {
  struct Case {
    int devices, needed;
    int shown, offered;
  };
  const Case cases[] = {{1, 2, 1, 1}, {11, 1, 1, 10}};
  const qz::Capture_device camera = Camera("camera", kRed);
  for (const Case& c : cases) {
    Dlg preview(nullptr, c.needed, std::vector<qz::Capture_device>(size_t(c.devices), camera));
    win32::ScriptedResponder answers;
    answers.OnDialog(Dlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      EXPECT_EQ(::SendDlgItemMessage(dialog, Dlg::kFirstComboId, CB_GETCOUNT, 0, 0), c.offered) << c.devices;
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, Dlg::kFirstCaptionId))) << c.devices;
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, Dlg::kSecondComboId))) << c.devices;
      EXPECT_NE(preview.Preview(0), nullptr);
      EXPECT_EQ(preview.Preview(1), nullptr);
      return IDOK;
    });
    ASSERT_EQ(preview.DoModal(), IDOK) << c.devices;
    std::vector<std::u16string> chosen;
    EXPECT_EQ(preview.GetSelectedCameras(chosen), c.shown) << c.devices;
  }
}

// Without a device the user decides: go on without cameras, or go back.
TEST_F(CameraPreview, WithoutADeviceTheUserGoesOnWithoutCamerasOrBack) {
  for (const INT_PTR answer : {IDYES, IDNO}) {
    win32::ScriptedResponder answers;
    answers.OnMessageBox(u"", answer);
    Dlg preview(nullptr, 1, {});
    EXPECT_EQ(preview.DoModal(), answer == IDYES ? IDOK : IDCANCEL);
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].text, std::u16string(LoadLangString(740).GetString()));
    std::vector<std::u16string> untouched{u"kept"};
    EXPECT_EQ(preview.GetSelectedCameras(untouched), 0);
    EXPECT_EQ(untouched, std::vector<std::u16string>{u"kept"});
  }
}

}  // namespace camerapreview
