// The recorder card dialog over drives that the tests make: a temporary
// folder plays the card in a removable drive, and the card's session
// manager is the real one behind the device bridge loaded by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DialogDriving.h"
#include "SessionEnvironment.h"
#include "clients/CCompactFlash.h"
#include "clients/CCompactFlashRebuild.h"
#include "com/ServerFolder.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "dialogs/CInputString.h"
#include "dialogs/CWarningDlg.h"
#include "review/CSelectChannelSet.h"
#include "session/CSelectClient.h"
#include "session/CSelectSessionToDownload.h"
#include "gdi/WindowDc.h"
#include "mfc/COleDateTime.h"
#include "session/SessionDevices.h"
#include "win32/Drives.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;

using testsupport::Text;

std::u16string Formatted(int number, const std::u16string& insert) {
  CString text;
  text.Format(LoadLangString(number), insert.c_str());
  return std::u16string(static_cast<LPCTSTR>(text));
}

class CompactFlashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    base_ = sessiontest::DataRoot().parent_path() / "drives";
    fs::create_directories(base_);
  }
  void TearDown() override {
    win32::SetDriveTable(std::nullopt);
    if (bridgeLoaded_) UnloadDeviceBridge();
  }

  // A drive of the table, its root a fresh folder under the test's own.
  fs::path AddDrive(char16_t letter, UINT type, const std::u16string& device) {
    const fs::path root = base_ / std::string(1, char(letter));
    fs::create_directories(root);
    drives_.push_back({letter, root.string(), type, device});
    win32::SetDriveTable(drives_);
    return root;
  }
  fs::path AddCard(char16_t letter) { return AddDrive(letter, DRIVE_REMOVABLE, u"\\Device\\Harddisk1"); }

  void LoadBridge() {
    ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);
    const fs::path bridge = sessiontest::AppFolder() / "libDevbridge.so";
    if (!fs::exists(bridge)) fs::create_symlink(AURELON_REAL_DEVBRIDGE, bridge);
    ASSERT_TRUE(LoadDeviceBridge(nullptr, false));
    bridgeLoaded_ = true;
  }

  // Runs the dialog and presses one of its buttons, then closes it.
  void Press(int button) {
    responder.OnDialog(CCompactFlash::IDD, [button](HWND dialog) -> win32::ModalAnswer {
      ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      return IDCANCEL;
    }, 1);
    CCompactFlash card(nullptr);
    card.DoModal();
  }

  void ChooseRebuildMode(int mode) {
    responder.OnDialog(CCompactFlashRebuild::IDD, [mode](HWND dialog) -> win32::ModalAnswer {
      EXPECT_EQ(::IsDlgButtonChecked(dialog, CCompactFlashRebuild::kUpdateId), BST_CHECKED) << "update by default";
      std::filesystem::create_directories(AURELON_RENDER_DIR);
      RenderWindowToPng(dialog, fs::path(AURELON_RENDER_DIR) / "CompactFlashRebuild.png");
      ::CheckRadioButton(dialog, CCompactFlashRebuild::kUpdateId, CCompactFlashRebuild::kCreateId,
                         mode == CCompactFlashRebuild::kCreateMode ? CCompactFlashRebuild::kCreateId
                                                                    : CCompactFlashRebuild::kUpdateId);
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, 1);
  }

  int Count(const std::u16string& textPart) const {
    int count = 0;
    for (const auto& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox && request.text.find(textPart) != std::u16string::npos) ++count;
    return count;
  }

  static std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  win32::ScriptedResponder responder;
  fs::path base_;
  std::vector<win32::DriveEntry> drives_{{u'C', "/", DRIVE_FIXED, u"\\Device\\HarddiskVolume1"}};
  bool bridgeLoaded_ = false;
};

// Whether a control's area of the dialog's picture holds dark ink (its
// text) beside its background.
bool HasDarkInk(HDC picture, HWND dialog, int control) {
  RECT area{}, window{};
  ::GetWindowRect(::GetDlgItem(dialog, control), &area);
  ::GetWindowRect(dialog, &window);
  ::OffsetRect(&area, -window.left, -window.top);
  // Inside the button frames, whose shadows are dark too.
  for (int y = area.top + 4; y < area.bottom - 4; ++y)
    for (int x = area.left + 4; x < area.right - 4; ++x) {
      const COLORREF c = GetPixel(picture, x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 150) return true;
    }
  return false;
}

