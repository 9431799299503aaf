// The event label manager of a reviewed session: which events it lists,
// renaming an area's markers together, the prefix of a settings-changed
// label with the settings that changed at its time, the question for an
// edit left unsaved, and "Events.dat" written only after a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingTexts.h"
#include "db/SettingsRecords.h"
#include "instruments/ReviewState.h"
#include "mfc/CCmdUI.h"
#include "review/SessionWindowIds.h"
#include "session/CManageEventLabels.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/ScrollRepaint.h"
#include "win32/Responder.h"

namespace manage_labels_test {

namespace fs = std::filesystem;
using Dlg = CManageEventLabels;

// Drives the event label dialog through the session window's menu command and compares the event
// list in memory, and the session folder on disk, with what should be left behind. The fixture
// makes a window and a session folder; a test fills the global event list, then hands over a
// function that works the controls while the dialog is open. The small helpers read and operate
// those controls by id. Texts needed later are copied out inside that function, since the controls
// are gone once the dialog has closed.
CListCtrl& ListOf(HWND dialog, int id) { return *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(dialog, id))); }

// Gives one text per row, top to bottom, so comparing the whole vector also checks the number of
// rows; an empty list gives an empty vector.
std::vector<std::u16string> Column(HWND dialog, int id, int column) {
  CListCtrl& list = ListOf(dialog, id);
  std::vector<std::u16string> texts;
  for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(list.GetItemText(row, column).GetString());
  return texts;
}

std::u16string TextOf(HWND dialog, int id) {
  // Holds 127 characters and the terminator, well above the 63 the label edit accepts, so no label
  // is cut short here.
  char16_t text[128] = {};
  ::GetDlgItemText(dialog, id, text, 128);
  return text;
}

// IsWindowVisible is also false for a control whose parent is hidden, so this tells something only
// while the dialog itself is shown.
bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }

// Changes the selected state through the control, so the dialog learns of it by the list's
// notification, just as after a user's click.
void Select(HWND dialog, int row) { ListOf(dialog, Dlg::kEventListId).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); }

void Type(HWND dialog, const char16_t* text) { ::SetDlgItemText(dialog, Dlg::kLabelEditId, text); }

// BM_CLICK is sent, not posted: whatever the button sets off, a question included, is over when
// this returns.
void Press(HWND dialog, int id) { ::SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0); }

// (time, type, label) of every event of the session's list.
struct Event {
  double time;
  int type;
  std::u16string label;
  // Times are compared exactly. That works because the tests use the very values they passed to
  // AddSessionEvent.
  bool operator==(const Event&) const = default;
};

// Copies the events out in list order, so the result stays valid after the list is cleared or
// reloaded.
std::vector<Event> SessionEvents() {
  std::vector<Event> events;
  CPtrList& list = GetSessionEventList();
  // GetNext returns the entry at the position and moves the position on; it becomes null after the
  // last entry, and is null at once for an empty list.
  for (POSITION at = list.GetHeadPosition(); at;) {
    const auto* event = static_cast<TSessionEvent*>(list.GetNext(at));
    events.push_back({event->time, event->type, EventLabelText(event->label).GetString()});
  }
  return events;
}

class ManageEventLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    // The lists, the review state and the multi-setting flag are globals that outlive a test, so
    // they are reset before the window is made.
    ClearSessionEventList();
    ClearMultiSettingsList();
    TheReviewState() = ReviewState{};
    g_bODMultiSetting = false;
    folder = sessiontest::DataRoot() / "Clients" / "1" / "Sess0001";
    fs::create_directories(folder);
    frame = NewSessionWindow(kSessionReview);  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    frame->m_strSessionFolder = sessiontest::SuitePath(folder);
  }
  void TearDown() override {
    // The frame deletes itself here, so the pointer must not be used afterwards.
    frame->DestroyWindow();
    ClearSessionEventList();
    ClearMultiSettingsList();
    g_bODMultiSetting = false;
    TheReviewState() = ReviewState{};
  }
  // Opens the dialog by its menu command and runs act inside it. SendMessage returns only after
  // the modal dialog has ended, so act may capture the caller's locals by reference.
  void RunCommand(std::function<void(HWND)> act) {
    responder.OnDialog(Dlg::IDD, [&](HWND dialog) -> win32::ModalAnswer {
      act(dialog);
      // No answer is given on the dialog's behalf: act has to close it itself, usually by pressing
      // IDCANCEL.
      return std::nullopt;
    });
    frame->SendMessage(WM_COMMAND, sessionwnd::kManageEventLabels);
  }
  bool ItemEnabled(UINT id = sessionwnd::kManageEventLabels) { return ItemEnabledBy(*frame, id); }
  // Looks only for the file's existence, so once a save has written it this stays true for the
  // rest of the test.
  bool EventsFileWritten() const { return fs::exists(folder / "Events.dat"); }

  CDBChannelSet set;
  // Initialised from set, so it has to be declared after it; it is also destroyed first.
  BoundChannelSet bound{set};
  win32::ScriptedResponder responder;
  CMainFrame* frame = nullptr;
  fs::path folder;
};

