// The segment statistics: the rows the screen's line graphs give, the
// values and rejected time of each row, the messages of a screen that
// cannot give rows, the segment report's document, and the values over a
// real recording against figures computed here from its raw samples.
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "DatabaseRows.h"
#include "DocxChecks.h"
#include "RecordingOpener.h"
#include "ReviewDialogTest.h"
#include "ReviewHostScreen.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "docx/DocxModel.h"
#include "reports/CPrintSession.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "ScreenFixtures.h"
#include "SharedData.h"
#include "TestSet.h"
#include "devices/simulators/EdfSignals.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/LinegraphView.h"
#include "instruments/ReviewState.h"
#include "reports/CXmlDocument.h"
#include "review/CSegmentStatistics.h"
#include "review/SegmentStatisticsReport.h"
#include "reports/IReportReplay.h"
#include "reports/ReportCharts.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "win32/UserClipboard.h"
#include "datafiles/SessionEventStore.h"
#include "win32/Utf.h"

namespace {

using reviewtest::ListOf;
using reviewtest::Text;
using SegmentDlg = CSegmentStatistics;

// The session window as the dialog sees it: the screen "main.scr" of the
// current channel set, whose channels hand out the blocks set here.
class BlockScreen : public ReviewHostScreen {
 public:
  BlockScreen() : ReviewHostScreen(_T("main.scr")) {}
  struct Channel {
    std::vector<float> samples;
    double rate = 1;
    double firstTime = 0;
    int frame = 2;  // values a frame when an item is read
  };
  std::map<int, Channel> channels;
  // Channels read through a consumer buffer as the session window reads
  // them (the channel set owns the buffers).
  std::map<int, CDataConsumerBuffer*> buffers;
  // The algorithm each virtual channel runs in the channel set.
  std::map<int, int> algorithms;
  std::vector<std::pair<double, double>> asked;

  bool GetVirtChannelSettings(int channel, void*, int& algorithm, bool, float&) override {
    const auto found = algorithms.find(channel);
    if (found == algorithms.end()) return false;
    algorithm = found->second;
    return true;
  }

  bool GetChannelBuffer(int channel, const float*&, int&, int&) override {
    return channels.count(channel) || buffers.count(channel);
  }
  // The block from the sample at or before start to the span's end, timed
  // as a consumer buffer times it: by its second sample.
  const float* GetChannelBlock(int channel, double start, double span, int& count, BlockHeader& header, int item,
                               float&) override {
    asked.emplace_back(start, span);
    if (auto buffer = buffers.find(channel); buffer != buffers.end()) {
      int32_t n = 0;
      const float* block = buffer->second->GetBlock(start, span, n, &header, item, false);
      count = n;
      return block;
    }
    auto found = channels.find(channel);
    if (found == channels.end()) return nullptr;
    const Channel& c = found->second;
    const int stride = item >= 0 ? c.frame : 1;
    const int frames = static_cast<int>(c.samples.size()) / stride;
    const int first = std::clamp(static_cast<int>(std::floor((start - c.firstTime) * c.rate + 1e-9)), 0, frames);
    const int last = std::clamp(static_cast<int>(std::floor((start + span - c.firstTime) * c.rate + 1e-9)) + 1, first, frames);
    count = (last - first) * stride;
    header.time = c.firstTime + (first + 1) / c.rate;
    header.period = 1 / c.rate;
    return c.samples.data() + static_cast<size_t>(first) * stride + std::max(item, 0);
  }
};

// A line graph of the screen: its inputs, and array items on the second
// axis (two values a frame).
class FakeGraph : public CInstrument, public ILinegraphView {
 public:
  FakeGraph(CScreen& screen, int controlId, int type, std::vector<LinegraphViewInput> inputs)
      : CInstrument(1, &screen), m_type(type), m_inputs(std::move(inputs)) {
    m_controlId = controlId;
  }
  int GetInstrumentType() override { return m_type; }
  double SegmentStart() const override { return start; }
  double SegmentEnd() const override { return end; }
  void SetSegment(double s, double e) override { start = s, end = e; }
  int InputCount() const override { return static_cast<int>(m_inputs.size()); }
  LinegraphViewInput Input(int index) const override { return m_inputs[index]; }
  bool IsArrayAxis(int axis) const override { return axis == 2; }
  int AxisAlgorithm(int) const override { return 0; }
  int AxisItemCount(int axis) const override { return axis == 2 ? 2 : 1; }
  double start = 0;
  double end = 0;

