// The graphs section of a session report against charts that draw a known
// picture and a session window that records how its replay was driven:
// families in screen order, histogram steps, pages of the time frame,
// original sizes, failed copies, the script's activity walk and the time
// frame given back.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DatabaseRows.h"
#include "DocxChecks.h"
#include "PdfLayout.h"
#include "ReportPictures.h"
#include "RecordingOpener.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "db/ClientRecords.h"
#include "docx/DocxModel.h"
#include "reports/ReportTemplateCopy.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "SessionEnvironment.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "gdi/Gdi.h"
#include "instruments/ReviewState.h"
#include "reports/IReportReplay.h"
#include "reports/ReportCharts.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportGraphs.h"
#include "reports/SessionReportGraphCapture.h"
#include "win32/Responder.h"
#include "win32/UserClipboard.h"
#include "win32/Utf.h"

namespace session_report_graphs_test {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

class RecordingWindow : public IReportReplay {
 public:
  CScreen* ShownScreen() override { return nullptr; }
  CString GetCurrentScreenFile() override { return _T("one.scr"); }
  UINT GetTimeFrameCommand() override { return command; }
  void SetTimeFrame(UINT c, bool) override { calls.push_back("frame " + std::to_string(c)); }
  void SetTimeRange(double start, double end) override { calls.push_back("range " + Number(start) + " " + Number(end)); }
  void RedrawReview() override { calls.push_back("redraw"); }
  void LetReviewSettle() override {}
  void ShowReplayTime(double time) override { calls.push_back("time " + Number(time)); }
  void ShowReviewSpan(double start, double duration) override {
    calls.push_back("span " + Number(start) + " " + Number(duration));
  }
  void RewindReview(UINT c) override { calls.push_back("rewind " + std::to_string(c)); }

  UINT command = 33075;  // 60 seconds
  Lines calls;
};

// Charts whose copy puts a small green picture on the clipboard, or fails.
class KnownCharts : public IReportCharts {
 public:
  struct Chart {
    bool copies = true;
    int steps = 0;
    int width = 120, height = 30;  // of the picture, in pixels
  };
  bool Has(int type, int id) override { return charts.count({type, id}) > 0; }
  void SetScreenLook(int type, int id, bool screen) override {
    looks.push_back(std::to_string(id) + (screen ? " screen" : " report"));
  }
  bool CopyChart(int type, int id) override {
    const Chart& chart = charts.at({type, id});
    if (!chart.copies) return false;
    OpenClipboard(nullptr);
    EmptyClipboard();
    const std::vector<uint32_t> green(size_t(chart.width * chart.height), 0x0000A000);
    SetClipboardData(CF_BITMAP, CreateBitmap(chart.width, chart.height, 1, 32, green.data()));
    CloseClipboard();
    return true;
  }
  void ShowHistogramStep(int id, int step) override { steps.push_back(step); }
  int HistogramStepCount(int id) override { return charts.at({kReportHistogram, id}).steps; }
  void SetReviewOption(std::uint8_t option) override { reviewOptions.push_back(option); }

  std::map<std::pair<int, int>, Chart> charts;
  Lines looks;
  std::vector<int> steps;
  std::vector<int> reviewOptions;
};

// Each GRAPH as its captions joined by "," and, per picture, ":" with its
// width or "o" for a picture at its own size.
Lines GraphSummary() {
  const std::string xml = win32::ToUtf8(ReportGenerator().document.GetXml().GetString());
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0);
  Lines graphs;
  if (doc == nullptr) return graphs;
  for (xmlNode* top = xmlDocGetRootElement(doc)->children; top; top = top->next) {
    if (top->type != XML_ELEMENT_NODE || std::string(reinterpret_cast<const char*>(top->name)) != "GRAPHS") continue;
    graphs.push_back("GRAPHS");
    for (xmlNode* graph = top->children; graph; graph = graph->next) {
      if (graph->type != XML_ELEMENT_NODE) continue;
      std::string line;
      for (xmlNode* part = graph->children; part; part = part->next) {
        if (part->type != XML_ELEMENT_NODE) continue;
        const std::string name = reinterpret_cast<const char*>(part->name);
        xmlChar* text = xmlNodeGetContent(part);
        xmlChar* width = xmlGetProp(part, reinterpret_cast<const xmlChar*>("WIDTH"));
        if (name == "CAPTION")
          line += (line.empty() || line.back() == ':' ? "" : ",") + std::string(reinterpret_cast<char*>(text));
        else
          line += ":" + (width ? std::string(reinterpret_cast<char*>(width)) : std::string("o"));
        xmlFree(text);
        xmlFree(width);
      }
      graphs.push_back(line);
    }
  }
  xmlFreeDoc(doc);
  return graphs;
}

