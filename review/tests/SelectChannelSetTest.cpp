// Which channel sets fit a session's physical configuration (sensor groups,
// unknown sensors, status words, the wearable recorder, protocol-generator
// settings), and the dialog's list, categories, sorting and confirmation.
#include "review/CSelectChannelSet.h"

#include "ScreenFixtures.h"
#include "datafiles/SessionValues.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/Formatting.h"
#include "db/ChannelSetRecords.h"
#include "dialogs/CSetConfiguration.h"

namespace {

using namespace reviewtest;
namespace fs = std::filesystem;

// Builds channel set files on disk and checks which of them CSelectChannelSet takes as fitting. A
// SetSpec goes through MakeSet, which writes its values as database rows and as the file's
// trailer; InfoOf reads the trailer back for the tests that call IsChannelSetCompatible directly.
// The other tests run the dialog and work its list, combo box and buttons from a callback. Files
// and reference values have to be in place before the check or the run, and the fixture resets the
// program-wide protocol before a test and the current set's name after it.
struct SetSpec {
  const char* file;
  const TCHAR* description;
  const TCHAR* category = _T("");
  // Protocol 2 is the one SetUp makes current and 0x3FF below is the usual reference status word,
  // so a set given only a file name and a description fits.
  int protocol = 2;
  int encoders = 1;
  int status = 0x3FF;
  std::vector<std::pair<int, int>> sensors = {};  // physical channel, sensor type
};

// A channel set with its information row and block and its inputs.
CString MakeSet(const SetSpec& spec) {
  const CString path = CopyTemplate("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / spec.file);
  AddRow<CRecChannelSetInfo>(path, [&](CRecChannelSetInfo& r) {
    r.Description = spec.description;
    r.Category = spec.category;
    r.ProtocolID = BYTE(spec.protocol);
    r.NumberOfEncoders = BYTE(spec.encoders);
    r.EncoderID = 3;
    r.Encoder1PhysChanStatus = short(spec.status);
  }, true);
  // The names are captured again by value because a lambda cannot portably capture structured
  // bindings before C++20.
  for (const auto& [channel, sensor] : spec.sensors) {
    AddRow<CRecPhysChan>(path, [&, channel = channel, sensor = sensor](CRecPhysChan& r) {
      r.PChannelNumber = short(channel);
      // Ten channels to an encoder, counted from 1: channel 10 belongs to encoder 1, channel 11 to
      // encoder 2.
      r.EncoderNumber = BYTE((channel - 1) / 10 + 1);
      r.SensorType = short(sensor);
    });
  }
  // The trailer must repeat the values of the information row: InfoOf hands the trailer to the
  // check, while the sensor types are found only in the rows.
  TChannelSetFileInfo info;
  info.Description = spec.description;
  info.Category = spec.category;
  info.ProtocolID = uint8_t(spec.protocol);
  info.NumberOfEncoders = uint8_t(spec.encoders);
  info.EncoderID = 3;
  info.EncoderPhysChanStatus[0] = int16_t(spec.status);
  EXPECT_TRUE(WriteChannelSetTrailer(info, path, true));
  return path;
}

// A protocol-generator channel (or, with another algorithm, any channel)
// with its settings.
void AddGenerator(const CString& set, int channel, int algorithm, int order, float ripple) {
  AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
    r.VChannelNumber = short(channel);
    r.AlgorithmID = BYTE(algorithm);
  });
  // The settings row belongs to the channel row above through the shared VChannelNumber.
  AddRow<CRecAlgSettings>(set, [&](CRecAlgSettings& r) {
    r.VChannelNumber = short(channel);
    r.Order = BYTE(order);
    r.Ripple = ripple;
  });
}

TChannelSetFileInfo InfoOf(const CString& path) {
  TChannelSetFileInfo info;
  EXPECT_TRUE(ReadChannelSetFileInfo(info, path, false));
  return info;
}

class SelectChannelSet : public ReviewDialogTest {
 protected:
  // The protocol is a global that the wearable recorder's test sets to 7, so it is put back to 2
  // before each test.
  void SetUp() override {
    ReviewDialogTest::SetUp();
    GlobalOptions = TGlobalOptions();
    g_nCurrentEncoderProtocol = 2;
  }
  void TearDown() override {
    Program().m_strCurrentChannelSetFile.Empty();
    ReviewDialogTest::TearDown();
  }
  // The file names come in the order of the list's rows, so comparing them checks the sorting as
  // well as the choice of sets.
  static std::vector<CString> Files(HWND dialog) { return Column(dialog, CSelectChannelSet::kListId, 1); }
};