 private:
  int m_type;
  std::vector<LinegraphViewInput> m_inputs;
};

CString ControlRow(int id, int type, int top, int left) {
  CString row;
  row.Format(_T("INSERT INTO ControlInfo (ControlID, Type, [Left], Top, Width, Height) VALUES (%d, %d, %d, %d, 10, 10)"),
             id, type, left, top);
  return row;
}

class SegmentStatistics : public reviewtest::ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    reviewtest::MakeChannelSet();
    ClearSessionSegmentList();
    TheReviewState().sessionLength = 100;
  }
  void TearDown() override {
    ClearSessionSegmentList();
    ReviewDialogTest::TearDown();
  }

  // The screen file with its ControlInfo rows.
  void MakeScreenFile(std::initializer_list<CString> rows) {
    std::vector<CString> kept(rows);
    std::vector<const TCHAR*> statements;
    for (const CString& row : kept) statements.push_back(row.GetString());
    const CString path = reviewtest::CopyTemplate("Screens.emp", reviewtest::ScreenFolder() / "main.scr");
    {
      CADODatabase database;
      ASSERT_TRUE(database.Open(path));
      for (const TCHAR* statement : statements) EXPECT_TRUE(database.Execute(statement));
    }
    TScreenFileInfo info;
    info.Description = _T("Main");
    info.ChannelSet = _T("set.chs");
    ASSERT_TRUE(WriteScreenTrailer(info, path, true));
  }

  FakeGraph& AddGraph(int id, int type, std::vector<LinegraphViewInput> inputs) {
    graphs.push_back(std::make_unique<FakeGraph>(screen, id, type, std::move(inputs)));
    screen.AddInstrument(graphs.back().get());
    return *graphs.back();
  }

  // The list's rows as tab-separated cells.
  std::vector<std::u16string> RunAndRead(FakeGraph& graph, const std::function<void(HWND)>& also = {}) {
    std::vector<std::u16string> rows;
    SegmentDlg dialog(screen, graph);
    Run(dialog, SegmentDlg::IDD, [&](HWND hwnd) {
      CListCtrl& list = ListOf(hwnd, SegmentDlg::kListId);
      for (int row = 0; row < list.GetItemCount(); ++row) {
        std::u16string text;
        for (int column = 0; column < 9; ++column)
          text += (column ? u"\t" : u"") + std::u16string(list.GetItemText(row, column).GetString());
        rows.push_back(text);
      }
      if (also) also(hwnd);
    });
    return rows;
  }

  BlockScreen screen;
  std::vector<std::unique_ptr<FakeGraph>> graphs;
};

TEST_F(SegmentStatistics, OneRowPerChannelAndItemWithItsValuesAndRejectedTime) {
  // Query order is by top, then left: the multi-line graph (top 0) comes
  // before the single line (top 50); control 9 has no instrument.
  MakeScreenFile({ControlRow(1, 4, 50, 0), ControlRow(2, 6, 0, 0), ControlRow(9, 4, 0, 5), ControlRow(3, 16, 0, 0)});
  FakeGraph& single = AddGraph(1, 4, {{3, _T("EMG"), -1}, {7, _T("ignored: a single line has one input"), -1}});
  AddGraph(2, 6, {{101, _T("Heart rate"), -1}, {3, _T("EMG again"), -1}, {102, _T("Breathing"), -1}, {0, _T(""), -1},
                  {120, _T("Bands"), 1}, {120, _T("Bands"), 0}, {120, _T("Bands"), 1}, {0, _T(""), -1}});
  // Channel 3 at 4 samples/s from 0 s; channel 102 buffered but without
  // samples; channel 120 with two items a frame; channel 101 unbuffered.
  screen.channels[3] = {{1.5f, -2.0f, 3.0f, 1e38f, 4.5f, -1.0f, 7.0f, 8.0f, 2.5f, 0.5f}, 4, 0};
  screen.channels[102] = {{}, 4, 0};
  screen.channels[120] = {{1, 10, 2, 20, 3, 30}, 1, 0};
  single.SetSegment(0, 2.25);
  AddSessionSegment(1.4, 1.8, -1);
  AddSessionSegment(50, 60, 3);

  const std::vector<std::u16string> rows = RunAndRead(single, [](HWND hwnd) { Render(hwnd, "segment_statistics.png"); });
  ASSERT_EQ(rows.size(), 5u);
  // The item name follows the channel's description; the values of item 1
  // are 10, 20, 30, of item 0 1, 2, 3.
  EXPECT_EQ(rows[0], u"Heart rate\t\t\t\t\t\t\t\t") << "no buffer: nothing, not even the rejected time";
  EXPECT_EQ(rows[1].substr(0, 3), u"EMG");
  EXPECT_EQ(rows[1].substr(rows[1].find(u'\t')),
            u"\t-2.00\t4.50\t6.50\t1.29\t2.29\t1.78\t4.44\t00:00:00.4000 (17.78 %)");
  EXPECT_EQ(rows[2], u"Breathing\t\t\t\t\t\t\t\t00:00:00.4000 (17.78 %)") << "an empty block: the rejected time only";
  EXPECT_NE(rows[3].find(u"\t10.00\t30.00\t20.00\t20.00\t10.00\t0.50\t40.00\t"), std::u16string::npos) << win32::ToUtf8(rows[3]);
  EXPECT_NE(rows[4].find(u"\t1.00\t3.00\t2.00\t2.00\t1.00\t0.50\t4.00\t"), std::u16string::npos) << win32::ToUtf8(rows[4]);
  EXPECT_TRUE(boxes.empty());
  ASSERT_FALSE(screen.asked.empty());
  EXPECT_EQ(screen.asked.front(), std::make_pair(0.0, 2.25));
}

