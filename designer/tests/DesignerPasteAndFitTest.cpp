// Pasting a copy of an instrument with its settings rows, the refusals of
// a paste, fitting the instruments to a resized canvas and the question
// before a MIDI splitter takes over the screen's sound.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "db/CADORecordset.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "win32/DisplayHooks.h"
#include "win32/Responder.h"

using namespace designertest;

namespace {

class CTyped : public CInstrument {
 public:
  CTyped(CScreen* screen, int type, int controlId) : CInstrument(1, screen), m_type(type) { m_controlId = controlId; }
  int GetInstrumentType() override { return m_type; }

 private:
  int m_type;
};

class DesignerPasteAndFit : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    screen = root.AddScreen("Paste.scr", {0, 0, 800, 600});
  }
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }
  void Open() {
    run = std::make_unique<HeldRun>(CString(u"Paste.scr Home Set.chs 16"));
    ASSERT_NE(run->Canvas(), nullptr);
    canvas = run->Canvas();
  }
  void AddControl(int id, int type, int left, int top, int width, int height) {
    AddRow<CRecControlInfo>(SuitePath(screen), [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
      r.Left = left;
      r.Top = top;
      r.Width = width;
      r.Height = height;
    });
  }
  void AddLabel(int id, int left) {
    AddControl(id, 1, left, 40, 80, 30);
    AddRow<CRecTextInstr>(SuitePath(screen), [&](CRecTextInstr& r) {
      r.ControlID = short(id);
      r.ForeColor = RGB(0, 0, 160);
      r.LogfonHeight = -16;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    AddRow<CRecLabelInfo>(SuitePath(screen), [&](CRecLabelInfo& r) {
      r.ControlID = short(id);
      r.Text = u"Relax";
    });
  }
  void AddLink(int id, int left, const char16_t* name) {
    AddControl(id, 11, left, 100, 60, 40);
    AddRow<CRecLinkInfo>(SuitePath(screen), [&](CRecLinkInfo& r) {
      r.ControlID = short(id);
      r.LinkName = name;
      r.Duration = 2.5;
    });
  }
  // A settings row with its defaults but the control id.
  template <class Row>
  void AddRowOf(int id) {
    AddRow<Row>(SuitePath(screen), [id](Row& r) { r.ControlID = short(id); });
  }
  CInstrument* Find(int id) { return canvas->FindInstrument(-1, id, true); }
  CRect RectOf(int id) {
    CRect rect;
    Find(id)->GetWindowRect(&rect);
    canvas->ClientWindow()->ScreenToClient(&rect);
    return rect;
  }
  // A table's rows of the control id, each as its text with the id left out.
  std::vector<std::u16string> Rows(const char16_t* table, int id) {
    std::vector<std::u16string> rows;
    CADORecordset set(&canvas->ScreenDatabase());
    CString sql;
    sql.Format(u"SELECT * FROM %s WHERE ControlID = %d", table, id);
    if (!set.Open(CADORecordset::openQuery, sql, true)) return rows;
    for (; !set.IsEOF(); set.MoveNext()) {
      std::u16string row;
      for (int i = 0; i < set.GetFieldCount(); ++i) {
        TADOFieldInfo info;
        set.GetFieldInfoAt(i, &info);
        if (info.m_strName == u"ControlID" || info.m_strName == u"SubsetID" || info.m_strName == u"RecordID") continue;
        CString text;
        set.GetFieldTextAt(i, text);
        row += std::u16string(text.GetString()) + u"|";
      }
      rows.push_back(row);
    }
    return rows;
  }
  std::u16string Cell(const char16_t* table, const char16_t* column, int id) {
    CADORecordset set(&canvas->ScreenDatabase());
    CString sql;
    sql.Format(u"SELECT %s FROM %s WHERE ControlID = %d", column, table, id);
    CString text;
    if (set.Open(CADORecordset::openQuery, sql, true) && !set.IsEOF()) set.GetFieldTextAt(0, text);
    return text.GetString();
  }

  DataRoot root;
  fs::path screen;
  std::unique_ptr<HeldRun> run;
  CEditor* canvas = nullptr;
};

TEST_F(DesignerPasteAndFit, APastedLinkIsNamedAfterItsNumberAndTheCopiedName) {
  AddLink(3, 200, u"Gate");
  Open();
  canvas->m_maxControlId = 11;
  Find(3)->SelectInstrument();
  canvas->SetCopiedInstrument(Find(3));
  canvas->SetPastePoint(CPoint(300, 120));
  ASSERT_TRUE(canvas->PasteInstrument());
  EXPECT_EQ(Cell(u"Link", u"LinkName", 12), u"12: Gate");
  EXPECT_EQ(Cell(u"Link", u"Duration", 12), Cell(u"Link", u"Duration", 3));
  EXPECT_EQ(Cell(u"ControlInfo", u"Left", 12), u"300");
  EXPECT_EQ(Cell(u"ControlInfo", u"Top", 12), u"120");
  EXPECT_EQ(canvas->m_maxControlId, 12);
  ASSERT_NE(Find(12), nullptr);
  EXPECT_EQ(TheReviewState().currentInstrument, Find(12));
  EXPECT_TRUE(canvas->IsModified());
}

TEST_F(DesignerPasteAndFit, APastedTextKeepsEveryColumnOfItsRowsButTheId) {
  AddLabel(3, 100);
  Open();
  canvas->m_maxControlId = 3;
  Find(3)->SelectInstrument();
  canvas->SetCopiedInstrument(Find(3));
  canvas->SetPastePoint(CPoint(400, 200));
  ASSERT_TRUE(canvas->PasteInstrument());
  for (const char16_t* table : {u"TextInstr", u"Label"}) {
    EXPECT_EQ(Rows(table, 4).size(), 1u);
    EXPECT_EQ(Rows(table, 4), Rows(table, 3));
  }
}

TEST_F(DesignerPasteAndFit, AMultiBandCopyTakesOnlyItsOwnSubsetsAndAtMostThirtyTwo) {
  for (int i = 0; i < 40; ++i)
    AddRow<CRecMultiBandSubsets>(SuitePath(screen), [&](CRecMultiBandSubsets& r) {
      r.ControlID = short(i < 3 ? 5 : 6);
      r.SubsetNumber = short(i);
      r.SubsetTopBand = short(10 + i);
    });
  Open();
  canvas->CopyMultiBandSubsets(5, 9);
  EXPECT_EQ(Rows(u"MultiBandSubsets", 9), Rows(u"MultiBandSubsets", 5));
  EXPECT_EQ(Rows(u"MultiBandSubsets", 9).size(), 3u);
  canvas->CopyMultiBandSubsets(6, 10);
  EXPECT_EQ(Rows(u"MultiBandSubsets", 10).size(), 32u);
}

// The chart of a chart instrument tells the canvas of a press, as a plain
// control would: the next paste goes where the user pressed on it.
TEST_F(DesignerPasteAndFit, APressOnAnInstrumentsChartIsWhereTheNextPasteGoes) {
  struct Case {
    const char* what;
    int type, chartId;
    std::function<void(int id)> addRow;
  } cases[] = {
      {"spectrum", 9, 8004, [&](int id) { AddRowOf<CRecSpectrum>(id); }},
      {"multi-band", 37, 8347, [&](int id) { AddRowOf<CRecMultiBand>(id); }},
      {"trend histogram", 16, 8019, [&](int id) { AddRowOf<CRecHistogram>(id); }},
  };
  for (const Case& c : cases) {
    screen = root.AddScreen("Paste.scr", {0, 0, 800, 600});
    AddLink(3, 200, u"Gate");
    AddControl(4, c.type, 300, 200, 240, 160);
    c.addRow(4);
    Open();
    ASSERT_NE(Find(4), nullptr) << c.what;
    canvas->m_maxControlId = 11;
    Find(3)->SelectInstrument();
    canvas->SetCopiedInstrument(Find(3));
    CRect chart;
    ASSERT_TRUE(::GetWindowRect(::GetDlgItem(Find(4)->m_hWnd, c.chartId), &chart)) << c.what;
    const CPoint pressed(chart.left + 60, chart.top + 50);
    for (auto event : {win32::DeviceEvent::ButtonDown, win32::DeviceEvent::ButtonUp}) {
      win32::DeviceInput press;
      press.event = event;
      press.top = canvas->m_hWnd;
      press.screen = pressed;
      press.button = 1;
      ASSERT_TRUE(win32::PostDeviceInput(std::move(press)));
    }
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    canvas->DeselectAll();
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Cannot perform Paste operation!", IDOK);
    ASSERT_TRUE(canvas->PasteInstrument()) << c.what << ": no place to paste at";
    CPoint onCanvas = pressed;
    canvas->ClientWindow()->ScreenToClient(&onCanvas);
    const CPoint placed = RectOf(12).TopLeft();
    EXPECT_LE(std::abs(placed.x - onCanvas.x), 4) << c.what << " " << placed.x << " " << onCanvas.x;
    EXPECT_LE(std::abs(placed.y - onCanvas.y), 4) << c.what << " " << placed.y << " " << onCanvas.y;
    canvas->DeselectAll();
    run.reset();
  }
}

TEST_F(DesignerPasteAndFit, APasteIsRefusedForSingleInstrumentsSeveralSelectedAndPointsOffTheCanvas) {
  struct Case {
    const char* what;
    int type;
    int alike;          // further instruments of the type on the screen
    bool severalSelected;
    CPoint point;
    bool refused;
  } cases[] = {
      {"switch", 12, 0, false, {10, 10}, true},        {"MIDI splitter", 13, 0, false, {10, 10}, true},
      {"DVD", 28, 0, false, {10, 10}, true},           {"connection", 30, 0, false, {10, 10}, true},
      {"evoked potentials", 31, 0, false, {10, 10}, true},
      {"second movie", 14, 1, false, {10, 10}, true},  {"only movie", 14, 0, false, {10, 10}, false},
      {"several selected", 5, 0, true, {10, 10}, true},
      {"left of the canvas", 5, 0, false, {-1, 10}, true},
      {"below the canvas", 5, 0, false, {10, 5000}, true},
      {"on the canvas", 5, 0, false, {0, 0}, false},
  };
  Open();
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<CTyped>> placed;
    placed.push_back(std::make_unique<CTyped>(canvas, c.type, 1));
    for (int i = 0; i < c.alike; ++i) placed.push_back(std::make_unique<CTyped>(canvas, c.type, 2 + i));
    placed.push_back(std::make_unique<CTyped>(canvas, 3, 9));
    canvas->DeselectAll();
    placed.front()->SelectInstrument();
    canvas->SetCopiedInstrument(placed.front().get());
    if (c.severalSelected) canvas->SelectAll();
    canvas->SetPastePoint(c.point);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Cannot perform Paste operation!", IDOK);
    // None of them has rows: a paste that is not refused finds nothing to copy.
    EXPECT_FALSE(canvas->PasteInstrument()) << c.what;
    EXPECT_EQ(responder.Requests().size(), c.refused ? 1u : 0u) << c.what;
    canvas->DeselectAll();
  }
}