CString CopyDataTemplate(const char* templateName, const fs::path& path) {
  fs::create_directories(path.parent_path());
  fs::copy_file(sessiontest::AppFolder() / templateName, path, fs::copy_options::overwrite_existing);
  return sessiontest::SuitePath(path);
}

void Execute(const CString& path, const std::vector<CString>& statements) {
  CADODatabase database;
  ASSERT_TRUE(database.Open(path));
  for (const CString& statement : statements) EXPECT_TRUE(database.Execute(statement)) << statement;
  database.Close();
}

struct Control {
  int type;
  int id;
  int top;
  int left;
};

class SessionReportGraphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    responder_.OnMessageBox(u"", [this] {
      ++messages_;
      return IDOK;
    });
    fs::create_directories(sessiontest::DataRoot() / "Temp");
    CopyDataTemplate("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / "set.chs");
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    screen_ = CopyDataTemplate("Screens.emp", sessiontest::DataRoot() / "Screens" / "set" / "one.scr");
    Execute(screen_, {_T("INSERT INTO ScreenInfo (ChannelSet, Description) VALUES ('set.chs', 'One')")});
    g_nCurrentClientID = 7;
    g_nCurrentSessionID = 3;
    TheReviewState().sessionLength = 125;
    g_AcquisitionConfig.ReportFormat = 0;
    ASSERT_TRUE(BeginSessionReport(nullptr));
  }
  void TearDown() override {
    if (ReportGenerator().open) CancelSessionReport();
  }

  // The screen's controls, each with a caption row naming it by one letter.
  void Screen(const std::vector<Control>& controls) {
    std::vector<CString> rows;
    for (const Control& c : controls) {
      CString row;
      row.Format(_T("INSERT INTO ControlInfo (ControlID, Type, [Top], [Left]) VALUES (%d, %d, %d, %d)"), c.id, c.type,
                 c.top, c.left);
      rows.push_back(row);
      rows.push_back(CaptionRow(c));
      charts_.charts[{c.type, c.id}] = {};
    }
    Execute(screen_, rows);
  }
  static CString CaptionRow(const Control& c) {
    CString row;
    switch (c.type) {
      case kReportHistogram:
        row.Format(_T("INSERT INTO Histogram (ControlID, SignalChannelNumber, SignalChannelDescription) VALUES (%d, 1, 'H%d')"), c.id, c.id);
        break;
      case kReportSea:
        row.Format(_T("INSERT INTO SEAInstr (ControlID, ChannelNumber, ChannelDescription) VALUES (%d, 1, 'S%d')"), c.id, c.id);
        break;
      case kReportLissajous:
        row.Format(_T("INSERT INTO Lissajous (ControlID, Channel1Description, Channel2Description, ConnectionType) VALUES (%d, 'X%d', 'Y', 1)"), c.id, c.id);
        break;
      case kReportMultiLine:
        row.Format(_T("INSERT INTO MultiLine (ControlID, Y1NumberOfChannels, Channel1Description, Y2Axis) VALUES (%d, 1, 'M%d', FALSE)"), c.id, c.id);
        break;
      case kReportTemplatedLine:
        row.Format(_T("INSERT INTO TemplatedLinegraph (ControlID, ChannelNumber, ChannelDescription, AlgorithmID, ArrayItem) VALUES (%d, 1, 'T%d', 0, -1)"), c.id, c.id);
        break;
      default:
        row.Format(_T("INSERT INTO Linegraph (ControlID, ChannelNumber, ChannelDescription, AlgorithmID, ArrayItem) VALUES (%d, 1, 'L%d', 0, -1)"), c.id, c.id);
    }
    return row;
  }

  bool Write(bool isOpenSession, const GraphsRequest& request, const CString& screen = _T("one.scr")) {
    return WriteGraphsSection(isOpenSession, screen, request, window_, charts_, nullptr);
  }

  CString screen_;
  RecordingWindow window_;
  KnownCharts charts_;
  int messages_ = 0;
  win32::ScriptedResponder responder_;
};