// Scrolling draws the grid anew at once; the dialog around it is left as
// it is.
TEST_F(SegmentStatistics, ScrollingRepaintsTheGridAndNotTheDialog) {
  MakeScreenFile({ControlRow(1, 4, 0, 0)});
  FakeGraph& graph = AddGraph(1, 4, {{3, _T("EMG"), -1}});
  screen.channels[3] = {{1.5f, 2.0f}, 4, 0};
  graph.SetSegment(0, 0.5);
  RunAndRead(graph, [](HWND hwnd) {
    const HWND list = ::GetDlgItem(hwnd, SegmentDlg::kListId);
    const reviewtest::PaintCount paints({hwnd, list});
    ::SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 0);
    EXPECT_GE(paints.Of(list), 1);
  });
}

// An item is read at the frame the channel's algorithm in the channel set
// gives, whatever the graph's axis counts: three values a frame (algorithm
// 85) where the graph counts two. Item 1 is 10, 20, 30.
TEST_F(SegmentStatistics, AnItemIsReadAtTheFrameOfItsChannelsAlgorithm) {
  MakeScreenFile({ControlRow(2, 6, 0, 0)});
  FakeGraph& graph = AddGraph(2, 6, {{0, _T(""), -1}, {0, _T(""), -1}, {0, _T(""), -1}, {0, _T(""), -1},
                                     {121, _T("Pair"), 1}, {0, _T(""), -1}, {0, _T(""), -1}, {0, _T(""), -1}});
  screen.channels[121] = {{1, 10, 100, 2, 20, 200, 3, 30, 300}, 1, 0, 3};
  screen.algorithms[121] = 85;
  graph.SetSegment(0, 2.25);
  const std::vector<std::u16string> rows = RunAndRead(graph);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find(u"\t10.00\t30.00\t20.00\t20.00\t10.00\t0.50\t40.00\t"), std::u16string::npos)
      << win32::ToUtf8(rows[0]);
}

// Close and the Escape key end the dialog: its caption has no close box,
// only the caption colour at the right end.
TEST_F(SegmentStatistics, TheCaptionHasNoCloseBox) {
  MakeScreenFile({ControlRow(1, 4, 0, 0)});
  FakeGraph& graph = AddGraph(1, 4, {{3, _T("EMG"), -1}});
  screen.channels[3] = {{1.5f, 2.5f}, 4, 0};
  graph.SetSegment(0, 0.5);
  RunAndRead(graph, [](HWND hwnd) {
    RECT window;
    ::GetWindowRect(hwnd, &window);
    POINT client{0, 0};
    ::ClientToScreen(hwnd, &client);
    const int frame = client.x - window.left;
    const int captionMiddle = (frame + (client.y - window.top)) / 2;
    const HBITMAP shot = RenderWindowToBitmap(hwnd);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    const int right = window.right - window.left - frame;
    for (int x = right - 18; x < right - 2; ++x)
      EXPECT_EQ(GetPixel(dc, x, captionMiddle), GetSysColor(COLOR_ACTIVECAPTION)) << x;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
  });
}