TEST_F(SelectChannelSet, SensorsFitByGroupsAndUnknownTypesPerMode) {
  struct Case {
    int mode;
    int reference;
    int sensor;
    bool fits;
  };
  // Mode 0 accepts related types, such as 12 for a reference of 15, where mode 1 refuses 12 for 3.
  // Reference 254 takes sensor 7 in both modes, but 253 takes it only in mode 1; in mode 0 it
  // needs 253 itself.
  const Case cases[] = {
      {0, 15, 12, true}, {0, 1, 2, true},    {0, 0, 19, true},    {0, 3, 4, false},  {0, 254, 7, true},
      {0, 253, 7, false}, {0, 253, 253, true}, {1, 253, 7, true},   {1, 254, 7, true}, {1, 3, 12, false},
      {1, 5, 5, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = "case" + std::to_string(n++) + ".chs";
    const CString path = MakeSet({file.c_str(), _T("C"), _T(""), 2, 1, 0x3FF, {{1, c.sensor}, {2, 1}}});
    CSelectChannelSet dialog(c.mode, nullptr, 0);
    dialog.m_nReferenceSensorTypes[0] = c.reference;
    // Reference types are indexed from 0, so index 2 stands for channel 3, while the set has rows
    // for channels 1 and 2 only.
    dialog.m_nReferenceSensorTypes[2] = 1;  // an input the set has no row for fits
    dialog.m_nReferenceStatusWords[0] = 0x3FF;
    EXPECT_EQ(dialog.IsChannelSetCompatible(InfoOf(path), path, false), c.fits)
        << "mode " << c.mode << " reference " << c.reference << " sensor " << c.sensor;
  }
}

TEST_F(SelectChannelSet, EncodersProtocolAndStatusWordsMustBeTheReferences) {
  const CString fits = MakeSet({"fits.chs", _T("F")});
  const CString twoEncoders = MakeSet({"two.chs", _T("T"), _T(""), 2, 2});
  const CString otherProtocol = MakeSet({"proto.chs", _T("P"), _T(""), 5});
  const CString otherWord = MakeSet({"word.chs", _T("W"), _T(""), 2, 1, 0x0FF});
  CSelectChannelSet dialog(1, nullptr, 0);
  dialog.m_nReferenceStatusWords[0] = 0x3FF;
  // The set that fits is the control: each of the others differs from it in one compared value, so
  // its refusal can only come from that value.
  EXPECT_TRUE(dialog.IsChannelSetCompatible(InfoOf(fits), fits, false));
  EXPECT_FALSE(dialog.IsChannelSetCompatible(InfoOf(twoEncoders), twoEncoders, false));
  EXPECT_FALSE(dialog.IsChannelSetCompatible(InfoOf(otherProtocol), otherProtocol, false));
  EXPECT_FALSE(dialog.IsChannelSetCompatible(InfoOf(otherWord), otherWord, false));
}

// A file whose virtual-channel settings cannot be read is unfit in every
// mode, and reported as outdated.
TEST_F(SelectChannelSet, AFileWithoutReadableChannelSettingsIsUnfit) {
  const CString fits = MakeSet({"fits.chs", _T("F")});
  const CString damaged = MakeSet({"damaged.chs", _T("D")});
  CADODatabase database;
  ASSERT_TRUE(database.Open(damaged));
  // The file still opens and its trailer stays readable; only the view with the virtual channels'
  // settings is gone. The connection is closed before the dialog opens the file itself.
  database.Execute(_T("DROP VIEW VirtChanSett"));
  database.Close();
  for (const int mode : {0, 1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    CSelectChannelSet dialog(mode, nullptr, 0);
    dialog.m_nReferenceStatusWords[0] = 0x3FF;
    EXPECT_TRUE(dialog.IsChannelSetCompatible(InfoOf(fits), fits, false));
    EXPECT_FALSE(dialog.IsChannelSetCompatible(InfoOf(damaged), damaged, false));
    const auto& shown = responder.Requests();
    // Only the file name is looked for, so the test does not depend on the wording or the number
    // of the messages.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const win32::ModalRequest& request) {
      return request.text.find(u"damaged.chs") != std::u16string::npos;
    })) << "the damaged file is reported";
  }
}