// Histograms span by span, SEA and Lissajous, then line graphs page by page,
// each family in screen order; a failed SEA copy keeps its caption, a failed
// Lissajous copy leaves nothing; the histograms at their own size.
TEST_F(SessionReportGraphsTest, OpenSessionFamiliesInScreenOrderPageByPage) {
  Screen({{kReportLineGraph, 1, 10, 0},
          {kReportMultiLine, 2, 10, 300},
          {kReportHistogram, 3, 50, 0},
          {kReportSea, 4, 80, 0},
          {kReportLissajous, 5, 90, 0},
          {kReportTemplatedLine, 6, 5, 0}});
  charts_.charts[{kReportHistogram, 3}].steps = 4;
  charts_.charts[{kReportSea, 4}].copies = false;
  charts_.charts[{kReportLissajous, 5}].copies = false;
  GraphsRequest request;
  request.lineGraphMode = 1;
  request.histogramMode = 1;
  request.seaLissajousMode = 1;
  request.seaTicked = true;
  request.sizes.histogramOriginalSize = true;
  ASSERT_TRUE(Write(true, request));

  const Lines page{"T6:660", "L1:660", "\tM2:691"};
  Lines expected{"GRAPHS", "\tH3:o:o:o:o", "\tS4"};
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), page.begin(), page.end());
  EXPECT_EQ(GraphSummary(), expected);
  EXPECT_EQ(charts_.steps, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(window_.calls, (Lines{"frame 33082", "time 125", "range 0 60", "range 60 120", "range 120 180",
                                  "frame 33075"}));
  EXPECT_EQ(charts_.looks, (Lines{"6 report", "1 report", "2 report", "3 report", "4 report", "5 report",
                                  "6 screen", "1 screen", "2 screen", "3 screen", "4 screen", "5 screen"}));
  EXPECT_EQ(ReportGraphSizeOptions().histogramOriginalSize, true);
  FinishSessionReport(nullptr);
}

// "Partial" line graphs: pages of the time frame over the session's
// length, written whole (drawn over the whole session) when the frame
// covers the session or has no length (Fit to Activity); the time frame in
// force is given back, or with a
// fitted frame the replay only redrawn.
TEST_F(SessionReportGraphsTest, PagesOfTheTimeFrame) {
  struct Case {
    UINT command;
    double length;
    Lines calls;
    int pictures;
  };
  const Case cases[] = {
      {33075, 125, {"range 0 60", "range 60 120", "range 120 180", "redraw"}, 3},
      {33075, 120, {"range 0 60", "range 60 120", "redraw"}, 2},
      {33076, 120, {"frame 33082", "range 0 120", "frame 33076"}, 1},
      {33082, 125, {"frame 33082", "range 0 125", "redraw"}, 1},
      {33081, 125, {"frame 33082", "range 0 125", "redraw"}, 1},
  };
  Screen({{kReportLineGraph, 1, 0, 0}});
  for (const Case& c : cases) {
    window_.calls.clear();
    window_.command = c.command;
    TheReviewState().sessionLength = c.length;
    CancelSessionReport();
    ASSERT_TRUE(BeginSessionReport(nullptr));
    GraphsRequest request;
    request.lineGraphMode = 1;
    ASSERT_TRUE(Write(true, request));
    EXPECT_EQ(window_.calls, c.calls) << c.command << " " << c.length;
    EXPECT_EQ(GraphSummary().size(), static_cast<size_t>(c.pictures + 1)) << c.command << " " << c.length;
  }
}