// Each list, scrolled, is drawn anew at once (the details show for a
// settings event).
TEST_F(ManageEventLabels, ScrollingRepaintsTheScrolledListAtOnce) {
  // With the flag off a settings-changed event is not listed at all, and there would be no row 0
  // to select below.
  g_bODMultiSetting = true;
  const fs::path settings = sessiontest::DataRoot() / "SettingsTemp.dat";
  fs::copy_file(sessiontest::AppFolder() / "Settings.emp", settings);
  ASSERT_TRUE(WriteSessionFileTrailer(sessiontest::SuitePath(settings), false, true));
  AddSessionEvent(5.0, kEventSettingsChanged, u"(K3) MS2");
  RunCommand([&](HWND dialog) {
    Select(dialog, 0);
    for (int id : {Dlg::kEventListId, Dlg::kDetailsListId})
      EXPECT_TRUE(testsupport::ScrollRepaintsTheList(::GetDlgItem(dialog, id))) << id;
    Press(dialog, IDCANCEL);
  });
}

// The renamed pair is the entry at 2.0 and the first later exit with the same label, at 4.0. The
// exit at 3.0 is passed over for its different label, and the one at 6.0 keeps "Calm" because the
// pair is already complete.
TEST_F(ManageEventLabels, RenamingAnEntryMarkerRenamesItsOwnExitMarkerOnly) {
  AddSessionEvent(1.0, kEventUserMarker, u"Note");
  AddSessionEvent(2.0, kEventAreaEntry, u"Calm");
  AddSessionEvent(3.0, kEventAreaExit, u"Other");
  AddSessionEvent(4.0, kEventAreaExit, u"Calm");
  AddSessionEvent(6.0, kEventAreaExit, u"Calm");
  AddSessionEvent(7.0, kEventSettingsChanged, u"(V12) Gain");  // not listed: ODMultiSetting is off
  std::vector<std::u16string> times, types, labels;
  RunCommand([&](HWND dialog) {
    times = Column(dialog, Dlg::kEventListId, 0);
    types = Column(dialog, Dlg::kEventListId, 1);
    labels = Column(dialog, Dlg::kEventListId, 2);
    EXPECT_FALSE(Visible(dialog, Dlg::kLabelEditId)) << "nothing to edit before a row is picked";
    // Row 1 is the area entry: the list shows two of the six events, leaving out the exit markers
    // and the settings change.
    Select(dialog, 1);
    EXPECT_TRUE(Visible(dialog, Dlg::kLabelEditId));
    EXPECT_FALSE(Visible(dialog, Dlg::kPrefixId));
    EXPECT_FALSE(Visible(dialog, Dlg::kDetailsListId));
    EXPECT_EQ(TextOf(dialog, Dlg::kLabelEditId), u"Calm");
    EXPECT_EQ(::SendDlgItemMessage(dialog, Dlg::kLabelEditId, EM_GETLIMITTEXT, 0, 0), 63);
    Type(dialog, u"Relaxed");
    Press(dialog, Dlg::kSaveId);
    // The row is read while the dialog is still open, so the save has to refresh the list as well
    // as the event.
    EXPECT_EQ(ListOf(dialog, Dlg::kEventListId).GetItemText(1, 2), CString(u"Relaxed"));
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(times, (std::vector<std::u16string>{u"00:00:01.0000", u"00:00:02.0000"}));
  EXPECT_EQ(types, (std::vector<std::u16string>{LoadLangString(824).GetString(), LoadLangString(2405).GetString()}));
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"Note", u"Calm"}));
  EXPECT_EQ(SessionEvents(), (std::vector<Event>{{1.0, kEventUserMarker, u"Note"},
                                                 {2.0, kEventAreaEntry, u"Relaxed"},
                                                 {3.0, kEventAreaExit, u"Other"},
                                                 {4.0, kEventAreaExit, u"Relaxed"},
                                                 {6.0, kEventAreaExit, u"Calm"},
                                                 {7.0, kEventSettingsChanged, u"(V12) Gain"}}));
  ASSERT_TRUE(EventsFileWritten()) << "a save writes the event list after the dialog";
  // Emptying the list first makes sure that the label checked next comes from the file and not
  // from memory.
  ClearSessionEventList();
  ASSERT_TRUE(LoadSessionEventsFile(sessiontest::SuitePath(folder / "Events.dat")));
  EXPECT_EQ(SessionEvents()[1].label, u"Relaxed");
}

