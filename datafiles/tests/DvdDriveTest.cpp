// DVD drive handling against a drive list, a mount table and a tray of the
// test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "win32/DisplayHooks.h"
#include "win32/Profile.h"
#include "win32/UserCursor.h"
#include "win32/Utf.h"

using namespace testenv;
namespace fs = std::filesystem;

namespace {

// The recorder is a free function with no fixture to reach, so its calls go into a static list.
// The list outlives each test, which is why SetUp has to empty it.
std::vector<std::pair<std::string, bool>>& TrayCalls() {
  static std::vector<std::pair<std::string, bool>> calls;
  return calls;
}
bool RecordingTray(const std::string& device, bool lock) {
  TrayCalls().emplace_back(device, lock);
  return true;
}

// Points the DVD code at a folder tree of its own. SetUp creates neither the drive list nor the
// mount table: Drives writes the one and Disc the other, so a test that leaves out a call runs
// with that source missing.
class DvdDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = FreshFolder("dvd system");
    // The real sources must be copied before the next statement overwrites them, since TearDown
    // can only put back what was saved here.
    saved_ = DvdSystemSources();
    DvdSystemSources() = {(root_ / "cdrom-info").string(), (root_ / "block").string(), (root_ / "mounts").string(),
                          (root_ / "dev").string(), RecordingTray};
    fs::create_directories(root_ / "dev");
    fs::create_directories(root_ / "block");
    TrayCalls().clear();
    LockDvdTray(0);  // as the launcher does at start: no lock left over
    // A release goes to the tray even when nothing is locked, so the call above may have been
    // recorded. Emptying the list again makes the expected lists begin with the test's own calls.
    TrayCalls().clear();
    // A marker value: a scan that finds no video disc has to leave it in place.
    Program().m_strVideoDvdDrive = _T("earlier");
  }
  void TearDown() override { DvdSystemSources() = saved_; }

  // Several drives go into one call with tabs between them, as in "sr1\tsr0". A second call would
  // replace the list, not extend it.
  void Drives(const std::string& names) { WriteFile(root_ / "cdrom-info", "CD-ROM information\n\ndrive name:\t" + names + "\n"); }
  // Mounts a disc in the drive: a folder with the files given.
  fs::path Disc(const std::string& drive, std::initializer_list<const char*> files) {
    // The blank in the folder name is deliberate: the mount table then holds "media\040sr0", and
    // the disc is found only if the reader turns the escape back into a blank.
    const fs::path mount = root_ / ("media " + drive);
    fs::create_directories(mount / "VIDEO_TS");
    for (const char* file : files) WriteFile(mount / "VIDEO_TS" / file, "ifo");
    // Lines gather in mounts_ and the whole table is rewritten, so a second disc leaves the first
    // one mounted.
    mounts_ += EscapedBlanks((root_ / "dev" / drive).string()) + " " + EscapedBlanks(mount.string()) + " udf ro 0 0\n";
    WriteFile(root_ / "mounts", mounts_);
    return mount;
  }
  static std::string EscapedBlanks(std::string text) {
    // The search resumes at the place just replaced. The replacement holds no blank, so it moves
    // on to the next one and ends: "a b c" becomes "a\040b\040c".
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at)) text.replace(at, 1, "\\040");
    return text;
  }
  std::string Device(const char* name) { return (root_ / "dev" / name).string(); }

  fs::path root_;
  std::string mounts_ = "proc /proc proc rw 0 0\n";
  DvdSystem saved_;
};

TEST_F(DvdDriveTest, NoDriveOrNoVideoDiscFindsNothingAndKeepsTheDrive) {
  EXPECT_EQ(ScanDvdDrives(), 0);
  Drives("sr0");
  Disc("sr0", {"VIDEO_TS.IFO"});  // without VTS_01_0.IFO: no video DVD
  EXPECT_EQ(ScanDvdDrives(), 0);
  EXPECT_EQ(Program().m_strVideoDvdDrive, CString(_T("earlier")));
  // With no video disc to be found, a lock request must neither reach the tray nor leave the state
  // marked as locked.
  LockDvdTray(1);
  EXPECT_TRUE(TrayCalls().empty());
  EXPECT_FALSE(IsDvdTrayLocked());
}

TEST_F(DvdDriveTest, LastVideoDiscFoundIsTheDrive) {
  Drives("sr1\tsr0");
  Disc("sr1", {"VIDEO_TS.IFO", "VTS_01_0.IFO"});
  // Lower-case names here against upper-case ones on sr1: a count of 2 shows that case doesn't
  // matter. The list names sr0 last, so this disc wins.
  const fs::path second = Disc("sr0", {"video_ts.ifo", "vts_01_0.ifo"});
  EXPECT_EQ(ScanDvdDrives(), 2);
  EXPECT_EQ(Program().m_strVideoDvdDrive, SuitePath(second));
  // The program keeps the mount folder while the tray needs the device, so both have to come from
  // the same line of the mount table.
  EXPECT_EQ(GetDvdDevice(), CString(std::u16string_view(win32::FromUtf8(Device("sr0")))));
}

std::vector<UINT_PTR>& ShownCursors() {
  static std::vector<UINT_PTR> shapes;
  return shapes;
}

TEST_F(DvdDriveTest, ScanShowsTheBusyCursorAndPutsThePreviousOneBack) {
  Drives("sr0");
  Disc("sr0", {"VIDEO_TS.IFO", "VTS_01_0.IFO"});
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  // The cursors the user is shown, as a display would be told of them.
  static const win32::DisplayHooks display{
      [](HWND) {}, [](HWND) {}, [](HWND, const RECT&) {}, [](HWND, LPCTSTR, LPCTSTR, UINT) { return IDOK; },
      [] { ShownCursors().push_back(win32::ShownCursorShape()); }};
  // The arrow set above belongs to the preparation. Clearing the list and removing the hooks
  // straight after the scan leaves just the changes the scan made: wait, then arrow.
  ShownCursors().clear();
  win32::InstallDisplayHooks(&display);
  const int found = ScanDvdDrives();
  win32::InstallDisplayHooks(nullptr);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(ShownCursors(), (std::vector<UINT_PTR>{reinterpret_cast<UINT_PTR>(IDC_WAIT),
                                                   reinterpret_cast<UINT_PTR>(IDC_ARROW)}));
}

