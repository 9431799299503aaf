// The line template editor's curve: its order, its files and the geometry
// the mouse uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "DesignerFixture.h"
#include "DialogDriving.h"
#include "NumericLocale.h"
#include "charts/ChartWindow.h"
#include "designer/CSaveTemplate.h"
#include "designer/CSelectTemplate.h"
#include "designer/CTemplateEditor.h"
#include "designer/settings/CScaleSettings.h"
#include "designer/TemplateDrawing.h"
#include "designer/TemplateTable.h"
#include "instruments/CTemplateTestOptions.h"
#include "instruments/TemplateCurve.h"
#include "win32/Responder.h"

namespace {

using designertest::DataRoot;
using designertest::ReadBytes;
using designertest::WriteBytes;
using SaveOutcome = TemplateDrawing::SaveOutcome;
namespace fs = std::filesystem;

// Each test gets a fixture of its own, so root_ and drawing_ start fresh: no name, no points, not
// modified. The tests that run the whole dialog look at the editor's own drawing through Drawing()
// and leave drawing_ alone; they share only the data root and its Templates directory.
class DesignerTemplateEditor : public ::testing::Test {
 protected:
  // The texts are loaded first because several tests compare warnings and captions word for word.
  // The Templates directory is made here, so a save that fails in a test does not fail for want of
  // it.
  void SetUp() override {
    designertest::LoadDesignerTexts();
    fs::create_directories(Templates());
  }
  fs::path Templates() const { return root_.Root() / "Templates"; }

  // Builds the expected file image: a 4-byte count, then 8 bytes of time and 8 of value for each
  // point, so n points take 4 + 16n bytes. The fields are appended one at a time to keep struct
  // padding out. Nothing is sorted here, which lets a test write a file whose points are out of
  // order.
  static std::string CurveBytes(const std::vector<TemplatePoint>& points) {
    const int32_t count = static_cast<int32_t>(points.size());
    std::string bytes(reinterpret_cast<const char*>(&count), sizeof count);
    for (const TemplatePoint& p : points) {
      bytes.append(reinterpret_cast<const char*>(&p.time), sizeof p.time);
      bytes.append(reinterpret_cast<const char*>(&p.value), sizeof p.value);
    }
    return bytes;
  }
  // The asker keeps only the pointer and builds the CString on each call, so the text must outlive
  // it. The callers pass string literals, which do.
  static TemplateDrawing::NameAsker Answer(const char16_t* name) {
    return [name] { return std::optional<CString>(name); };
  }

  // Members are built in the order of declaration, so the data root stands before the drawing is
  // made and goes only after it.
  DataRoot root_;
  TemplateDrawing drawing_;
};

// A new point goes behind those already there with the same time: 3/31 arrives after 3/30 and
// stays after it, and 1/11 lands between 1/10 and 3/30.
TEST_F(DesignerTemplateEditor, PointsTakeTheirPlaceByTimeAndEqualTimesKeepTheirArrival) {
  // Only the first element names its type; the list's element type is deduced from it and the bare
  // pairs convert to it.
  for (const TemplatePoint& p : {TemplatePoint{5, 50}, {1, 10}, {3, 30}, {3, 31}, {1, 11}}) drawing_.Insert(p);
  const std::vector<std::pair<double, double>> expected{{1, 10}, {1, 11}, {3, 30}, {3, 31}, {5, 50}};
  ASSERT_EQ(drawing_.Points().size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(drawing_.Points()[k].time, expected[k].first) << k;
    EXPECT_EQ(drawing_.Points()[k].value, expected[k].second) << k;
  }
  // Insert alone sets the flag; nothing here calls SetModified.
  EXPECT_TRUE(drawing_.Modified());
}

// Three points give 4 + 3 * 16 = 52 bytes. They go in as 5, 1, 3 and must come out ascending, both
// in the bytes on disk and for ReadTemplateCurve, the reader outside the editor.
TEST_F(DesignerTemplateEditor, ThreePointsSaveAsFiftyTwoBytesInAscendingTimeAndReadBack) {
  for (const TemplatePoint& p : {TemplatePoint{5, 2}, {1, -1}, {3, 0.25}}) drawing_.Insert(p);
  // The drawing has no name yet, so Save takes it from the asker.
  ASSERT_EQ(drawing_.Save(Answer(u"Alpha.tlt")), SaveOutcome::Saved);
  EXPECT_FALSE(drawing_.Modified());
  EXPECT_EQ(ReadBytes(Templates() / "Alpha.tlt"), CurveBytes({{1, -1}, {3, 0.25}, {5, 2}}));
  EXPECT_EQ(ReadBytes(Templates() / "Alpha.tlt").size(), 52u);
  // The curve is written under the .partial name first; after a good save nothing of that name may
  // stay behind.
  EXPECT_FALSE(fs::exists(Templates() / "Alpha.tlt.partial"));
  const auto read = ReadTemplateCurve(u"Alpha.tlt");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 3u);
}

// The file holds times 40, 0, 12, so Open has to sort them. The values run from -2 to 7 and give
// -2.5 to 7.5; the last time 40 gives 40.5, while the lower time bound stays at 0 and does not go
// to -0.5.
TEST_F(DesignerTemplateEditor, OpenWidensTheRangesHalfAUnitAroundTheCurve) {
  WriteBytes(Templates() / "Wave.tlt", CurveBytes({{40, 3}, {0, -2}, {12, 7}}));
  // This point makes the drawing modified beforehand, so the check below shows that Open clears
  // the flag and does not merely leave it unset.
  drawing_.Insert({1, 1});
  ASSERT_TRUE(drawing_.Open(u"Wave.tlt"));
  EXPECT_FALSE(drawing_.Modified());
  EXPECT_EQ(drawing_.Name(), u"Wave.tlt");
  EXPECT_EQ(drawing_.Points().front().time, 0);
  EXPECT_EQ(drawing_.Points().back().time, 40);
  const TemplateAxes& axes = drawing_.Axes();
  EXPECT_EQ(axes.xMinimum, 0);
  EXPECT_EQ(axes.xMaximum, 40.5);
  EXPECT_EQ(axes.yMinimum, -2.5);
  EXPECT_EQ(axes.yMaximum, 7.5);
}

// Open does not restore the former curve when it fails: the point inserted before is gone, yet the
// drawing already carries the name of the refused file.
TEST_F(DesignerTemplateEditor, ARefusedFileLeavesTheEditorEmptyUnderTheChosenName) {
  // The file is nothing but a count of -1, four bytes with no points behind it.
  const int32_t negative = -1;
  WriteBytes(Templates() / "Broken.tlt", std::string(reinterpret_cast<const char*>(&negative), sizeof negative));
  drawing_.Insert({1, 1});
  EXPECT_FALSE(drawing_.Open(u"Broken.tlt"));
  EXPECT_TRUE(drawing_.Points().empty());
  EXPECT_EQ(drawing_.Name(), u"Broken.tlt");
  // 60 is the upper time bound of a drawing without a curve, the same bound that MoveTo keeps to
  // in the test further down.
  EXPECT_EQ(drawing_.Axes().xMaximum, 60);
}

