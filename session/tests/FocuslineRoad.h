// The steps of a user's road through the real Focusline on its private X
// server, as the walks share them: the first start, a client typed in, the
// screen choice, the encoders confirmed, the session's tool bar, Stop with a
// full save, the replay closed and the program ended; what the program
// shows found by its colours, and its live values read as an outside
// reader does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "ChildProcess.h"
#include "FocuslineWalk.h"
#include "acquisition/LiveValuesLayout.h"
#include "dialogs/CCheckEncoderType.h"
#include "display/ScreenCapture.h"
#include "session/CClientDataDlg.h"
#include "session/CSaveSession.h"
#include "session/CStartSession.h"
#include "win32/FileMapping.h"

namespace focuslinex {

using testx::Xdo;

// The screenshots of the steps go to the renders folder under this prefix.
inline std::string& RoadShots() {
  static std::string prefix = "road-";
  return prefix;
}
inline void SaveRoadStep(const std::string& name) { SaveScreen(RoadShots() + name + ".png"); }

// ---- Finding what the program shows ----

// The bounding box of the pixels of a colour inside an area of the screen;
// empty when there are none.
inline RECT AreaOf(const display::ScreenCapture& screen, COLORREF colour, RECT within) {
  RECT found{within.right, within.bottom, within.left, within.top};
  for (int y = within.top; y < within.bottom; y += 2)
    for (int x = within.left; x < within.right; x += 2)
      if (screen.At(x, y) == colour) {
        found.left = std::min<LONG>(found.left, x);
        found.top = std::min<LONG>(found.top, y);
        found.right = std::max<LONG>(found.right, x + 1);
        found.bottom = std::max<LONG>(found.bottom, y + 1);
      }
  return found.left < found.right ? found : RECT{};
}

inline RECT WholeOf(const Shown& window) {
  return RECT{window.rect.x, window.rect.y, window.rect.x + window.rect.width, window.rect.y + window.rect.height};
}

// The pixels that differ between two screenshots inside an area.
inline int ChangedPixels(const display::ScreenCapture& a, const display::ScreenCapture& b, RECT area) {
  int changed = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) changed += a.At(x, y) != b.At(x, y);
  return changed;
}

// The first pixel of a tool bar picture's colour in the band under the
// window's menu bar, left to right within the highest row of buttons that
// shows the colour (a narrow window's bar wraps its last buttons into a
// second row): where its button is.
inline std::optional<POINT> ToolBarButton(const display::ScreenCapture& screen, const Shown& window, COLORREF colour,
                                          int fromX = 0, int fromY = 0) {
  constexpr int kHalfRow = 12;
  const int left = std::max(window.rect.x, fromX), right = window.rect.x + window.rect.width;
  const int top = std::max(window.rect.y, fromY), bottom = window.rect.y + 90;
  std::optional<int> highest;
  for (int y = top; y < bottom && !highest; ++y)
    for (int x = left; x < right; ++x)
      if (screen.At(x, y) == colour) {
        highest = y;
        break;
      }
  if (!highest) return std::nullopt;
  for (int x = left; x < right; ++x)
    for (int y = std::max(top, *highest - kHalfRow); y < std::min(bottom, *highest + kHalfRow); ++y)
      if (screen.At(x, y) == colour) return POINT{x, y};
  return std::nullopt;
}

inline std::optional<POINT> ToolBarButton(const Shown& window, COLORREF colour, int fromX = 0, int fromY = 0) {
  return ToolBarButton(display::ScreenCapture::Take(), window, colour, fromX, fromY);
}

// Whether the button whose picture shows the colour at that pixel is drawn
// disabled: the tool bar greys a disabled button with a dotted veil, every
// other pixel of each row in the button face's colour, so no two pixels of
// the picture's colour stand side by side in a row of the button.
inline bool DrawnGreyed(const display::ScreenCapture& screen, POINT found, COLORREF colour) {
  constexpr int kHalfButton = 8;
  for (int y = found.y - kHalfButton; y <= found.y + kHalfButton; ++y)
    for (int x = found.x - kHalfButton; x < found.x + kHalfButton; ++x)
      if (screen.At(x, y) == colour && screen.At(x + 1, y) == colour) return false;
  return true;
}

inline constexpr COLORREF kStartGreen = RGB(0, 0x80, 0);
inline constexpr COLORREF kStopRed = RGB(0xC0, 0, 0);
// Pause and Freeze are drawn in blue, Pause first.
inline constexpr COLORREF kButtonBlue = RGB(0, 0x40, 0xC0);