TEST_F(DesignerPasteAndFit, OnlyASingleInstrumentIsCopied) {
  AddLabel(1, 100);
  AddLabel(2, 300);
  Open();
  struct Case {
    const char* what;
    std::function<void()> select;
    bool copied;
  } cases[] = {
      {"every instrument selected", [&] { canvas->SelectAll(); }, false},
      {"none selected", [] {}, false},
      {"the one selected", [&] { Find(1)->SelectInstrument(); }, true},
  };
  for (const Case& c : cases) {
    canvas->DeselectAll();
    c.select();
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Cannot copy more than one instrument.", IDOK);
    canvas->SetCopiedInstrument(Find(1));
    EXPECT_EQ(canvas->CopiedInstrument(), c.copied ? Find(1) : nullptr) << c.what;
    EXPECT_EQ(responder.Requests().size(), c.copied ? 0u : 1u) << c.what;
  }
  canvas->DeselectAll();
}

TEST_F(DesignerPasteAndFit, FittingScalesPositionsOnTheGridAndKeepsLogicInstrumentsSized) {
  AddLabel(1, 100);
  AddLink(2, 200, u"Gate");
  Open();
  const CRect link = RectOf(2);
  canvas->OnFitToScreen();
  EXPECT_FALSE(canvas->IsModified()) << "the canvas has its reference size";
  CRect window;
  canvas->GetWindowRect(&window);
  canvas->MoveWindow(window.left, window.top, 1000, window.Height(), TRUE);
  canvas->OnFitToScreen();
  EXPECT_EQ(RectOf(1), CRect(124, 40, 224, 68));
  EXPECT_EQ(RectOf(2).TopLeft(), CPoint(248, 100));
  EXPECT_EQ(RectOf(2).Size(), link.Size());
  EXPECT_TRUE(canvas->IsModified());
  canvas->OnFitToScreen();
  EXPECT_EQ(RectOf(1), CRect(124, 40, 224, 68)) << "the new size is the reference";
}

TEST_F(DesignerPasteAndFit, TheSplitterAsksOnlyWhenTheScreenHasSounds) {
  struct Case {
    const char* what;
    bool sounds;
    INT_PTR answer;
    bool placed;
  } cases[] = {{"no sounds", false, IDNO, true}, {"refused", true, IDNO, false}, {"agreed", true, IDYES, true}};
  for (const Case& c : cases) {
    screen = root.AddScreen("Paste.scr", {0, 0, 800, 600});
    if (c.sounds) AddRow<CRecFeedback>(SuitePath(screen), [](CRecFeedback& r) { r.ControlID = 4; r.AudioAbove = 2; });
    Open();
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Other instruments have been defined with sound feedback options.", c.answer);
    EXPECT_EQ(canvas->RemoveAllSoundFeedback(), c.placed) << c.what;
    EXPECT_EQ(responder.Requests().size(), c.sounds ? 1u : 0u) << c.what;
    EXPECT_EQ(Rows(u"Sound", 4).size(), c.sounds && !c.placed ? 1u : 0u) << c.what;
    run.reset();
  }
}

}  // namespace