TEST_F(SegmentStatistics, AScreenThatGivesNoRowsSaysWhy) {
  struct Case {
    const char* name;
    bool screenFile;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"no screen file", false, {189, 641}},
      {"no line graph", true, {371, 641}},
  };
  for (const Case& c : cases) {
    if (c.screenFile) MakeScreenFile({ControlRow(3, 16, 0, 0)});
    FakeGraph& graph = AddGraph(1, 4, {{3, _T("EMG"), -1}});
    EXPECT_TRUE(RunAndRead(graph).empty()) << c.name;
    // The file check names a missing file first.
    ASSERT_EQ(boxes.size(), c.messages.size() + (c.screenFile ? 0 : 1)) << c.name;
    const size_t first = boxes.size() - 2;
    EXPECT_EQ(boxes[first].substr(0, Text(c.messages[0]).size()), Text(c.messages[0])) << c.name;
    EXPECT_EQ(boxes[first + 1], Text(c.messages[1])) << c.name;
    // The screen is named as the user knows it, by its file name.
    if (!c.screenFile) EXPECT_EQ(boxes[first], Text(189) + u"main.scr");
  }
}

TEST_F(SegmentStatistics, TheReportTableKeepsItsWidthsAndReformatsTheValues) {
  MakeScreenFile({ControlRow(1, 6, 0, 0)});
  FakeGraph& graph = AddGraph(1, 6, {{3, _T("EMG"), -1}, {101, _T("Heart rate"), -1}});
  screen.channels[3] = {{1.5f, 2.5f, 3.5f}, 1, 0};
  graph.SetSegment(0, 2);
  std::vector<std::u16string> widths, emg, heart;
  RunAndRead(graph, [&](HWND hwnd) {
    CXmlDocument report;
    report.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
    AppendSegmentStatisticsTable(report, ListOf(hwnd, SegmentDlg::kListId));
    const xml::XmlElement statistics = report.Tree().Root().FirstDescendant(u"STATISTICS");
    const xml::XmlElement heading = statistics.FirstDescendant(u"TABLE_HEADING");
    for (int column = 1; column <= 9; ++column) {
      const auto cells = heading.Children(u"COLUMN" + win32::FromUtf8(std::to_string(column)));
      ASSERT_EQ(cells.size(), 1u);
      widths.push_back(cells[0].Attribute(u"width").value_or(u"?"));
    }
    const auto rows = statistics.Children(u"DATA");
    ASSERT_EQ(rows.size(), 2u);
    for (int column = 1; column <= 9; ++column) {
      const std::u16string tag = u"COLUMN" + win32::FromUtf8(std::to_string(column));
      emg.push_back(rows[0].FirstDescendant(tag).Text());
      heart.push_back(rows[1].FirstDescendant(tag).Text());
    }
  });
  EXPECT_EQ(widths, (std::vector<std::u16string>{u"30", u"9", u"9", u"9", u"9", u"9", u"9", u"9", u"7"}));
  EXPECT_EQ(emg, (std::vector<std::u16string>{u"EMG", u"    1.50", u"    3.50", u"    2.00", u"    2.50", u"    1.00",
                                               u"    0.40", u"    5.00", u""}));
  // A channel without data is written with empty cells, not zeros.
  EXPECT_EQ(heart, (std::vector<std::u16string>{u"Heart rate", u"", u"", u"", u"", u"", u"", u"", u""}));
}

// ---- Against the raw samples of a real recording ----

struct Reference {
  double minimum, maximum, mean, deviation, area;
};