// The refusals come in a fixed order: an unmodified drawing first, then one without points, and
// only then the question for a name. The asked flag proves that the user is not bothered for a
// name when nothing could be saved anyway.
TEST_F(DesignerTemplateEditor, SaveRefusesWhatItCannotWriteAndWritesNothingUnchanged) {
  bool asked = false;
  auto asker = [&asked] {
    asked = true;
    return std::optional<CString>(u"Alpha.tlt");
  };
  EXPECT_EQ(drawing_.Save(asker), SaveOutcome::Unmodified);
  // The flag is set by hand because the drawing must be modified and still empty; otherwise Save
  // would stop at Unmodified and not reach the check for points.
  drawing_.SetModified(true);
  EXPECT_EQ(drawing_.Save(asker), SaveOutcome::NoPoints);
  EXPECT_FALSE(asked);
  EXPECT_FALSE(fs::exists(Templates() / "Alpha.tlt"));
  // The second argument picks the wording for the same outcome: false gives the reason as well,
  // true only the short sentence.
  EXPECT_EQ(TemplateDrawing::WarningOf(SaveOutcome::NoPoints, false), u"You haven't set any points. Cannot save the file.");
  EXPECT_EQ(TemplateDrawing::WarningOf(SaveOutcome::NoPoints, true), u"Cannot save the file.");

  drawing_.Insert({1, 1});
  // An asker that returns no name means the user backed out. The drawing must stay modified and
  // unnamed, so that a later Save asks again.
  EXPECT_EQ(drawing_.Save([] { return std::optional<CString>(); }), SaveOutcome::Cancelled);
  EXPECT_TRUE(drawing_.Modified());
  EXPECT_TRUE(drawing_.Name().IsEmpty());
}

// The disk fills up while the curve is written: the old curve stays whole
// and the drawing still counts as unsaved.
TEST_F(DesignerTemplateEditor, AFailedWriteKeepsTheOldFileAndTheModifiedFlag) {
  // The old bytes are kept for comparison, since the point of the test is that the target file is
  // not touched until the new curve is complete.
  const std::string old = CurveBytes({{0, 1}, {2, 3}});
  WriteBytes(Templates() / "Alpha.tlt", old);
  ASSERT_TRUE(drawing_.Open(u"Alpha.tlt"));
  drawing_.Insert({4, 5});
  // On Linux /dev/full can be opened, but writes to it fail as on a full disk. The link sits where
  // Save puts its partial file, so opening succeeds and only the writing fails.
  fs::create_symlink("/dev/full", Templates() / "Alpha.tlt.partial");
  // The drawing already has the name Alpha.tlt from Open, so the asker's Other.tlt is not used;
  // the result is looked for in Alpha.tlt below.
  EXPECT_EQ(drawing_.Save(Answer(u"Other.tlt")), SaveOutcome::WriteFailed);
  EXPECT_TRUE(drawing_.Modified());
  EXPECT_EQ(ReadBytes(Templates() / "Alpha.tlt"), old);
  // symlink_status looks at the link itself. A plain exists would follow a link left behind and
  // report on /dev/full instead.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Templates() / "Alpha.tlt.partial")));
  EXPECT_EQ(TemplateDrawing::WarningOf(SaveOutcome::WriteFailed, false), u"Cannot open a line template file to write.");

  // The failed attempt removed the link, so the same save now gets an ordinary partial file and
  // goes through. It is still tried at all only because the drawing kept its modified flag.
  EXPECT_EQ(drawing_.Save(Answer(u"Other.tlt")), SaveOutcome::Saved);
  EXPECT_EQ(ReadBytes(Templates() / "Alpha.tlt"), CurveBytes({{0, 1}, {2, 3}, {4, 5}}));
}

// Save would answer Unmodified here, as the curve was just opened. SaveAs skips that check, asks
// for a name even though the drawing has one, and makes the new name the drawing's own.
TEST_F(DesignerTemplateEditor, SaveAsWritesEvenAnUnchangedCurveUnderTheNewName) {
  WriteBytes(Templates() / "Alpha.tlt", CurveBytes({{0, 1}}));
  ASSERT_TRUE(drawing_.Open(u"Alpha.tlt"));
  EXPECT_EQ(drawing_.SaveAs(Answer(u"Beta.tlt")), SaveOutcome::Saved);
  EXPECT_EQ(drawing_.Name(), u"Beta.tlt");
  EXPECT_EQ(ReadBytes(Templates() / "Beta.tlt"), CurveBytes({{0, 1}}));
}

// The pointer at (100, 200); a point is hit from 3 pixels before it to 3
// after it on either axis.
TEST_F(DesignerTemplateEditor, TheHitRectangleReachesThreePixelsInAndStopsAtFour) {
  // dx and dy are how far the point's pixel lies from the pointer, in pixels; hit is whether HitAt
  // must find it.
  struct Case {
    int dx, dy;
    bool hit;
  };
  const Case cases[] = {{0, 0, true},  {-3, -3, true}, {3, 3, true},  {-4, 0, false},
                        {4, 0, false}, {0, -4, false}, {0, 4, false}, {3, -3, true}};
  for (const Case& c : cases) {
    TemplateDrawing drawing;
    drawing.Insert({1, 1});
    // The mapping ignores the point and returns the pixel the case wants, so the hit test is
    // checked without a chart or its scales. With dx = -4 the point lies at 96, four pixels from
    // 100, and is missed.
    const auto pixelOf = [&c](const TemplatePoint&) { return std::optional(TemplatePixel{100 + c.dx, 200 + c.dy}); };
    EXPECT_EQ(drawing.HitAt({100, 200}, pixelOf).has_value(), c.hit) << c.dx << "," << c.dy;
  }
}

// The three points lie at pixels 1, 2 and 3, all within three pixels of the pointer at 2. The
// point of time 1 wins although the point of time 2 lies exactly under the pointer: HitAt takes
// the first match, not the nearest.
TEST_F(DesignerTemplateEditor, TheFirstPointInTimeIsHitWhereSeveralOverlap) {
  for (const TemplatePoint& p : {TemplatePoint{2, 0}, {1, 0}, {3, 0}}) drawing_.Insert(p);
  const auto pixelOf = [](const TemplatePoint& p) { return std::optional(TemplatePixel{static_cast<int>(p.time), 0}); };
  // The index counts in order of time, not of arrival: time 1 was inserted second but has index 0.
  EXPECT_EQ(drawing_.HitAt({2, 0}, pixelOf), std::optional<size_t>(0));
  // The nearest point is at pixel 3, seven away from 10, so nothing is hit.
  EXPECT_EQ(drawing_.HitAt({10, 0}, pixelOf), std::nullopt);
}