// A segment: the span shown once, histograms of all the span's data, line
// graphs in one picture each at their own size while the others keep theirs.
TEST_F(SessionReportGraphsTest, SpanShowsTheSegmentOnce) {
  Screen({{kReportHistogram, 1, 0, 0}, {kReportLineGraph, 2, 10, 0}});
  charts_.charts[{kReportHistogram, 1}].steps = 4;
  GraphsRequest request;
  request.lineGraphMode = -1;
  request.histogramMode = -1;
  request.spanGiven = true;
  request.spanStart = 12.5;
  request.spanEnd = 40;
  request.sizes.lineGraphOriginalSize = true;
  ASSERT_TRUE(Write(false, request));
  EXPECT_EQ(GraphSummary(), (Lines{"GRAPHS", "\tH1:691", "L2:o"}));
  EXPECT_EQ(charts_.steps, (std::vector<int>{0}));
  EXPECT_EQ(window_.calls, (Lines{"range 12.5 40", "redraw"}));

  // SEA pictures fit the session first; the frame in force comes back.
  window_.calls.clear();
  request.seaLissajousMode = 1;
  request.seaTicked = true;
  ASSERT_TRUE(Write(false, request));
  EXPECT_EQ(window_.calls, (Lines{"range 12.5 40", "frame 33082", "time 125", "frame 33075"}));
}

// A screen that cannot be opened or has no graph: the user is told, false,
// no GRAPHS element and no look changed.
TEST_F(SessionReportGraphsTest, NoScreenOrNoGraphGivesFalse) {
  GraphsRequest request;
  request.lineGraphMode = 0;
  EXPECT_FALSE(Write(true, request, _T("missing.scr")));
  EXPECT_EQ(messages_, 2) << "the missing file, then the screen not opened";
  Execute(screen_, {_T("INSERT INTO ControlInfo (ControlID, Type, [Top], [Left]) VALUES (1, 2, 0, 0)")});
  EXPECT_FALSE(Write(true, request));
  EXPECT_EQ(messages_, 3);
  EXPECT_TRUE(GraphSummary().empty());
  EXPECT_TRUE(charts_.looks.empty());
  EXPECT_FALSE(Program().m_dbReportScreen.IsOpen());
}

// The green pixels of every page of a PDF, its pages turned into PPM.
int GreenPixelsOfPdf(const fs::path& pdf, const fs::path& prefix) {
  const std::string command = "pdftoppm -r 50 '" + pdf.string() + "' '" + prefix.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  int green = 0;
  for (const auto& entry : fs::directory_iterator(prefix.parent_path())) {
    if (entry.path().extension() != ".ppm") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) green += rgb[i] < 60 && rgb[i + 1] > 130 && rgb[i + 2] < 60;
  }
  return green;
}

