// The preferences: which page opens, the keyboard's page changes, the
// automatic pause period's check, and what OK stores.
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>

#include "LauncherSupport.h"
#include "RenderEngine/CSelectCodecDlg.h"
#include "SessionEnvironment.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "dialogs/CCheckEncoderType.h"
#include "datafiles/LanguageTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "session/CGlobalPreferences.h"
#include "datafiles/GlobalOptions.h"
#include "session/MainSettingsFile.h"
#include "win32/Input.h"
#include "win32/Path.h"
#include "win32/Profile.h"

namespace fs = std::filesystem;
using namespace sessiontest;

namespace {

using Driver = std::function<void(CGlobalPreferences&, HWND)>;

// Opens the real preferences dialog on a fresh data folder, works its pages as a user would, and
// checks where the choices end up. A test sets GlobalOptions, then calls Run with a driver that
// presses controls on the pages and closes the dialog. After that it compares the global options,
// the main settings file and the [Settings] row of the client database, which are separate stores
// that OK has to keep in step. Dialogs and message boxes opened on the way are answered by the
// scripted responder, which also records them.
class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshDataRoot("en_US.UTF-8");
    MakeClientDatabase(DataRoot() / "csdb.qzr", Program().m_dbClients);
    CRecSettings row(&Program().m_dbClients);
    ASSERT_TRUE(row.Open(CADORecordset::openTable, _T("[Settings]"), false));
    // The table needs one row with default values, since the tests read the stored options back
    // from it.
    row.AddNew();
    row.Update();
    row.Close();
    // The options are global, so a previous test's choices would otherwise show up as the starting
    // state of this one.
    GlobalOptions = TGlobalOptions();
  }
  // The program's database object outlives the test, and the next SetUp opens it again on a new
  // file.
  void TearDown() override { Program().m_dbClients.Close(); }

  // Opens the preferences at the page given and runs the driver inside.
  INT_PTR Run(int firstPage, const Driver& driver) {
    CGlobalPreferences preferences(firstPage, nullptr);
    responder_.OnDialog(CGlobalPreferences::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      driver(preferences, dialog);
      return std::nullopt;
    }, 1);
    return preferences.DoModal();
  }
  static int ShownTab(HWND dialog) {
    return static_cast<int>(::SendDlgItemMessage(dialog, CGlobalPreferences::kTabId, TCM_GETCURSEL, 0, 0));
  }
  // Buttons on a page are children of that page, so its window is passed as the dialog for them.
  static void Press(HWND dialog, int id) { ::SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0); }
  // A key with Ctrl held, as the dialog's keyboard filter sees it.
  static void CtrlKey(CGlobalPreferences& preferences, HWND dialog, WORD key, bool shift = false) {
    // The filter receives only the key's own message; Ctrl and Shift have to be down in the
    // keyboard state beforehand, and are released again so that they do not leak into later input.
    win32::test::KeyDown(dialog, VK_CONTROL);
    if (shift) win32::test::KeyDown(dialog, VK_SHIFT);
    MSG msg{dialog, WM_KEYDOWN, key, 0};
    // The message goes straight to the filter, bypassing the message loop; TRUE means it was taken
    // as a page change and would not reach the control.
    EXPECT_TRUE(static_cast<CWnd&>(preferences).PreTranslateMessage(&msg));
    // Lets messages that are still queued run before the caller reads the tab.
    win32::test::PumpMessages();
    if (shift) win32::test::KeyUp(dialog, VK_SHIFT);
    win32::test::KeyUp(dialog, VK_CONTROL);
  }
  static CString IniText(const char* key) {
    // The default "<missing>" tells a key that was never written from one written with an empty
    // value.
    TCHAR value[MAX_PATH] = {};
    GetPrivateProfileString(_T("ADVANCED_OPTIONS"), CString(key), _T("<missing>"), value, MAX_PATH,
                            MainSettingsFilePath());
    return value;
  }

  win32::ScriptedResponder responder_;
};

