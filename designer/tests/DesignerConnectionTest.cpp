// The connection instrument on the canvas and its two dialogs: the actions
// a target description lists (in either text form), the instruments that
// may feed them, the target list written and read back, by the designer
// and by the main program, the target choice with its picture, and the one
// instrument a screen may hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "DialogTextFit.h"
#include "MenuLines.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/CConnectionInstrument.h"
#include "designer/settings/CConnectionSettings.h"
#include "designer/settings/CConnectionTarget.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ScreenSupport.h"
#include "mfc/CListCtrl.h"
#include "win32/Utf.h"

using namespace designertest;
using testsupport::ChooseEntry;
using testsupport::ClickButton;

namespace {

using CS = CConnectionSettings;

// A source candidate of the given type, with or without a threshold.
class Source : public CTestInstrument {
 public:
  // The id matters beyond identity. RunSettings gives the owner id 20, so a candidate with a lower
  // id can be offered as a source, while one with id 25 is left out.
  Source(CScreen* screen, int controlId, int type, bool threshold, const char16_t* name)
      : CTestInstrument(screen, controlId, type), m_threshold(threshold) {
    m_name = name;
  }
  // This answer decides who may feed a Boolean action: the line graph without a threshold is
  // offered for modes 1 and 2 but not for the Boolean mode.
  bool HasThreshold() override { return m_threshold; }

