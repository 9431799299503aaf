// The designer's round trip: instruments placed from the tool bar and the
// context menu, connected through the canvas's channel dialog, moved,
// sized, duplicated, deleted and saved; then the saved screen opened by
// the main program's screen and by the designer again, with the same
// instruments where the designer left them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "SessionScreen.h"
#include "datafiles/DataFileCheck.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/settings/CPercentageSettings.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextInstrument.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

constexpr UINT kDeleteCommand = 6007;
constexpr UINT kDuplicateCommand = 6020;

// What must come back of an instrument, by control id.
struct Placed {
  int type;
  CRect rect;
  std::u16string name;
  bool operator==(const Placed&) const = default;
};
using Layout = std::map<int, Placed>;

void PrintTo(const Placed& p, std::ostream* os) {
  *os << "type " << p.type << " at (" << p.rect.left << "," << p.rect.top << "," << p.rect.right << ","
      << p.rect.bottom << ") " << win32::ToUtf8(p.name);
}

Layout LayoutOf(CScreen& screen) {
  Layout layout;
  for (CInstrument* instrument : screen.Instruments()) {
    CRect rect;
    instrument->GetWindowRect(&rect);
    screen.ClientWindow()->ScreenToClient(&rect);
    layout[instrument->m_controlId] = {instrument->GetInstrumentType(), rect, instrument->m_name.GetString()};
  }
  return layout;
}

class DesignerRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    screen = root.AddScreen("Trip.scr", {0, 0, 1000, 700});
    AddRow<CRecPhysChan>(SuitePath(root.ChannelSet()), [](CRecPhysChan& r) {
      r.PChannelNumber = 1;
      r.Description = u"EMG";
    });
  }
  // The channel dialog answered with its first row, EMG.
  static void AnswerChannels(win32::ScriptedResponder& responder) {
    responder.OnDialog(CChannelSelect::IDD, [](HWND dialog) -> win32::ModalAnswer {
      LVITEM state{};
      state.stateMask = state.state = LVIS_SELECTED;
      ::SendDlgItemMessage(dialog, CChannelSelect::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(dialog, IDOK);
      return std::nullopt;
    });
  }

  DataRoot root;
  fs::path screen;
};

TEST_F(DesignerRoundTrip, WhatTheDesignerSavedOpensInTheMainProgramAndTheDesignerAlike) {
  struct Kind {
    int type;
    UINT toolCommand, menuCommand;
  } kinds[] = {
      {5, 32842, 32865}, {15, 32843, 32866}, {17, 32861, 32867}, {24, 32910, 32911},
      {0, 32784, 32872}, {1, 32783, 32871},  {2, 32786, 32874},
  };
  Layout saved;
  {
    HeldRun run(u"Trip.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    win32::ScriptedResponder responder;
    AnswerChannels(responder);
    const std::u16string deletionQuestion = PanelsmithText(540).GetString();
    responder.OnMessageBox(deletionQuestion, IDYES);
    responder.OnDialog(CPercentageSettings::IDD, IDOK);
    responder.OnMessageBox(u"", IDOK);  // anything else fails the test below
    int slot = 0;
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(kind.type);
      const size_t before = canvas->Instruments().size();
      // Every other kind comes from the context menu, which places at once.
      const bool fromMenu = slot % 2 == 1;
      canvas->SendMessage(WM_COMMAND, fromMenu ? kind.menuCommand : kind.toolCommand, 0);
      if (!fromMenu) canvas->PlacePendingInstrument(CPoint(8, 8 + 90 * slot));
      ASSERT_EQ(canvas->Instruments().size(), before + 1);
      CInstrument* placed = canvas->Instruments().back();
      EXPECT_EQ(placed->GetInstrumentType(), kind.type);
      // Moved and sized where the main program must find it.
      placed->MoveWindow(20 + 40 * slot, 12 + 88 * slot, 160 + 4 * slot, 80, TRUE);
      ++slot;
    }
    CInstrument* bar = canvas->FindInstrument(-1, 1, true);
    ASSERT_NE(bar, nullptr);
    bar->SendMessage(WM_COMMAND, kDuplicateCommand, 0);
    ASSERT_EQ(canvas->Instruments().size(), std::size(kinds) + 1);
    CInstrument* copy = canvas->Instruments().back();
    EXPECT_EQ(copy->GetInstrumentType(), 5);
    copy->MoveWindow(600, 20, 120, 200, TRUE);
    CInstrument* label = canvas->FindInstrument(-1, 6, true);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->GetInstrumentType(), 1);
    label->SendMessage(WM_COMMAND, kDeleteCommand, 0);
    EXPECT_EQ(canvas->FindInstrument(-1, 6, true), nullptr) << "the label went";
    saved = LayoutOf(*canvas);
    EXPECT_EQ(saved.size(), std::size(kinds));
    ASSERT_TRUE(canvas->SaveScreen(false, u"Trip.scr"));
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox && request.text != deletionQuestion)
        ADD_FAILURE() << win32::ToUtf8(request.text);
  }
  OpenInMainProgram(screen, [&](CScreen& session) { EXPECT_EQ(LayoutOf(session), saved); });
  HeldRun again(u"Trip.scr Home Set.chs 16");
  ASSERT_NE(again.Canvas(), nullptr);
  EXPECT_EQ(LayoutOf(*again.Canvas()), saved);
  EXPECT_FALSE(again.Canvas()->IsModified()) << "nothing changed on the way back";
  again.RunToEnd();
}