TEST_F(Preferences, TheFirstPageFollowsTheOpenersChoiceOrTheLastChoice) {
  // The remembered page is static and survives each dialog, so the test starts from a known value.
  CGlobalPreferences::s_nRememberedPage = 1;
  Run(0, [](CGlobalPreferences&, HWND dialog) {
    EXPECT_EQ(ShownTab(dialog), 0);
    Press(dialog, IDCANCEL);
  });
  Run(-1, [](CGlobalPreferences& preferences, HWND dialog) {
    EXPECT_EQ(ShownTab(dialog), 1);
    EXPECT_TRUE(preferences.m_pageNotifications.IsWindowVisible());
    EXPECT_FALSE(preferences.m_pageGeneral.IsWindowVisible());
    // Chosen in an opening without a page: remembered.
    preferences.SendMessage(CGlobalPreferences::kSelectPageMessage, 2);
    EXPECT_TRUE(preferences.m_pageAdvanced.IsWindowVisible());
    Press(dialog, IDCANCEL);
  });
  // A page chosen in an opening that named its page must not replace the remembered one, which the
  // next opening checks.
  Run(0, [](CGlobalPreferences& preferences, HWND dialog) {
    preferences.SendMessage(CGlobalPreferences::kSelectPageMessage, 1);
    Press(dialog, IDCANCEL);
  });
  // Page 3 is outside 0 to 2. Tab 2 is the choice made in the -1 opening; tab 1 here would mean
  // that the choice in the opening just before had been remembered.
  Run(3, [](CGlobalPreferences&, HWND dialog) {
    EXPECT_EQ(ShownTab(dialog), 2);
    Press(dialog, IDCANCEL);
  });
}

// Forward from the last page 2 leads to 0, back from 0 leads to 2, and one more step back to 1, so
// both ends are crossed.
TEST_F(Preferences, CtrlKeysWrapAroundThePages) {
  Run(2, [](CGlobalPreferences& preferences, HWND dialog) {
    CtrlKey(preferences, dialog, VK_NEXT);
    EXPECT_EQ(ShownTab(dialog), 0);
    CtrlKey(preferences, dialog, VK_TAB, true);
    EXPECT_EQ(ShownTab(dialog), 2);
    CtrlKey(preferences, dialog, VK_PRIOR);
    EXPECT_EQ(ShownTab(dialog), 1);
    Press(dialog, IDCANCEL);
  });
}

struct PeriodCase {
  bool autoPause;
  const char16_t* period;
  bool accepted;
  // The text expected in the settings file after the dialog, "<missing>" where the period was
  // refused.
  const char* stored;
};

class PeriodCheck : public Preferences, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeriodCheck, OnlyAnAutomaticPauseNeedsAPeriodInRange) {
  const PeriodCase& c = GetParam();
  responder_.OnMessageBox(std::u16string(LoadLangString(2614).GetString()), IDOK);
  const INT_PTR result = Run(2, [&](CGlobalPreferences& preferences, HWND dialog) {
    // Automatic pause is off in the default options, so one click turns it on.
    if (c.autoPause) Press(preferences.m_pageAdvanced.m_hWnd, COptionsPageAdvanced::kAutoPause);
    preferences.m_pageAdvanced.SetDlgItemText(COptionsPageAdvanced::kPeriod, c.period);
    Press(dialog, IDOK);
    // A refused period must leave the dialog open. The driver then has to cancel it, which is why
    // the result expected below is IDCANCEL.
    if (!c.accepted) {
      EXPECT_TRUE(::IsWindow(dialog));
      Press(dialog, IDCANCEL);
    }
  });
  EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
  // The preferences dialog itself is one request; a refusal adds the message box as the second.
  EXPECT_EQ(responder_.Requests().size(), c.accepted ? 1u : 2u);
  EXPECT_EQ(GlobalOptions.Auto_Pause, c.accepted && c.autoPause ? 1 : 0);
  EXPECT_EQ(IniText("Auto_Pause_Period"), CString(c.stored));
}

// With automatic pause on, 0.5 and 2000 are out of range and "none" is no number, while 1800
// passes. With it off, 0.5 is stored unchecked. Accepted values are written with three decimals.
INSTANTIATE_TEST_SUITE_P(Periods, PeriodCheck,
                         ::testing::Values(PeriodCase{true, u"0.5", false, "<missing>"},
                                           PeriodCase{true, u"2000", false, "<missing>"},
                                           PeriodCase{true, u"none", false, "<missing>"},
                                           PeriodCase{false, u"0.5", true, "0.500"},
                                           PeriodCase{true, u"1800", true, "1800.000"}));