// Two-pass figures over the samples whose times lie in [start, end] and
// outside the rejected span; the area joins the samples on both sides of
// the rejected span as neighbours.
Reference ReferenceFigures(const std::vector<double>& x, double rate, double start, double end, double rejectFrom,
                           double rejectTo) {
  std::vector<double> kept;
  for (size_t n = 0; n < x.size(); ++n) {
    const double t = n / rate;
    if (t < start - 1e-9 || t > end + 1e-9 || (t >= rejectFrom && t <= rejectTo)) continue;
    kept.push_back(x[n]);
  }
  Reference r{kept[0], kept[0], 0, 0, 0};
  long double sum = 0;
  for (double v : kept) sum += v, r.minimum = std::min(r.minimum, v), r.maximum = std::max(r.maximum, v);
  r.mean = static_cast<double>(sum / kept.size());
  long double squares = 0;
  for (double v : kept) squares += (v - r.mean) * (v - r.mean);
  r.deviation = std::sqrt(static_cast<double>(squares / (kept.size() - 1)));
  for (size_t k = 1; k < kept.size(); ++k) r.area += (std::fabs(kept[k]) + std::fabs(kept[k - 1])) / 2 / rate;
  return r;
}

// Columns 1 to 7 of a row as numbers.
std::vector<double> ShownFigures(const std::u16string& row) {
  std::vector<double> shown;
  for (size_t at = row.find(u'\t'); shown.size() < 7; at = row.find(u'\t', at + 1))
    shown.push_back(std::stod(win32::ToUtf8(row.substr(at + 1, row.find(u'\t', at + 1) - at - 1))));
  return shown;
}

void ExpectReferenceFigures(const std::vector<double>& shown, const Reference& r) {
  const double expected[] = {r.minimum, r.maximum, r.maximum - r.minimum, r.mean, r.deviation,
                             r.deviation / r.mean, r.area};
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(shown[k], expected[k], 0.005 + 1e-6 * std::fabs(expected[k])) << "column " << k + 1;
}

// A physical channel of a reviewed session, its samples appended block by
// block into the consumer buffer that the session window reads.
class ReviewedChannel {
 public:
  static constexpr int kNumber = 1;
  static constexpr uint32_t kRate = 16;  // one sample a block

  explicit ReviewedChannel(const std::vector<float>& samples) {
    acqtest::AddEncoder(m_set, 1, {{kNumber, kRate}});
    acqtest::ConnectLive(m_set);
    m_set.SetProcessingMode(acq::kModeStored);
    m_buffer = new CDataConsumerBuffer(kRate, 0);
    EXPECT_TRUE(m_set.AddConsumer(m_buffer, kNumber, 10.0, 0));
    EXPECT_TRUE(m_buffer->ResizeForReview(10.0));
    CChannel* channel = m_set.FindChannel(kNumber);
    for (const float value : samples) {
      channel->data[0] = value;
      channel->blockReady = 1;
      m_buffer->Append();
    }
  }
  CDataConsumerBuffer* Buffer() const { return m_buffer; }

 private:
  acqtest::FakeDevices m_fakes;
  CDBChannelSet m_set;
  CDataConsumerBuffer* m_buffer = nullptr;
};

// Every sample is taken at the time the buffer holds it: the sample on the
// segment's end counts, and the samples inside the rejected stretch (two
// samples on its edges) are the ones left out.
TEST_F(SegmentStatistics, SamplesAreTimedAsTheConsumerBufferHoldsThem) {
  std::vector<float> samples;
  for (int n = 0; n < 32; ++n) samples.push_back(static_cast<float>((n * 7) % 11) - 3.0f);
  const ReviewedChannel recorded(samples);
  screen.buffers[ReviewedChannel::kNumber] = recorded.Buffer();
  MakeScreenFile({ControlRow(1, 4, 0, 0)});
  FakeGraph& graph = AddGraph(1, 4, {{ReviewedChannel::kNumber, _T("EMG"), -1}});
  graph.SetSegment(0.5, 1.0);
  AddSessionSegment(0.75, 0.8125, ReviewedChannel::kNumber);
  const std::vector<std::u16string> rows = RunAndRead(graph);
  ASSERT_EQ(rows.size(), 1u);
  const std::vector<double> exact(samples.begin(), samples.end());
  ExpectReferenceFigures(ShownFigures(rows[0]), ReferenceFigures(exact, ReviewedChannel::kRate, 0.5, 1.0, 0.75, 0.8125));
  EXPECT_EQ(rows[0].substr(rows[0].rfind(u'\t') + 1), u"00:00:00.0625 (12.50 %)");
}