// The wearable recorder records one of its two inputs, which the status
// word tells; only that one is compared, and the words themselves are not.
TEST_F(SelectChannelSet, TheWearableRecorderComparesOnlyItsRecordedInput) {
  g_nCurrentEncoderProtocol = 7;
  const CString path = MakeSet({"wear.chs", _T("W"), _T(""), 7, 1, 1, {{1, 6}, {2, 9}}});
  struct Case {
    int word;
    int first;
    int second;
    bool fits;
  };
  // Word 1 selects the first input, words 0 and 2 the second. The set has sensors 6 and 9: in the
  // second case 5 against 6 fails although 9 matches, and in the last 8 against 9 fails although 6
  // matches. The third fits although its word 0 differs from the set's 1.
  const Case cases[] = {{1, 6, 0, true}, {1, 5, 9, false}, {0, 0, 9, true}, {2, 6, 8, false}};
  for (const Case& c : cases) {
    CSelectChannelSet dialog(1, nullptr, 0);
    dialog.m_nReferenceStatusWords[0] = c.word;
    dialog.m_nReferenceSensorTypes[0] = c.first;
    dialog.m_nReferenceSensorTypes[1] = c.second;
    EXPECT_EQ(dialog.IsChannelSetCompatible(InfoOf(path), path, false), c.fits) << "word " << c.word;
  }
}

TEST_F(SelectChannelSet, ReviewOffersSetsWithTheSameGeneratorSettingsAndTheCurrentOneAlways) {
  const CString current = MakeSet({"current.chs", _T("Current"), _T("EEG"), 2, 1, 0x3FF, {{1, 3}}});
  AddGenerator(current, 101, 64, 2, 0.5f);
  // Sensor 12 fits the current set's sensor 3 in mode 0, and the generator settings added next are
  // equal, so this set must be offered. The sets after it each differ in one point: the order, the
  // algorithm or the sensor.
  MakeSet({"b.chs", _T("beta"), _T("eeg"), 2, 1, 0x3FF, {{1, 12}}});
  AddGenerator(sessiontest::SuitePath(sessiontest::DataRoot() / "Channels" / "b.chs"), 101, 64, 2, 0.5f);
  const CString order = MakeSet({"o.chs", _T("Order"), _T("EEG"), 2, 1, 0x3FF, {{1, 3}}});
  AddGenerator(order, 101, 64, 3, 0.5f);
  const CString algorithm = MakeSet({"a.chs", _T("Alpha"), _T("Other"), 2, 1, 0x3FF, {{1, 3}}});
  AddGenerator(algorithm, 101, 10, 2, 0.5f);
  MakeSet({"none.chs", _T("Gamma"), _T(""), 2, 1, 0x3FF, {{1, 4}}});  // sensor 4 where the reference has 3
  Program().m_strCurrentChannelSetFile = _T("current.chs");
  CSelectChannelSet dialog(0, nullptr, 0);
  const INT_PTR result = Run(dialog, CSelectChannelSet::IDD, [&](HWND hwnd) {
    const CString all(Text(1403).insert(0, u" ").c_str());
    // The first fitting set names the category.
    EXPECT_EQ(ComboTexts(hwnd, CSelectChannelSet::kCategoryId), (std::vector<CString>{all, _T("eeg")}));
    EXPECT_EQ(SelectedComboText(hwnd, CSelectChannelSet::kCategoryId), all);
    // Letter case is ignored: "beta" comes before "Current", where a plain character comparison
    // would put the capital first.
    EXPECT_EQ(Files(hwnd), (std::vector<CString>{_T("b.chs"), _T("current.chs")}));  // by description
    EXPECT_EQ(ListOf(hwnd, CSelectChannelSet::kListId).GetNextItem(-1, LVNI_SELECTED), 1);
    // The list is already sorted by description, so a click on that column turns the order round.
    // Row 1 is then b.chs, and confirming it shows that the chosen file follows the sorted rows
    // and not the order of loading.
    ClickColumn(hwnd, CSelectChannelSet::kListId, 0);
    EXPECT_EQ(Files(hwnd), (std::vector<CString>{_T("current.chs"), _T("b.chs")}));
    SelectOnlyRow(hwnd, CSelectChannelSet::kListId, 1);
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_strSelectedFile, CString(_T("b.chs")));
  // Confirming also makes the chosen set's encoder count, encoder ID and status word the program's
  // current ones; the numbers are those MakeSet wrote.
  EXPECT_EQ(g_nNumberOfEncoders, 1);
  EXPECT_EQ(g_nCurrentEncoderID, 3);
  EXPECT_EQ(g_nNeededInputMask[0], 0x3FF);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SelectChannelSet, NothingSelectedKeepsTheDialogOpen) {
  MakeSet({"fits.chs", _T("F")});
  CSelectChannelSet dialog(1, nullptr, 0);
  dialog.m_nReferenceStatusWords[0] = 0x3FF;
  Run(dialog, CSelectChannelSet::IDD, [&](HWND hwnd) {
    ASSERT_EQ(Files(hwnd).size(), 1u);
    Click(hwnd, IDOK);
    // The refusal must leave the modal loop running; a closed dialog would return false here.
    EXPECT_TRUE(dialog.ContinueModal());
  });
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(2010)});
  EXPECT_TRUE(dialog.m_strSelectedFile.IsEmpty());
}