TEST_F(ManageEventLabels, AnEditLeftUnsavedIsOfferedAtCloseAndNothingIsWrittenWithoutASave) {
  AddSessionEvent(1.0, kEventUserMarker, u"Note");
  struct Case {
    const char* what;
    INT_PTR answer;
    std::u16string label;
  };
  // The order matters. "No" leaves both the label and the folder untouched for the second case,
  // whereas "Yes" writes Events.dat, which would still be there if "No" came after it.
  for (const Case& c : {Case{"No keeps the label", IDNO, u"Note"}, Case{"Yes saves it", IDYES, u"Better"}}) {
    // The responder's record keeps growing over both cases, so each case counts from where it
    // started.
    const size_t asked = responder.Requests().size();
    responder.OnMessageBox(LoadLangString(2323).GetString(), c.answer, 1);
    responder.OnDialog(
        Dlg::IDD,
        [&](HWND dialog) -> win32::ModalAnswer {
          Select(dialog, 0);
          Type(dialog, u"Better");
          Press(dialog, IDCANCEL);
          return std::nullopt;
        },
        1);
    frame->SendMessage(WM_COMMAND, sessionwnd::kManageEventLabels);
    EXPECT_EQ(SessionEvents().front().label, c.label) << c.what;
    EXPECT_EQ(EventsFileWritten(), c.answer == IDYES) << c.what;
    EXPECT_EQ(responder.Requests().size(), asked + 2) << c.what << ": the dialog and the question";
  }
}

