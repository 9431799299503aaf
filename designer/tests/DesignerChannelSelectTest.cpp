// The channel selection dialog against a channel set of its own: the rows
// each kind lists with their labels and item data, the limits of multiple
// mode, an empty choice, and the checks of a spectral instrument's further
// channel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "designer/CChannelSelect.h"
#include "dialogs/CSelectArrayItem.h"
#include "instruments/CInstrument.h"
#include "instruments/InputChannelChoice.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// A bare instrument whose type the test chooses, since the dialog's rules differ by type: these
// tests use 5, 9 and 37. Its control id is 1, the ControlID of the InputConnections rows written
// further down.
class CInputTaker : public CInstrument {
 public:
  CInputTaker(CScreen* screen, int type) : CInstrument(1, screen), m_type(type) { m_controlId = 1; }
  int GetInstrumentType() override { return m_type; }

 private:
  int m_type;
};

// One list row read back from the open dialog. The defaulted equality compares label, description
// and item data together, so an expectation can name a whole row.
struct Listed {
  std::u16string label;
  std::u16string description;
  DWORD_PTR data;
  bool operator==(const Listed&) const = default;
};

// What one run of the dialog leaves behind. The rows are read before anything is selected, and
// selectedAfter is counted before OK is pressed, so it shows what the selecting alone did.
struct Selection {
  INT_PTR result = 0;
  std::vector<Listed> rows;
  std::vector<std::u16string> messages;
  int selectedAfter = 0;
};

class DesignerChannelSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    // The channel set is filled before the run below is created, so the dialogs opened on its
    // canvas find these rows in place.
    LoadDesignerTexts();
    root.AddScreen("Calm.scr");
    for (const auto& physical : {std::pair{1, u"EMG"}, {10, u"Temperature"}, {11, u"Skin"}})
      AddRow<CRecPhysChan>(SuitePath(root.ChannelSet()), [&](CRecPhysChan& r) {
        r.PChannelNumber = short(physical.first);
        r.Description = physical.second;
      });
    struct Virtual {
      int number, algorithm, outputType, input1, input2, option, bands, rate;
      const char16_t* name;
    } virtuals[] = {
        {105, 30, 0, 1, 0, 1, 0, 256, u"Alpha"},      {106, 82, 5, 1, 0, 0, 6, 256, u"Bands"},
        {107, 57, 5, 1, 2, 0, 0, 256, u"Z scores"},   {108, 96, 5, 107, 0, 0, 0, 256, u"Z look-up"},
        {109, 96, 5, 105, 0, 0, 0, 256, u"Alpha look-up"}, {110, 20, 1, 105, 3, 2, 0, 128, u"Ratio"},
        {112, 87, 0, 10, 0, 1, 0, 512, u"Slow"},
    };
    // Each virtual channel needs two records tied by VChannelNumber: the channel itself and its
    // algorithm settings, from which option and band count come.
    for (const Virtual& v : virtuals) {
      AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
        r.VChannelNumber = short(v.number);
        r.AlgorithmID = BYTE(v.algorithm);
        r.OutputType = BYTE(v.outputType);
        r.Input1 = short(v.input1);
        r.Input2 = short(v.input2);
        r.InputSamplingRate = short(v.rate);
        r.Description = v.name;
      });
      AddRow<CRecAlgSettings>(SuitePath(root.ChannelSet()), [&](CRecAlgSettings& r) {
        r.VChannelNumber = short(v.number);
        r.Option = BYTE(v.option);
        // The band count is kept in AveragingFactor. Only Bands has one, 6; for the other channels
        // it is 0.
        r.AveragingFactor = short(v.bands);
      });
    }
    AddRow<CRecGeneralConstant>(SuitePath(root.ChannelSet()), [](CRecGeneralConstant& r) {
      r.ConstantNumber = 503;
      r.Description = u"Breath rate";
    });
    run = std::make_unique<HeldRun>(CString(u"Calm.scr Home Set.chs 16"));
    ASSERT_NE(run->Canvas(), nullptr);
  }
  // The instruments were built on the run's canvas, so they go while the run still exists.
  void TearDown() override { instruments.clear(); }

  // The fixture owns the instrument and the pointer stays good until TearDown. Growth of the
  // vector moves the unique_ptrs, not the instruments they point to.
  CInstrument* Instrument(int type) {
    instruments.push_back(std::make_unique<CInputTaker>(run->Canvas(), type));
    return instruments.back().get();
  }
  // Opens the dialog, records its rows, selects the rows given (by index),
  // presses OK and cancels a dialog that stays open.
  // Rules of the test's own come before the ones that answer everything.
  Selection Open(CChannelSelect& dialog, std::vector<int> select, const std::function<void()>& before = {},
                 const std::function<void(win32::ScriptedResponder&)>& rules = {}) {
    Selection result;
    win32::ScriptedResponder responder;
    if (rules) rules(responder);
    responder.OnMessageBox(u"", IDOK);
    // This runs inside DoModal below, which returns before Open does, so the locals and arguments
    // captured by reference are still alive.
    responder.OnDialog(CChannelSelect::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      const HWND list = ::GetDlgItem(hwnd, CChannelSelect::kListId);
      const int count = int(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char16_t label[64] = {}, description[64] = {};
        LVITEM item{};
        // LVM_GETITEMTEXT takes the row as its wParam and the column from iSubItem: 0 is the
        // label, 1 the description. Text beyond 63 characters would be cut to fit the buffer.
        item.iSubItem = 0;
        item.pszText = label;
        item.cchTextMax = 64;
        ::SendMessage(list, LVM_GETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = description;
        ::SendMessage(list, LVM_GETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
        // The item data needs LVM_GETITEM, which takes the row from iItem instead of wParam and
        // fills only what the mask asks for.
        LVITEM data{};
        data.mask = LVIF_PARAM;
        data.iItem = i;
        ::SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&data));
        result.rows.push_back({label, description, DWORD_PTR(data.lParam)});
      }
      if (before) before();
      // SendMessage returns after the dialog has handled the change, so a row it refuses is
      // already deselected again when the next one is tried.
      for (const int row : select) {
        LVITEM state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        ::SendMessage(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
      }
      result.selectedAfter = int(::SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0));
      testsupport::Click(hwnd, IDOK);
      // A dialog that refused OK is still running. Cancelling it ends DoModal, so callers read
      // IDCANCEL as "the choice was not accepted".
      if (dialog.ContinueModal()) testsupport::Click(hwnd, IDCANCEL);
      return std::nullopt;
    });
    result.result = dialog.DoModal();
    // Requests also holds the dialogs that were opened, so only message boxes are picked out, in
    // the order they are recorded.
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) result.messages.push_back(request.text);
    return result;
  }
  // The channel number is the low 16 bits of the item data. For Bands the data is 0x52006A, and
  // masking leaves 0x6A, which is 106.
  static std::vector<int> Numbers(const Selection& selection) {
    std::vector<int> numbers;
    for (const Listed& row : selection.rows) numbers.push_back(int(row.data & 0xFFFF));
    return numbers;
  }

  // Members are destroyed in reverse order: the instruments before the run that owns their canvas,
  // and the run before the data root it works in.
  DataRoot root;
  std::unique_ptr<HeldRun> run;
  std::vector<std::unique_ptr<CInputTaker>> instruments;
};

