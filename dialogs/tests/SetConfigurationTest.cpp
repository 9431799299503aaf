// The full read-only view of the current channel set: how virtual-channel
// sources read, the three lists filled in channel order, and a set without
// its information row or without constants and virtual channels.
#include <gtest/gtest.h>

#include "CurrentChannelSetTest.h"
#include "DialogTestSupport.h"
#include "DialogTextFit.h"
#include "ScrollRepaint.h"
#include "datafiles/ChannelLabels.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/Formatting.h"
#include "db/ProgramObjects.h"
#include "dialogs/CSetConfiguration.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Input.h"

// A namespace of its own: the folder's tests are built as one unit.
namespace setconfiguration {

using namespace dialogtest;
using Dlg = CSetConfiguration;

TEST(SetConfigurationSource, ReadsAsNoneConstantInputVirtualChannelOrGeneralConstant) {
  struct Case {
    int number;
    float value;
    const char16_t* text;
  };
  const Case cases[] = {
      {-1, 7.0f, u"--"},    {0, 1.5f, u"1.500"},   {0, -0.25f, u"-0.250"}, {1, 0, u"1A"},     {10, 0, u"1J"},
      {13, 0, u"2C"},       {23, 0, u"3C"},        {100, 0, u"10J"},       {101, 0, u"V 1"},  {112, 0, u"V 12"},
      {500, 0, u"V 400"},   {501, 0, u"K 1"},      {503, 0, u"K 3"},       {-2, 0, u"K -502"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::u16string(Dlg::FormatSource(c.number, c.value).GetString()), c.text) << c.number;
}

class SetConfiguration : public CurrentChannelSetTest {
 public:
  void Describe() {
    fixture::AddRow<CRecChannelSetInfo>(setPath, [&](CRecChannelSetInfo& r) {
      r.Description = _T("Full set");
      r.NumberOfEncoders = 2;
      r.EncoderID = 2;
      r.ProtocolID = 2;
    }, true);
  }
  void AddInput(int number, const TCHAR* input, int sensor) {
    acqtest::AddRow<CRecPhysChan>(setPath, [&](CRecPhysChan& r) {
      r.PChannelNumber = short(number);
      r.EncoderNumber = BYTE((number - 1) / 10 + 1);
      r.EncoderChannel = input;
      r.SensorType = short(sensor);
    });
  }
  void AddConstant(int number, float value) {
    acqtest::AddRow<CRecGeneralConstant>(setPath, [&](CRecGeneralConstant& r) {
      r.ConstantNumber = short(number);
      r.Description = _T("gain");
      r.Value = value;
    });
  }
  void AddVirtual(int number, int algorithm, int input1, int input2, float constant) {
    acqtest::AddRow<CRecVirtChan>(setPath, [&](CRecVirtChan& r) {
      r.VChannelNumber = short(number);
      r.Description = _T("derived");
      r.AlgorithmID = BYTE(algorithm);
      r.Input1 = short(input1);
      r.Input2 = short(input2);
      r.Constant2 = constant;
    });
  }
  static std::vector<std::u16string> Row(HWND dialog, int list, int row, int columns) {
    std::vector<std::u16string> texts;
    for (int column = 0; column < columns; ++column) texts.push_back(RowText(dialog, list, row, column));
    return texts;
  }
  static int Rows(HWND dialog, int list) { return int(::SendDlgItemMessage(dialog, list, LVM_GETITEMCOUNT, 0, 0)); }
  static int SelectedRows(HWND dialog, int list) {
    return int(::SendDlgItemMessage(dialog, list, LVM_GETSELECTEDCOUNT, 0, 0));
  }
  // Two rows in each of the three lists.
  void DescribeTwoOfEach() {
    Describe();
    AddInput(1, _T("A"), 150);
    AddInput(2, _T("B"), 150);
    AddConstant(501, 1.0f);
    AddConstant(502, 2.0f);
    AddVirtual(101, 1, 1, 0, 2.0f);
    AddVirtual(102, 1, 2, 0, 3.0f);
    StampFiles();
  }
  // How many pixels of the row's first cell, inside its edges, have the
  // colour an unfocused list marks its selection with.
  static int MarkedPixels(HWND dialog, int list, int row) {
    HWND window = ::GetDlgItem(dialog, list);
    RECT cell{LVIR_LABEL, 0, 0, 0};
    ::SendMessage(window, LVM_GETITEMRECT, WPARAM(row), LPARAM(&cell));
    RECT frame{};
    ::GetWindowRect(window, &frame);
    POINT client{0, 0};
    ::ClientToScreen(window, &client);
    const Picture picture(dialog, "set-configuration-marks");
    const COLORREF mark = ::GetSysColor(COLOR_BTNFACE);
    int marked = 0;
    for (int y = cell.top + 2; y < cell.bottom - 2; ++y)
      for (int x = cell.left + 2; x < cell.right - 2; ++x)
        marked += picture.InItem(list, client.x - frame.left + x, client.y - frame.top + y) == mark;
    return marked;
  }
  win32::ScriptedResponder responder;
};

TEST_F(SetConfiguration, ShowsHeaderChannelsConstantsAndVirtualChannelsInNumberOrder) {
  Describe();
  AddInput(13, _T("C"), 150);
  AddInput(1, _T("A"), 99);
  AddConstant(503, 2.5f);
  AddConstant(501, -1.0f);
  AddVirtual(112, 1, 23, 0, 4.25f);
  AddVirtual(101, 2, -1, 503, 0.0f);
  StampFiles();
  responder.OnDialog(Dlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    TCHAR caption[128] = {};
    ::GetWindowText(dialog, caption, 128);
    EXPECT_EQ(std::u16string(caption), Text(757));
    EXPECT_EQ(DialogItemText(dialog, Dlg::kDescriptionId), u"Full set");
    EXPECT_EQ(DialogItemText(dialog, Dlg::kEncoderCountId), u"2");
    EXPECT_EQ(DialogItemText(dialog, Dlg::kConstantsTitleId), Text(562) + u":");
    EXPECT_EQ(Row(dialog, Dlg::kListId, 0, 3), (std::vector<std::u16string>{u"1A", u"", u""}));
    EXPECT_EQ(Row(dialog, Dlg::kListId, 1, 3), (std::vector<std::u16string>{u"2C", u"", u"Probe sensor"}));
    EXPECT_EQ(::SendDlgItemMessage(dialog, Dlg::kListId, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 0);
    EXPECT_EQ(Row(dialog, Dlg::kConstantsId, 0, 3), (std::vector<std::u16string>{u"K 1", u"gain", u"-1.000"}));
    EXPECT_EQ(Row(dialog, Dlg::kConstantsId, 1, 3), (std::vector<std::u16string>{u"K 3", u"gain", u"2.500"}));
    const std::u16string second(GetAlgorithmName(2).GetString()), first(GetAlgorithmName(1).GetString());
    EXPECT_EQ(Row(dialog, Dlg::kVirtualId, 0, 5), (std::vector<std::u16string>{u"V 1", u"derived", second, u"--", u"K 3"}));
    EXPECT_EQ(Row(dialog, Dlg::kVirtualId, 1, 5),
              (std::vector<std::u16string>{u"V 12", u"derived", first, u"3C", u"4.250"}));
    // The close button stands centred under the lists.
    RECT client{}, button{};
    ::GetClientRect(dialog, &client);
    ::GetWindowRect(::GetDlgItem(dialog, IDOK), &button);
    POINT corner{button.left, button.top};
    ::ScreenToClient(dialog, &corner);
    EXPECT_NEAR(corner.x, (client.right - (button.right - button.left)) / 2, 1);
    Picture picture(dialog, "set-configuration");
    return IDOK;
  });
  Dlg dialog(0, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// Stale rows never stay: each of the three lists is drawn anew at once as
// it scrolls.
TEST_F(SetConfiguration, EachListIsRedrawnAtOnceAsItScrolls) {
  Describe();
  AddInput(1, _T("A"), 150);
  AddConstant(501, 1.0f);
  AddVirtual(101, 1, 1, 0, 2.0f);
  StampFiles();
  responder.OnDialog(Dlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    for (int id : {int(Dlg::kListId), int(Dlg::kConstantsId), int(Dlg::kVirtualId)}) {
      HWND list = ::GetDlgItem(dialog, id);
      RECT rows{};
      ::GetClientRect(list, &rows);
      EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(list, list, POINT{rows.right / 2, rows.bottom - 4})) << id;
    }
    return IDOK;
  });
  Dlg dialog(0, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// Only the physical list keeps to one selected row: a control-click or a
// shift-click there moves the selection, in the other lists it adds to it.
TEST_F(SetConfiguration, OnlyThePhysicalListKeepsToOneSelectedRow) {
  DescribeTwoOfEach();
  responder.OnDialog(Dlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    const struct {
      int list;
      int selected;
    } cases[] = {{Dlg::kListId, 1}, {Dlg::kConstantsId, 2}, {Dlg::kVirtualId, 2}};
    for (const auto& c : cases) {
      HWND list = ::GetDlgItem(dialog, c.list);
      for (UINT keys : {UINT(MK_CONTROL), UINT(MK_SHIFT)}) {
        EXPECT_TRUE(win32::test::SelectItem(list, 0));
        EXPECT_TRUE(win32::test::SelectItem(list, 1, keys));
        EXPECT_EQ(SelectedRows(dialog, c.list), c.selected) << c.list << " keys " << keys;
        EXPECT_EQ(::SendMessage(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), LVIS_SELECTED) << c.list;
      }
    }
    return IDOK;
  });
  Dlg dialog(0, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// The physical channel and the constant picked out stay marked while the
// user works in another list; a virtual channel's mark goes with the focus.
TEST_F(SetConfiguration, TheVirtualListAloneHidesItsSelectionWithoutTheFocus) {
  DescribeTwoOfEach();
  responder.OnDialog(Dlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    const struct {
      int list;
      int focusTo;  // the list clicked next
      bool marked;
    } cases[] = {{Dlg::kListId, Dlg::kVirtualId, true},
                 {Dlg::kConstantsId, Dlg::kListId, true},
                 {Dlg::kVirtualId, Dlg::kListId, false}};
    for (const auto& c : cases) {
      EXPECT_TRUE(win32::test::SelectItem(::GetDlgItem(dialog, c.list), 1));
      EXPECT_TRUE(win32::test::SelectItem(::GetDlgItem(dialog, c.focusTo), 0));
      EXPECT_EQ(::GetFocus(), ::GetDlgItem(dialog, c.focusTo));
      EXPECT_EQ(MarkedPixels(dialog, c.list, 1) > 20, c.marked) << c.list;
    }
    return IDOK;
  });
  Dlg dialog(0, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// The physical channels' columns stand exactly over the general constants'
// columns, and the input cells fit their narrow column.
TEST_F(SetConfiguration, ThePhysicalColumnsLineUpWithTheConstantColumns) {
  DescribeTwoOfEach();
  responder.OnDialog(Dlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    const auto widths = [&](int list) {
      std::vector<int> columns;
      for (int column = 0; column < 3; ++column)
        columns.push_back(int(::SendDlgItemMessage(dialog, list, LVM_GETCOLUMNWIDTH, WPARAM(column), 0)));
      return columns;
    };
    EXPECT_EQ(widths(Dlg::kListId), (std::vector<int>{82, 180, 100}));
    EXPECT_EQ(widths(Dlg::kListId), widths(Dlg::kConstantsId));
    EXPECT_EQ(textfit::ClippedCells(::GetDlgItem(dialog, Dlg::kListId), "physical channels", {0}), "");
    return IDOK;
  });
  Dlg dialog(0, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// A bare set still shows: no information row reads as encoder type and
// protocol 0, and lists without rows stay empty.
TEST_F(SetConfiguration, ABareSetShowsEmptyListsAndTheZeroHardware) {
  StampFiles();
  responder.OnDialog(Dlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    EXPECT_EQ(DialogItemText(dialog, Dlg::kDescriptionId), u"");
    EXPECT_EQ(DialogItemText(dialog, Dlg::kEncoderCountId), u"0");
    EXPECT_EQ(DialogItemText(dialog, Dlg::kEncoderTypeId), std::u16string(GetEncoderTypeName(0).GetString()));
    EXPECT_EQ(DialogItemText(dialog, Dlg::kProtocolId), std::u16string(GetEncoderProtocolName(0).GetString()));
    for (int id : {int(Dlg::kListId), int(Dlg::kConstantsId), int(Dlg::kVirtualId)}) EXPECT_EQ(Rows(dialog, id), 0) << id;
    return IDOK;
  });
  Dlg dialog(0, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace setconfiguration