// Picking row 1 with an edit pending raises the question. By the time "Yes" is answered the
// selection has moved, so the dialog must still know that "Renamed" belongs to row 0.
TEST_F(ManageEventLabels, AnEditSavedWhileAnotherRowIsPickedGoesToTheRowItWasMadeFor) {
  AddSessionEvent(1.0, kEventUserMarker, u"First");
  AddSessionEvent(2.0, kEventUserMarker, u"Second");
  responder.OnMessageBox(LoadLangString(2323).GetString(), IDYES, 1);
  std::u16string shownAfterwards;
  RunCommand([&](HWND dialog) {
    Select(dialog, 0);
    Type(dialog, u"Renamed");
    Select(dialog, 1);
    // The edit must now show the new row's label and not the text just saved.
    shownAfterwards = TextOf(dialog, Dlg::kLabelEditId);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(SessionEvents(), (std::vector<Event>{{1.0, kEventUserMarker, u"Renamed"}, {2.0, kEventUserMarker, u"Second"}}));
  EXPECT_EQ(shownAfterwards, u"Second");
}

TEST_F(ManageEventLabels, ASettingsChangedLabelKeepsItsPrefixAndListsWhatChangedAtItsTime) {
  g_bODMultiSetting = true;
  const fs::path settings = sessiontest::DataRoot() / "SettingsTemp.dat";
  fs::copy_file(sessiontest::AppFolder() / "Settings.emp", settings);
  const CString settingsPath = sessiontest::SuitePath(settings);
  constexpr int kAlgorithm = 'S';
  constexpr int kGroup = 3;
  // The settings file gives the state before the change: channel 112 with an OutputMax of 50.
  fixture::AddRow<CRecVCSettings>(settingsPath, [](CRecVCSettings& r) {
    r.VChannelNumber = 112;
    r.AlgorithmID = kAlgorithm;
    r.SettingGroup = kGroup;
    r.Coefficient1 = 1.0f;
    r.Coefficient2 = 1.0f;
    r.OutputMax = 50.0f;
    r.OutputUnit = u"uV";
  });
  ASSERT_TRUE(WriteSessionFileTrailer(settingsPath, false, true));
  TVirtChannelSettings stored = NewVirtChannelSettings();
  stored.OutputMax = 50.0f;
  std::copy_n(u"uV", 2, stored.OutputUnit);
  // 0.03 s before the event: in neither state. At the event: the change shown.
  TVirtChannelSettings early = stored;
  // This block also differs from the one at 10.0 in InputMax, so taking it as the state before the
  // event could add a second row, while one is expected.
  early.InputMax = 9.0f;
  TVirtChannelSettings atEvent = stored;
  atEvent.OutputMax = 80.0f;
  AddMultiSettingsEntry(9.97, 112, kMultiSettingsBlock, early, 0.0f);
  AddMultiSettingsEntry(10.0, 112, kMultiSettingsBlock, atEvent, 0.0f);
  AddMultiSettingsEntry(10.0, 113, kMultiSettingsValue, NewVirtChannelSettings(), 4.0f);  // another channel
  AddSessionEvent(10.0, kEventSettingsChanged, u"(V12) Gain");
  std::vector<std::u16string> parameters, values;
  RunCommand([&](HWND dialog) {
    ASSERT_EQ(ListOf(dialog, Dlg::kEventListId).GetItemCount(), 1);
    Select(dialog, 0);
    EXPECT_EQ(TextOf(dialog, Dlg::kPrefixId), u"(V12)");
    EXPECT_TRUE(Visible(dialog, Dlg::kPrefixId));
    EXPECT_TRUE(Visible(dialog, Dlg::kDetailsListId));
    EXPECT_EQ(TextOf(dialog, Dlg::kLabelEditId), u"Gain");
    // The prefix and its space count towards the whole label: "(V12) " takes 6 of the 63
    // characters, which leaves 57 for the edit.
    EXPECT_EQ(::SendDlgItemMessage(dialog, Dlg::kLabelEditId, EM_GETLIMITTEXT, 0, 0), 57);
    parameters = Column(dialog, Dlg::kDetailsListId, 0);
    values = Column(dialog, Dlg::kDetailsListId, 1);
    Type(dialog, u"Gain up");
    Press(dialog, Dlg::kSaveId);
    // The typed text is joined to the kept prefix again with one space.
    EXPECT_EQ(ListOf(dialog, Dlg::kEventListId).GetItemText(0, 2), CString(u"(V12) Gain up"));
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(parameters, (std::vector<std::u16string>{GetAlgorithmSettingLabel(kGroup, kAlgorithm, 9, -1).GetString()}));
  // The new value is listed, with three decimals, and not the 50 it replaced.
  EXPECT_EQ(values, (std::vector<std::u16string>{u"80.000"}));
  EXPECT_EQ(SessionEvents().front().label, u"(V12) Gain up");
}

// No multi-settings entry is added, so nothing differs at 5.0 and the details hold a single row
// with the text that says so.
TEST_F(ManageEventLabels, ASettingsEventWithoutADifferenceSaysSoAndTheLabelGivesItsChannel) {
  g_bODMultiSetting = true;
  const fs::path settings = sessiontest::DataRoot() / "SettingsTemp.dat";
  fs::copy_file(sessiontest::AppFolder() / "Settings.emp", settings);
  ASSERT_TRUE(WriteSessionFileTrailer(sessiontest::SuitePath(settings), false, true));
  AddSessionEvent(5.0, kEventSettingsChanged, u"(K3) MS2");
  std::vector<std::u16string> parameters;
  RunCommand([&](HWND dialog) {
    Select(dialog, 0);
    parameters = Column(dialog, Dlg::kDetailsListId, 0);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(parameters, (std::vector<std::u16string>{LoadLangString(2694).GetString()}));
  // Looking at an event without saving must not create the file.
  EXPECT_FALSE(EventsFileWritten());
  struct Case {
    const char16_t* label;
    short channel;
  };
  // A V label gives 100 plus its number (12 becomes 112), a K label 500 plus its number (3 becomes
  // 503); another letter gives the bare number, and a label without a prefix gives 0. The failure
  // message takes five characters, the length of the shortest label, "plain".
  for (const Case& c : {Case{u"(V12) Gain", 112}, Case{u"(K3) MS2", 503}, Case{u"(X7) odd", 7}, Case{u"plain", 0}})
    EXPECT_EQ(Dlg::ChannelOfLabel(c.label), c.channel) << std::string(c.label, c.label + 5);
}

// A pause is enough to enable the menu item though its label cannot be edited, so the command has
// to cope with an empty list by itself.
TEST_F(ManageEventLabels, WithoutEditableEventsTheDialogSaysSoAndTheItemFollowsTheEventList) {
  EXPECT_FALSE(ItemEnabled()) << "no events";
  AddSessionEvent(1.0, kEventPause, u"");
  EXPECT_TRUE(ItemEnabled());
  responder.OnMessageBox(LoadLangString(2448).GetString(), IDOK);
  // Nothing is pressed here, so the dialog has to end on its own after the message.
  responder.OnDialog(Dlg::IDD, [](HWND) -> win32::ModalAnswer { return std::nullopt; });
  frame->SendMessage(WM_COMMAND, sessionwnd::kManageEventLabels);
  bool told = false;
  for (const win32::ModalRequest& request : responder.Requests())
    told |= request.kind == win32::ModalKind::MessageBox && request.text == LoadLangString(2448).GetString();
  EXPECT_TRUE(told);
  EXPECT_FALSE(EventsFileWritten());
}

}  // namespace manage_labels_test