TEST_F(DesignerChannelSelect, RowsAreLabelledByChannelKindWithTheirItemData) {
  CChannelSelect analog(Instrument(5), 30, false);
  // Row 0 is selected only so that OK has a channel to accept; the rows were recorded before that.
  const Selection listed = Open(analog, {0});
  // Three physical and seven virtual channels make ten, and kind 30 leaves out Ratio (110).
  ASSERT_EQ(listed.rows.size(), 9u);
  // Physical labels count in blocks of ten letters: 1 is 1A, 10 is 1J, and 11 starts the next
  // block as 2A. Virtual channels show the number less 100 (105 is V 5), constants the number less
  // 500 (503 is K 3).
  EXPECT_EQ(listed.rows[0], (Listed{u"1A", u"EMG", 1}));
  EXPECT_EQ(listed.rows[1], (Listed{u"1J", u"Temperature", 10}));
  EXPECT_EQ(listed.rows[2], (Listed{u"2A", u"Skin", 11}));
  EXPECT_EQ(listed.rows[3], (Listed{u"V 5", u"Alpha", 105}));
  // Bands carries its algorithm in the high word of the item data: 0x52 is 82, the AlgorithmID of
  // channel 106. Alpha's data above is the bare channel number.
  EXPECT_EQ(listed.rows[4], (Listed{u"V 6", u"Bands", 0x520000u + 106}));
  CChannelSelect constants(Instrument(5), 27, false);
  EXPECT_EQ(Open(constants, {0}).rows, (std::vector<Listed>{{u"K 3", u"Breath rate", 503}}));
}

TEST_F(DesignerChannelSelect, EachKindListsItsChannels) {
  // Kinds 0 and 1 follow OutputType: 105 and 112 have 0, 110 has 1, and kind 0 adds the physical
  // channels. Kind 8 takes Z scores (107) and the look-up whose Input1 is 107; look-up 109 reads
  // 105 instead. Numbers are compared in list order.
  const std::pair<int, std::vector<int>> kinds[] = {
      {0, {1, 10, 11, 105, 112}},
      {-1, {1, 10, 11, 105, 106, 107, 108, 109, 110, 112}},
      {1, {110}},
      {4, {}},
      {5, {105, 106, 107, 108, 109, 110, 112}},  // not an output-type kind: every channel
      {8, {107, 108}},  // the look-up over Alpha is left out
      {20, {110}},
      {21, {105, 106, 108, 109, 112}},
      {22, {105}},
      {23, {106}},
      {24, {112}},
      {25, {}},
      {27, {503}},
      {30, {1, 10, 11, 105, 106, 107, 108, 109, 112}},
      {99, {105, 106, 107, 108, 109, 110, 112}},
  };
  for (const auto& [kind, numbers] : kinds) {
    // Nothing is selected and the result is not checked, because only the rows matter here; Open
    // cancels the dialog if OK is refused.
    CChannelSelect dialog(Instrument(5), kind, false);
    const Selection listed = Open(dialog, {});
    EXPECT_EQ(Numbers(listed), numbers) << "kind " << kind;
  }
}

TEST_F(DesignerChannelSelect, AFifthRowIsDeselectedAtOnce) {
  // Kind 0 lists exactly five channels, so the fifth row is Slow (112). Under kind 30 it is Bands
  // (106), an array channel, and the refusal has a different wording.
  const std::pair<int, const char16_t*> cases[] = {{0, u"You can select up to 4 channels only."},
                                                   {30, u"You can select either a single array channel"}};
  for (const auto& [kind, text] : cases) {
    CChannelSelect dialog(Instrument(5), kind, true);
    const Selection chosen = Open(dialog, {0, 1, 2, 3, 4});
    EXPECT_EQ(chosen.selectedAfter, 4) << kind;
    ASSERT_FALSE(chosen.messages.empty()) << kind;
    EXPECT_NE(chosen.messages[0].find(text), std::u16string::npos) << kind;
    EXPECT_EQ(chosen.result, IDOK) << kind;
    // The four rows selected first survive in list order, and OK accepts them although the fifth
    // was refused.
    EXPECT_EQ(dialog.m_channelNumber, (std::array<int, 4>{1, 10, 11, 105})) << kind;
  }
}