// PDF: the pictures drawn in their boxes on the report's pages, a
// histogram's four steps and three pages of a line graph.
TEST_F(SessionReportGraphsTest, PdfReportDrawsEveryPicture) {
  CancelSessionReport();
  sessiontest::OpenClientDatabaseWith(7, _T("P\u00e9rez"));
  g_AcquisitionConfig.ReportFormat = 1;
  ASSERT_TRUE(BeginSessionReport(nullptr));
  WriteReportHeader(true, 0, 0);
  Screen({{kReportHistogram, 1, 0, 0}, {kReportLineGraph, 2, 10, 0}});
  charts_.charts[{kReportHistogram, 1}].steps = 4;
  GraphsRequest request;
  request.lineGraphMode = 1;
  request.histogramMode = 1;
  ASSERT_TRUE(Write(true, request));
  const fs::path folder = win32::NativePath(ReportGenerator().reportFolder.GetString());
  FinishSessionReport(nullptr);
  g_AcquisitionConfig.ReportFormat = 0;
  const fs::path pages = folder / "pages";
  fs::create_directories(pages);
  const int green = GreenPixelsOfPdf(folder / "REPORT.PDF", pages / "page");
  // The pictures (120 by 30) keep their proportions at the width asked: at
  // 50 dpi, 660 or 691 points wide and a quarter of that high cover about
  // 458 by 115 or 480 by 120 pixels.
  EXPECT_GT(green, 7 * 458 * 115 * 8 / 10);
  EXPECT_LT(green, 7 * 480 * 120 * 12 / 10);
  fs::create_directories(AURELON_RENDER_DIR);
  fs::copy_file(docx_checks::PdfPage(folder / "REPORT.PDF", 1, "pdf-report-graphs"),
                fs::path(AURELON_RENDER_DIR) / "pdf-report-graphs.png", fs::copy_options::overwrite_existing);
}

class ScriptGraphsTest : public SessionReportGraphsTest {
 protected:
  fs::path ScriptPath() { return sessiontest::DataRoot() / "Clients" / "7" / "Sess0003" / "Protocol.dat"; }
  // Activities (number, duration) and transitions (from, to).
  void Script(const std::vector<std::pair<int, float>>& activities, const std::vector<std::pair<int, int>>& jumps) {
    const CString path = CopyDataTemplate("Protocol.emp", ScriptPath());
    for (const auto& [number, duration] : activities)
      fixture::AddRow<CRecActivityCycles>(path, [&, number = number, duration = duration](CRecActivityCycles& r) {
        r.ActivityNumber = static_cast<short>(number);
        r.ActivityDescription = number == 7 ? CString(_T("Relax")) : CString(_T("A"));
        r.ActivityDuration = duration;
      });
    for (const auto& [from, to] : jumps)
      fixture::AddRow<CRecTransition>(path, [&, from = from, to = to](CRecTransition& r) {
        r.Activity = static_cast<short>(from);
        r.JumpedTo = static_cast<short>(to);
      });
  }
  static std::string Heading(int number, const char* description) {
    return win32::ToUtf8(LoadLangString(294).GetString()) + std::to_string(number) + ": " + description;
  }
};

// Activity by activity: activities without duration are passed over, a jump
// reads the activities again from where it went, the start runs on through
// every handled activity; then the replay is rewound and its frame given back.
TEST_F(ScriptGraphsTest, HistogramsActivityByActivity) {
  struct Case {
    std::vector<std::pair<int, float>> activities;
    std::vector<std::pair<int, int>> jumps;
    Lines spans;
    std::vector<int> handled;
  };
  const Case cases[] = {
      {{{1, 30}, {2, 0}, {3, 45}}, {}, {"span 0 30", "span 30 45"}, {1, 3}},
      {{{1, 10}, {2, 20}, {3, 5}}, {{3, 2}}, {"span 0 10", "span 10 20", "span 30 20", "span 50 5"}, {1, 2, 2, 3}},
  };
  Screen({{kReportHistogram, 1, 0, 0}, {kReportLineGraph, 2, 10, 0}});
  for (const Case& c : cases) {
    Script(c.activities, c.jumps);
    window_.calls.clear();
    CancelSessionReport();
    ASSERT_TRUE(BeginSessionReport(nullptr));
    GraphsRequest request;
    request.histogramMode = 1;
    ASSERT_TRUE(Write(false, request));
    Lines expectedCalls{"frame 33081"};
    expectedCalls.insert(expectedCalls.end(), c.spans.begin(), c.spans.end());
    expectedCalls.insert(expectedCalls.end(), {"redraw", "rewind 33075", "frame 33075"});
    EXPECT_EQ(window_.calls, expectedCalls);
    Lines expected{"GRAPHS"};
    for (int number : c.handled) expected.insert(expected.end(), {Heading(number, "A"), "\tH1:691"});
    EXPECT_EQ(GraphSummary(), expected);
  }
}