TEST_F(SegmentStatistics, ValuesOfARealRecordingMatchTheRawSamples) {
  sim::EdfSignals edf;
  const std::string recording = std::string(AURELON_TEST_DATA_DIR) + "/Osas2002.edf";
  AURELON_REQUIRE_SHARED_DATA(edf.Load(recording), "the test recording " + recording);
  int ecg = -1;
  for (int s = 0; s < edf.SignalCount(); ++s)
    if (edf.Label(s).find("ECG") != std::string::npos) ecg = s;
  ASSERT_GE(ecg, 0);
  const double rate = edf.SampleRate(ecg);
  const std::vector<double> physical = edf.Physical(ecg);
  ASSERT_GT(physical.size(), static_cast<size_t>(rate * 120));
  std::vector<float> samples(physical.begin(), physical.begin() + static_cast<long>(rate * 120));
  const std::vector<double> exact(samples.begin(), samples.end());  // as the buffer holds them

  MakeScreenFile({ControlRow(1, 4, 0, 0)});
  FakeGraph& graph = AddGraph(1, 4, {{5, _T("ECG"), -1}});
  screen.channels[5] = {samples, rate, 0};
  // Ends between samples, so no sample lies on a boundary.
  graph.SetSegment(30, 89.995);
  AddSessionSegment(40.005, 46.005, 5);
  const std::vector<std::u16string> rows = RunAndRead(graph);
  ASSERT_EQ(rows.size(), 1u);
  ExpectReferenceFigures(ShownFigures(rows[0]), ReferenceFigures(exact, rate, 30, 89.995, 40.005, 46.005));
  EXPECT_EQ(rows[0].substr(rows[0].rfind(u'\t') + 1), u"00:00:06.0000 (10.00 %)");
}

}  // namespace

namespace {

// The session window's replay as the segment's graphs drive it.
class SegmentReplay : public IReportReplay {
 public:
  CScreen* ShownScreen() override { return nullptr; }
  CString GetCurrentScreenFile() override { return _T("main.scr"); }
  UINT GetTimeFrameCommand() override { return 33075; }
  void SetTimeFrame(UINT command, bool) override { calls.push_back("frame " + std::to_string(command)); }
  void SetTimeRange(double start, double end) override {
    calls.push_back("range " + std::to_string(start) + " " + std::to_string(end));
  }
  void RedrawReview() override { calls.push_back("redraw"); }
  void LetReviewSettle() override {}
  void ShowReplayTime(double) override {}
  void ShowReviewSpan(double, double) override {}
  void RewindReview(UINT) override {}
  std::vector<std::string> calls;
};

// The screen's multi-line graph 1, drawing a green picture.
class SegmentCharts : public IReportCharts {
 public:
  bool Has(int type, int id) override { return type == kReportMultiLine && id == 1; }
  void SetScreenLook(int, int, bool) override {}
  bool CopyChart(int, int) override {
    OpenClipboard(nullptr);
    EmptyClipboard();
    const std::vector<uint32_t> green(120 * 30, 0x0000A000);
    SetClipboardData(CF_BITMAP, CreateBitmap(120, 30, 1, 32, green.data()));
    CloseClipboard();
    return true;
  }
  void ShowHistogramStep(int, int) override {}
  int HistogramStepCount(int) override { return 0; }
  void SetReviewOption(std::uint8_t) override {}
};

// The segment report through the session report generator, in the report
// document and in Word: header of a selected segment, the segment's
// graphs, then the table.
class SegmentReport : public SegmentStatistics {
 protected:
  void SetUp() override {
    SegmentStatistics::SetUp();
    env.Set("AURELON_REGISTRY_DIR", registry.path().string());
    sessiontest::OpenClientDatabaseWith(7, _T("Pérez"));
    fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"), [](CRecSettings& row) {
      row.ClinicLabel = _T("Clínica Norte");
      row.Status = kStoredStatus;
      row.GraphScale = 1;
      row.SEAScale = 1;
    });
    g_nCurrentClientID = 7;
    std::filesystem::create_directories(sessiontest::DataRoot() / "Temp");
    HMODULE server = LoadLibrary(win32::WindowsPath(AURELON_PROGRAM_DIR "/libAurelonWord.so").c_str());
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server, "DllRegisterServer"))(), S_OK);
    MakeScreenFile({ControlRow(1, 6, 0, 0)});
    FakeGraph& graph = AddGraph(1, 6, {{3, _T("EMG"), -1}, {101, _T("Heart rate"), -1}});
    screen.channels[3] = {{1.5f, 2.5f, 3.5f}, 1, 0};
    graph.SetSegment(0, 2);
    // The report options dialog: worked by `options`, then closed with
    // `optionsAnswer`.
    moreRules = [this](win32::ScriptedResponder& responder) {
      responder.OnDialog(CPrintSession::IDD, [this](HWND hwnd) -> win32::ModalAnswer {
        optionsShown.clear();
        for (const int id : {CPrintSession::kGraphsId, CPrintSession::kHistogramsId, CPrintSession::kMarkersId,
                             CPrintSession::kGraphWholeId, CPrintSession::kStatisticsId})
          if (::IsWindowVisible(::GetDlgItem(hwnd, id))) optionsShown.insert(id);
        if (options) options(hwnd);
        ::SendDlgItemMessage(hwnd, optionsAnswer, BM_CLICK, 0, 0);
        return std::nullopt;
      });
    };
    RunReport();
  }
  void TearDown() override {
    g_AcquisitionConfig.ReportFormat = 0;
    SegmentStatistics::TearDown();
  }
  void RunReport() {
    RunAndRead(*graphs.front(), [&](HWND hwnd) {
      WriteSegmentStatisticsReport(ListOf(hwnd, SegmentDlg::kListId), 65.25, 3725.5, hwnd, &replay, &charts);
    });
  }
  static CRecSettings StoredSettings() {
    CRecSettings row(&Program().m_dbClients);
    EXPECT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    return row;
  }

  // Notes, graphs, statistics, histograms, SEA and filters.
  static constexpr int kStoredStatus = 0x077;
  TempDir registry;
  ScopedEnvironment env;
  RecordingOpener opener;
  SegmentReplay replay;
  SegmentCharts charts;
  std::function<void(HWND)> options;
  int optionsAnswer = IDOK;
  std::set<int> optionsShown;
};