// A replay that has been seen running has come to the recording's end:
// its Start is enabled again (a disabled button's picture is drawn in
// paler colours, without the green).
inline bool AwaitReplayEnd(const Shown& replay) {
  return AwaitScreen(
      [&](const display::ScreenCapture& screen) { return ToolBarButton(screen, replay, kStartGreen).has_value(); });
}

// The live values of an input as an outside reader sees them: the block
// counter and the input's value; nothing while there is no memory.
struct LiveReading {
  uint32_t blocks = 0;
  uint32_t state = 0;
  float value = 0;
};

inline std::optional<LiveReading> ReadLiveValues(int input, std::u16string_view name) {
  HANDLE mapping = OpenFileMapping(FILE_MAP_READ, FALSE, acq::kLiveValuesName);
  if (!mapping) return std::nullopt;
  std::optional<LiveReading> reading;
  if (auto* header = static_cast<const acq::LiveValuesHeader*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0))) {
    const auto* descriptors = reinterpret_cast<const acq::LiveValueDescriptor*>(header + 1);
    const auto* values = reinterpret_cast<const float*>(descriptors + header->channelCount);
    // The memory has one name on the machine: the session's own input is
    // told by its name too.
    for (uint32_t i = 0; i < header->channelCount; ++i)
      if (descriptors[i].number == input && std::u16string_view(descriptors[i].name).find(name) != std::u16string_view::npos)
        reading = LiveReading{header->blockCounter, header->state, values[i]};
    UnmapViewOfFile(header);
  }
  CloseHandle(mapping);
  return reading;
}

// ---- Choosing in the start dialogs ----

inline testing::AssertionResult OnlyClientChosen(const Shown& start) {
  return OnlyFirstRowMarked(start, CStartSession::IDD, CStartSession::kClientListId, 185);
}

// A client typed into the record dialog that the start dialog's "add"
// button opens, first and last name.
inline testing::AssertionResult AddClient(ProgramWindows& windows, const Shown& start, const std::string& first,
                                   const std::string& last) {
  if (!ClickIn(start, TemplatePlaces(CStartSession::IDD).Centre(CStartSession::kAddClientId)))
    return testing::AssertionFailure() << "no click on add";
  const auto record = windows.AwaitNew(Captioned(118));
  if (!record) return testing::AssertionFailure() << "no client record dialog";
  const TemplatePlaces places(CClientDataDlg::IDD);
  const auto& fields = CClientDataDlg::TextFields();
  if (!ClickIn(*record, places.Inside(fields[CClientDataDlg::kFirstNameField].edit, 6, 6)) || !Xdo("type " + first) ||
      !ClickIn(*record, places.Inside(fields[CClientDataDlg::kLastNameField].edit, 6, 6)) || !Xdo("type " + last))
    return testing::AssertionFailure() << "the names were not typed";
  SaveRoadStep("1-new-client");
  if (!ClickIn(*record, places.Centre(IDOK)) || !windows.AwaitGone(*record))
    return testing::AssertionFailure() << "the record dialog stayed";
  return testing::AssertionSuccess();
}

// The open-display button, and the start dialog it opens.
inline std::optional<Shown> OpenStartDialog(ProgramWindows& windows) {
  const POINT openDisplay = focuslinex::kButtonFaces[1];
  if (!ClickAt(openDisplay.x + 20, openDisplay.y)) return std::nullopt;
  auto start = windows.AwaitNew(Captioned(564));
  EXPECT_TRUE(start) << "no start dialog";
  return start;
}

// "Define a new session" in the start dialog, and the choice of channel set
// and screens it opens.
inline std::optional<Shown> OpenScreenChoice(ProgramWindows& windows, const Shown& start) {
  if (!ClickIn(start, TemplatePlaces(CStartSession::IDD).Centre(CStartSession::kNewSessionId))) return std::nullopt;
  auto screens = windows.AwaitNew(Captioned(196));
  EXPECT_TRUE(screens) << "no screen choice";
  return screens;
}

// The first start makes the client database and shows the file-names hint,
// which goes with its OK.
inline testing::AssertionResult AwaitFirstStart(ProgramWindows& windows) {
  if (!focuslinex::WaitForLauncher(std::chrono::steady_clock::now(), kPatience))
    return testing::AssertionFailure() << "no launcher";
  if (testing::AssertionResult hint = DismissFileNamesHint(false); !hint) return hint;
  windows.KnowAllShown();
  return testing::AssertionSuccess();
}