// Drives isn't called, so the names can only come from the block folder. The entry sda has no disc
// mounted, and the 1 counted is sr0.
TEST_F(DvdDriveTest, DrivesFromBlockDevicesWhenTheKernelListIsMissing) {
  fs::create_directories(root_ / "block" / "sr0");
  fs::create_directories(root_ / "block" / "sda");
  Disc("sr0", {"VIDEO_TS.IFO", "VTS_01_0.IFO"});
  EXPECT_EQ(ScanDvdDrives(), 1);
}

TEST_F(DvdDriveTest, TrayIsLockedOnceAndReleasedEvenWhenNotLocked) {
  Drives("sr0");
  Disc("sr0", {"VIDEO_TS.IFO", "VTS_01_0.IFO"});
  // The test makes no scan of its own. The four requests, release, lock, lock, release, give three
  // tray calls, because the second lock finds the tray already locked.
  LockDvdTray(0);
  LockDvdTray(1);
  LockDvdTray(1);
  EXPECT_TRUE(IsDvdTrayLocked());
  LockDvdTray(0);
  EXPECT_FALSE(IsDvdTrayLocked());
  const std::vector<std::pair<std::string, bool>> expected = {
      {Device("sr0"), false}, {Device("sr0"), true}, {Device("sr0"), false}};
  EXPECT_EQ(TrayCalls(), expected);
}

// A tray marked locked by a use that ended without releasing it: once the
// drive is forgotten, the next lock is sent to the drive found again.
TEST_F(DvdDriveTest, AForgottenDriveIsFoundAndLockedAgain) {
  Drives("sr0");
  Disc("sr0", {"VIDEO_TS.IFO", "VTS_01_0.IFO"});
  LockDvdTray(1);
  // Forgetting drops the lock mark without a tray call: the expected list has two locks with no
  // release between them. Were the mark kept, the second lock would be swallowed.
  ForgetDvdDrive();
  EXPECT_FALSE(IsDvdTrayLocked());
  EXPECT_EQ(Program().m_strVideoDvdDrive, CString());
  EXPECT_EQ(GetDvdDevice(), CString());
  LockDvdTray(1);
  EXPECT_TRUE(IsDvdTrayLocked());
  const std::vector<std::pair<std::string, bool>> expected = {{Device("sr0"), true}, {Device("sr0"), true}};
  EXPECT_EQ(TrayCalls(), expected);
  LockDvdTray(0);
}

TEST_F(DvdDriveTest, ReadableFiles) {
  WriteFile(root_ / "file", "x");
  EXPECT_TRUE(IsFileReadable(SuitePath(root_ / "file")));
  EXPECT_FALSE(IsFileReadable(SuitePath(root_ / "missing")));
  EXPECT_FALSE(IsFileReadable(CString()));
  // The name alone has 300 characters, more than MAX_PATH allows, and must give a plain false.
  EXPECT_FALSE(IsFileReadable(SuitePath(root_) + _T("\\") + CString(_T('a'), 300)));
}

TEST_F(DvdDriveTest, CodecClassId) {
  const CString ini = g_strDataRoot + _T("\\Focusline.ini");
  // The file goes first so that the fallback is tested with no key at all. An empty value then
  // counts as missing, while "{1234}" comes back as it stands, with no check of its form.
  DeleteFile(ini);
  const CString fallback = _T("{F8904F1F-0371-4471-8866-90E6281ABDB6}");
  EXPECT_EQ(GetDvdCodecGuid(), fallback);
  WritePrivateProfileString(_T("DVD_CODEC"), _T("Codec_GUID"), _T(""), ini);
  EXPECT_EQ(GetDvdCodecGuid(), fallback);
  WritePrivateProfileString(_T("DVD_CODEC"), _T("Codec_GUID"), _T("{1234}"), ini);
  EXPECT_EQ(GetDvdCodecGuid(), CString(_T("{1234}")));
  DeleteFile(ini);
}

TEST_F(DvdDriveTest, BookmarksOfEveryClientAreDeleted) {
  const fs::path clients = DataRoot() / "Clients";
  fs::create_directories(clients / "7" / "Sess0001");
  // Names that tell the rules apart: the ending is matched with its case and its dot, so
  // "notes.BMK" and "bmk" stay, and the session folder below the client is searched too.
  for (const char* name : {"7/QZDVDBookmarks.bmk", "7/notes.BMK", "7/a.bmk", "7/bmk", "7/Sess0001/deep.bmk",
                           "7/Sess0001/Session.dat"}) {
    WriteFile(clients / name, "x");
  }
  DeleteClientDvdBookmarks();
  EXPECT_FALSE(fs::exists(clients / "7/QZDVDBookmarks.bmk"));
  EXPECT_FALSE(fs::exists(clients / "7/a.bmk"));
  EXPECT_FALSE(fs::exists(clients / "7/Sess0001/deep.bmk"));
  EXPECT_TRUE(fs::exists(clients / "7/notes.BMK"));
  EXPECT_TRUE(fs::exists(clients / "7/bmk"));
  EXPECT_TRUE(fs::exists(clients / "7/Sess0001/Session.dat"));
  EXPECT_EQ(fs::current_path(), AppFolder());
}

}  // namespace