// Neither number is among the choices of its list, so OK stores 0, the system's ANSI code page, in
// place of keeping a value that the page cannot show.
TEST_F(Preferences, UnlistedCodePagesFallBackToAnsi) {
  GlobalOptions.FileTextFormat = 1234;
  GlobalOptions.Excel_Export_Code_Page = 1201;
  EXPECT_EQ(Run(2, [](CGlobalPreferences&, HWND dialog) { Press(dialog, IDOK); }), IDOK);
  EXPECT_EQ(GlobalOptions.FileTextFormat, 0);
  EXPECT_EQ(GlobalOptions.Excel_Export_Code_Page, 0);
  EXPECT_EQ(IniText("Excel_Export_Code_Page"), CString("0"));
  CRecSettings row(&Program().m_dbClients);
  ASSERT_TRUE(row.Open(CADORecordset::openTable, _T("[Settings]"), true));
  EXPECT_EQ(row.FileTextFormat, 0);
}

// Without automatic screen resizing the picture group is hidden, and the earlier choice 1 must
// become 0 though the user never saw it.
TEST_F(Preferences, AHiddenBackgroundPictureChoiceStoresKeep) {
  GlobalOptions.ScreenAutoResizing = 0;
  GlobalOptions.BGR_Picture_Option = 1;
  EXPECT_EQ(Run(2, [](CGlobalPreferences& preferences, HWND dialog) {
              EXPECT_FALSE(preferences.m_pageAdvanced.GetDlgItem(COptionsPageAdvanced::kPictureGroup)->IsWindowVisible());
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_EQ(GlobalOptions.BGR_Picture_Option, 0);
  EXPECT_EQ(IniText("BGR_Picture_Option"), CString("0"));
}

TEST_F(Preferences, ADeclinedDvdModeChangePutsTheRadioBack) {
  // The same question comes twice; the answers are used in the order given, first No, then Yes.
  responder_.OnMessageBox(std::u16string(LoadLangString(2661).GetString()), IDNO, 1);
  responder_.OnMessageBox(std::u16string(LoadLangString(2661).GetString()), IDYES, 1);
  EXPECT_EQ(Run(2, [](CGlobalPreferences& preferences, HWND dialog) {
              CWnd& page = preferences.m_pageAdvanced;
              Press(page.m_hWnd, COptionsPageAdvanced::kCodecDvd);
              // The click has already moved the radio when the question appears, so No has to
              // restore both buttons. The second click then starts from the same state as the
              // first.
              EXPECT_EQ(page.IsDlgButtonChecked(COptionsPageAdvanced::kVlcDvd), BST_CHECKED);
              EXPECT_EQ(page.IsDlgButtonChecked(COptionsPageAdvanced::kCodecDvd), BST_UNCHECKED);
              Press(page.m_hWnd, COptionsPageAdvanced::kCodecDvd);
              EXPECT_EQ(page.IsDlgButtonChecked(COptionsPageAdvanced::kCodecDvd), BST_CHECKED);
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_EQ(GlobalOptions.DVD_Mode, 1);
}

// The codecs button of the Advanced page: the installed decoders after the
// system's default, the one set preselected (the default identifier, never
// installed, preselects the default), OK storing the choice in a settings
// file it makes when there is none and deleting the DVD bookmarks even for
// an unchanged choice; Cancel changes nothing.
TEST_F(Preferences, TheCodecsButtonStoresTheDecoderChosen) {
  const fs::path plugins = DataRoot() / "vlc-plugins";
  fs::create_directories(plugins / "codec");
  // Empty files are enough, as only the names count: "libmpeg2" becomes "liblibmpeg2_plugin.so".
  // The third, mpg123, decodes audio and must not appear in the list.
  for (const char* module : {"libmpeg2", "avcodec", "mpg123"})
    std::ofstream(plugins / "codec" / (std::string("lib") + module + "_plugin.so"));
  CSelectCodecDlg::s_pluginFolder = plugins.string();
  const fs::path bookmark = DataRoot() / "Clients" / "7" / "QZDVDBookmarks.bmk";
  struct Case {
    const char* stored;  // nullptr: no settings file
    int expectedSelection;
    int pick;  // -1: Cancel
    const char* expectedStored;
  };
  // List positions are 0 for the default, 1 for avcodec and 2 for libmpeg2. The cases choose a
  // decoder with no file present, confirm an unchanged one, go back to the default, stored as "0",
  // and cancel a dialog that would otherwise keep libmpeg2.
  const Case cases[] = {{nullptr, 0, 1, "avcodec"}, {"libmpeg2", 2, 2, "libmpeg2"}, {"avcodec", 1, 0, "0"},
                        {"libmpeg2", 2, -1, "libmpeg2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no settings file");
    // Each case starts without the file the previous one left, and gets one only if it names a
    // stored decoder.
    fs::remove(win32::NativePath(MainSettingsFilePath().GetString()));
    if (c.stored) WritePrivateProfileString(_T("DVD_CODEC"), _T("Codec_GUID"), CString(c.stored), MainSettingsFilePath());
    // The bookmark is made anew for each case, because an OK in the previous one has deleted it.
    fs::create_directories(bookmark.parent_path());
    std::ofstream(bookmark) << "state";
    std::vector<CString> shown;
    // Neither a list position nor LB_ERR, which is -1, so a codec dialog that never opened cannot
    // pass for a selection.
    int selected = -2;
    responder_.OnDialog(CSelectCodecDlg::IDD, [&](HWND choice) -> win32::ModalAnswer {
      const HWND list = ::GetDlgItem(choice, CSelectCodecDlg::kDecoderList);
      for (LRESULT i = 0; i < ::SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        TCHAR text[128] = {};
        ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        shown.push_back(text);
      }
      selected = static_cast<int>(::SendMessage(list, LB_GETCURSEL, 0, 0));
      if (c.pick >= 0) ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(c.pick), 0);
      ::SendDlgItemMessage(choice, c.pick >= 0 ? IDOK : IDCANCEL, BM_CLICK, 0, 0);
      return std::nullopt;
    }, 1);
    Run(2, [](CGlobalPreferences& preferences, HWND dialog) {
      EXPECT_TRUE(preferences.m_pageAdvanced.GetDlgItem(COptionsPageAdvanced::kDvdCodecs)->IsWindowEnabled());
      Press(preferences.m_pageAdvanced.m_hWnd, COptionsPageAdvanced::kDvdCodecs);
      // The preferences are cancelled in each case, so a stored decoder shows that the codec
      // dialog's own OK writes it at once.
      Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(shown, (std::vector<CString>{LoadLangString(2488), _T("FFmpeg libavcodec (MPEG-2)"), _T("libmpeg2 (MPEG-1/2)")}));
    EXPECT_EQ(selected, c.expectedSelection);
    TCHAR value[64] = {};
    GetPrivateProfileString(_T("DVD_CODEC"), _T("Codec_GUID"), _T(""), value, 64, MainSettingsFilePath());
    EXPECT_EQ(CString(value), CString(c.expectedStored));
    EXPECT_EQ(fs::exists(bookmark), c.pick < 0);
  }
  // The file made for the choice is UTF-16 with its byte-order mark.
  fs::remove(win32::NativePath(MainSettingsFilePath().GetString()));
  responder_.OnDialog(CSelectCodecDlg::IDD, [&](HWND choice) -> win32::ModalAnswer {
    ::SendDlgItemMessage(choice, IDOK, BM_CLICK, 0, 0);
    return std::nullopt;
  }, 1);
  Run(2, [](CGlobalPreferences& preferences, HWND dialog) {
    Press(preferences.m_pageAdvanced.m_hWnd, COptionsPageAdvanced::kDvdCodecs);
    Press(dialog, IDCANCEL);
  });
  // Read in binary, so the first two bytes arrive unchanged. They are compared as unsigned, since
  // a signed char would hold 0xFF as -1.
  std::ifstream made(win32::NativePath(MainSettingsFilePath().GetString()), std::ios::binary);
  char bom[2] = {};
  made.read(bom, 2);
  EXPECT_EQ(static_cast<unsigned char>(bom[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bom[1]), 0xFE);
}

TEST_F(Preferences, OkStoresTheNotificationsAndUnitsInTheirStores) {
  EXPECT_EQ(Run(0, [](CGlobalPreferences& preferences, HWND dialog) {
              Press(preferences.m_pageGeneral.m_hWnd, COptionsPageGeneral::kFahrenheit);
              // The notch starts switched on, so this click turns it off and 0 is expected.
              Press(preferences.m_pageGeneral.m_hWnd, COptionsPageGeneral::kNotchEMG);
              Press(preferences.m_pageNotifications.m_hWnd, 1911);
              Press(preferences.m_pageNotifications.m_hWnd, 1926);
              Press(dialog, IDOK);
            }),
            IDOK);
  EXPECT_EQ(GlobalOptions.TemperatureScale, 1);
  EXPECT_EQ(GlobalOptions.NotchEMG, 0);
  EXPECT_EQ(GlobalOptions.Show_Stop_Recording_Confirm, 1);
  EXPECT_EQ(GlobalOptions.Internet_Connection_Message, 0);
  TCHAR value[8] = {};
  // Read directly, because IniText looks only in the ADVANCED_OPTIONS section.
  GetPrivateProfileString(_T("GENERAL_OPTIONS"), _T("Internet_Connection_Message"), _T(""), value, 8,
                          MainSettingsFilePath());
  EXPECT_EQ(CString(value), CString("0"));
  CRecSettings row(&Program().m_dbClients);
  ASSERT_TRUE(row.Open(CADORecordset::openTable, _T("[Settings]"), true));
  // The units and the notch go to the database row as well as to the global options.
  EXPECT_EQ(row.TemperatureScale, TRUE);
  EXPECT_EQ(row.NotchEMG, FALSE);
}

// What the OpenGL probe of a case reports.
struct OpenGLProbeCase {
  const char* name;
  bool answers;
  bool verticalSync;
  bool warningOffered;
};

// The probe is a plain function without a context argument, so the current case reaches it through
// this pointer, which must be set before the dialog opens.
const OpenGLProbeCase* openGLProbeCase = nullptr;

// Reports version 1.4 even when it answers false, so the preview has a major version to show in
// the case without an answer.
bool ProbeOfTheCase(HWND, int& major, int& minor, bool& verticalSync) {
  major = 1;
  minor = 4;
  verticalSync = openGLProbeCase->verticalSync;
  return openGLProbeCase->answers;
}

// The OpenGL warning is offered, and previewed with the probe's version,
// unless the probe answers with vertical synchronisation on.
TEST_F(Preferences, TheOpenGLWarningFollowsTheProbe) {
  // The first case has synchronisation on but no answer: the warning must still be offered, so the
  // flag counts only when the probe has answered.
  const OpenGLProbeCase cases[] = {
      {"no answer", false, true, true},
      {"synchronisation off", true, false, true},
      {"synchronisation on", true, true, false},
  };
  // The probe is a static member shared by later dialogs, so the real one is kept and put back at
  // the end.
  const auto realProbe = COptionsPageNotifications::s_probeOpenGL;
  COptionsPageNotifications::s_probeOpenGL = ProbeOfTheCase;
  for (const OpenGLProbeCase& probe : cases) {
    SCOPED_TRACE(probe.name);
    openGLProbeCase = &probe;
    // Stays -1 if no preview opens, as expected where the warning is not offered; otherwise it
    // takes the probe's major version, 1.
    int previewedMajor = -1;
    responder_.OnDialog(CShowFileNamesPopup::IDD, [&](HWND hint) -> win32::ModalAnswer {
      previewedMajor = static_cast<CShowFileNamesPopup*>(CWnd::FromHandle(hint))->m_nOpenGLMajor;
      // Here the answer itself closes the hint, so no button has to be pressed in it.
      return IDOK;
    }, 1);
    Run(1, [&](CGlobalPreferences& preferences, HWND dialog) {
      CWnd& page = preferences.m_pageNotifications;
      EXPECT_EQ(page.GetDlgItem(COptionsPageNotifications::kOpenGLCheck)->IsWindowEnabled(), probe.warningOffered);
      EXPECT_EQ(page.GetDlgItem(COptionsPageNotifications::kOpenGLPreview)->IsWindowEnabled(), probe.warningOffered);
      if (probe.warningOffered) Press(page.m_hWnd, COptionsPageNotifications::kOpenGLPreview);
      Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(previewedMajor, probe.warningOffered ? 1 : -1);
  }
  COptionsPageNotifications::s_probeOpenGL = realProbe;
}

// Every warning's text keeps clear of its preview button: the last of its
// ink lies a few pixels left of the button, and the check box stands level
// with it.
TEST_F(Preferences, TheWarningsKeepClearOfTheirPreviewButtons) {
  // Opened at the notifications page, since a page has to be showing for its warnings to be drawn.
  Run(1, [&](CGlobalPreferences& preferences, HWND dialog) {
    CWnd& page = preferences.m_pageNotifications;
    ASSERT_TRUE(RenderWindowToPng(dialog, std::filesystem::path(AURELON_RENDER_DIR) / "preferences-notifications.png"));
    const HBITMAP shot = RenderWindowToBitmap(dialog);
    const HDC dc = CreateCompatibleDC(nullptr);
    // GetPixel reads from a device context, so the bitmap is selected into one; the old object is
    // kept for putting back before the context is deleted.
    const HGDIOBJ old = SelectObject(dc, shot);
    RECT outer{};
    ::GetWindowRect(dialog, &outer);
    const auto place = [&](int id) {
      RECT r{};
      ::GetWindowRect(page.GetDlgItem(id)->m_hWnd, &r);
      // Screen coordinates are moved to the dialog's outer corner, which is where the bitmap's
      // pixel 0,0 lies.
      OffsetRect(&r, -outer.left, -outer.top);
      return r;
    };
    for (const auto& warning : COptionsPageNotifications::kWarnings) {
      SCOPED_TRACE(warning.checkId);
      const RECT check = place(warning.checkId), button = place(warning.previewId);
      int lastInk = -1;
      // Scans the full height of the check box and across to the button's left edge, keeping the
      // rightmost dark column found in any row.
      for (LONG y = check.top; y < check.bottom; ++y)
        for (LONG x = check.left; x < button.left; ++x) {
          const COLORREF c = GetPixel(dc, x, y);
          // Dark means a colour sum below 300 out of 765: a grey of 99 counts with 297, a grey of
          // 128 with 384 does not, so light backgrounds and faint edge smoothing are ignored.
          if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) lastInk = std::max<int>(lastInk, x);
        }
      EXPECT_GE(lastInk, 0) << "no text";
      // For a button starting at 200 the last ink may lie at 196, which leaves three clear
      // columns, 197 to 199.
      EXPECT_LE(lastInk, button.left - 4) << "the text runs up to the button";
      // Comparing the sums compares the centres without halving: 10 to 20 and 8 to 22 both give
      // 30.
      EXPECT_EQ(check.top + check.bottom, button.top + button.bottom) << "level with the button";
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
    Press(dialog, IDCANCEL);
  });
}

TEST_F(Preferences, TheEncoderTypePreviewStoresNothing) {
  // Opens the table anew on each call, so it reads what is stored and not a cached row. It uses
  // EXPECT because a fatal assertion cannot stand in a function that returns a value.
  const auto storedAsk = [] {
    CRecSettings row(&Program().m_dbClients);
    EXPECT_TRUE(row.Open(CADORecordset::openTable, _T("[Settings]"), true));
    return row.ShowVerificationOnStart;
  };
  const auto askBefore = storedAsk();
  int shown = 0;
  responder_.OnDialog(CCheckEncoderType::IDD, [&](HWND confirmation) -> win32::ModalAnswer {
    // Counting the openings keeps the test honest: had the preview never appeared, the stored
    // value would be unchanged as well.
    ++shown;
    ::SendDlgItemMessage(confirmation, CCheckEncoderType::kDoNotShowId, BM_CLICK, 0, 0);
    ::SendDlgItemMessage(confirmation, IDOK, BM_CLICK, 0, 0);
    return std::nullopt;
  }, 1);
  Run(1, [](CGlobalPreferences& preferences, HWND dialog) {
    Press(preferences.m_pageNotifications.m_hWnd, COptionsPageNotifications::kEncoderTypePreview);
    // Ticking "do not show" and pressing OK in the preview must leave the stored setting alone,
    // and cancelling here means the preferences' own OK plays no part in the result.
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(storedAsk(), askBefore);
}

}  // namespace