// The encoders are new to this client's sessions: their type is confirmed.
// The dialog fits itself to the encoders: its caption is clicked and its
// default button, OK, pressed with the keyboard.
inline testing::AssertionResult ConfirmEncoders(ProgramWindows& windows) {
  const auto confirmation = windows.AwaitNew(DialogOf(CCheckEncoderType::IDD));
  if (!confirmation) return testing::AssertionFailure() << "no encoder confirmation";
  if (!ClickIn(*confirmation, POINT{confirmation->rect.width / 2, 8}) || !Xdo("key Return"))
    return testing::AssertionFailure() << "no confirmation";
  return testing::AssertionSuccess();
}

// A session window's start on a machine without a sound device: its sound
// error box comes next, painted over what the program shows (its face and
// its red error sign are on the screen) and holding the keyboard, whose
// Return answers it.
inline testing::AssertionResult AnswerSoundError(ProgramWindows& windows, const std::string& step) {
  const auto box = windows.AwaitNew(ProgramMessage());
  if (!box) return testing::AssertionFailure() << "no sound error";
  const auto painted = [&](const display::ScreenCapture& screen) {
    const RECT whole = WholeOf(*box);
    const RECT sign{whole.left, whole.top, whole.left + 60, whole.top + 70};
    return IsDialogFace(screen.At(whole.left + 8, whole.bottom - 8)) &&
           AreaOf(screen, RGB(255, 0, 0), sign).right > 0;
  };
  const bool shown = AwaitScreen(painted, std::chrono::seconds(20));
  SaveRoadStep(step + "-sound-error");
  if (!shown) return testing::AssertionFailure() << "the sound error box is not painted on the screen";
  if (!AwaitFocus(*box)) return testing::AssertionFailure() << "the sound error box has not the keyboard";
  if (!Xdo("key Return") || !windows.AwaitGone(*box)) return testing::AssertionFailure() << "Return left the box";
  return testing::AssertionSuccess();
}

// Stop, clicked, and a full save chosen in the question that follows.
inline testing::AssertionResult StopWithFullSave(ProgramWindows& windows, const Shown& session) {
  const auto stopButton = ToolBarButton(session, kStopRed);
  if (!stopButton) return testing::AssertionFailure() << "no Stop button";
  if (!ClickAt(stopButton->x, stopButton->y)) return testing::AssertionFailure() << "no click on Stop";
  const auto save = windows.AwaitNew(DialogOf(CSaveSession::IDD));
  if (!save) return testing::AssertionFailure() << "no save question";
  SaveRoadStep("8-save");
  if (!ClickIn(*save, TemplatePlaces(CSaveSession::IDD).Centre(CSaveSession::kFirstId)))
    return testing::AssertionFailure() << "no click on the full save";
  return testing::AssertionSuccess();
}

// The replay closed, no other session, the reminder to switch the encoders
// off read; the launcher is back.
inline testing::AssertionResult CloseReplay(ProgramWindows& windows, const Shown& replay) {
  if (!ClickIn(replay, POINT{replay.rect.width / 2, 8}) || !Xdo("key alt+F4"))
    return testing::AssertionFailure() << "no close";
  const auto another = windows.AwaitNew(ProgramMessage());
  if (!another) SaveRoadStep("13-no-question");
  if (!another) return testing::AssertionFailure() << "no question of another session";
  SaveRoadStep("13-another");
  if (!ClickIn(*another, MessageBoxButton(*another, 1, 2))) return testing::AssertionFailure() << "no No";
  const auto reminder = windows.AwaitNew(ProgramMessage());
  if (!reminder) return testing::AssertionFailure() << "no reminder";
  if (!ClickIn(*reminder, MessageBoxButton(*reminder, 0, 1))) return testing::AssertionFailure() << "no OK";
  if (!AwaitScreen(focuslinex::LauncherShown)) return testing::AssertionFailure() << "the launcher did not come back";
  return testing::AssertionSuccess();
}

// The launcher's exit button, and the program's end.
inline testing::AssertionResult ExitProgram(testx::ChildProcess& program) {
  const POINT exit = focuslinex::kButtonFaces[5];
  if (!ClickAt(exit.x + 20, exit.y)) return testing::AssertionFailure() << "no click on exit";
  if (program.WaitFor(kPatience) != std::optional<int>(0)) return testing::AssertionFailure() << "no clean end";
  return testing::AssertionSuccess();
}

}  // namespace focuslinex