TEST_F(DesignerChannelSelect, AStoredChannelIsPreselectedAndAMissingOneSelectsNothing) {
  // 105 is in the set and 140 is not. With no row selected by the test, OK can succeed only
  // through the dialog's own preselection.
  for (const int stored : {105, 140}) {
    CChannelSelect dialog(Instrument(5), 0, false);
    dialog.m_channelNumber[0] = stored;
    const Selection chosen = Open(dialog, {});
    EXPECT_EQ(chosen.result, stored == 105 ? IDOK : IDCANCEL) << stored;
    if (stored == 105) EXPECT_EQ(dialog.m_channelText[0], CString(u"Alpha"));
  }
}

TEST_F(DesignerChannelSelect, AnEmptyChoiceIsAllowedOnlyWhereTheInstrumentMayGoWithout) {
  // Type 5 is refused although m_allowEmpty is set for it too: the flag alone does not permit an
  // empty choice, the instrument's type must as well.
  const std::pair<int, bool> cases[] = {{9, true}, {37, true}, {5, false}};
  for (const auto& [type, allowed] : cases) {
    CChannelSelect dialog(Instrument(type), 0, false);
    dialog.m_allowEmpty = 1;
    // No channel has the number 0, so no row is preselected and the choice really is empty.
    dialog.m_channelNumber[0] = 0;
    const Selection chosen = Open(dialog, {});
    EXPECT_EQ(chosen.result, allowed ? IDOK : IDCANCEL) << type;
    EXPECT_EQ(chosen.messages.empty(), allowed) << type;
    if (!allowed) EXPECT_EQ(chosen.messages[0], u"Select channel(s).") << type;
  }
}

TEST_F(DesignerChannelSelect, AFurtherSpectralChannelMustMatchTheFirst) {
  // The reference values describe the channel chosen first, and -1 for the option means there is
  // none yet. For type 37 the option is compared as a band count: 8 is asked for, while Alpha's
  // settings hold 0.
  struct Case {
    const char* what;
    int type;
    int referenceOption, referenceRate;
    int row;  // of kind 0: 3 is Alpha (option 1, rate 256), 4 is Slow (option 1, rate 512)
    const char16_t* refusal;
  } cases[] = {
      {"first FFT channel", 9, -1, -1, 4, u""},
      {"same window", 9, 1, 256, 3, u""},
      {"another rate", 9, 1, 256, 4, u"Select a channel with the same Sliding Window Options"},
      {"another option", 9, 0, 256, 3, u"Select a channel with the same Sliding Window Options"},
      {"other band count", 37, 8, -1, 3, u"Select a channel with the same number of bands"},
  };
  for (const Case& c : cases) {
    CChannelSelect dialog(Instrument(c.type), 0, false);
    dialog.m_referenceOption = c.referenceOption;
    dialog.m_referenceRate = c.referenceRate;
    const Selection chosen = Open(dialog, {c.row});
    const bool refused = c.refusal[0] != 0;
    EXPECT_EQ(chosen.result, refused ? IDCANCEL : IDOK) << c.what;
    if (refused) {
      ASSERT_EQ(chosen.messages.size(), 1u) << c.what;
      EXPECT_NE(chosen.messages[0].find(c.refusal), std::u16string::npos) << c.what;
    }
    // With nothing to match, the dialog hands back the chosen channel's own option and rate, here
    // those of Slow: 1 and 512.
    if (c.referenceOption == -1) {
      EXPECT_EQ(dialog.m_resultOption, 1) << c.what;
      EXPECT_EQ(dialog.m_resultRate, 512.0) << c.what;
    }
  }
}

