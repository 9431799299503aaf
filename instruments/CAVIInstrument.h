// The animation instrument: an animation whose frame, speed or play state
// follows the input. Type 8 plays a video file of the "AVI" content folder
// on the video player; type 42 an HTML5 page of the "HTML5" content folder
// in a web view; type 35, which only the screen designer still makes, a
// movie of the "Flash" content folder on the Flash player. Every player
// call goes through the player interface.
#pragma once

#include <memory>

#include "dialogs/CHTML5Container.h"
#include "dialogs/CQZAVIControl.h"
#include "dialogs/CQZFlashControl.h"
#include "instruments/CValueAnimation.h"

class CRecAVIAnimation;

class CAVIInstrument : public CValueAnimation {
 public:
  static constexpr UINT kTemplateId = 7008;
  static constexpr int kPlayerId = 8012;
  static constexpr int kScaleId = 8008;
  static constexpr int kVideoType = 8;
  static constexpr int kHtml5Type = 42;
  static constexpr int kFlashType = 35;
  static constexpr int kFlashPlayerId = 8013;
  static constexpr int kRewind = 5019;

  CAVIInstrument(CScreen* host, int type);
  ~CAVIInstrument() override;

  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  bool SaveToDatabase() override;
  int GetInstrumentType() override { return m_type; }

  // The media file in the content folder of the type: the stored category
  // first, then every category from 0 upward. Empty when none holds it;
  // `found` is the category that did.
  static CString LocateMedia(int type, int category, const CString& fileName, int& found);

  // Opens the file in the player and sets the player and the scale up;
  // false when the player refused the file (the user has been told). A
  // missing file is reported and leaves the instrument without one.
  bool OpenMediaFile();
  // Every column of the instrument's row.
  void WriteRow(CRecAVIAnimation& row);

  // Row values of the animation's own.
  int m_type;
  int m_frameRateDivisor = 0;  // whole frames per second of the file
  int m_numberOfFrames = 0;
  std::uint8_t m_frameRate = 15;
  int m_category = 0;
  bool m_enableSound = false;
  bool m_frameRateFree = false;

  // The player in use: the video control for type 8, the web view player
  // for type 42; none before the window exists.
  CQZPlayerControl* m_player = nullptr;
  // The video control: outside review it passes its keys on; in review it
  // takes no clicks (the replay drives it).
  class VideoWindow : public KeyForwardingControl<CQZAVIControl> {
   public:
    bool reviewing = false;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (reviewing && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)) return 0;
      return KeyForwardingControl<CQZAVIControl>::WindowProc(message, wParam, lParam);
    }
  };
  VideoWindow m_mciPlayer;
  std::unique_ptr<CHTML5Container> m_html5Player;
  std::unique_ptr<CQZFlashControl> m_flashPlayer;

 protected:
  // What the screen designer's half of the class reuses.
  int ReadRow(int controlId);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ApplyValue(float value) override;
  void ShowStartPosition() override;
  void PauseAnimation() override;
  void ResumeAnimation() override;
  void StopAnimation() override;
  void PlaceAnimation(int left, int top, int width, int height) override;
  CWnd* AnimationWindow() override;
  int LastPosition() const override { return m_numberOfFrames - 1; }
  int ThresholdSteps() const override { return m_numberOfFrames; }
  bool HasOwnSound() const override { return m_mode == kThresholdDependent && m_enableSound; }
  void ApplySoundSwitch() override;
  void StoreFeedbackFlags() override;
  void ExtendMenu(CMenu& menu) override;
  void FillSettings(CAnimationSettings& dialog) override;
  void TakeSettings(const CAnimationSettings& dialog) override;
  bool ApplyNewSettings() override { return OpenMediaFile(); }
  // The background of the player and the scale, and the scale's marks in
  // the contrasting colour.
  void ApplyColors();
  void StoreSettings() override;
  DECLARE_EVENTSINK_MAP()

 private:
  void CreatePlayer();
  // Speeds are thousandths of the file's rate: a file without a whole
  // frame per second has none, and its player stands.
  int SpeedFor(double framesPerSecond) const;
  // At design time: the found file and category as the row names them
  // (path emptied for a video of category 1 to 5 found elsewhere).
  void KeepStoredCategory(CString& path, int& found) const;
  void RewriteCategory(int category);
  // In review a page's window takes no left click, and a right click asks
  // for the menu (at the click, beside the scale).
  bool OnReviewClick(UINT message, LPARAM lParam);

  // Each player call costs the video control a seek or a restart: a value
  // that asks for what the player was last asked to do asks nothing. Any
  // other call makes the next request go through.
  void GotoFrameOnce(int frame);
  void PlayAt(int speed);
  void PlayOnce();
  void PauseOnce();
  void ForgetRequests();
  enum class Asked { kNothing, kPlaying, kPaused };
  Asked m_asked = Asked::kNothing;
  int m_askedFrame = -1;
  int m_askedSpeed = 0;
  bool m_speedAsked = false;
};