TEST_F(SelectChannelSet, WhenNothingFitsTheSessionsConfigurationIsExplained) {
  MakeSet({"other.chs", _T("Other"), _T(""), 2, 1, 0x3FF, {{1, 4}}});
  CSelectChannelSet dialog(1, nullptr, 0);
  dialog.m_nReferenceStatusWords[0] = 0x3FF;
  dialog.m_nReferenceSensorTypes[0] = 3;
  dialog.m_nReferenceSensorTypes[1] = 253;
  // The callback does nothing: with an empty list the dialog explains itself in one box and
  // cancels on its own.
  EXPECT_EQ(Run(dialog, CSelectChannelSet::IDD, [](HWND) {}), IDCANCEL);
  ASSERT_EQ(boxes.size(), 1u);
  const CString text(boxes[0].c_str());
  CString head;
  head.Format(LoadLangString(310).GetString(), GetEncoderProtocolName(2).GetString());
  EXPECT_EQ(text.Left(head.GetLength()), head);
  // The text is checked in pieces. Input 1A is followed by a sensor name that is not compared,
  // while 1B, with reference type 253, must show text 543.
  EXPECT_GE(text.Find(LoadLangString(759) + _T(": 1\n") + LoadLangString(287) + _T(" 1:\n1A ")), 0) << text;
  EXPECT_GE(text.Find(_T("\n1B ") + LoadLangString(543) + _T("\n")), 0) << text;
  EXPECT_EQ(text.Right(LoadLangString(509).GetLength()), LoadLangString(509));
}

// The configuration button shows the listed set as if it were the current
// one, and leaves the current one as it was.
TEST_F(SelectChannelSet, TheConfigurationButtonShowsTheListedSet) {
  MakeSet({"fits.chs", _T("Fits")});
  MakeSet({"also.chs", _T("Also")});
  // No file of this name is made here; the name only serves to show that the dialog puts it back.
  Program().m_strCurrentChannelSetFile = _T("current.chs");
  std::vector<std::u16string> shown;
  moreRules = [&](win32::ScriptedResponder& responder) {
    responder.OnDialog(CSetConfiguration::IDD, [&](HWND view) -> win32::ModalAnswer {
      shown.push_back(testsupport::DialogItemText(view, CSetConfiguration::kDescriptionId));
      // This runs while the configuration view is open, the only time the listed set may stand in
      // for the current one.
      EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("fits.chs")));
      return IDOK;
    });
  };
  CSelectChannelSet dialog(1, nullptr, 0);
  dialog.m_nReferenceStatusWords[0] = 0x3FF;
  Run(dialog, CSelectChannelSet::IDD, [&](HWND hwnd) {
    ASSERT_EQ(Files(hwnd), (std::vector<CString>{_T("also.chs"), _T("fits.chs")}));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, CSelectChannelSet::kPhysicalConfigurationId)));
    // Index -1 clears the selection of every row. The first click therefore gives message 769 and
    // no view, and the second, with row 1 selected, gives the view and no message.
    ListOf(hwnd, CSelectChannelSet::kListId).SetItemState(-1, 0, LVIS_SELECTED);
    Click(hwnd, CSelectChannelSet::kPhysicalConfigurationId);
    SelectOnlyRow(hwnd, CSelectChannelSet::kListId, 1);
    Click(hwnd, CSelectChannelSet::kPhysicalConfigurationId);
  });
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(769)});
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Fits"});
  EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("current.chs")));
}