// While a template is applied the instrument's input connections of the
// group limit the rows: physical channels by their sensor's class, virtual
// ones by their computation, or any of either kind.
TEST_F(DesignerChannelSelect, TheGroupsInputConnectionsLimitTheChannelsOffered) {
  {
    // Temperature gets sensor class 7, while EMG and Skin keep the class that the third case
    // matches with 1. The block closes the database before a dialog is opened.
    CADODatabase set;
    ASSERT_TRUE(set.Open(SuitePath(root.ChannelSet())));
    set.Execute(u"UPDATE PhysicalChannels SET SensorType = 7 WHERE PChannelNumber = 10");
  }
  // The option decides how the algorithm number is read: 4 takes it as a sensor class, 1 as one
  // computation. Options 0 and 2 admit every sensor or every computation of the kind, so the 30
  // beside option 2 does not narrow the rows to Alpha.
  struct Connection {
    int group, option, algorithm;
  };
  struct Case {
    const char* what;
    std::vector<Connection> rows;
    std::vector<int> offered;
  } cases[] = {
      {"a sensor class", {{1, 4, 7}}, {10}},
      {"a computation", {{1, 1, 30}}, {105}},
      {"a sensor class and a computation", {{1, 4, 1}, {1, 1, 82}}, {1, 11, 106}},
      {"every sensor", {{1, 0, 0}}, {1, 10, 11}},
      {"every computation of the kind", {{1, 2, 30}}, {105, 106, 107, 108, 109, 112}},
      {"only another group's rows", {{2, 1, 30}}, {}},
  };
  CADODatabase& screen = run->Canvas()->ScreenDatabase();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Connections of the previous case would add their channels to this one, so each case starts
    // with an empty table.
    screen.Execute(u"DELETE FROM InputConnections");
    for (const Connection& row : c.rows) {
      // The columns name the algorithm before the option, the reverse of the struct, so the
      // arguments below are passed in column order.
      CString sql;
      sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
                 u"VALUES (1, %d, %d, %d)",
                 row.group, row.algorithm, row.option);
      screen.Execute(sql);
    }
    CChannelSelect dialog(Instrument(5), 30, false);
    // Control id and group together select the connection rows that apply. Rows of group 2 alone
    // leave group 1 with no channels at all, not with an unlimited list.
    dialog.m_connectionControlId = 1;
    dialog.m_connectionGroup = 1;
    EXPECT_EQ(Numbers(Open(dialog, {})), c.offered);
  }
  // The last case's connection is still in the table, but this dialog is given neither control id
  // nor group, so all nine rows of kind 30 return.
  CChannelSelect unlimited(Instrument(5), 30, false);
  EXPECT_EQ(Numbers(Open(unlimited, {})), (std::vector<int>{1, 10, 11, 105, 106, 107, 108, 109, 112}))
      << "outside template work the connections limit nothing";
}

}  // namespace