// The dialog as the user sees it: the prompt and the three buttons carry
// their texts, all three enabled, and opening it forgets
// the current script, channel set and favourite.
TEST_F(CompactFlashTest, TheDialogShowsItsTextsAndForgetsTheCurrentChoices) {
  Program().m_strCurrentScriptFile = _T("walk.prt");
  Program().m_strCurrentChannelSetFile = _T("set.chs");
  responder.OnDialog(CCompactFlash::IDD, [](HWND dialog) -> win32::ModalAnswer {
    TCHAR caption[128] = {};
    ::GetWindowText(dialog, caption, 128);
    EXPECT_EQ(std::u16string(caption), Text(676));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, CCompactFlash::kDownloadButton)));
    std::filesystem::create_directories(AURELON_RENDER_DIR);
    EXPECT_TRUE(RenderWindowToPng(dialog, fs::path(AURELON_RENDER_DIR) / "CompactFlash.png"));
    const HBITMAP shot = RenderWindowToBitmap(dialog);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    for (int control : {int(CCompactFlash::kPromptId), int(CCompactFlash::kPrepareButton),
                        int(CCompactFlash::kClockButton), int(IDCANCEL)})
      EXPECT_TRUE(HasDarkInk(dc, dialog, control)) << control;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
    return IDCANCEL;
  }, 1);
  CCompactFlash card(nullptr);
  card.DoModal();
  EXPECT_TRUE(Program().m_strCurrentScriptFile.IsEmpty());
  EXPECT_TRUE(Program().m_strCurrentChannelSetFile.IsEmpty());
}

// Only removable drives that are not floppy drives count; with the ask
// flag only those holding a master file, each confirmed by the user.
TEST_F(CompactFlashTest, TheCardDriveIsARemovableNonFloppyDriveTheUserConfirms) {
  std::ofstream(AddDrive(u'D', DRIVE_REMOVABLE, u"\\Device\\Floppy0") / "Old.msf") << "m";
  AddCard(u'E');
  std::ofstream(AddCard(u'F') / "Flash.msf") << "m";
  std::ofstream(AddDrive(u'G', DRIVE_CDROM, u"\\Device\\CdRom0") / "Disc.msf") << "m";
  std::ofstream(AddCard(u'H') / "Second.msf") << "m";
  CCompactFlash card(nullptr);

  TCHAR drive = 0;
  ASSERT_TRUE(card.FindCardDrive(drive, false));
  EXPECT_EQ(drive, u'E');
  EXPECT_TRUE(responder.Requests().empty());

  responder.OnMessageBox(Formatted(2213, u"F:\\Flash.msf"), IDNO, 1);
  responder.OnMessageBox(Formatted(2213, u"H:\\Second.msf"), IDYES, 1);
  ASSERT_TRUE(card.FindCardDrive(drive, true));
  EXPECT_EQ(drive, u'H');
  EXPECT_EQ(responder.Requests().size(), 2u) << "the floppy and CD drives are never offered";

  CString path;
  responder.OnMessageBox(Formatted(2213, u"F:\\Flash.msf"), IDYES, 1);
  ASSERT_TRUE(card.LocateMasterFile(path, CString()));
  EXPECT_EQ(std::u16string(path), u"F:\\Flash.msf");

  responder.OnMessageBox(Text(2213).substr(0, 20), IDNO);
  responder.OnCommonDialog(u"Open", IDCANCEL);
  EXPECT_FALSE(card.LocateMasterFile(path, CString())) << "no card taken and no file chosen";

  win32::SetDriveTable(std::vector<win32::DriveEntry>{drives_.front()});
  EXPECT_FALSE(card.FindCardDrive(drive, false));
}