 private:
  bool m_threshold;
};

// "<Target>" with one action per (id, description, mode) and the snapshot;
// a mode below 0 writes no TransferMode.
struct ActionLine {
  int id;
  const char* description;
  int mode;
};
// The pieces are joined as raw bytes with no escaping, so a description or snapshot must not
// contain markup characters. Ids are written as given, which lets a test put an id such as 70 in
// the file that the dialog then has to drop.
std::string TargetText(const std::vector<ActionLine>& actions, const std::string& snapshot = "") {
  std::string text = "<Target>";
  if (!snapshot.empty()) text += "<Snapshot>" + snapshot + "</Snapshot>";
  for (const ActionLine& a : actions) {
    text += "<Action><ID>" + std::to_string(a.id) + "</ID><Description>" + a.description + "</Description>";
    if (a.mode >= 0) text += "<TransferMode>" + std::to_string(a.mode) + "</TransferMode>";
    text += "</Action>";
  }
  return text + "</Target>";
}

// The 8-bit text as UTF-16 after the byte-order mark.
std::string AsUtf16(const std::string& latin1) {
  // Widening each byte with a zero is correct because the first 256 Unicode code points equal
  // Latin-1: E9 becomes E9 00, still an e with acute. The low byte goes first, as the mark FF FE
  // announces. Text already in UTF-8 would come out wrong here.
  std::string bytes = "\xFF\xFE";
  for (char c : latin1) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

// The row travels in wParam and the column in iSubItem. The buffer starts zeroed, so a message
// that writes nothing gives an empty string, and a cell longer than 255 characters is cut to fit.
std::u16string Cell(HWND dialog, int row, int column) {
  char16_t text[256] = {};
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 256;
  SendDlgItemMessage(dialog, CS::kActions, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

int Rows(HWND dialog) { return static_cast<int>(SendDlgItemMessage(dialog, CS::kActions, LVM_GETITEMCOUNT, 0, 0)); }

// Changing the state through the message makes the list view send its item-changed notification,
// as a mouse click would. The dialog needs that to bring the mode and instrument combos in step
// with the row, so call this before using either combo.
void SelectRow(HWND dialog, int row) {
  LVITEM item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendDlgItemMessage(dialog, CS::kActions, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// CB_GETLBTEXT takes no buffer size and copies the whole entry, so each entry must stay below 128
// characters including its terminator.
std::vector<std::u16string> ComboTexts(HWND dialog, int combo) {
  std::vector<std::u16string> texts;
  const int count = static_cast<int>(SendDlgItemMessage(dialog, combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t text[128] = {};
    SendDlgItemMessage(dialog, combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    texts.push_back(text);
  }
  return texts;
}

// The entries that have an instrument id: index, id, mode.
std::vector<std::array<int, 3>> Used(const CConnectionInstrument::Entries& entries) {
  // The index is kept beside the id and mode because an entry's position is the number of its
  // action. A result of {1, 4, 3} means that action 1 is fed by instrument 4 in mode 3, and that
  // action 0 has no source.
  std::vector<std::array<int, 3>> used;
  for (int i = 0; i < CConnectionInstrument::kEntryCount; ++i)
    if (entries[i].controlId != 0) used.push_back({i, entries[i].controlId, entries[i].kind});
  return used;
}

class DesignerConnection : public ::testing::Test {
 protected:
  // The texts are loaded first because the tests compare what the dialogs show with
  // PanelsmithText. Creating Snapshots also creates Externals above it, which WriteTarget needs,
  // yet leaves the list of target descriptions empty until a test writes one.
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    // The picture shown for a target without a usable snapshot comes from the Resources folder
    // below this path.
    g_strAppFolder = AURELON_PROGRAM_DIR;
    screen = SuitePath(root.AddScreen("Connect.scr"));
    fs::create_directories(Externals() / "Snapshots");
  }
  // Both are globals that outlive the fixture. A current instrument left set could point to one
  // destroyed with its test, and the folder would carry over into the next.
  void TearDown() override {
    TheReviewState().currentInstrument = nullptr;
    g_strAppFolder.Empty();
  }

  fs::path Externals() const { return root.Root() / "Externals"; }
  void WriteTarget(const std::string& name, const std::string& bytes) { WriteBytes(Externals() / name, bytes); }

  // Runs the settings of a connection instrument with id 20 on the host.
  INT_PTR RunSettings(ConnectionValues& values, const std::function<void(HWND)>& drive,
                      std::vector<std::u16string>& boxes, win32::ScriptedResponder& responder) {
    // The owner's id 20 is the bound the tests choose their source ids around.
    CTestInstrument owner(&host, 20, CConnectionInstrument::kType);
    CS dialog(&owner, values);
    // Lets the drive function reach the dialog object for calls that no window message offers,
    // such as ModesFixed and FillInstrumentList. The dialog is a local, so the pointer is cleared
    // again before it goes. A drive that leaves the dialog open, as after a refused OK, ends in
    // IDCANCEL.
    dialogShown = &dialog;
    const INT_PTR result = testsupport::RunDriven(responder, dialog, CS::IDD, drive, boxes);
    dialogShown = nullptr;
    return result;
  }

  // A bar graph row of the screen file, with or without its threshold.
  void AddBargraph(int controlId, bool threshold) {
    // An instrument takes two rows under one ControlID, the common one here and the bar graph's
    // own below. The left edge follows from the id, 730 for 12 and 1210 for 20, so with a width of
    // 50 the two bars never overlap.
    AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
      r.ControlID = short(controlId);
      r.Type = 5;
      r.Left = 10 + 60 * controlId;
      r.Top = 10;
      r.Width = 50;
      r.Height = 100;
      r.Name = controlId == 12 ? u"Alpha bar" : u"Beta bar";
    });
    AddRow<CRecBargraph>(screen, [&](CRecBargraph& r) {
      r.ControlID = short(controlId);
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EEG";
      r.YMax = 100;
      r.Threshold = threshold;
      r.ThresholdValue = 50;
    });
  }

  static bool ButtonEnabled(CEditor& canvas) {
    return canvas.InstrumentToolBar().GetToolBarCtrl().IsButtonEnabled(design::CConnectionInstrument::kToolButton) !=
           FALSE;
  }

  DataRoot root;
  CString screen;
  // The sources and the dialogs' owners are locals of a test or of RunSettings built on this host,
  // so they are destroyed before it.
  CTestHost host;
  // Null except while RunSettings is showing its dialog.
  CS* dialogShown = nullptr;
};

TEST_F(DesignerConnection, ATargetDescriptionInEitherTextFormListsItsValidActions) {
  // The space after E9 ends the hex escape; a letter from a to f there would be read as part of
  // it. The three actions make two rows, since 70 lies beyond the ids the list takes.
  const std::string free = TargetText({{0, "Caf\xE9 speed", -1}, {1, "Height", -1}, {70, "Beyond", -1}});
  // Action 1 has no mode on purpose: one mode anywhere in the file is enough to fix them all, and
  // an action without one then cannot have a source.
  const std::string fixed = TargetText({{0, "Caf\xE9 speed", 3}, {1, "Height", -1}, {70, "Beyond", 2}});
  struct Case {
    const char* what;
    std::string bytes;
    bool fixes;
  } cases[] = {
      {"8-bit", free, false},
      {"UTF-16", AsUtf16(free), false},
      {"8-bit, modes fixed", fixed, true},
      {"UTF-16, modes fixed", AsUtf16(fixed), true},
  };
  Source bar(&host, 5, 5, true, u"Bar"), line(&host, 6, 4, false, u"Line");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTarget("Target.xml", c.bytes);
    ConnectionValues values;
    values.target = u"Target.xml";
    // The entries carry ids without instrument pointers, so the dialog has to find the instruments
    // on the screen by id. With free modes both entries survive. With fixed modes action 0 changes
    // from mode 2 to the file's mode 3 and keeps source 5, while action 1 loses source 6.
    values.entries[0] = {nullptr, 5, 2};
    values.entries[1] = {nullptr, 6, 1};
    win32::ScriptedResponder responder;
    std::vector<std::u16string> boxes;
    RunSettings(values,
                [&](HWND d) {
                  EXPECT_EQ(testsupport::DialogItemText(d, CS::kTarget), u"Target");
                  // A failed ASSERT returns from this lambda and not from the test, so the cells
                  // of missing rows are not read while the dialog still closes normally.
                  ASSERT_EQ(Rows(d), 2) << "the action 70 is no action";
                  EXPECT_EQ(Cell(d, 0, CS::kActionColumn), u"0");
                  EXPECT_EQ(Cell(d, 0, CS::kDescriptionColumn), u"Caf\u00e9 speed");
                  EXPECT_EQ(Cell(d, 1, CS::kActionColumn), u"1");
                  EXPECT_EQ(dialogShown->ModesFixed(), c.fixes);
                  if (!c.fixes) {
                    EXPECT_EQ(Cell(d, 0, CS::kModeColumn), PanelsmithText(6037).GetString());
                    EXPECT_EQ(Cell(d, 0, CS::kIdColumn), u"5");
                    EXPECT_EQ(Cell(d, 1, CS::kNameColumn), u"Line");
                    return;
                  }
                  EXPECT_EQ(Cell(d, 0, CS::kModeColumn), PanelsmithText(6038).GetString()) << "the file's mode";
                  EXPECT_EQ(Cell(d, 0, CS::kIdColumn), u"5");
                  EXPECT_EQ(Cell(d, 1, CS::kModeColumn), u"");
                  EXPECT_EQ(Cell(d, 1, CS::kIdColumn), u"") << "an action without a mode keeps no source";
                  SelectRow(d, 0);
                  EXPECT_FALSE(testsupport::Enabled(d, CS::kModes)) << "the file fixes the modes";
                  EXPECT_TRUE(testsupport::Enabled(d, CS::kInstruments));
                },
                boxes, responder);
    EXPECT_TRUE(boxes.empty());
  }
}

// Each candidate fails for one reason at most per mode. The numeric has a threshold but is no
// graph, the later bar has an id above the owner's 20, the line lacks the threshold a Boolean
// source needs, and the link is offered for the Boolean mode alone.
TEST_F(DesignerConnection, OnlyEarlierGraphsFeedAnActionAndLinksOnlyABooleanOne) {
  WriteTarget("Target.xml", TargetText({{0, "Speed", -1}, {1, "Go", -1}}));
  Source bar(&host, 3, 5, true, u"Bar"), link(&host, 4, 11, true, u"Link"), line(&host, 6, 4, false, u"Line"),
      numeric(&host, 7, 2, true, u"Numeric"), later(&host, 25, 5, true, u"Later bar");
  ConnectionValues values;
  values.target = u"Target.xml";
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
  // This entry stands first in the instrument combo whatever the mode, so real sources start at
  // index 1.
  const std::u16string none = PanelsmithText(1224).GetString();
  EXPECT_EQ(RunSettings(values,
                        [&](HWND d) {
                          for (int mode : {1, 2}) {
                            dialogShown->FillInstrumentList(mode);
                            EXPECT_EQ(ComboTexts(d, CS::kInstruments), (std::vector<std::u16string>{none, u"Bar", u"Line"}))
                                << mode;
                          }
                          SelectRow(d, 1);
                          EXPECT_TRUE(testsupport::Enabled(d, CS::kModes));
                          // The mode decides which instruments qualify, so the instrument combo
                          // stays disabled until a mode is chosen, and the order of the next steps
                          // matters.
                          EXPECT_FALSE(testsupport::Enabled(d, CS::kInstruments)) << "no mode yet";
                          ChooseEntry(d, CS::kModes, CConnectionInstrument::kBoolean);
                          EXPECT_EQ(ComboTexts(d, CS::kInstruments), (std::vector<std::u16string>{none, u"Bar", u"Link"}));
                          // Index 2 is the link, behind the empty choice and the bar.
                          ChooseEntry(d, CS::kInstruments, 2);
                          EXPECT_EQ(Cell(d, 1, CS::kIdColumn), u"4");
                          EXPECT_EQ(Cell(d, 1, CS::kNameColumn), u"Link");
                          ClickButton(d, IDOK);
                        },
                        boxes, responder),
            IDOK);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Used(values.entries), (std::vector<std::array<int, 3>>{{1, 4, 3}}));
  // On OK the entry receives the pointer as well as the id, so a caller can use the source without
  // looking it up again.
  EXPECT_EQ(values.entries[1].instrument, &link);
}

// Entry 0 names id 9, which nothing on the host has, so it does not count as a source. OK then
// shows text 888 and the dialog stays open, and the run ends in IDCANCEL.
TEST_F(DesignerConnection, SettingsWithoutAnActionThatHasAnInstrumentAreRefused) {
  WriteTarget("Target.xml", TargetText({{0, "Speed", -1}}));
  Source bar(&host, 3, 5, true, u"Bar");
  ConnectionValues values;
  values.target = u"Target.xml";
  values.entries[0] = {nullptr, 9, 1};  // its instrument left the screen
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(888).GetString(), IDOK);
  std::vector<std::u16string> boxes;
  EXPECT_EQ(RunSettings(values, [&](HWND d) { ClickButton(d, IDOK); }, boxes, responder), IDCANCEL);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{PanelsmithText(888).GetString()}));
}