// The canvas answers an instrument's channel choice with this dialog: the
// choice's kind lists the rows, its title text is the prompt, and only OK
// hands the row back.
TEST_F(DesignerChannelSelect, TheCanvasAnswersAnInstrumentsChoiceWithTheDialog) {
  // The row is an index into the list of that kind. Kind -1 lists 1, 10, 11, 105 to 110 and 112,
  // which puts Ratio (110) at index 8.
  struct Case {
    const char* what;
    int kind;
    int row;  // -1: cancelled
    int channel;
    const char16_t* description;
  } cases[] = {
      {"a bar graph's analog channel", 30, 0, 1, u"EMG"},
      {"a label's value channel, which kind 30 leaves out", -1, 8, 110, u"Ratio"},
      {"cancelled", 30, -1, 105, u"Alpha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The choice goes in with the stored channel and comes back with the chosen one. After a
    // cancel it must still hold 105 and Alpha.
    InputChannelChoice choice;
    choice.kind = c.kind;
    choice.channel = 105;
    choice.description = u"Alpha";
    std::u16string prompt;
    int preselected = -1;
    win32::ScriptedResponder responder;
    responder.OnDialog(CChannelSelect::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      char16_t text[128] = {};
      ::GetDlgItemText(hwnd, CChannelSelect::kPromptId, text, 128);
      prompt = text;
      const HWND list = ::GetDlgItem(hwnd, CChannelSelect::kListId);
      // Searching from -1 starts before the first row, so this finds the first selected row, or
      // gives -1 if there is none. Alpha is at index 3 in both kinds used here.
      preselected = int(::SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
      if (c.row < 0) {
        testsupport::Click(hwnd, IDCANCEL);
        return std::nullopt;
      }
      // The first message goes to index -1, meaning all rows, with the selected bit in the mask
      // but clear in the state. That drops the preselected Alpha, so the case's row is the only
      // one selected.
      LVITEM state{};
      state.stateMask = LVIS_SELECTED;
      ::SendMessage(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
      state.state = LVIS_SELECTED;
      ::SendMessage(list, LVM_SETITEMSTATE, c.row, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(hwnd, IDOK);
      return std::nullopt;
    });
    EXPECT_EQ(run->Canvas()->ChooseInputChannel(*Instrument(5), choice), c.row >= 0);
    EXPECT_EQ(prompt, u"Select a channel (only one)");
    EXPECT_EQ(preselected, 3) << "the stored channel, Alpha, is shown first";
    EXPECT_EQ(choice.channel, c.channel);
    EXPECT_EQ(choice.description, c.description);
    EXPECT_FALSE(choice.arrayItem);
    EXPECT_EQ(choice.item, -1);
  }
}

// A template's instrument asks through the canvas with its control id and
// group, whose connections limit the rows.
TEST_F(DesignerChannelSelect, TheCanvasPassesATemplateInstrumentsGroupToTheDialog) {
  run->Canvas()->ScreenDatabase().Execute(
      u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) VALUES (1, 1, 30, 1)");
  InputChannelChoice choice;
  // These two values match the connection inserted above, whose option 1 admits the single
  // computation 30.
  choice.controlId = 1;
  choice.group = 1;
  // The start value cannot be a row count, so a dialog that was never opened does not pass as an
  // empty list.
  int rows = -1;
  win32::ScriptedResponder responder;
  responder.OnDialog(CChannelSelect::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    rows = int(::SendDlgItemMessage(hwnd, CChannelSelect::kListId, LVM_GETITEMCOUNT, 0, 0));
    testsupport::Click(hwnd, IDCANCEL);
    return std::nullopt;
  });
  EXPECT_FALSE(run->Canvas()->ChooseInputChannel(*Instrument(5), choice));
  EXPECT_EQ(rows, 1) << "Alpha, the one computation the group names";
}

// The item choice of an array row may end without an item only where the
// channel choice may end without a channel; either way the channel dialog
// stays open until an item is chosen.
TEST_F(DesignerChannelSelect, AnArrayRowsItemChoiceMayBeEmptyOnlyWhereTheChannelMayBe) {
  for (const int allowEmpty : {0, 1}) {
    SCOPED_TRACE(allowEmpty);
    CChannelSelect dialog(Instrument(5), 30, false);
    dialog.m_allowEmpty = allowEmpty;
    // Reset for each pass, because the item dialog's handler below uses it to tell whether its OK
    // was turned down.
    bool refused = false;
    const Selection chosen = Open(dialog, {5}, {}, [&](win32::ScriptedResponder& responder) {  // Z scores, an array
      // Open registers its own message box rule after this one, so the refusal reaches this
      // handler first and can be noted.
      responder.OnMessageBox(u"", [&] {
        refused = true;
        return INT_PTR(IDOK);
      });
      responder.OnDialog(CSelectArrayItem::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
        testsupport::Click(hwnd, IDOK);  // nothing selected
        // With allowEmpty 0 the refusal leaves the item dialog open, and it must be cancelled to
        // get back to the channel dialog. With 1 the OK has already closed it.
        if (refused) testsupport::Click(hwnd, IDCANCEL);
        return std::nullopt;
      });
    });
    // The channel dialog does not accept the array row without an item in either pass, so Open
    // ends it with Cancel.
    EXPECT_EQ(chosen.result, IDCANCEL);
    EXPECT_EQ(refused, allowEmpty == 0) << "the refusal of an empty item choice";
    EXPECT_EQ(dialog.m_arrayItemChosen, 0);
  }
}