// SEA before Lissajous in each activity, up to the activity's end; line
// graphs of the whole session with their caption in one piece.
TEST_F(ScriptGraphsTest, SeaLissajousByActivityAndWholeLineGraphs) {
  Script({{7, 30}}, {});
  Screen({{kReportLissajous, 1, 0, 0}, {kReportSea, 2, 10, 0}, {kReportSea, 3, 20, 0}, {kReportMultiLine, 4, 30, 0}});
  GraphsRequest request;
  request.seaLissajousMode = 2;
  request.lineGraphMode = 0;
  ASSERT_TRUE(Write(false, request));
  EXPECT_EQ(GraphSummary(), (Lines{"GRAPHS", Heading(7, "Relax"), "\tS2:691", "\tS3:691", "X1:691", "\tM4\n:691"}));
  EXPECT_EQ(window_.calls, (Lines{"frame 33081", "span 0 30", "time 30", "frame 33082", "redraw", "rewind 33075",
                                  "frame 33075"}));
  EXPECT_EQ(charts_.reviewOptions, (std::vector<int>{1}));
}

// A script database that cannot answer, has no activity, or is not needed.
TEST_F(ScriptGraphsTest, ScriptDatabaseFailures) {
  Screen({{kReportHistogram, 1, 0, 0}});
  GraphsRequest request;
  request.histogramMode = 1;
  EXPECT_FALSE(Write(false, request)) << "no Protocol.dat";
  Script({{0, 30}}, {});
  EXPECT_FALSE(Write(false, request)) << "only activity 0";
  Execute(sessiontest::SuitePath(ScriptPath()), {_T("DROP TABLE ActivityCycles")});
  const int before = messages_;
  EXPECT_FALSE(Write(false, request)) << "without ActivityCycles";
  EXPECT_EQ(messages_, before + 1);
  fs::remove(ScriptPath());
  window_.calls.clear();
  request.histogramMode = 0;
  EXPECT_TRUE(Write(false, request)) << "all data needs no script";
  EXPECT_EQ(charts_.steps.back(), 0);
  EXPECT_EQ(window_.calls, (Lines{"redraw", "rewind 33075", "frame 33075"}));
}

