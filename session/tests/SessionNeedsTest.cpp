// What a session's screens need from the computer, asked of stand-in
// drives, sound devices and cameras.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafiles/LanguageTexts.h"
#include "session/CFocuslineDlg.h"
#include "session/SessionNeeds.h"
#include "win32/Responder.h"

namespace {

struct NeedsCase {
  const char* name;
  SessionNeeds needs;
  int cdDrives;
  bool audioCd;
  int dvds;
  bool syncSensor;
  int captureDevices;
  int previewAnswer;  // -1 cancels
  INT_PTR answer;     // to any question
  int result;
  // The number of the text in the language library.
  int text;  // the box shown, 0 none
  // The camera count left in the needs after the check, compared only in rows that end in
  // kNeedsMet.
  int cameraCount;
  int previewedFor;  // the count the preview was run for, 0 not run
  int drivesOffered = 0;  // times the audio CD drive choice was offered
  bool drivePicked = false;
};

SessionNeeds Needs(bool cd, bool dvd, bool sync, int cameras) {
  SessionNeeds needs;
  needs.needsAudioCd = cd;
  needs.needsDvd = dvd;
  needs.needsSyncSensor = sync;
  needs.cameraCount = cameras;
  return needs;
}

// In TwoCamerasOneDeviceYesPreviewsTwo, two cameras are needed and one device is found: question
// 721 is answered yes, the preview is still run for 2, and the needs come back with 1 camera. With
// no device at all, a yes skips the preview and leaves 0 cameras, although the row's preview
// answer is 1.
const NeedsCase kNeedsCases[] = {
    {"NoCdDriveGoesBack", Needs(true, false, false, 0), 0, false, 0, false, 0, 0, IDOK, kNeedsDeclined, 778, 0, 0},
    {"NoAudioCdAndNoDrivePickedEndsTheRoad", Needs(true, false, false, 0), 1, false, 0, false, 0, 0, IDOK,
     kNeedsCancelled, 0, 0, 0, 1, false},
    {"NoAudioCdButADrivePickedGoesOn", Needs(true, false, false, 0), 1, false, 0, false, 0, 0, IDOK, kNeedsMet, 0, 0,
     0, 1, true},
    {"TheOnlyDrivesAudioCdIsFound", Needs(true, false, false, 0), 1, true, 0, false, 0, 0, IDOK, kNeedsMet, 0, 0, 0},
    {"OfTwoDrivesOneIsPicked", Needs(true, false, false, 0), 2, true, 0, false, 0, 0, IDOK, kNeedsMet, 0, 0, 0, 1,
     true},
    {"OfTwoDrivesNoneIsPicked", Needs(true, false, false, 0), 2, true, 0, false, 0, 0, IDOK, kNeedsCancelled, 0, 0, 0,
     1, false},
    {"NoDvdNoGoesBack", Needs(false, true, false, 0), 0, false, 0, false, 0, 0, IDNO, kNeedsDeclined, 538, 0, 0},
    {"NoDvdYesGoesOn", Needs(false, true, false, 0), 0, false, 0, false, 0, 0, IDYES, kNeedsMet, 711, 0, 0},
    {"NoSyncSensorCancelGoesBack", Needs(false, false, true, 0), 0, false, 0, false, 0, 0, IDCANCEL, kNeedsDeclined,
     2199, 0, 0},
    {"TheSyncSensorIsFound", Needs(false, false, true, 0), 0, false, 0, true, 0, 0, IDOK, kNeedsMet, 0, 0, 0},
    {"TwoCamerasOneDeviceYesPreviewsTwo", Needs(false, false, false, 2), 0, false, 0, false, 1, 1, IDYES, kNeedsMet,
     721, 1, 2},
    {"OneCameraNoDeviceYesOpensWithNone", Needs(false, false, false, 1), 0, false, 0, false, 0, 1, IDYES, kNeedsMet,
     721, 0, 0},
    {"OneCameraNoDeviceNoGoesBack", Needs(false, false, false, 1), 0, false, 0, false, 0, 1, IDNO, kNeedsDeclined,
     721, 1, 0},
    {"APreviewCancelledEndsTheRoad", Needs(false, false, false, 1), 0, false, 0, false, 1, -1, IDOK, kNeedsCancelled,
     0, 1, 1},
};

class NeedsTable : public ::testing::TestWithParam<NeedsCase> {
 protected:
  // The probes are shared by the whole process and hold references to locals of the test body, so
  // they must not stay in place after it.
  void TearDown() override { ResetSessionNeedsProbes(); }
};

TEST_P(NeedsTable, AsksWhatIsMissing) {
  const NeedsCase& c = GetParam();
  int previewedFor = 0;
  int drivesOffered = 0;
  SessionNeedsProbes& probes = TheSessionNeedsProbes();
  probes.chooseAudioCdDrive = [&](HWND) {
    // Counted because being offered the choice and picking a drive are separate results: a lone
    // drive that holds an audio CD is taken with no offer, while two drives lead to one.
    ++drivesOffered;
    return c.drivePicked;
  };
  probes.countCdDrives = [&] { return c.cdDrives; };
  probes.findAudioCd = [&] { return c.audioCd; };
  probes.scanDvdDrives = [&] { return c.dvds; };
  probes.soundDevices = [&] {
    // The sensor is recognised by its sound device's name, so the two cases differ only in whether
    // this entry is listed.
    return c.syncSensor ? std::vector<std::u16string>{u"Speakers", u"USB Audio CODEC  Analog"}
                        : std::vector<std::u16string>{u"Speakers"};
  };
  probes.countCaptureDevices = [&] { return c.captureDevices; };
  probes.previewCameras = [&](CFocuslineDlg&, int needed) {
    previewedFor = needed;
    return c.previewAnswer;
  };
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", c.answer);
  CFocuslineDlg launcher(nullptr, nullptr);
  // A copy, since the check changes the needs it is given and the row is constant.
  SessionNeeds needs = c.needs;
  EXPECT_EQ(CheckSessionNeeds(launcher, needs), c.result);
  const auto requests = responder.Requests();
  if (c.text == 0) {
    EXPECT_TRUE(requests.empty());
  } else {
    // Must stop the test on failure, because the next line reads the first request.
    ASSERT_EQ(requests.size(), 1u);
    // Looks for the first 40 characters of the text anywhere in the box, so whatever follows them
    // is not compared.
    EXPECT_NE(requests[0].text.find(LoadLangString(c.text).Left(40).GetString()), std::u16string::npos);
  }
  if (c.result == kNeedsMet) EXPECT_EQ(needs.cameraCount, c.cameraCount);
  EXPECT_EQ(previewedFor, c.previewedFor);
  EXPECT_EQ(drivesOffered, c.drivesOffered);
}

// The row names become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NeedsTable, ::testing::ValuesIn(kNeedsCases),
                         [](const ::testing::TestParamInfo<NeedsCase>& info) { return std::string(info.param.name); });

// The needs are built afresh in each round, so the single box at the end shows that the check
// remembers the warning outside them. The tray lock, by contrast, is asked for in both rounds.
TEST(SessionNeedsChecks, AFoundDvdLocksItsTrayAndTheDefaultDeviceWarningComesOncePerRun) {
  SessionNeedsProbes& probes = TheSessionNeedsProbes();
  probes.scanDvdDrives = [] { return 1; };
  // The sensor's device comes first here, where the table lists the speakers first.
  probes.soundDevices = [] { return std::vector<std::u16string>{u"USB Audio CODEC  Analog", u"Speakers"}; };
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  CFocuslineDlg launcher(nullptr, nullptr);
  for (int run = 0; run < 2; ++run) {
    SessionNeeds needs = Needs(false, true, true, 0);
    needs.warnDefaultAudio = true;
    EXPECT_EQ(CheckSessionNeeds(launcher, needs), kNeedsMet);
    EXPECT_TRUE(needs.lockDvdTray);
  }
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_NE(responder.Requests()[0].text.find(LoadLangString(1085).Left(40).GetString()), std::u16string::npos);
  // This test has no fixture to put the probes back.
  ResetSessionNeedsProbes();
}

}  // namespace
