// The report options dialog: what it offers for each availability mask and
// mode, how the graph families' boxes follow their check boxes, the options
// handed back on OK and Cancel, and the template copy laid for Word output.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ReviewDialogTest.h"
#include "TempDir.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "reports/CPrintSession.h"
#include "reports/SessionReportSections.h"
#include "win32/FileApi.h"
#include "win32/Path.h"

namespace {

namespace fs = std::filesystem;
using reviewtest::ItemText;
using reviewtest::Text;
using Dlg = CPrintSession;

// IsWindowVisible also needs the parents to be visible, so this tells something about an item only
// while the dialog itself is shown, inside the callback given to Run.
bool Shown(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
bool Usable(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
bool Checked(HWND dialog, int id) { return ::SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
// BM_CLICK acts as a click and notifies the dialog, so its handlers run; setting the check state
// directly would change the box without them. The same call presses OK.
void Toggle(HWND dialog, int id) { ::SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0); }

// The report format is a global that outlives a test, so it goes back to 0 here; otherwise a Word
// format set by one test would make the next one's OK lay a template copy.
class PrintSession : public reviewtest::ReviewDialogTest {
 protected:
  void TearDown() override {
    g_AcquisitionConfig.ReportFormat = 0;
    ReviewDialogTest::TearDown();
  }
};

constexpr int kAllFamilies = Dlg::kGraphs | Dlg::kHistograms | Dlg::kSea | Dlg::kLissajous;
// Each item here is checked in each case, for being shown and for being enabled. An ID absent from
// a case's sets is thus expected to be shown and usable, and an item added here has to be
// considered in all cases.
const int kOptionItems[] = {Dlg::kMarkersId,      Dlg::kFiltersId,          Dlg::kSensorLocationsId,
                            Dlg::kGraphOptionsGroupId, Dlg::kGraphsId,      Dlg::kGraphWholeId,
                            Dlg::kGraphSecondId,  Dlg::kGraphSizeId,        Dlg::kUnusedSizeId,
                            Dlg::kHistogramsId,   Dlg::kHistogramWholeId,   Dlg::kHistogramSizeId,
                            Dlg::kSeaId,          Dlg::kLissajousId,        Dlg::kSeaGroupId,
                            Dlg::kSeaWholeId,     Dlg::kSeaSecondId,        Dlg::kSeaSizeId};

// The cases list exceptions to a fully shown and enabled dialog, and each case opens a dialog of
// its own.
TEST_F(PrintSession, OffersWhatTheMaskModeAndSessionAllow) {
  // Hidden and disabled are independent: in notes_only the markers box is shown but disabled,
  // while the filters box is hidden and still counts as enabled. A set must name an ID for each of
  // the two states it is in.
  struct Case {
    const char* name;
    WORD mask;
    bool openDisplay, segment, multiSettings;
    int saved;
    std::set<int> hidden, disabled;
    int secondGraphText, secondHistogramText;
  };
  // The first two cases have the same mask and differ in the saved options. With nothing saved the
  // families start unchecked, which disables their size boxes and the graph and histogram time
  // options, but leaves the shared SEA time options enabled until a click.
  const Case cases[] = {
      {"script_all_saved", WORD(0x1FF), false, false, false, 0x1FF, {Dlg::kUnusedSizeId}, {Dlg::kUnusedSizeId}, 642,
       642},
      {"script_nothing_saved", WORD(0x1FF), false, false, false, 0, {Dlg::kUnusedSizeId},
       {Dlg::kUnusedSizeId, Dlg::kGraphWholeId, Dlg::kGraphSecondId, Dlg::kGraphSizeId, Dlg::kHistogramWholeId,
        Dlg::kHistogramSizeId, Dlg::kSeaSizeId},
       642, 642},
      // Nothing but notes: no filters, locations, nor any graph family.
      {"notes_only", WORD(0x001), false, false, false, 0,
       {Dlg::kFiltersId, Dlg::kSensorLocationsId, Dlg::kGraphOptionsGroupId, Dlg::kGraphsId, Dlg::kGraphWholeId,
        Dlg::kGraphSecondId, Dlg::kGraphSizeId, Dlg::kUnusedSizeId, Dlg::kHistogramsId, Dlg::kHistogramWholeId,
        Dlg::kHistogramSizeId, Dlg::kSeaId, Dlg::kLissajousId, Dlg::kSeaGroupId, Dlg::kSeaWholeId, Dlg::kSeaSecondId,
        Dlg::kSeaSizeId},
       {Dlg::kMarkersId, Dlg::kUnusedSizeId, Dlg::kGraphWholeId, Dlg::kGraphSecondId, Dlg::kGraphSizeId,
        Dlg::kHistogramWholeId, Dlg::kHistogramSizeId, Dlg::kSeaSizeId},
       642, 642},
      // Lissajous alone still shows the shared group; open display hides
      // its time options and renames the other families' second option.
      {"open_display_lissajous", WORD(Dlg::kNotes | Dlg::kGraphs | Dlg::kHistograms | Dlg::kLissajous | Dlg::kFilters),
       true, false, false, Dlg::kLissajous,
       {Dlg::kSensorLocationsId, Dlg::kUnusedSizeId, Dlg::kSeaId, Dlg::kSeaWholeId, Dlg::kSeaSecondId},
       {Dlg::kMarkersId, Dlg::kUnusedSizeId, Dlg::kGraphWholeId, Dlg::kGraphSecondId, Dlg::kGraphSizeId,
        Dlg::kHistogramWholeId, Dlg::kHistogramSizeId, Dlg::kSeaWholeId, Dlg::kSeaSecondId},
       826, 2092},
      // The segment statistics dialog's mask: no markers, no time options.
      {"segment", WORD(0x005 | kAllFamilies), false, true, false, 0x1FF,
       {Dlg::kMarkersId, Dlg::kFiltersId, Dlg::kSensorLocationsId, Dlg::kUnusedSizeId, Dlg::kGraphWholeId,
        Dlg::kGraphSecondId, Dlg::kHistogramWholeId, Dlg::kSeaWholeId, Dlg::kSeaSecondId},
       {Dlg::kMarkersId, Dlg::kUnusedSizeId, Dlg::kSeaWholeId, Dlg::kSeaSecondId}, 642, 642},
      // A multi-settings review reports no filters even when the screen has them.
      {"multi_settings", WORD(Dlg::kNotes | Dlg::kFilters | Dlg::kMarkers), false, false, true,
       Dlg::kFilters | Dlg::kMarkers,
       {Dlg::kFiltersId, Dlg::kSensorLocationsId, Dlg::kGraphOptionsGroupId, Dlg::kGraphsId, Dlg::kGraphWholeId,
        Dlg::kGraphSecondId, Dlg::kGraphSizeId, Dlg::kUnusedSizeId, Dlg::kHistogramsId, Dlg::kHistogramWholeId,
        Dlg::kHistogramSizeId, Dlg::kSeaId, Dlg::kLissajousId, Dlg::kSeaGroupId, Dlg::kSeaWholeId, Dlg::kSeaSecondId,
        Dlg::kSeaSizeId},
       {Dlg::kUnusedSizeId, Dlg::kGraphWholeId, Dlg::kGraphSecondId, Dlg::kGraphSizeId, Dlg::kHistogramWholeId,
        Dlg::kHistogramSizeId, Dlg::kSeaSizeId},
       642, 642},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Dlg dialog(nullptr, test.mask, test.openDisplay);
    // Set before Run, since the dialog takes its first state from these members when it opens.
    dialog.m_nSavedOptions = test.saved;
    dialog.m_bSegmentMode = test.segment;
    dialog.m_bMultiSettingsReview = test.multiSettings;
    Run(dialog, Dlg::IDD, [&](HWND hwnd) {
      EXPECT_EQ(ItemText(hwnd, Dlg::kIntroId), Text(368));
      for (int id : kOptionItems) {
        EXPECT_EQ(Shown(hwnd, id), !test.hidden.count(id)) << "shown " << id;
        EXPECT_EQ(Usable(hwnd, id), !test.disabled.count(id)) << "enabled " << id;
      }
      EXPECT_EQ(ItemText(hwnd, Dlg::kGraphSecondId), Text(test.secondGraphText));
      EXPECT_EQ(ItemText(hwnd, Dlg::kHistogramSecondId), Text(test.secondHistogramText));
      // Statistics are offered only when the session has them.
      EXPECT_EQ(Usable(hwnd, Dlg::kStatisticsId), (test.mask & Dlg::kStatistics) != 0);
      Render(hwnd, (std::string("PrintSession_") + test.name + ".png").c_str());
    });
  }
}

// Clicks through the families in one open dialog, so each step starts from the state the previous
// one left. SEA and Lissajous share one set of boxes, which has to stay usable while either is
// checked.
TEST_F(PrintSession, FamilyBoxesFollowTheirCheckBoxes) {
  Dlg dialog(nullptr, WORD(0x1FF), false);
  dialog.m_nSavedOptions = Dlg::kSea | Dlg::kLissajous;
  dialog.m_nSeaLissajousOriginalSize = 1;
  // Graphs are not among the saved options, so this size has to wait until the graphs box is
  // checked below.
  dialog.m_nGraphOriginalSize = 1;
  Run(dialog, Dlg::IDD, [&](HWND hwnd) {
    EXPECT_TRUE(Checked(hwnd, Dlg::kSeaSizeId));
    Toggle(hwnd, Dlg::kLissajousId);  // SEA still checked: nothing changes
    EXPECT_TRUE(Usable(hwnd, Dlg::kSeaSizeId));
    EXPECT_TRUE(Checked(hwnd, Dlg::kSeaSizeId));
    EXPECT_TRUE(Usable(hwnd, Dlg::kSeaSecondId));
    // Lissajous was cleared above, so this click clears the last family that used the shared
    // boxes.
    Toggle(hwnd, Dlg::kSeaId);  // both clear
    EXPECT_FALSE(Usable(hwnd, Dlg::kSeaSizeId));
    EXPECT_FALSE(Checked(hwnd, Dlg::kSeaSizeId));
    EXPECT_FALSE(Usable(hwnd, Dlg::kSeaWholeId));
    Toggle(hwnd, Dlg::kLissajousId);
    // Lissajous alone is enough to bring the shared boxes back.
    EXPECT_TRUE(Usable(hwnd, Dlg::kSeaSizeId));
    EXPECT_TRUE(Usable(hwnd, Dlg::kSeaWholeId));
    // Graphs checked take their preset size; cleared, the box is cleared.
    Toggle(hwnd, Dlg::kGraphsId);
    EXPECT_TRUE(Checked(hwnd, Dlg::kGraphSizeId));
    EXPECT_TRUE(Usable(hwnd, Dlg::kGraphSecondId));
    Toggle(hwnd, Dlg::kGraphsId);
    EXPECT_FALSE(Checked(hwnd, Dlg::kGraphSizeId));
    EXPECT_FALSE(Usable(hwnd, Dlg::kGraphSizeId));
    Toggle(hwnd, Dlg::kHistogramsId);
    EXPECT_TRUE(Usable(hwnd, Dlg::kHistogramSizeId));
    // This test presets no histogram size, so the box is clicked by hand before its family is
    // cleared; the checks below want it clear and disabled.
    Toggle(hwnd, Dlg::kHistogramSizeId);
    Toggle(hwnd, Dlg::kHistogramsId);
    EXPECT_FALSE(Checked(hwnd, Dlg::kHistogramSizeId));
    EXPECT_FALSE(Usable(hwnd, Dlg::kHistogramWholeId));
  });
}

// Reads the members after Run has returned, when the dialog's windows are gone, so the choices
// must have been copied out of the controls before that.
TEST_F(PrintSession, OkAndCancelHandBackTheOptions) {
  {
    // Cancel (or closing) still yields the chosen bits and sizes.
    Dlg dialog(nullptr, WORD(0x1FF), false);
    dialog.m_nSavedOptions = Dlg::kNotes | Dlg::kHistograms;
    dialog.m_nHistogramOriginalSize = 1;
    dialog.m_nGraphOriginalSize = 1;
    EXPECT_EQ(Run(dialog, Dlg::IDD, [&](HWND hwnd) {
      // Histograms are saved with size 1, so this click takes the check away and the member must
      // come back as 0.
      Toggle(hwnd, Dlg::kHistogramSizeId);
      Toggle(hwnd, Dlg::kFiltersId);
      ::SendMessage(hwnd, WM_CLOSE, 0, 0);
    }), IDCANCEL);
    // The two saved bits remain and the click on filters adds the third.
    EXPECT_EQ(dialog.m_nOptions, Dlg::kNotes | Dlg::kHistograms | Dlg::kFilters);
    EXPECT_EQ(dialog.m_nHistogramOriginalSize, 0);
    // The graphs family is unchecked, so its box is clear despite the preset of 1.
    EXPECT_EQ(dialog.m_nGraphOriginalSize, 0);  // always read from its box
    EXPECT_TRUE(boxes.empty());
  }
  {
    Dlg dialog(nullptr, WORD(0x1FF), false);
    dialog.m_nSavedOptions = Dlg::kGraphs | Dlg::kSea;
    dialog.m_nSeaLissajousOriginalSize = 1;
    EXPECT_EQ(Run(dialog, Dlg::IDD, [&](HWND hwnd) {
      // The click on a second option is expected back as mode 1. Histograms are left alone and
      // keep mode 0, which shows that the families' modes are separate.
      Toggle(hwnd, Dlg::kGraphSecondId);
      Toggle(hwnd, Dlg::kSeaSecondId);
      Toggle(hwnd, Dlg::kSensorLocationsId);
      Toggle(hwnd, IDOK);
    }), IDOK);
    EXPECT_EQ(dialog.m_nOptions, Dlg::kGraphs | Dlg::kSea | Dlg::kSensorLocations);
    EXPECT_EQ(dialog.m_nGraphMode, 1);
    EXPECT_EQ(dialog.m_nHistogramMode, 0);
    EXPECT_EQ(dialog.m_nSeaLissajousMode, 1);
    EXPECT_EQ(dialog.m_nSeaLissajousOriginalSize, 1);
  }
}

// With no option chosen, OK asks first. No keeps the dialog open, and it then ends as IDCANCEL;
// Yes ends it with IDOK and an option value of 0.
TEST_F(PrintSession, NoOptionAsksBeforeAnEmptyReport) {
  for (const INT_PTR answer : {IDNO, IDYES}) {
    Dlg dialog(nullptr, WORD(0x1FF), false);
    bool stayed = false;
    const INT_PTR result = Run(dialog, Dlg::IDD, [&](HWND hwnd) {
      Toggle(hwnd, IDOK);
      // Taken inside the callback, right after the click: ContinueModal is false once the dialog
      // has been told to end, and after Run it would be too late to tell the answers apart.
      stayed = dialog.ContinueModal();
    }, answer);
    // One question for either answer.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Text(648));
    EXPECT_EQ(stayed, answer == IDNO);
    EXPECT_EQ(result, answer == IDNO ? IDCANCEL : IDOK);
    EXPECT_EQ(dialog.m_nOptions, 0);
  }
}

// Word output lays a fresh template copy; a copy the word processor holds
// keeps the dialog open, and HTML never touches it.
TEST_F(PrintSession, WordOutputCopiesTheTemplateUnlessTheCopyIsHeldOpen) {
  const fs::path copy = win32::NativePath(SessionReportCopyPath(0).GetString());
  fs::create_directories(copy.parent_path());
  // The lock lies beside the copy and is named after it: for report.docx it would be
  // .~lock.report.docx#.
  const fs::path lock = copy.parent_path() / (".~lock." + copy.filename().string() + "#");
  // Both streams are temporaries and close at the end of their statements, so the files are
  // complete before a dialog looks at them. The text "old" later shows whether the copy was
  // replaced.
  std::ofstream(copy) << "old";
  std::ofstream(lock) << "lock";
  // The lock is there for all three formats, but just format 2, Word output, may be stopped by it;
  // 0 and 7 close normally. Format 2 comes last because the part after the loop goes on with it.
  for (const int output : {0, 7, 2}) {
    SCOPED_TRACE(output);
    g_AcquisitionConfig.ReportFormat = uint8_t(output);
    Dlg dialog(nullptr, WORD(0x1FF), false);
    dialog.m_nSavedOptions = Dlg::kNotes;
    bool stayed = false;
    const INT_PTR result = Run(dialog, Dlg::IDD, [&](HWND hwnd) {
      Toggle(hwnd, IDOK);
      stayed = dialog.ContinueModal();
    });
    EXPECT_EQ(stayed, output == 2);
    EXPECT_EQ(result, output == 2 ? IDCANCEL : IDOK);
    if (output == 2) {
      ASSERT_EQ(boxes.size(), 1u);
      // The message has to name the file that is held open.
      EXPECT_NE(boxes[0].find(SessionReportCopyPath(0).GetString()), std::u16string::npos);
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(g_AcquisitionConfig.ReportFormat, 0);  // above 2 counts as HTML
    }
    // Holds for all three: two formats do not copy, and the third was refused.
    EXPECT_EQ(sessiontest::ReadFile(copy), "old");
  }
  // With the lock gone and the format still 2, the same OK must now go through and replace the
  // copy.
  fs::remove(lock);
  Dlg dialog(nullptr, WORD(0x1FF), false);
  dialog.m_nSavedOptions = Dlg::kNotes;
  EXPECT_EQ(Run(dialog, Dlg::IDD, [&](HWND hwnd) { Toggle(hwnd, IDOK); }), IDOK);
  EXPECT_TRUE(boxes.empty());
  // A .docx file is a ZIP archive and begins with the letters PK, so this tells the template from
  // the "old" text.
  EXPECT_EQ(sessiontest::ReadFile(copy).substr(0, 2), "PK");
}

// A template installed read-only still gives a copy the report can be
// saved into.
TEST_F(PrintSession, TheCopyOfAReadOnlyTemplateIsWritable) {
  // Stands in a temporary program folder for the real one, so that the template can be made
  // read-only without touching the installed file.
  TempDir program;
  const fs::path appFolder = win32::NativePath(g_strAppFolder.GetString());
  // Everything except PrintTemplates is linked rather than copied, so the program still finds its
  // other files. The links go to canonical paths, which stay valid from another folder.
  for (const auto& entry : fs::directory_iterator(appFolder))
    if (entry.path().filename() != "PrintTemplates")
      fs::create_symlink(fs::canonical(entry.path()), program.path() / entry.path().filename());
  const fs::path templates = program.path() / "PrintTemplates";
  fs::create_directories(templates);
  fs::copy_file(appFolder / "PrintTemplates" / "SessionReportTemplate.docx", templates / "SessionReportTemplate.docx");
  // Replaces the permissions the copied file had, leaving no write bit for anyone.
  fs::permissions(templates / "SessionReportTemplate.docx", fs::perms::owner_read | fs::perms::group_read);
  const fs::path copy = win32::NativePath(SessionReportCopyPath(0).GetString());
  fs::create_directories(copy.parent_path());
  // A copy left by an earlier test would let the checks below pass without a new one being made.
  fs::remove(copy);
  const CString ownFolder = g_strAppFolder;
  g_strAppFolder = win32::WindowsPath(program.path().string()).c_str();
  g_AcquisitionConfig.ReportFormat = 2;
  Dlg dialog(nullptr, WORD(0x1FF), false);
  dialog.m_nSavedOptions = Dlg::kNotes;
  const INT_PTR result = Run(dialog, Dlg::IDD, [&](HWND hwnd) { Toggle(hwnd, IDOK); });
  // Put back before the first assertion that could leave the test, since later tests use the same
  // global.
  g_strAppFolder = ownFolder;
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(boxes.empty());
  ASSERT_TRUE(fs::exists(copy));
  // Checked twice, by the file system's owner write bit and by the read-only attribute as the
  // program's own file functions report it.
  EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(GetFileAttributes(SessionReportCopyPath(0)) & FILE_ATTRIBUTE_READONLY, 0u);
}

}  // namespace