class SegmentReportHtml : public SegmentReport {
 protected:
  void SetUp() override {
    g_AcquisitionConfig.ReportFormat = 0;
    SegmentReport::SetUp();
  }
};

TEST_F(SegmentReportHtml, HeaderOfTheSegmentAndTheTableInPortrait) {
  const xml::XmlElement root = ReportGenerator().document.Tree().Root();
  EXPECT_EQ(root.FirstDescendant(u"SEGMENT_START_TIME").Text(), u"Instante inicial del segmento: 00:01:05.2500");
  EXPECT_EQ(root.FirstDescendant(u"CLINIC").Text(), u"Clínica Norte");
  EXPECT_EQ(root.FirstDescendant(u"STATISTICS").Children(u"DATA").size(), 2u);
  EXPECT_EQ(ReportGenerator().reportKind, 1);
  const std::filesystem::path folder = win32::NativePath(ReportGenerator().reportFolder.GetString());
  EXPECT_TRUE(std::filesystem::exists(folder / "REPORT.HTML"));
  EXPECT_NE(opener.Arguments().find("REPORT.HTML"), std::string::npos);
}

// The screen's line graph over the segment, in one picture after the header.
TEST_F(SegmentReportHtml, TheSegmentsGraphsInOnePicture) {
  const xml::XmlElement root = ReportGenerator().document.Tree().Root();
  const std::vector<xml::XmlElement> graphs = root.FirstDescendant(u"GRAPHS").Children(u"GRAPH");
  ASSERT_EQ(graphs.size(), 1u);
  const std::vector<xml::XmlElement> pictures = graphs[0].Children(u"GSECTION");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].Attribute(u"WIDTH").value_or(u""), u"691");
  EXPECT_EQ(replay.calls, (std::vector<std::string>{"range 65.250000 3725.500000", "redraw"}));
}

