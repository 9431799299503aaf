// The read-only view of the current channel set's hardware: what it shows
// of the set and its physical channels, and when it has nothing to show.
#include <gtest/gtest.h>

#include "CurrentChannelSetTest.h"
#include "DialogTestSupport.h"
#include "ScrollRepaint.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/Formatting.h"
#include "db/ProgramObjects.h"
#include "dialogs/CShowPhysicalChannels.h"
#include "testsupport/DatabaseRows.h"

namespace {

using namespace dialogtest;
using Dlg = CShowPhysicalChannels;

// Each test writes rows into the channel-set file, stamps it, then runs the modal view. A handler
// given to the responder beforehand reads the controls while the view is open.
class ShowPhysicalChannels : public CurrentChannelSetTest {
 public:
  // Two encoders and the description are fixed. Only the type and protocol vary, and both are
  // narrowed to a byte.
  void Describe(int encoderType, int protocol) {
    fixture::AddRow<CRecChannelSetInfo>(setPath, [&](CRecChannelSetInfo& r) {
      r.Description = _T("Two encoders");
      r.NumberOfEncoders = 2;
      r.EncoderID = BYTE(encoderType);
      r.ProtocolID = BYTE(protocol);
    }, true);
  }
  // Channel number 1 is described as "first" and any other number as "twelfth". Encoder 1 with
  // input "A" is what the list later shows as "1A".
  void AddInput(int number, int encoder, const TCHAR* input, int sensor) {
    acqtest::AddRow<CRecPhysChan>(setPath, [&](CRecPhysChan& r) {
      r.PChannelNumber = short(number);
      r.EncoderNumber = BYTE(encoder);
      r.EncoderChannel = input;
      r.Description = number == 1 ? _T("first") : _T("twelfth");
      r.SensorType = short(sensor);
    });
  }
  win32::ScriptedResponder responder;
};

TEST_F(ShowPhysicalChannels, ShowsTheSetAndItsInputsInChannelOrder) {
  Describe(2, 2);
  // Channel 12 goes in before channel 1, so finding "1A" in row 0 shows that the list follows
  // channel numbers and not the order of insertion.
  AddInput(12, 2, _T("C"), 150);
  AddInput(1, 1, _T("A"), 151);  // no such sensor in the unit database
  // Stamping follows the last row, here as in the other tests, because the version blocks go on a
  // finished file.
  StampFiles();
  // This handler runs inside DoModal below, and the IDOK it returns is what DoModal then gives
  // back.
  responder.OnDialog(Dlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    EXPECT_EQ(DialogItemText(dialog, Dlg::kDescriptionId), u"Two encoders");
    EXPECT_EQ(DialogItemText(dialog, Dlg::kEncoderTypeId), std::u16string(GetEncoderTypeName(2).GetString()));
    EXPECT_EQ(DialogItemText(dialog, Dlg::kProtocolId), std::u16string(GetEncoderProtocolName(2).GetString()));
    EXPECT_EQ(DialogItemText(dialog, Dlg::kEncoderCountId), u"2");
    EXPECT_EQ(DialogItemText(dialog, Dlg::kEncoderCountLabelId), Text(759) + u":");
    EXPECT_EQ(::SendDlgItemMessage(dialog, Dlg::kListId, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(RowText(dialog, Dlg::kListId, 0, 0), u"1A");
    EXPECT_EQ(RowText(dialog, Dlg::kListId, 0, 1), u"first");
    EXPECT_EQ(RowText(dialog, Dlg::kListId, 0, 2), u"");
    EXPECT_EQ(RowText(dialog, Dlg::kListId, 1, 0), u"2C");
    EXPECT_EQ(RowText(dialog, Dlg::kListId, 1, 2), u"Probe sensor");
    Picture picture(dialog, "show-physical-channels");
    return IDOK;
  });
  Dlg dialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The handler's checks count only if it ran. A single request means that the view opened once
  // and that no message box came with it.
  EXPECT_EQ(responder.Requests().size(), 1u);
}

// Stale rows never stay: the list is drawn anew at once as it scrolls.
TEST_F(ShowPhysicalChannels, TheListIsRedrawnAtOnceAsItScrolls) {
  Describe(2, 2);
  AddInput(1, 1, _T("A"), 150);
  StampFiles();
  responder.OnDialog(Dlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    HWND list = ::GetDlgItem(dialog, Dlg::kListId);
    RECT rows{};
    ::GetClientRect(list, &rows);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height: a 200 by
    // 100 list gives the point 100, 96.
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(list, list, POINT{rows.right / 2, rows.bottom - 4}));
    return IDOK;
  });
  Dlg dialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

// Nothing to show ends the view before it shows: quietly for hardware the
// program does not know, with text 189 and the name for a set it cannot
// open.
// A set without its information row shows the header of no encoders of
// type and protocol 0, with its inputs, and says nothing.
TEST_F(ShowPhysicalChannels, ASetWithoutItsInformationShowsAnEmptyHeader) {
  AddInput(1, 1, _T("A"), 150);
  StampFiles();
  responder.OnMessageBox(u"", IDOK);
  responder.OnDialog(Dlg::IDD, [](HWND dialog) -> win32::ModalAnswer {
    EXPECT_EQ(DialogItemText(dialog, Dlg::kDescriptionId), u"");
    EXPECT_EQ(DialogItemText(dialog, Dlg::kEncoderTypeId), std::u16string(GetEncoderTypeName(0).GetString()));
    EXPECT_EQ(DialogItemText(dialog, Dlg::kProtocolId), std::u16string(GetEncoderProtocolName(0).GetString()));
    EXPECT_EQ(DialogItemText(dialog, Dlg::kEncoderCountId), u"0");
    EXPECT_EQ(RowText(dialog, Dlg::kListId, 0, 0), u"1A");
    return IDOK;
  });
  Dlg dialog(nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // An assertion that stops the test is needed here, since the next line reads element 0, which an
  // empty list would not have.
  ASSERT_EQ(responder.Requests().size(), 1u) << "no message before the view";
  EXPECT_EQ(responder.Requests()[0].kind, win32::ModalKind::Dialog);
}

TEST_F(ShowPhysicalChannels, EndsWithNothingShownWhenTheSetCannotBeDescribed) {
  // An empty message means that no box may appear; otherwise it is the whole text of the last box.
  struct Case {
    const char* what;
    const TCHAR* setName;
    int encoderType, protocol;
    std::u16string message;
  };
  // The first two cases each change one value of the 2, 2 pair that opens the view above. The last
  // two keep that pair, so only the name can stop them.
  const Case cases[] = {
      {"an encoder type past the known ones", _T("set.chs"), 8, 2, u""},
      {"a protocol the program does not know", _T("set.chs"), 2, 6, u""},
      {"a set that is not there", _T("gone.chs"), 2, 2, Text(189) + u"gone.chs"},
      {"a name leaving the Channels folder", _T("..\\set.chs"), 2, 2, Text(189) + u"..\\set.chs"},
  };
  for (const Case& c : cases) {
    // Starting from the template again keeps the information row of the previous case out of this
    // one.
    CopyTemplate("ChannelSets.emp", "Channels/set.chs");
    Describe(c.encoderType, c.protocol);
    StampFiles();
    // The dialog is given no set of its own, so this name alone decides which file it tries to
    // open.
    Program().m_strCurrentChannelSetFile = c.setName;
    // A responder made anew for each case starts with no requests, so the boxes gathered below
    // belong to this case alone.
    win32::ScriptedResponder answers;
    answers.OnMessageBox(u"", IDOK);
    Dlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), 0) << c.what;
    std::vector<std::u16string> boxes;
    for (const auto& request : answers.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.what;
    } else {
      // Calling back() on an empty vector is undefined, so a missing box ends the test here, and
      // the remaining cases do not run.
      ASSERT_FALSE(boxes.empty()) << c.what;
      EXPECT_EQ(boxes.back(), c.message) << c.what;
    }
  }
}

}  // namespace