// Digits past the third decimal are cut, not rounded: 45.6789 becomes 45.678 and 99.9999 becomes
// 99.999, not 100. A position outside the ranges is brought to the nearest bound, which in a new
// drawing is 0 to 60 for time and 0 to 100 for value.
TEST_F(DesignerTemplateEditor, MoveCutsToThousandthsAndKeepsThePointInTheRanges) {
  struct Case {
    double time, value, expectedTime, expectedValue;
  };
  const Case cases[] = {{12.34567, 45.6789, 12.345, 45.678},
                        {-5, -5, 0, 0},
                        {80, 150, 60, 100},
                        {-0.0004, 99.9999, 0, 99.999}};
  drawing_.Insert({1, 1});
  for (const Case& c : cases) {
    // The returned point is where the point really ended up, which may differ from what was asked
    // for; the stored point is compared too, so the two cannot drift apart.
    const TemplatePoint moved = drawing_.MoveTo(0, c.time, c.value);
    // The cut to thousandths goes through floating-point arithmetic, so the last bits may differ
    // from the literal; this comparison allows for that.
    EXPECT_DOUBLE_EQ(moved.time, c.expectedTime) << c.time;
    EXPECT_DOUBLE_EQ(moved.value, c.expectedValue) << c.value;
    EXPECT_DOUBLE_EQ(drawing_.Points()[0].time, c.expectedTime);
  }
}

// The time 70 passes 60 and the value -4 passes 0, so those bounds move out to them exactly; the
// value 20 lies inside, so the top stays at 100. The rows arrive with the later time first and are
// sorted on the way in.
TEST_F(DesignerTemplateEditor, TableRowsOnlyEverWidenTheRangesAndEachReturnWidensByHalf) {
  drawing_.TakeRows({{u"70.000", u"-4.000"}, {u"10.000", u"20.000"}});
  EXPECT_EQ(drawing_.Points().front().time, 10);
  EXPECT_EQ(drawing_.Axes().xMaximum, 70);
  EXPECT_EQ(drawing_.Axes().yMinimum, -4);
  EXPECT_EQ(drawing_.Axes().yMaximum, 100);
  // Each call moves the three bounds checked below by half a unit: 70 to 70.5 to 71, -4 to -4.5 to
  // -5, and 100 to 100.5 to 101. The single row taken in between lies well inside, and shows that
  // a smaller curve does not draw the ranges in again.
  drawing_.WidenAxes();
  drawing_.TakeRows({{u"1.000", u"1.000"}});
  drawing_.WidenAxes();
  EXPECT_EQ(drawing_.Axes().xMaximum, 71);
  EXPECT_EQ(drawing_.Axes().yMinimum, -5);
  EXPECT_EQ(drawing_.Axes().yMaximum, 101);
}