// What the settings of a new instrument hold is in its rows after the
// save, and a loaded instrument's changes replace what its rows held.
TEST_F(DesignerRoundTrip, TheSettingsOfNewAndOfLoadedInstrumentsAreSavedWhole) {
  const auto barOf = [](CScreen& screen) {
    return dynamic_cast<::CBargraphInstrument*>(screen.FindInstrument(5, -1, false));
  };
  const auto labelOf = [](CScreen& screen) {
    return dynamic_cast<::CTextInstrument*>(screen.FindInstrument(1, -1, false));
  };
  {
    HeldRun run(u"Trip.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    win32::ScriptedResponder responder;
    AnswerChannels(responder);
    canvas->SendMessage(WM_COMMAND, 32842, 0);
    canvas->PlacePendingInstrument(CPoint(8, 8));
    canvas->SendMessage(WM_COMMAND, 32871, 0);
    ::CBargraphInstrument* bar = barOf(*canvas);
    ::CTextInstrument* label = labelOf(*canvas);
    ASSERT_TRUE(bar && label);
    bar->m_thresholdOn = true;
    bar->m_thresholdType = CInstrument::kFixed;
    bar->m_threshold1 = 42.5;
    bar->m_scaleMaximum = 250;
    bar->m_colorAbove = RGB(10, 20, 30);
    label->SetText(u"Breathe", false);
    label->Align = 1;
    ASSERT_TRUE(canvas->SaveScreen(false, u"Trip.scr"));
  }
  OpenInMainProgram(screen, [&](CScreen& session) {
    ::CBargraphInstrument* bar = barOf(session);
    ::CTextInstrument* label = labelOf(session);
    ASSERT_TRUE(bar && label);
    EXPECT_TRUE(bar->m_thresholdOn);
    EXPECT_EQ(bar->m_threshold1, 42.5);
    EXPECT_EQ(bar->m_scaleMaximum, 250);
    EXPECT_EQ(bar->m_colorAbove, RGB(10, 20, 30));
    EXPECT_EQ(bar->m_channelDescription, CString(u"EMG"));
    EXPECT_EQ(label->Text(), CString(u"Breathe"));
    EXPECT_EQ(label->Align, 1);
  });
  {
    HeldRun again(u"Trip.scr Home Set.chs 16");
    ASSERT_NE(again.Canvas(), nullptr);
    ::CBargraphInstrument* bar = barOf(*again.Canvas());
    ASSERT_NE(bar, nullptr);
    bar->m_threshold1 = 17;
    bar->MarkModified();
    ASSERT_TRUE(again.Canvas()->SaveScreen(false, u"Trip.scr"));
  }
  OpenInMainProgram(screen, [&](CScreen& session) {
    ASSERT_EQ(session.Instruments().size(), 2u) << "no row was added twice";
    ::CBargraphInstrument* bar = barOf(session);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_threshold1, 17);
    EXPECT_EQ(bar->m_colorAbove, RGB(10, 20, 30));
  });
}

}  // namespace