// Create mode empties the card after one question and makes a new master
// file that the session manager opens.
TEST_F(CompactFlashTest, PreparingANewCardEmptiesItAndCreatesTheMasterFile) {
  ASSERT_NO_FATAL_FAILURE(LoadBridge());
  const fs::path card = AddCard(u'E');
  std::ofstream(card / "Flash.msf") << "old";
  std::ofstream(card / "notes.txt") << "n";
  fs::create_directories(card / "Old");
  std::ofstream(card / "Old" / "a.ssf") << "a";
  ChooseRebuildMode(CCompactFlashRebuild::kCreateMode);
  responder.OnMessageBox(Text(679).substr(0, 30), IDYES, 1);
  responder.OnFileDialog(u"Save As", u"New.msf", 1);
  responder.OnMessageBox(Formatted(690, u"E:\\").substr(0, 40), IDYES, 1);
  responder.OnMessageBox(Text(687).substr(0, 30), IDOK, 1);
  responder.OnMessageBox(Text(688), IDOK, 1);
  Press(CCompactFlash::kPrepareButton);

  EXPECT_EQ(Count(Text(690).substr(0, 30)), 1) << "asked once, not once per entry";
  EXPECT_EQ(Count(Text(688)), 1);
  EXPECT_EQ(Entries(card), std::vector<std::string>{"New.msf"});
  const DeviceFunctionTable& bridge = acq::Acquisition().m_deviceFunctions;
  ASSERT_TRUE(bridge.SetRecordedSessionRoot(u"E:\\New.msf"));
  EXPECT_EQ(bridge.GetRecordedSessionCount(), 0);
}

// What stops a preparation before anything is rebuilt: a nested folder the
// card cannot lose (686), a fixed drive (691), a No to the emptying.
TEST_F(CompactFlashTest, APreparationThatCannotEmptyTheCardRebuildsNothing) {
  ASSERT_NO_FATAL_FAILURE(LoadBridge());
  const fs::path card = AddCard(u'E');
  fs::create_directories(card / "Old" / "Deeper");
  std::ofstream(card / "Old" / "Deeper" / "x.ssf") << "x";
  const fs::path fixed = base_ / "fixed";
  fs::create_directories(fixed);
  struct Case {
    std::u16string chosen;
    INT_PTR emptyAnswer;
    int stopText;  // 0: none
  };
  const Case cases[] = {
      {u"E:\\Flash.msf", IDYES, 686},
      {u"E:\\Flash.msf", IDNO, 0},
      {u"C:" + win32::WindowsPath((fixed / "Flash.msf").string()), IDYES, 691},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win32::NativePath(c.chosen));
    win32::ScriptedResponder local;
    local.OnDialog(CCompactFlashRebuild::IDD, [](HWND dialog) -> win32::ModalAnswer {
      ::CheckRadioButton(dialog, CCompactFlashRebuild::kUpdateId, CCompactFlashRebuild::kCreateId,
                         CCompactFlashRebuild::kCreateId);
      ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    });
    local.OnDialog(CCompactFlash::IDD, [](HWND dialog) -> win32::ModalAnswer {
      ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(CCompactFlash::kPrepareButton, BN_CLICKED), 0);
      return IDCANCEL;
    });
    local.OnMessageBox(Text(679).substr(0, 30), IDYES);
    local.OnFileDialog(u"Save As", c.chosen);
    local.OnMessageBox(Text(690).substr(0, 30), c.emptyAnswer);
    local.OnMessageBox(u"", IDOK);
    CCompactFlash dialog(nullptr);
    dialog.DoModal();
    std::u16string boxes;
    for (const auto& request : local.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes += request.text + u"\n";
    if (c.stopText != 0) {
      EXPECT_NE(boxes.find(Text(c.stopText)), std::u16string::npos) << win32::ToUtf8(boxes);
    }
    EXPECT_EQ(boxes.find(Text(687).substr(0, 30)), std::u16string::npos) << "nothing is rebuilt";
    EXPECT_TRUE(fs::exists(card / "Old" / "Deeper" / "x.ssf"));
    EXPECT_FALSE(fs::exists(card / "Flash.msf"));
  }
}