// Rows 0..2 at times 1, 2, 4 with values 10, 20, 40; each case works on
// rows 0 and 1.
TEST_F(DesignerTemplateEditor, RepeatAndShiftRewriteTheTableInOrderOfTime) {
  // act works on a freshly filled table, and expected lists all its rows afterwards, as texts in
  // table order.
  struct Case {
    const char* name;
    std::function<void(TemplateTable&)> act;
    std::vector<std::pair<std::u16string, std::u16string>> expected;
  };
  const std::vector<size_t> firstTwo{0, 1};
  // An absolute repeat to 3 puts the first chosen row at 3 and keeps the spacing, so times 1 and 2
  // are copied to 3 and 4, the latter behind the row already at 4. A relative repeat adds 5 to
  // each time and gives 6 and 7. Shifting times by 2.5 gives 3.5 and 4.5, so the second row passes
  // the row at 4 and the table is sorted again. Shifting values leaves the order alone.
  const Case cases[] = {
      {"repeat absolute", [&](TemplateTable& t) { t.Repeat(firstTwo, 3, false); },
       {{u"1.000", u"10.000"}, {u"2.000", u"20.000"}, {u"3.000", u"10.000"}, {u"4.000", u"40.000"}, {u"4.000", u"20.000"}}},
      {"repeat relative", [&](TemplateTable& t) { t.Repeat(firstTwo, 5, true); },
       {{u"1.000", u"10.000"}, {u"2.000", u"20.000"}, {u"4.000", u"40.000"}, {u"6.000", u"10.000"}, {u"7.000", u"20.000"}}},
      {"shift abscissas", [&](TemplateTable& t) { t.Shift(firstTwo, 2.5, true); },
       {{u"3.500", u"10.000"}, {u"4.000", u"40.000"}, {u"4.500", u"20.000"}}},
      {"shift ordinates", [&](TemplateTable& t) { t.Shift(firstTwo, -0.25, false); },
       {{u"1.000", u"9.750"}, {u"2.000", u"19.750"}, {u"4.000", u"40.000"}}},
  };
  for (const Case& c : cases) {
    TemplateTable table;
    table.Fill({{1, 10}, {2, 20}, {4, 40}});
    c.act(table);
    std::vector<std::pair<std::u16string, std::u16string>> got;
    // The texts are copied into plain strings so that whole tables can be compared in one step.
    for (const auto& [time, value] : table.Texts()) got.emplace_back(time.GetString(), value.GetString());
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// RefusalOf returns the number of the warning text, or 0 if the rows may be used. No rows at all
// and a gap between rows, here 0 and 2 without 1, have different warnings; a run need not begin at
// row 0.
TEST_F(DesignerTemplateEditor, RepeatAndShiftTakeOnlyARunOfRows) {
  EXPECT_EQ(TemplateTable::RefusalOf({}), 626);
  EXPECT_EQ(TemplateTable::RefusalOf({0, 2}), 627);
  EXPECT_EQ(TemplateTable::RefusalOf({1, 2, 3}), 0);
  EXPECT_EQ(PanelsmithText(627), u"Select only consecutive points.");
}

// The sort key is the time in whole thousandths. 2.0004 and 2.0001 both give 2000, so they count
// as equal and keep their order of arrival, although the second is the smaller number.
TEST_F(DesignerTemplateEditor, TheTableOrdersByThousandthsAndEditKeepsARowsPlace) {
  TemplateTable table;
  table.Add(2.0004, 1);
  table.Add(2.0001, 2);
  table.Add(1, 3);
  ASSERT_EQ(table.Rows().size(), 3u);
  EXPECT_EQ(table.Rows()[0].time, u"1.000");
  EXPECT_EQ(table.Rows()[1].value, u"1.000");  // same key as the next: arrival order
  EXPECT_EQ(table.Rows()[2].value, u"2.000");
  // Edit changes the shown time to 9.000 but leaves the key at 1000. The row therefore stays where
  // it is, ahead of the rows at 2.000.
  table.Edit(0, 9, 9);
  EXPECT_EQ(table.Rows()[0].time, u"9.000");
  EXPECT_EQ(table.Rows()[0].key, 1000);
  // Both indices refer to the rows as they stand before the call: rows 0 and 2 go and the middle
  // one is left.
  table.Delete({0, 2});
  ASSERT_EQ(table.Rows().size(), 1u);
  EXPECT_EQ(table.Rows()[0].value, u"1.000");
  // The points are read back from the texts, so what is gone from the text is gone from the curve:
  // the time typed as 2.0004 comes back as exactly 2.
  drawing_.TakeRows(table.Texts());
  EXPECT_EQ(drawing_.Points()[0].time, 2);
}

// The program runs with the user's numeric locale: the table shows its
// decimal comma, and the fractions stay through Shift and Repeat and into
// the points taken back from the table.
TEST_F(DesignerTemplateEditor, TheTableKeepsItsFractionsUnderADecimalCommaLocale) {
  for (const char* name : {"es_ES.UTF-8", "it_IT.UTF-8"}) {
    SCOPED_TRACE(name);
    NumericLocale locale(name);
    TemplateTable table;
    // The first shift turns 10.5 into 10.625, the second moves time 2.5 to 2.75. The repeat adds
    // 1.5 to both times and gives 2.75/10.625 and 4.25/20; the copy at 2.75 goes behind the row
    // already there, so 4,250 is row 3.
    table.Fill({{1.25, 10.5}, {2.5, 20}});
    table.Shift({0}, 0.125, false);
    table.Shift({1}, 0.25, true);
    table.Repeat({0, 1}, 1.5, true);
    EXPECT_EQ(table.Rows()[0].value, u"10,625");
    EXPECT_EQ(table.Rows()[3].time, u"4,250");
    TemplateDrawing drawing;
    // Under this locale the texts hold commas. Reading that stopped at the comma would give 1, 2,
    // 2 and 4 for the times.
    drawing.TakeRows(table.Texts());
    const std::vector<std::pair<double, double>> expected{{1.25, 10.625}, {2.75, 20}, {2.75, 10.625}, {4.25, 20}};
    std::vector<std::pair<double, double>> got;
    for (const TemplatePoint& p : drawing.Points()) got.emplace_back(p.time, p.value);
    // All these fractions are sums of powers of two, so they are held exactly and can be compared
    // for equality.
    EXPECT_EQ(got, expected);
  }
}

// The editor as the settings dialogs run it, the template save dialog
// answered with a fixed name.
class NamedTemplateEditor : public CTemplateEditor {
 public:
  NamedTemplateEditor() : CTemplateEditor(nullptr) {}
  // The editor calls this when a save needs a name, so the save dialog does not open in these
  // tests and does not show up among the responder's requests.
  std::optional<CString> AskTemplateName() override { return CString(u"Alpha.tlt"); }
};

// Selects the first template of the template list and presses `button`.
void ChooseFirstTemplate(HWND dialog, int button) {
  LVITEM select{};
  // The mask says which state bits the message may change, so only the selection is touched.
  select.stateMask = LVIS_SELECTED;
  select.state = LVIS_SELECTED;
  SendDlgItemMessage(dialog, CSelectTemplate::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
  // SendMessage returns only when the message has been handled, so the row is already selected
  // when the button is pressed.
  SendMessage(dialog, WM_COMMAND, button, 0);
}

// The template list's answer that opens its first template.
win32::ModalAnswer OpenFirstTemplate(HWND dialog) {
  ChooseFirstTemplate(dialog, CSelectTemplate::kOpenId);
  // The button press itself closes the list, so no answer is given here.
  return std::nullopt;
}

// Clicks the chart where the data point lies (the chart's row under the
// pointer is one lower).
void ClickAt(HWND chartWindow, double time, double value) {
  int x = 0;
  int y = 0;
  // The assertion leaves only this function when it fails. The test goes on without the click and
  // then fails at its own checks as well.
  ASSERT_TRUE(charts::Chart2DOf(chartWindow)->DataToPixel(1, time, value, x, y));
  SendMessage(chartWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y - 1));
  SendMessage(chartWindow, WM_LBUTTONUP, 0, MAKELPARAM(x, y - 1));
}

// The clicks come at times 5, 1 and 3, with no mode chosen beforehand: a new editor starts out
// setting points.
TEST_F(DesignerTemplateEditor, PointsClickedOnTheChartAreSavedInOrderOfTime) {
  win32::ScriptedResponder responder;
  // The script has to be registered before DoModal, which returns only once the editor is closed.
  // Each editor script therefore ends by closing it.
  responder.OnDialog(CTemplateEditor::IDD, [](HWND editor) -> win32::ModalAnswer {
    const HWND chart = GetDlgItem(editor, CTemplateEditor::kChartId);
    for (const double time : {5.0, 1.0, 3.0}) ClickAt(chart, time, 50);
    // Saving clears the modified flag, so the close that follows asks no question and none is
    // scripted.
    SendMessage(editor, WM_COMMAND, CTemplateEditor::kSaveAs, 0);
    SendMessage(editor, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  NamedTemplateEditor editor;
  editor.DoModal();
  const std::optional<std::vector<TemplatePoint>> saved = ReadTemplateCurve(u"Alpha.tlt");
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->size(), 3u);
  EXPECT_EQ(ReadBytes(Templates() / "Alpha.tlt").size(), 52u);
  const double expected[] = {1, 3, 5};
  for (size_t k = 0; k < 3; ++k) {
    // A click lands on a whole pixel, so the data values come back only as finely as the chart's
    // pixels allow.
    EXPECT_NEAR((*saved)[k].time, expected[k], 0.5) << k;
    EXPECT_NEAR((*saved)[k].value, 50, 1) << k;
  }
  EXPECT_FALSE(editor.Drawing().Modified());
}

TEST_F(DesignerTemplateEditor, ClosingAskedAboutChangesAndEnterClosesToo) {
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Do you want to save your changes?", IDYES, 1);
  responder.OnDialog(CTemplateEditor::IDD, [](HWND editor) -> win32::ModalAnswer {
    ClickAt(GetDlgItem(editor, CTemplateEditor::kChartId), 10, 20);
    // Enter reaches a dialog as IDOK. The editor treats it like Close: it asks about the changes,
    // and after Yes it saves the new curve under the name from AskTemplateName.
    SendMessage(editor, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  NamedTemplateEditor editor;
  editor.DoModal();
  EXPECT_TRUE(fs::exists(Templates() / "Alpha.tlt"));
  EXPECT_EQ(editor.Drawing().Points().size(), 1u);
}

// Rebuilding the curve from the table inserts every point anew: after a
// look at the table, Close asks about the changes. Save in the table of an
// unchanged template still writes nothing.
TEST_F(DesignerTemplateEditor, ALookAtTheTableMakesCloseAskAboutChanges) {
  WriteBytes(Templates() / "Wave.tlt", CurveBytes({{0, -2}, {20, 3}}));
  win32::ScriptedResponder responder;
  responder.OnDialog(CSelectTemplate::IDD, OpenFirstTemplate);
  responder.OnMessageBox(u"Do you want to save your changes?", IDNO, 1);
  responder.OnDialog(CTemplateEditor::IDD, [this](HWND window) -> win32::ModalAnswer {
    SendMessage(window, WM_COMMAND, CTemplateEditor::kOpen, 0);
    // With the file gone, any write by Save would bring it back, which makes a needless save
    // visible afterwards.
    fs::remove(Templates() / "Wave.tlt");
    SendMessage(window, WM_COMMAND, CTemplateEditor::kTableView, 0);
    SendMessage(window, WM_COMMAND, CTemplateEditor::kSave, 0);
    // Going back to the graph rebuilds the curve from the rows and sets the modified flag; this is
    // why the question comes at the close although no value was changed.
    SendMessage(window, WM_COMMAND, CTemplateEditor::kGraphView, 0);
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  NamedTemplateEditor editor;
  editor.DoModal();
  EXPECT_FALSE(fs::exists(Templates() / "Wave.tlt")) << "Save in the table wrote an unchanged template";
  const std::vector<win32::ModalRequest> asked = responder.Requests();
  // The requests also hold the editor and the template list, so only the message boxes are
  // counted.
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                          [](const win32::ModalRequest& r) { return r.kind == win32::ModalKind::MessageBox; }),
            1);
}

// Every button and choice of the editor, the table view's among them,
// shows its text.
TEST_F(DesignerTemplateEditor, EveryButtonShowsItsText) {
  // Controls without a text are collected rather than checked one by one, so a failure names all
  // of them at once.
  std::vector<int> empty;
  win32::ScriptedResponder responder;
  responder.OnDialog(CTemplateEditor::IDD, [&](HWND editor) -> win32::ModalAnswer {
    // The table view's controls are looked at while the graph shows: a hidden control has its text
    // too. The list's type is given as int so that the identifiers and IDCANCEL fit together in
    // it.
    for (int id : std::initializer_list<int>{CTemplateEditor::kSetPointId, CTemplateEditor::kDeletePointId, CTemplateEditor::kMovePointId,
                   CTemplateEditor::kLinesOnlyId, CTemplateEditor::kSymbolsOnlyId, CTemplateEditor::kBothId,
                   CTemplateEditor::kXLabelId, CTemplateEditor::kYLabelId,
                   CTemplateEditor::kTestId, CTemplateEditor::kAddId, CTemplateEditor::kEditId,
                   CTemplateEditor::kDeleteId, CTemplateEditor::kRepeatId, CTemplateEditor::kShiftId, IDCANCEL})
      if (GetWindowTextLength(GetDlgItem(editor, id)) == 0) empty.push_back(id);
    SendMessage(editor, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  NamedTemplateEditor editor;
  editor.DoModal();
  EXPECT_EQ(empty, std::vector<int>{});
}

// The menu bar sits above the template's client area: in either view the
// controls of the bottom row show whole.
TEST_F(DesignerTemplateEditor, TheMenuBarLeavesTheBottomRowWholeInEitherView) {
  for (const UINT view : {CTemplateEditor::kGraphView, CTemplateEditor::kTableView}) {
    // The -1 stands for a script that has not run. If the editor never reached the check, the
    // comparison with an empty list would fail rather than pass unnoticed.
    std::vector<int> cut{-1};
    win32::ScriptedResponder responder;
    responder.OnDialog(CTemplateEditor::IDD, [&](HWND editor) -> win32::ModalAnswer {
      SendMessage(editor, WM_COMMAND, view, 0);
      cut = testsupport::ControlsCutOffAtTheBottom(editor);
      SendMessage(editor, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    NamedTemplateEditor editor;
    editor.DoModal();
    EXPECT_EQ(cut, std::vector<int>{}) << view;
  }
}

// Enter in the template list is the list's own OK: it chooses no name, so
// the editor, which had a curve open, is left empty and unnamed.
TEST_F(DesignerTemplateEditor, EnterInTheTemplateListLeavesTheEditorEmpty) {
  WriteBytes(Templates() / "Wave.tlt", CurveBytes({{0, -2}, {20, 3}}));
  NamedTemplateEditor editor;
  // Counts how often the list has opened: the first time it is answered with Open, the second time
  // with Enter. A row is selected both times, so a selection alone must not be enough to choose a
  // name.
  int lists = 0;
  size_t opened = 0;
  win32::ScriptedResponder responder;
  responder.OnDialog(CSelectTemplate::IDD, [&lists](HWND dialog) -> win32::ModalAnswer {
    ChooseFirstTemplate(dialog, lists++ == 0 ? CSelectTemplate::kOpenId : IDOK);
    return std::nullopt;
  });
  responder.OnDialog(CTemplateEditor::IDD, [&](HWND window) -> win32::ModalAnswer {
    SendMessage(window, WM_COMMAND, CTemplateEditor::kOpen, 0);
    // Read between the two openings to prove that a curve was there to lose; otherwise the empty
    // editor at the end would prove nothing.
    opened = editor.Drawing().Points().size();
    SendMessage(window, WM_COMMAND, CTemplateEditor::kOpen, 0);
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  editor.DoModal();
  EXPECT_EQ(opened, 2u);
  EXPECT_TRUE(editor.Drawing().Points().empty());
  EXPECT_TRUE(editor.Drawing().Name().IsEmpty());
  const std::vector<win32::ModalRequest> asked = responder.Requests();
  // An opened curve counts as unmodified, and so does the emptied editor, so neither the second
  // Open nor the close asks anything.
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                          [](const win32::ModalRequest& r) { return r.kind == win32::ModalKind::MessageBox; }),
            0);
}

// Open, then a drag in Move mode, the keys on the axis bars and Set Scales.
TEST_F(DesignerTemplateEditor, AnOpenedTemplateIsDraggedAndItsAxesSteered) {
  WriteBytes(Templates() / "Wave.tlt", CurveBytes({{0, -2}, {20, 3}, {40, 7}}));
  NamedTemplateEditor editor;
  // The ranges are recorded three times: after opening, after the keys, and after Set Scales.
  std::vector<TemplateAxes> seen;
  win32::ScriptedResponder responder;
  responder.OnDialog(CSelectTemplate::IDD, OpenFirstTemplate);
  // The three edits end up in the ranges: 30 as the last time, -10 and 10 as the bounds of the
  // value.
  responder.OnDialog(design::CScaleSettings::IDD, [](HWND dialog) -> win32::ModalAnswer {
    SetDlgItemText(dialog, design::CScaleSettings::kFirstValueId, u"30");
    SetDlgItemText(dialog, design::CScaleSettings::kMinimumId, u"-10");
    SetDlgItemText(dialog, design::CScaleSettings::kMaximumId, u"10");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  responder.OnMessageBox(u"Do you want to save your changes?", IDNO);
  responder.OnDialog(CTemplateEditor::IDD, [&](HWND window) -> win32::ModalAnswer {
    SendMessage(window, WM_COMMAND, CTemplateEditor::kOpen, 0);
    seen.push_back(editor.Drawing().Axes());
    // Opening a template leaves the editor in Move mode and showing lines only, so the drag below
    // needs no mode chosen first.
    EXPECT_EQ(IsDlgButtonChecked(window, CTemplateEditor::kMovePointId), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(window, CTemplateEditor::kLinesOnlyId), BST_CHECKED);
    const HWND chart = GetDlgItem(window, CTemplateEditor::kChartId);
    int x = 0, y = 0, toX = 0, toY = 0;
    // Both pixels are worked out before the drag begins. The point at 20/3 goes to 10/5; time 10
    // still lies between its neighbours at 0 and 40, so the point keeps index 1.
    charts::Chart2DOf(chart)->DataToPixel(1, 20, 3, x, y);
    charts::Chart2DOf(chart)->DataToPixel(1, 10, 5, toX, toY);
    SendMessage(chart, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y - 1));
    SendMessage(chart, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, toY - 1));
    SendMessage(chart, WM_LBUTTONUP, 0, MAKELPARAM(toX, toY - 1));
    // The second argument is true for a key going down and false for its release. Shift must be
    // down before the arrow to count; once it is released, the Up key below changes nothing.
    editor.SteerByKey(VK_SHIFT, true, false);
    editor.SteerByKey(VK_DOWN, true, false);
    editor.SteerByKey(VK_SHIFT, false, false);
    editor.SteerByKey(VK_UP, true, false);  // no modifier: nothing moves
    seen.push_back(editor.Drawing().Axes());
    SendMessage(window, WM_COMMAND, CTemplateEditor::kSetScales, 0);
    seen.push_back(editor.Drawing().Axes());
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  editor.DoModal();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].xMaximum, 40.5);
  EXPECT_EQ(seen[0].yMinimum, -2.5);
  EXPECT_EQ(seen[0].yMaximum, 7.5);
  EXPECT_EQ(seen[1].yMaximum, 7) << "Shift+Down: one line below the top of -3 to 8";
  EXPECT_EQ(seen[1].yMinimum, -2.5);
  EXPECT_EQ(seen[2].xMinimum, 0);
  EXPECT_EQ(seen[2].xMaximum, 30);
  EXPECT_EQ(seen[2].yMinimum, -10);
  EXPECT_EQ(seen[2].yMaximum, 10);
  ASSERT_EQ(editor.Drawing().Points().size(), 3u);
  EXPECT_NEAR(editor.Drawing().Points()[1].time, 10, 0.5);
  EXPECT_NEAR(editor.Drawing().Points()[1].value, 5, 0.3);
  // The question at the close was answered with No, so the drag is still unsaved.
  EXPECT_TRUE(editor.Drawing().Modified());
}

TEST_F(DesignerTemplateEditor, PointsTypedIntoTheTableAreSavedAndRepeatTakesOnlyARun) {
  NamedTemplateEditor editor;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Select only consecutive points.", IDOK, 1);
  responder.OnMessageBox(u"Do you want to save your changes?", IDNO, 1);
  responder.OnDialog(CTemplateEditor::IDD, [&](HWND window) -> win32::ModalAnswer {
    SendMessage(window, WM_COMMAND, CTemplateEditor::kTableView, 0);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, CTemplateEditor::kChartId)));
    for (const auto& [time, value] : {std::pair{u"4", u"40"}, {u"1", u"10"}, {u"2.5", u"25"}}) {
      SetDlgItemText(window, CTemplateEditor::kXEditId, time);
      SetDlgItemText(window, CTemplateEditor::kYEditId, value);
      // This is how a button reports a click: its identifier with BN_CLICKED, and its window
      // handle. The menu commands in these scripts carry only the identifier.
      SendMessage(window, WM_COMMAND, MAKEWPARAM(CTemplateEditor::kAddId, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(window, CTemplateEditor::kAddId)));
    }
    LVITEM select{};
    select.stateMask = LVIS_SELECTED;
    select.state = LVIS_SELECTED;
    // The rows are sorted as 1, 2.5, 4, so rows 0 and 2 leave out 2.5. Repeat must warn and add
    // nothing; the three points in the saved file confirm it.
    for (const WPARAM row : {0, 2}) SendDlgItemMessage(window, CTemplateEditor::kTableId, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&select));
    SendMessage(window, WM_COMMAND, MAKEWPARAM(CTemplateEditor::kRepeatId, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(window, CTemplateEditor::kRepeatId)));
    // Save in the table view takes the curve from the rows, so the file holds what was typed
    // without a detour through the graph.
    SendMessage(window, WM_COMMAND, CTemplateEditor::kSave, 0);
    SendMessage(window, WM_COMMAND, CTemplateEditor::kGraphView, 0);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, CTemplateEditor::kChartId)));
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  editor.DoModal();
  // Typed values do not pass through pixels, so the file can be compared byte for byte.
  EXPECT_EQ(ReadBytes(Templates() / "Alpha.tlt"), CurveBytes({{1, 10}, {2.5, 25}, {4, 40}}));
  // The times end at 4, inside the 60 of a new drawing, so only the half unit of the return to the
  // graph is added.
  EXPECT_EQ(editor.Drawing().Axes().xMaximum, 60.5) << "graph view widens the ranges again";
  EXPECT_EQ(responder.Requests().size(), 3u) << "the editor, the run warning, the question at Close";
}

// Under a decimal-comma locale the user types the comma the table shows, or
// a point; both keep their fraction into the saved file.
TEST_F(DesignerTemplateEditor, PointsTypedWithADecimalCommaAreSavedWithTheirFractions) {
  NumericLocale locale("es_ES.UTF-8");
  NamedTemplateEditor editor;
  win32::ScriptedResponder responder;
  responder.OnDialog(CTemplateEditor::IDD, [&](HWND window) -> win32::ModalAnswer {
    SendMessage(window, WM_COMMAND, CTemplateEditor::kTableView, 0);
    // Fills both edits and then presses the given button, Add or Edit, which reads its point from
    // them.
    const auto type = [window](const char16_t* time, const char16_t* value, int button) {
      SetDlgItemText(window, CTemplateEditor::kXEditId, time);
      SetDlgItemText(window, CTemplateEditor::kYEditId, value);
      SendMessage(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
    };
    type(u"2,5", u"25,75", CTemplateEditor::kAddId);
    type(u"1.5", u"10", CTemplateEditor::kAddId);
    LVITEM select{};
    select.stateMask = LVIS_SELECTED;
    select.state = LVIS_SELECTED;
    // The point typed with 1.5 was added second but sorts to row 0. It must be selected before
    // typing, because choosing a single row writes its point into the edits and would overwrite
    // what was typed.
    SendDlgItemMessage(window, CTemplateEditor::kTableId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
    type(u"0,75", u"-1,25", CTemplateEditor::kEditId);
    SendMessage(window, WM_COMMAND, CTemplateEditor::kSave, 0);
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  editor.DoModal();
  // The edited row went from 1.5/10 to 0.75/-1.25; the other still has the fractions typed with a
  // comma.
  EXPECT_EQ(ReadBytes(Templates() / "Alpha.tlt"), CurveBytes({{0.75, -1.25}, {2.5, 25.75}}));
}

// A template without a name asks the template save dialog for one.
TEST_F(DesignerTemplateEditor, SavingANewTemplateAsksTheSaveDialogForItsName) {
  std::u16string caption;
  win32::ScriptedResponder responder;
  responder.OnDialog(CSaveTemplate::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    char16_t text[64] = {};
    GetWindowText(dialog, text, 64);
    caption = text;
    SetDlgItemText(dialog, CSaveTemplate::kFileNameId, u"Beta.tlt");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  responder.OnDialog(CTemplateEditor::IDD, [](HWND editor) -> win32::ModalAnswer {
    ClickAt(GetDlgItem(editor, CTemplateEditor::kChartId), 10, 20);
    SendMessage(editor, WM_COMMAND, CTemplateEditor::kSave, 0);
    SendMessage(editor, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  // The plain editor is used here, since NamedTemplateEditor would answer for the name itself and
  // the save dialog would not open.
  CTemplateEditor editor(nullptr);
  editor.DoModal();
  EXPECT_EQ(caption, u"Save Line Template As");
  EXPECT_EQ(editor.Drawing().Name(), u"Beta.tlt");
  // One point: 4 + 16 = 20 bytes.
  EXPECT_EQ(ReadBytes(Templates() / "Beta.tlt").size(), 20u);
}

// Two lines 10 units apart around the curve while the test runs; the Test
// Options wait for its end; clearing the test gives the single curve back.
TEST_F(DesignerTemplateEditor, TestingWithTwoLinesLaysThemAroundTheCurveUntilTheTestEnds) {
  // lower and upper are how far the two lines lie from the curve's height before the test.
  struct Seen {
    bool secondShown;
    double lower, upper;
  };
  std::vector<Seen> seen;
  win32::ScriptedResponder responder;
  responder.OnDialog(CTemplateTestOptions::IDD, [](HWND dialog) -> win32::ModalAnswer {
    SendDlgItemMessage(dialog, CTemplateTestOptions::kTwoLinesId, BM_CLICK, 0, 0);
    // The spin control takes its new position in the last argument, here a distance of 10 between
    // the lines.
    SendDlgItemMessage(dialog, CTemplateTestOptions::kWidthSpinId, UDM_SETPOS32, 0, 10);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  }, 1);
  responder.OnMessageBox(u"Exit test mode (click Test).", IDOK, 1);
  responder.OnMessageBox(u"Do you want to save your changes?", IDNO);
  responder.OnDialog(CTemplateEditor::IDD, [&](HWND editor) -> win32::ModalAnswer {
    const HWND chart = GetDlgItem(editor, CTemplateEditor::kChartId);
    // The reference is held across the whole script, so each later read sees the chart's data as
    // they are at that moment.
    const charts::ChartData& data = charts::Chart2DOf(chart)->Data(1);
    ClickAt(chart, 10, 20);
    ClickAt(chart, 30, 40);
    SendMessage(editor, WM_COMMAND, CTemplateEditor::kTestOptions, 0);
    const auto toggleTest = [editor](UINT state) {
      // CheckDlgButton only changes the mark and sends no notification, so the click has to be
      // reported to the editor separately, after the mark is set.
      CheckDlgButton(editor, CTemplateEditor::kTestId, state);
      SendMessage(editor, WM_COMMAND, MAKEWPARAM(CTemplateEditor::kTestId, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(editor, CTemplateEditor::kTestId)));
    };
    // The click gives only about 20, depending on the pixel. Measured against this value, the
    // lines' distances come out as exactly -5 and 5, half of 10 to either side.
    const double first = data.Y(1, 1);
    toggleTest(BST_CHECKED);
    seen.push_back({data.IsShown(2), data.Y(1, 1) - first, data.Y(2, 1) - first});
    SendMessage(editor, WM_COMMAND, CTemplateEditor::kTestOptions, 0);  // refused: 880
    toggleTest(BST_UNCHECKED);
    // With the second line hidden its height has no meaning, so 0 is put in and not checked.
    seen.push_back({data.IsShown(2), data.Y(1, 1) - first, 0});
    SendMessage(editor, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  NamedTemplateEditor editor;
  editor.DoModal();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].secondShown);
  EXPECT_DOUBLE_EQ(seen[0].lower, -5);
  EXPECT_DOUBLE_EQ(seen[0].upper, 5);
  EXPECT_FALSE(seen[1].secondShown);
  EXPECT_DOUBLE_EQ(seen[1].lower, 0);
  EXPECT_EQ(responder.Requests().size(), 4u) << "the editor, the options once, 880 once, the question at Close";
}

// New and Open while the table shows: the table starts over with the new
// curve, and Save takes that curve, not the rows shown before.
TEST_F(DesignerTemplateEditor, NewAndOpenInTheTableViewStartTheTableOver) {
  WriteBytes(Templates() / "Wave.tlt", CurveBytes({{0, -2}, {20, 3}, {40, 7}}));
  std::vector<LRESULT> rows;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Do you want to save your changes?", IDNO);
  responder.OnDialog(CSelectTemplate::IDD, OpenFirstTemplate);
  responder.OnDialog(CTemplateEditor::IDD, [&](HWND window) -> win32::ModalAnswer {
    // Asks the list control itself, so the counts show what the user sees and not just what the
    // drawing holds.
    const auto rowCount = [window] { return SendDlgItemMessage(window, CTemplateEditor::kTableId, LVM_GETITEMCOUNT, 0, 0); };
    SendMessage(window, WM_COMMAND, CTemplateEditor::kTableView, 0);
    for (const auto& [time, value] : {std::pair{u"4", u"40"}, {u"1", u"10"}}) {
      SetDlgItemText(window, CTemplateEditor::kXEditId, time);
      SetDlgItemText(window, CTemplateEditor::kYEditId, value);
      SendMessage(window, WM_COMMAND, MAKEWPARAM(CTemplateEditor::kAddId, BN_CLICKED),
                  reinterpret_cast<LPARAM>(GetDlgItem(window, CTemplateEditor::kAddId)));
    }
    rows.push_back(rowCount());
    // The two added rows are unsaved, so the question comes up and is answered with No; the table
    // must then be empty.
    SendMessage(window, WM_COMMAND, CTemplateEditor::kNew, 0);
    rows.push_back(rowCount());
    SendMessage(window, WM_COMMAND, CTemplateEditor::kOpen, 0);
    rows.push_back(rowCount());
    // Save would write nothing, as the template has just been opened. Save As writes the curve in
    // any case, to Alpha.tlt, and so shows whether the table holds the opened curve or the rows
    // typed earlier.
    SendMessage(window, WM_COMMAND, CTemplateEditor::kSaveAs, 0);
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  NamedTemplateEditor editor;
  editor.DoModal();
  EXPECT_EQ(rows, (std::vector<LRESULT>{2, 0, 3}));
  EXPECT_EQ(ReadBytes(Templates() / "Alpha.tlt"), CurveBytes({{0, -2}, {20, 3}, {40, 7}}));
}

// What the table's buttons offer follows the rows chosen; one row chosen
// shows its point in the edits, where Edit takes the new values from.
TEST_F(DesignerTemplateEditor, TheTablesButtonsFollowTheRowsChosen) {
  struct Seen {
    bool edit, remove, repeat;
    std::u16string time;
  };
  std::vector<Seen> seen;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Do you want to save your changes?", IDNO);
  responder.OnDialog(CTemplateEditor::IDD, [&](HWND window) -> win32::ModalAnswer {
    const HWND list = GetDlgItem(window, CTemplateEditor::kTableId);
    // Records what the three buttons offer and what the time edit shows at this moment.
    const auto look = [&] {
      char16_t time[32] = {};
      GetDlgItemText(window, CTemplateEditor::kXEditId, time, 32);
      seen.push_back({IsWindowEnabled(GetDlgItem(window, CTemplateEditor::kEditId)) != 0,
                      IsWindowEnabled(GetDlgItem(window, CTemplateEditor::kDeleteId)) != 0,
                      IsWindowEnabled(GetDlgItem(window, CTemplateEditor::kRepeatId)) != 0, time});
    };
    // The mask names the selection bit in both cases, so a state of 0 clears it.
    const auto choose = [list](WPARAM row, bool chosen) {
      LVITEM item{};
      item.stateMask = LVIS_SELECTED;
      item.state = chosen ? LVIS_SELECTED : 0;
      SendMessage(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    };
    ClickAt(GetDlgItem(window, CTemplateEditor::kChartId), 10, 20);
    ClickAt(GetDlgItem(window, CTemplateEditor::kChartId), 30, 40);
    SendMessage(window, WM_COMMAND, CTemplateEditor::kTableView, 0);
    look();
    choose(1, true);
    look();
    choose(0, true);
    look();
    // Row 1 alone stays chosen for a moment between these two calls. What is recorded is the state
    // after both, with nothing chosen.
    choose(0, false);
    choose(1, false);
    look();
    choose(0, true);
    // Only the time is replaced. Choosing row 0 has put its value into the other edit, and Edit
    // takes it from there unchanged.
    SetDlgItemText(window, CTemplateEditor::kXEditId, u"12.5");
    SendMessage(window, WM_COMMAND, MAKEWPARAM(CTemplateEditor::kEditId, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(window, CTemplateEditor::kEditId)));
    // The points are read from the drawing afterwards, and the return to the graph is what brings
    // the edited rows into it.
    SendMessage(window, WM_COMMAND, CTemplateEditor::kGraphView, 0);
    SendMessage(window, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  NamedTemplateEditor editor;
  editor.DoModal();
  ASSERT_EQ(seen.size(), 4u);
  // Puts the three flags together so that one comparison covers a whole state.
  const auto row = [](const Seen& s) { return std::make_tuple(s.edit, s.remove, s.repeat); };
  EXPECT_EQ(row(seen[0]), std::make_tuple(false, false, false)) << "nothing chosen yet";
  EXPECT_EQ(row(seen[1]), std::make_tuple(true, true, true));
  // Only the first two characters are compared, because the decimals depend on the pixel clicked.
  EXPECT_EQ(seen[1].time.substr(0, 2), u"30") << "the chosen row's point";
  EXPECT_EQ(row(seen[2]), std::make_tuple(false, true, true)) << "two rows";
  EXPECT_EQ(seen[2].time, u"");
  EXPECT_EQ(row(seen[3]), std::make_tuple(false, false, false));
  ASSERT_EQ(editor.Drawing().Points().size(), 2u);
  EXPECT_EQ(editor.Drawing().Points()[0].time, 12.5);
  EXPECT_NEAR(editor.Drawing().Points()[0].value, 20, 0.5) << "the value the row showed";
}

// Whether the first window lies above the second among the top-level
// windows.
bool Above(HWND first, HWND second) {
  // The desktop's children are the top-level windows. The walk starts at the topmost and goes
  // downwards, so whichever of the two is met first lies higher; if neither is found the answer is
  // false.
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
    if (top == first) return true;
    if (top == second) return false;
  }
  return false;
}

// Only a page that went out puts the editor behind it: "No template to
// print." leaves the editor where it was.
TEST_F(DesignerTemplateEditor, PrintingNothingLeavesTheEditorInFront) {
  // A visible popup without an owner, made before the editor so that the editor opens above it. It
  // is the window the editor would fall behind if it were put back.
  const HWND other = CreateWindowEx(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                    nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"No template to print.", IDOK);
  bool before = false, after = false;
  responder.OnDialog(CTemplateEditor::IDD, [&](HWND editor) -> win32::ModalAnswer {
    // Taken before printing, to show that the editor was in front in the first place; without it
    // the second check would say nothing about Print.
    before = Above(editor, other);
    SendMessage(editor, WM_COMMAND, CTemplateEditor::kPrint, 0);
    after = Above(editor, other);
    SendMessage(editor, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  CTemplateEditor editor(nullptr);
  editor.DoModal();
  // Both positions are already recorded, and the window goes before the assertion below, which
  // could leave the test early.
  DestroyWindow(other);
  ASSERT_EQ(responder.Requests().size(), 2u) << "the editor and the warning";
  EXPECT_TRUE(before);
  EXPECT_TRUE(after);
}

}  // namespace