// PDF: every caption, an instrument's legend or an activity's title, stands
// on the page of the picture it heads, above it, and no page ends with a
// caption, whatever room the pictures before it leave; a picture taller
// than a page is shrunk to the room under its caption instead.
TEST_F(ScriptGraphsTest, PdfCaptionsShareThePageOfTheirPictures) {
  struct Case {
    const char* name;
    bool isOpenSession;
    int lineGraphMode;
    std::vector<std::pair<int, int>> pictures;  // of the line graphs, in pixels
  };
  const Case cases[] = {
      {"line graphs of an open session", true, 0, {{120, 30}, {120, 50}, {120, 40}, {120, 60}, {120, 45}, {120, 70}, {120, 30}}},
      {"activities of a script session", false, 1, {{120, 55}, {120, 35}, {120, 120}, {120, 65}}},
  };
  sessiontest::OpenClientDatabaseWith(7, _T("P\u00e9rez"));
  RecordingOpener opener;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CancelSessionReport();
    g_AcquisitionConfig.ReportFormat = 1;
    ASSERT_TRUE(BeginSessionReport(nullptr));
    WriteReportHeader(c.isOpenSession, 0, 0);
    Execute(screen_, {_T("DELETE FROM ControlInfo"), _T("DELETE FROM Linegraph")});
    charts_.charts.clear();
    std::vector<Control> controls;
    for (size_t i = 0; i < c.pictures.size(); ++i) controls.push_back({kReportLineGraph, int(i) + 1, int(i) * 10, 0});
    Screen(controls);
    std::set<std::string> captions;
    for (size_t i = 0; i < c.pictures.size(); ++i) {
      charts_.charts[{kReportLineGraph, int(i) + 1}].width = c.pictures[i].first;
      charts_.charts[{kReportLineGraph, int(i) + 1}].height = c.pictures[i].second;
      captions.insert("L" + std::to_string(i + 1));
    }
    if (!c.isOpenSession) {
      Script({{1, 30}, {2, 40}, {3, 50}}, {});
      for (int activity : {1, 2, 3}) captions.insert(Heading(activity, "A"));
    }
    GraphsRequest request;
    request.lineGraphMode = c.lineGraphMode;
    ASSERT_TRUE(Write(c.isOpenSession, request));
    const fs::path folder = win32::NativePath(ReportGenerator().reportFolder.GetString());
    FinishSessionReport(nullptr);
    g_AcquisitionConfig.ReportFormat = 0;
    const pdflayout::Layout layout = pdflayout::ReadLayout(folder / "REPORT.PDF");
    int shown = 0;
    for (const pdflayout::Page& page : layout.pages) {
      // What the page holds between its banner and its footer, top down.
      std::vector<pdflayout::Item> body;
      for (const pdflayout::Item& item : layout.items)
        if (item.page == page.number && item.top >= reportpictures::kBannerBottom && item.top < page.height - 30)
          body.push_back(item);
      std::stable_sort(body.begin(), body.end(), [](const auto& a, const auto& b) { return a.top < b.top; });
      for (size_t i = 0; i < body.size(); ++i) {
        if (body[i].picture) {
          EXPECT_LE(body[i].Bottom(), page.height - 24) << "a picture within page " << page.number;
          continue;
        }
        if (captions.count(body[i].text) == 0) continue;
        ++shown;
        size_t next = i + 1;
        while (next < body.size() && !body[next].picture && captions.count(body[next].text)) ++next;
        EXPECT_TRUE(next < body.size() && body[next].picture)
            << "'" << body[i].text << "' ends page " << page.number << " without its picture";
      }
    }
    EXPECT_EQ(shown, c.isOpenSession ? int(c.pictures.size()) : int(c.pictures.size() + 1) * 3) << "every caption";
  }
}

// Word: the activity heading, then each picture 660 points wide for a line
// graph and 691 for a multi-line graph, in its own proportions, under its
// caption.
class WordGraphsTest : public ScriptGraphsTest {
 protected:
  void SetUp() override {
    ScriptGraphsTest::SetUp();
    CancelSessionReport();
    env_.Set("AURELON_REGISTRY_DIR", registry_.path().string());
    sessiontest::OpenClientDatabaseWith(7, _T("P\u00e9rez"));
    HMODULE server = LoadLibrary(win32::WindowsPath(AURELON_PROGRAM_DIR "/libAurelonWord.so").c_str());
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server, "DllRegisterServer"))(), S_OK);
    g_AcquisitionConfig.ReportFormat = 2;
    ASSERT_TRUE(CopyReportTemplate(nullptr, _T("SessionReportTemplate.docx"), SessionReportCopyPath(5)));
    ASSERT_TRUE(BeginSessionReport(nullptr));
    WriteReportHeader(false, 0, 5);
  }
  void TearDown() override {
    ScriptGraphsTest::TearDown();
    g_AcquisitionConfig.ReportFormat = 0;
  }
  TempDir registry_;
  ScopedEnvironment env_;
  RecordingOpener opener_;
};