// The options dialog offers what the screen has, without markers or time
// options; its choices decide the sections and are stored, a segment
// keeping the stored time options; Cancel makes no report and stores
// nothing.
TEST_F(SegmentReportHtml, TheReportOptionsDecideTheSectionsAndAreStored) {
  EXPECT_EQ(optionsShown, (std::set<int>{CPrintSession::kGraphsId, CPrintSession::kStatisticsId}));
  EXPECT_TRUE(ReportGenerator().document.Tree().Root().FirstDescendant(u"NOTES")) << "the stored notes option";
  struct Case {
    const char* name;
    std::vector<int> clicks;
    int answer;
    bool notes, graphs, table, originalSize;
    int status;
  };
  const Case cases[] = {
      {"statistics only", {CPrintSession::kGraphsId, CPrintSession::kNotesId}, IDOK, false, false, true, false, 0x074},
      {"graphs at original size",
       {CPrintSession::kNotesId, CPrintSession::kGraphsId, CPrintSession::kGraphSizeId, CPrintSession::kStatisticsId},
       IDOK, true, true, false, true, 0x073},
      {"cancelled", {CPrintSession::kStatisticsId}, IDCANCEL, false, false, false, true, 0x073},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options = [&](HWND hwnd) {
      for (const int id : c.clicks) ::SendDlgItemMessage(hwnd, id, BM_CLICK, 0, 0);
    };
    optionsAnswer = c.answer;
    ReportGenerator().reportFolder.Empty();
    replay.calls.clear();
    RunReport();
    const CRecSettings stored = StoredSettings();
    EXPECT_EQ(stored.Status, c.status);
    EXPECT_EQ(stored.GraphOriginalSize, c.originalSize ? 1 : 0);
    EXPECT_EQ(stored.GraphScale, 1) << "a segment has no time options";
    EXPECT_EQ(stored.SEAScale, 1);
    EXPECT_EQ(replay.calls.empty(), !c.graphs);
    if (c.answer == IDCANCEL) {
      EXPECT_TRUE(ReportGenerator().reportFolder.IsEmpty()) << "no report";
      continue;
    }
    const xml::XmlElement root = ReportGenerator().document.Tree().Root();
    EXPECT_EQ(bool(root.FirstDescendant(u"NOTES")), c.notes);
    const xml::XmlElement graphs = root.FirstDescendant(u"GRAPHS");
    EXPECT_EQ(bool(graphs), c.graphs);
    if (graphs) EXPECT_FALSE(graphs.FirstDescendant(u"GSECTION").Attribute(u"WIDTH").has_value()) << "original size";
    EXPECT_EQ(root.FirstDescendant(u"STATISTICS").Children(u"DATA").size(), c.table ? 2u : 0u);
  }
}

class SegmentReportWord : public SegmentReport {
 protected:
  void SetUp() override {
    g_AcquisitionConfig.ReportFormat = 2;
    SegmentReport::SetUp();
  }
};

TEST_F(SegmentReportWord, TheTemplateCopyGetsTheHeaderAndOneTableUnderItsHeading) {
  const std::filesystem::path copy = win32::NativePath(SessionReportCopyPath(1).GetString());
  EXPECT_NE(opener.Arguments().find("SegmentReport.docx"), std::string::npos);
  const auto document = office::DocxDocument::FromFile(copy.string());
  ASSERT_EQ(document->TableCount(), 1);
  ASSERT_EQ(document->Pictures().size(), 1u) << "the segment's multi-line graph";
  EXPECT_DOUBLE_EQ(document->Pictures()[0].width, 648);  // on the Letter of the fixture's en_US
  docx_checks::ExpectPicturesInTheirProportions(copy);
  const office::Table& table = document->TableById(document->TableIdAt(0));
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_TRUE(table.rows[0].header);
  ASSERT_EQ(table.widths.size(), 9u);
  EXPECT_EQ(std::vector<double>(table.widths.begin() + 1, table.widths.end()),
            (std::vector<double>{65, 65, 65, 65, 65, 85, 65, 95}));
  const std::u16string text = document->Text({0, document->Length()});
  for (const char16_t* part : {u"ESTADÍSTICAS DEL SEGMENTO SELECCIONADO", u"Clínica Norte",
                               u"Instante inicial del segmento: 00:01:05.2500", u"EMG", u"    1.50", u"Heart rate"})
    EXPECT_NE(text.find(part), std::u16string::npos) << win32::ToUtf8(part);
  docx_checks::CheckPackage(copy);
  const std::filesystem::path pdf = docx_checks::ConvertToPdf(copy);
  ASSERT_FALSE(pdf.empty());
  const std::string pages = docx_checks::PdfText(pdf);
  EXPECT_LT(pages.find("EMG"), pages.find("Heart rate"));
  std::filesystem::create_directories(AURELON_RENDER_DIR);
  std::filesystem::copy_file(docx_checks::PdfPage(pdf, 1, "segment-report"),
                             std::filesystem::path(AURELON_RENDER_DIR) / "word-segment-report.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