// The settings name every field they show, and every text, the action
// list's column titles too, fits; the direction, which cannot be changed,
// is hidden with its label.
TEST_F(DesignerConnection, TheSettingsShowEveryCaptionWhole) {
  ConnectionValues values;
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
  std::vector<int> unnamed;
  std::string clipped;
  RunSettings(values,
              [&](HWND d) {
                EXPECT_FALSE(testsupport::Visible(d, CS::kDirectionLabel));
                unnamed = textfit::UnnamedShownItems(
                    d, {CS::kSelectTarget, CS::kModeLabel, CS::kInstrumentsLabel, CS::kRunTarget, IDOK, IDCANCEL});
                clipped = textfit::ClippedTexts(d, "connection settings");
                ClickButton(d, IDCANCEL);
              },
              boxes, responder);
  // Both results are carried out of the lambda and compared with empty values, so a failure prints
  // the ids and texts concerned.
  EXPECT_EQ(unnamed, std::vector<int>{});
  EXPECT_EQ(clipped, "");
}

// Pictured names a bitmap that the copy below puts into Snapshots. Escaping climbs out of that
// folder and Plain names nothing, and both have to end at the same stand-by picture.
TEST_F(DesignerConnection, TheTargetChoiceShowsTheApplicationsPictureOrNoImage) {
  WriteTarget("Pictured.xml", TargetText({{0, "Speed", -1}}, "App.bmp"));
  WriteTarget("Escaping.xml", TargetText({{0, "Speed", -1}}, "../../Resources/ConnectionON.bmp"));
  WriteTarget("Plain.xml", TargetText({{0, "Speed", -1}}));
  fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Resources" / "ConnectionON.bmp", Externals() / "Snapshots" / "App.bmp");
  const CString noImage = g_strAppFolder + u"\\Resources\\NoImage.bmp";
  const std::pair<const char16_t*, CString> cases[] = {
      {u"Pictured", g_strDataRoot + u"\\Externals\\Snapshots\\App.bmp"},
      {u"Escaping", noImage},
      {u"Plain", noImage},
  };
  CTestInstrument owner(&host, 20, CConnectionInstrument::kType);
  CConnectionTarget dialog(&owner);
  dialog.m_target = u"Plain.xml";
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
  EXPECT_EQ(testsupport::RunDriven(
                responder, dialog, CConnectionTarget::IDD,
                [&](HWND d) {
                  // The count of three also shows that the Snapshots folder is not listed as a
                  // target.
                  EXPECT_EQ(SendDlgItemMessage(d, CConnectionTarget::kTargets, LB_GETCOUNT, 0, 0), 3);
                  char16_t shown[64] = {};
                  const LRESULT current = SendDlgItemMessage(d, CConnectionTarget::kTargets, LB_GETCURSEL, 0, 0);
                  SendDlgItemMessage(d, CConnectionTarget::kTargets, LB_GETTEXT, static_cast<WPARAM>(current),
                                     reinterpret_cast<LPARAM>(shown));
                  EXPECT_EQ(std::u16string(shown), u"Plain") << "the current target is highlighted";
                  for (const auto& [name, picture] : cases) {
                    // Starting at -1 searches the list from its top by prefix, and the three names
                    // differ in their first letter. Selecting by message sends the parent no
                    // LBN_SELCHANGE, so the next line sends it by hand; without it the picture
                    // would not follow.
                    SendDlgItemMessage(d, CConnectionTarget::kTargets, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(name));
                    SendMessage(d, WM_COMMAND, MAKEWPARAM(CConnectionTarget::kTargets, LBN_SELCHANGE), 0);
                    EXPECT_EQ(dialog.ShownPicture(), picture) << win32::ToUtf8(name);
                    // The path alone would not prove that the bitmap was loaded, so the picture
                    // control must hold one too, even for the no-image case.
                    EXPECT_NE(SendDlgItemMessage(d, CConnectionTarget::kPicture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0)
                        << win32::ToUtf8(name);
                  }
                  ClickButton(d, IDOK);
                },
                boxes),
            IDOK);
  // Plain is the last of the cases, so OK stores it. The list shows names without an extension,
  // while the stored target has it again.
  EXPECT_EQ(dialog.m_target, u"Plain.xml");
  EXPECT_TRUE(boxes.empty());
}

// SetUp leaves Externals with nothing but the Snapshots folder, so the list is empty and OK has
// nothing to accept.
TEST_F(DesignerConnection, WithoutDescriptionsTheTargetCannotBeChosen) {
  CTestInstrument owner(&host, 20, CConnectionInstrument::kType);
  CConnectionTarget dialog(&owner);
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
  testsupport::RunDriven(
      responder, dialog, CConnectionTarget::IDD,
      [&](HWND d) { EXPECT_FALSE(testsupport::Enabled(d, IDOK)); }, boxes);
}

TEST_F(DesignerConnection, AnExternalEntityOfATargetDescriptionIsNeitherFetchedNorExpanded) {
  WriteBytes(root.Root() / "secret.txt", "hidden");
  // If the entity were expanded, the description would read Speedhidden.
  WriteTarget("Target.xml", "<!DOCTYPE Target [<!ENTITY e SYSTEM \"file://" + (root.Root() / "secret.txt").string() +
                                "\">]><Target><Action><ID>0</ID><Description>Speed&e;</Description></Action></Target>");
  ConnectionValues values;
  values.target = u"Target.xml";
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  std::vector<std::u16string> boxes;
  RunSettings(values,
              [&](HWND d) {
                // A file that is refused gives no rows and passes, as does one listed without the
                // entity's text. Whether a box appeared is not checked.
                for (int row = 0; row < Rows(d); ++row)
                  EXPECT_EQ(Cell(d, row, CS::kDescriptionColumn).find(u"hidden"), std::u16string::npos);
              },
              boxes, responder);
}

TEST_F(DesignerConnection, TheTargetListIsWrittenAsItsTextAndReadBackByBothPrograms) {
  AddBargraph(12, false);
  AddBargraph(20, true);
  std::vector<ActionLine> actions;
  // Eight actions are needed because the test uses rows 3 and 7, leaving gaps that the written
  // list has to preserve.
  for (int i = 0; i < 8; ++i) actions.push_back({i, "Action", -1});
  WriteTarget("Target.xml", TargetText(actions));
  HeldRun run(u"Connect.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(ButtonEnabled(*canvas));
  // The bars can feed the new instrument only if its id comes after theirs, and the higher bar has
  // id 20.
  canvas->m_maxControlId = 20;  // as the screen's row would say
  win32::ScriptedResponder responder;
  // Opened from within the settings when their select button is clicked, so this handler runs
  // nested in the next one. Returning nullopt leaves the result to the OK click.
  responder.OnDialog(CConnectionTarget::IDD, [](HWND d) -> win32::ModalAnswer {
    SendDlgItemMessage(d, CConnectionTarget::kTargets, LB_SETCURSEL, 0, 0);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  responder.OnDialog(CS::IDD, [](HWND d) -> win32::ModalAnswer {
    ClickButton(d, CS::kSelectTarget);
    EXPECT_EQ(Rows(d), 8);
    // Only the bar with a threshold feeds a Boolean action.
    for (auto [row, mode, instrument] : {std::array<int, 3>{3, 1, 1}, std::array<int, 3>{7, 3, 1}}) {
      // Index 1 means a different bar each time. Row 3 in mode 1 lists both, so it takes bar 12;
      // row 7 in mode 3 skips bar 12 for want of a threshold, so it takes bar 20.
      SelectRow(d, row);
      ChooseEntry(d, CS::kModes, mode);
      ChooseEntry(d, CS::kInstruments, instrument);

    }
    CheckDlgButton(d, CS::kRunTarget, BST_CHECKED);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  auto* connection = new design::CConnectionInstrument(canvas);
  const bool placed = canvas->PlaceNewInstrument(connection, CPoint(300, 10));
  ASSERT_TRUE(placed);
  EXPECT_FALSE(ButtonEnabled(*canvas)) << "a screen holds one connection instrument";
  EXPECT_EQ(connection->m_targetApplication, u"Target.xml");
  EXPECT_EQ(connection->m_connectionType, CConnectionInstrument::kSend | CConnectionInstrument::kStartTarget);
  ASSERT_TRUE(connection->SaveToDatabase());
  const int id = connection->m_controlId;
  {
    CRecConnection row(&canvas->ScreenDatabase());
    ASSERT_EQ(OpenInstrumentRow(row, id), CInstrument::kLoaded);
    // Each group of three is action, instrument and mode: action 3 takes 12 in mode 1, action 7
    // takes 20 in mode 3. Actions without a source are not written.
    EXPECT_EQ(row.InputInstruments, u"<< 3 12 1 7 20 3 >>");
    EXPECT_EQ(row.TargetApplication, u"Target.xml");
  }
  // The designer's load, and the main program's reading of the same row.
  auto* loaded = new design::CConnectionInstrument(canvas);
  canvas->m_checkMode = true;
  EXPECT_EQ(loaded->LoadFromDatabase(id), CInstrument::kLoaded);
  canvas->m_checkMode = false;
  EXPECT_EQ(Used(loaded->m_entries), (std::vector<std::array<int, 3>>{{3, 12, 1}, {7, 20, 3}}));
  {
    ::CConnectionInstrument session(canvas);
    canvas->m_checkMode = true;
    EXPECT_EQ(session.LoadFromDatabase(id), CInstrument::kLoaded);
    canvas->m_checkMode = false;
    EXPECT_EQ(Used(session.m_entries), Used(loaded->m_entries));
  }
  delete loaded;
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  EXPECT_TRUE(connection->DeleteAtDesignTime());
  EXPECT_TRUE(ButtonEnabled(*canvas)) << "enabled again once it is gone";
  run.RunToEnd();
}

TEST_F(DesignerConnection, TheMenuOffersNoDuplicate) {
  AddRow<CRecControlInfo>(screen, [](CRecControlInfo& r) {
    r.ControlID = 40;
    r.Type = CConnectionInstrument::kType;
    r.Width = 32;
    r.Height = 32;
  });
  AddRow<CRecConnection>(screen, [](CRecConnection& r) {
    r.ControlID = 40;
    r.ConnectionType = CConnectionInstrument::kSend;
  });
  HeldRun run(u"Connect.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  CInstrument* connection = canvas->FindInstrument(-1, 40, true);
  ASSERT_NE(connection, nullptr);
  MenuRecorder recorder(connection);
  // Coordinates of -1, -1 are what Windows sends when the menu is opened from the keyboard, so no
  // mouse position is involved.
  connection->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(connection->m_hWnd), MAKELPARAM(-1, -1));
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].lines, (std::vector<std::string>{"6002 Instrument Settings", "-", "6007 Delete Instrument"}));
  run.RunToEnd();
}

// The first group of three is good in each text and must survive. An index of -1 or 64, or a group
// cut short, adds no entry. After x y z even the good group 7 20 3 is lost.
TEST_F(DesignerConnection, MalformedTargetListsLoadWithoutHarm) {
  const std::pair<const char16_t*, std::vector<std::array<int, 3>>> cases[] = {
      {u"<< 3 12 1 -1 20 3 >>", {{3, 12, 1}}},
      {u"<< 3 12 1 64 20 3 >>", {{3, 12, 1}}},
      {u"<< 3 12 1 7 20", {{3, 12, 1}}},
      {u"<< 3 12 1 x y z 7 20 3 >>", {{3, 12, 1}}},
  };
  int id = 40;
  for (const auto& [text, expected] : cases) {
    AddRow<CRecControlInfo>(screen, [&, id](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = CConnectionInstrument::kType;
      r.Width = 32;
      r.Height = 32;
    });
    // The text is captured by an initialiser because C++17 does not let a lambda capture a
    // structured binding directly.
    AddRow<CRecConnection>(screen, [&, id, text = text](CRecConnection& r) {
      r.ControlID = short(id);
      r.ConnectionType = CConnectionInstrument::kSend;
      r.InputInstruments = text;
    });
    ++id;
  }
  HeldRun run(u"Connect.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The second loop walks the cases in the same order from the same first id, which pairs each
  // instrument with its own text.
  id = 40;
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(win32::ToUtf8(text));
    auto* loaded = dynamic_cast<design::CConnectionInstrument*>(canvas->FindInstrument(-1, id++, true));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Used(loaded->m_entries), expected);
  }
  EXPECT_FALSE(ButtonEnabled(*canvas)) << "a loaded connection instrument disables the button";
  run.RunToEnd();
}

}  // namespace