// Each paragraph's style and text, pictures as "#", from the first
// paragraph in `from` on.
Lines WordParagraphsFrom(const office::DocxDocument& document, const std::string& from) {
  Lines paragraphs;
  for (const office::Block& block : document.Body()) {
    const auto* paragraph = std::get_if<office::Paragraph>(&block);
    if (!paragraph) continue;
    std::u16string text;
    for (const office::Glyph& glyph : paragraph->text) text += glyph.ch == office::kPictureMark ? u'#' : glyph.ch;
    paragraphs.push_back(paragraph->style + "|" + win32::ToUtf8(text));
  }
  const auto at = std::find(paragraphs.begin(), paragraphs.end(), from);
  return Lines(at, paragraphs.end());
}

// Whole-session line graphs after a page that ended in "GraphNormal": the
// first caption and picture stay in that paragraph's style, and the
// paragraph each picture leaves in "GraphCaption" carries the next caption.
TEST_F(WordGraphsTest, WholeSessionPicturesKeepTheStyleTheyFind) {
  Script({{7, 30}}, {});
  Screen({{kReportLineGraph, 1, 0, 0}, {kReportLineGraph, 2, 10, 0}});
  EndWordGraphPage(false);
  GraphsRequest request;
  request.lineGraphMode = 0;
  ASSERT_TRUE(Write(false, request));
  FinishSessionReport(nullptr);
  const auto document =
      office::DocxDocument::FromFile(win32::NativePath(SessionReportCopyPath(5).GetString()));
  ASSERT_EQ(document->Pictures().size(), 2u);
  const std::string caption = document->StyleId("GraphCaption");
  const std::string normal = document->StyleId("GraphNormal");
  const Lines written = WordParagraphsFrom(*document, normal + "|L1");
  ASSERT_FALSE(written.empty()) << "the first caption in the page's style";
  EXPECT_EQ(written, (Lines{normal + "|L1", normal + "|", normal + "|#", normal + "|", caption + "|L2", caption + "|",
                            caption + "|#", normal + "|", caption + "|"}));
}

TEST_F(WordGraphsTest, PicturesOfAnActivityInTheirSizes) {
  Script({{7, 30}}, {});
  Screen({{kReportLineGraph, 1, 0, 0}, {kReportMultiLine, 2, 10, 0}});
  GraphsRequest request;
  request.lineGraphMode = 1;
  ASSERT_TRUE(Write(false, request));
  EXPECT_EQ(GraphSummary(), Lines{}) << "Word writes no report document";
  FinishSessionReport(nullptr);

  const fs::path copy = win32::NativePath(SessionReportCopyPath(5).GetString());
  const auto document = office::DocxDocument::FromFile(copy.string());
  ASSERT_EQ(document->Pictures().size(), 2u);
  EXPECT_DOUBLE_EQ(document->Pictures()[0].width, 660);
  EXPECT_DOUBLE_EQ(document->Pictures()[1].width, 691);
  docx_checks::ExpectPicturesInTheirProportions(copy);
  const std::string caption = document->StyleId("GraphCaption");
  const Lines written = WordParagraphsFrom(*document, caption + "|" + Heading(7, "Relax"));
  ASSERT_FALSE(written.empty()) << "the activity heading in \"GraphCaption\"";
  const std::string normal = document->StyleId("GraphNormal");
  // The heading's empty line, each caption's own paragraph and an empty
  // "GraphNormal" line after each picture and after the activity.
  const Lines expected{caption + "|" + Heading(7, "Relax"), caption + "|", caption + "|L1", caption + "|",
                       caption + "|#", normal + "|", caption + "|\tM2", caption + "|", caption + "|#", normal + "|",
                       normal + "|", normal + "|"};
  EXPECT_EQ(written, expected);
  const fs::path pdf = docx_checks::ConvertToPdf(copy);
  ASSERT_FALSE(pdf.empty());
  fs::create_directories(AURELON_RENDER_DIR);
  fs::copy_file(docx_checks::PdfPage(pdf, 2, "word-script-graphs"),
                fs::path(AURELON_RENDER_DIR) / "word-script-graphs.png", fs::copy_options::overwrite_existing);
}

}  // namespace session_report_graphs_test