// Update mode on a recorded card: a chosen file that does not exist is
// reported and the choice comes back at its drive's root; the master file
// keeps its size and is ready for new recordings.
TEST_F(CompactFlashTest, UpdatingACardFindsItsMasterFileAndMakesItReady) {
  ASSERT_NO_FATAL_FAILURE(LoadBridge());
  const fs::path card = AddCard(u'E');
  const fs::path stored = base_ / "stored";
  fs::create_directories(stored);
  ASSERT_TRUE(sim::WriteFileBytes((stored / "Card.msf").string(),
                                  sim::MasterSessionFile({sim::TypicalSession(64), sim::TypicalSession(126, {5})})));
  const auto size = fs::file_size(stored / "Card.msf");
  ChooseRebuildMode(CCompactFlashRebuild::kUpdateMode);
  responder.OnFileDialog(u"Open", u"E:\\Missing.msf", 1);
  responder.OnMessageBox(Text(189) + u"E:\\Missing.msf", IDOK, 1);
  const std::u16string storedPath = u"C:" + win32::WindowsPath((stored / "Card.msf").string());
  responder.OnFileDialog(u"Open", storedPath, 1);
  responder.OnMessageBox(Text(687).substr(0, 30), IDOK, 1);
  responder.OnMessageBox(Text(688), IDOK, 1);
  Press(CCompactFlash::kPrepareButton);

  EXPECT_EQ(Count(Text(688)), 1);
  const DeviceFunctionTable& bridge = acq::Acquisition().m_deviceFunctions;
  ASSERT_TRUE(bridge.SetRecordedSessionRoot(storedPath.c_str()));
  EXPECT_EQ(bridge.GetRecordedSessionCount(), 0);
  EXPECT_EQ(fs::file_size(stored / "Card.msf"), size);
}

// The clock: the box comes filled with the current time, and OK on it sets
// the recorder's clock and reports what the recorder answers.
TEST_F(CompactFlashTest, TheRecorderClockTakesTheTypedTimeAndReportsItBack) {
  ASSERT_NO_FATAL_FAILURE(LoadBridge());
  const fs::path card = AddCard(u'E');
  ASSERT_TRUE(sim::WriteFileBytes((card / "Flash.msf").string(), sim::MasterSessionFile({sim::TypicalSession(64)})));
  responder.OnMessageBox(Formatted(2213, u"E:\\Flash.msf"), IDYES, 1);
  std::u16string typed;
  responder.OnDialog(CInputString::IDD, [&](HWND box) -> win32::ModalAnswer {
    TCHAR text[64] = {};
    ::GetDlgItemText(box, CInputString::kEditId, text, 64);
    typed = text;
    ::SendMessage(box, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  }, 1);
  responder.OnMessageBox(Text(705), IDOK, 1);
  Press(CCompactFlash::kClockButton);

  ASSERT_FALSE(typed.empty());
  COleDateTime now = COleDateTime::GetCurrentTime();
  COleDateTime shown;
  ASSERT_TRUE(shown.ParseDateTime(typed.c_str()));
  EXPECT_LT(std::abs(double(now) - double(shown)) * 86400.0, 120.0) << "pre-filled with the current time";
  EXPECT_EQ(Count(Text(705) + typed), 1);
}

// The transcribed session's conversion refuses a missing channel set (text
// 189 with its name), makes no folder then, and never touches a session
// folder that is already there.
TEST_F(CompactFlashTest, TheConversionRefusesAMissingChannelSetAndAnExistingFolder) {
  const fs::path folder = sessiontest::DataRoot() / "Clients" / "12" / "Sess0003";
  double duration = 10;
  bool openSession = true;
  responder.OnMessageBox(u"", IDOK);
  EXPECT_FALSE(ConvertTranscribedSession(_T("none.chs"), _T("C:\\none.ssf"), sessiontest::SuitePath(folder), duration,
                                         openSession, nullptr));
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(Count(Text(189) + u"none.chs"), 1);

  sessiontest::WriteFile(sessiontest::DataRoot() / "Channels" / "set.chs", "");
  fs::create_directories(folder);
  std::ofstream(folder / "Session.dat") << "kept";
  ConvertTranscribedSession(_T("set.chs"), _T("C:\\none.ssf"), sessiontest::SuitePath(folder), duration, openSession,
                            nullptr);
  EXPECT_EQ(sessiontest::ReadFile(folder / "Session.dat"), "kept");
}

}  // namespace