// The screen designer's category list: the categories of the selected
// set's screens, or of the screen templates while it works on templates
// (unless converting, dialog mode 2); letter case makes two entries, empty
// categories none, and the program is back in its own folder afterwards.
TEST_F(SelectChannelSet, TheDesignersCategoriesComeFromTheSelectedSetsScreensOrTheTemplates) {
  MakeSet({"alpha.chs", _T("Alpha")});
  MakeSet({"beta.chs", _T("Beta")});
  MakeScreen({"one.scr", _T("One"), _T("EEG")}, 45000.0, "alpha");
  MakeScreen({"two.scr", _T("Two"), _T("eeg")}, 45000.0, "alpha");
  MakeScreen({"three.scr", _T("Three"), _T("EEG")}, 45000.0, "alpha");
  MakeScreen({"four.scr", _T("Four")}, 45000.0, "alpha");
  MakeScreen({"apart.stl", _T("Apart"), _T("Not a screen")}, 45000.0, "alpha");
  const CString stencil = CopyTemplate("Screens.emp", sessiontest::DataRoot() / "ScreenTemplates" / "t.stl");
  TScreenFileInfo stencilInfo;
  stencilInfo.Category = _T("Stencils");
  ASSERT_TRUE(WriteScreenTrailer(stencilInfo, stencil, true));
  // The order of the combo box is not under test, so both sides are sorted. Compare heeds letter
  // case, which gives "EEG" and "eeg" a fixed order.
  const auto sorted = [](std::vector<CString> texts) {
    std::sort(texts.begin(), texts.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return texts;
  };
  struct Case {
    int conversionMode;
    int dialogMode;
    std::vector<CString> alpha;  // with alpha.chs selected
  };
  const std::vector<CString> screens{_T("EEG"), _T("eeg")};
  const Case cases[] = {{0, 1, screens}, {1, 1, {_T("Stencils")}}, {1, 2, screens}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "conversion " << c.conversionMode << ", mode " << c.dialogMode);
    // Starting in another folder gives the check at the end its meaning: the dialog itself must
    // have changed to the program's folder.
    std::filesystem::current_path(sessiontest::DataRoot());
    CSelectChannelSet dialog(c.dialogMode, nullptr, 0);
    dialog.m_nReferenceStatusWords[0] = 0x3FF;
    dialog.ListScreenCategories(c.conversionMode);
    // Only the case that reads the templates expects a single category, so the size tells it
    // apart.
    const bool templates = c.alpha.size() == 1;
    CString chosen;
    Run(dialog, CSelectChannelSet::IDD, [&](HWND hwnd) {
      ASSERT_EQ(Files(hwnd), (std::vector<CString>{_T("alpha.chs"), _T("beta.chs")}));
      SelectOnlyRow(hwnd, CSelectChannelSet::kListId, 0);
      EXPECT_EQ(sorted(ComboTexts(hwnd, CSelectChannelSet::kCategoryId)), sorted(c.alpha));
      // A set without a screens folder has no categories; the list stays.
      SelectOnlyRow(hwnd, CSelectChannelSet::kListId, 1);
      EXPECT_EQ(ComboTexts(hwnd, CSelectChannelSet::kCategoryId),
                templates ? c.alpha : std::vector<CString>{});
      EXPECT_EQ(Files(hwnd).size(), 2u);
      // With beta.chs selected the combo box may be empty, and front() needs an entry, so
      // alpha.chs is selected again first.
      SelectOnlyRow(hwnd, CSelectChannelSet::kListId, 0);
      chosen = ComboTexts(hwnd, CSelectChannelSet::kCategoryId).front();
      // SetCurSel does not notify the parent window, so the selection change is sent by hand. Here
      // the category does not filter the sets: both stay listed.
      ComboOf(hwnd, CSelectChannelSet::kCategoryId).SetCurSel(0);
      ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(CSelectChannelSet::kCategoryId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, CSelectChannelSet::kCategoryId)));
      EXPECT_EQ(Files(hwnd).size(), 2u);
      Click(hwnd, IDOK);
    });
    EXPECT_EQ(dialog.m_strSelectedFile, CString(_T("alpha.chs")));
    EXPECT_EQ(dialog.ChosenCategory(), chosen);
    EXPECT_EQ(std::filesystem::current_path(), sessiontest::AppFolder());
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
