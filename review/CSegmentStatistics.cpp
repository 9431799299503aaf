/*
 * Shows the figures of one marked stretch of a recorded session in a grid and passes the grid on
 * to a report. Opening the dialog takes the stretch from the graph once, collects the rows from
 * the screen's file, and then computes each row from the sample buffers of the running screen. The
 * row vector and the list control run in parallel: an index into m_rows is also the list's row
 * number, so the rows must be complete before the computing starts and neither side may be
 * reordered in between. The report is written from the list control, so it holds what the cells
 * show.
 */
#include "review/CSegmentStatistics.h"

#include <algorithm>

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/ComputationLibrary.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/CADORecordset.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/LinegraphView.h"
#include "instruments/ReviewState.h"
#include "mfc/CDataExchange.h"
#include "reports/IReportReplay.h"
#include "reports/ReportCharts.h"
#include "review/SegmentStatisticsReport.h"
#include "review/SegmentValues.h"
#include "datafiles/SessionEventStore.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kSegmentStatisticsHelpContext = 76;
constexpr int kTextNoLineGraphs = 371;
constexpr int kTextNoTimeChannels = 641;
// Control types as the ControlInfo table stores them. The query in FillSegmentRows spells out 4
// and 6 as text, so the numbers have to change in both places.
constexpr int kSingleLine = 4;
constexpr int kMultiLine = 6;
// Inputs 0 to 3 belong to axis 1 and inputs 4 to 7 to axis 2.
constexpr int kInputsPerAxis = 4;

// The captions are left empty here, because SetSegmentTexts fills them in the user's language each
// time the dialog opens.
void RegisterSegmentStatisticsTemplate() {
  using win32::DialogItemTemplate;
  // LVS_SHOWSELALWAYS keeps the marked rows visible while the focus is on a button.
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  win32::DialogTemplate dialog;
  // No system menu: Close and the Escape key end the dialog.
  dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
  // Sizes and positions are in dialog units, which scale with the dialog's font, not in pixels.
  dialog.cx = 540;
  dialog.cy = 230;
  dialog.items = {
      DialogItemTemplate{CSegmentStatistics::kStartId, u"Static", u"", kLabel, 0, 7, 7, 260, 10},
      DialogItemTemplate{CSegmentStatistics::kEndId, u"Static", u"", kLabel, 0, 7, 19, 260, 10},
      DialogItemTemplate{CSegmentStatistics::kDurationId, u"Static", u"", kLabel, 0, 7, 31, 260, 10},
      DialogItemTemplate{CSegmentStatistics::kListId, WC_LISTVIEW, u"", kList, 0, 7, 45, 526, 155},
      DialogItemTemplate{CSegmentStatistics::kReportId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 7,
                         207, 120, 16},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 241, 207, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSegmentStatistics::IDD), std::move(dialog));
}

// Values per frame of an array channel's buffer: as the computation
// library sizes it for the channel's algorithm and settings in the set the
// session runs, which is how the buffer is laid out even where the graph's
// axis counts its items otherwise (an algorithm-96 channel's own item count,
// a channel whose algorithm changed since the screen was made). The graph's
// count stands when the set does not tell. No array's frame depends on the
// channel's rate, so none is given.
int ChannelFrameLength(CScreen& screen, int channel, int graphItems) {
  TVirtChannelSettings settings = NewVirtChannelSettings();
  int algorithm = 0;
  float unused = 0.0f;
  int length = 0;
  // Channels up to 100 are not looked up. For them, and when the lookup fails, length stays 0 and
  // the graph's count is used. The outer maximum keeps the stride at 1 or more: a length of 0 with
  // a graph count of 0 still gives 1.
  if (channel > 100 && screen.GetVirtChannelSettings(channel, &settings, algorithm, false, unused))
    length = acq::Computation().GetRequiredBufferLength(uint32_t(algorithm), &settings, 0, int32_t(channel));
  return std::max(1, length > 0 ? length : graphItems);
}

CString SegmentFigure(double value) {
  CString text;
  text.Format(_T("%.2f"), value);
  return text;
}

CString LabelledTime(int label, double seconds) {
  return LoadLangString(label) + _T(": ") + FormatSecondsHMS(static_cast<float>(seconds));
}

// Whether the session window connected a consumer buffer for the channel:
// a row without one shows nothing at all, not even its rejected time.
bool HasConsumerBuffer(CScreen& screen, int channel) {
  // The call demands these three outputs, but just its return value counts here.
  const float* samples = nullptr;
  int count = 0;
  int rate = 0;
  return screen.GetChannelBuffer(channel, samples, count, rate);
}

// "00:00:05.2500 (12.50 %)": the rejected time and its share of the segment.
CString RejectedText(double rejected, double duration) {
  CString share;
  // A segment without length shows 0.00 % instead of dividing by zero. For example, 5.25 s
  // rejected out of 42 s gives 12.50 %.
  share.Format(_T(" (%.2f %%)"), duration > 0 ? rejected / duration * 100 : 0.0);
  return FormatSecondsHMS(static_cast<float>(rejected)) + share;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSegmentStatistics, CStatisticsGridDialog)
  ON_BN_CLICKED(CSegmentStatistics::kReportId, &CSegmentStatistics::OnGenerateReport)
END_MESSAGE_MAP()

CSegmentStatistics::CSegmentStatistics(CScreen& screen, ILinegraphView& graph)
    : CStatisticsGridDialog(IDD, &screen, kSegmentStatisticsHelpContext), m_screen(screen), m_graph(graph) {
  // A function-local static is initialized once, so the template is registered with the first
  // dialog object and not again for later ones.
  static const bool registered = (RegisterSegmentStatisticsTemplate(), true);
  (void)registered;
}

void CSegmentStatistics::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CSegmentStatistics::OnInitDialog() {
  // The base call runs DoDataExchange, which binds m_list to its control, so the list cannot be
  // used before it.
  CDialog::OnInitDialog();
  // The ends are copied here and nowhere else, so a segment that moves in the graph afterwards
  // does not change the open dialog or its report.
  m_segmentStart = m_graph.SegmentStart();
  m_segmentEnd = m_graph.SegmentEnd();
  SetSegmentTexts();
  struct Column {
    int text;
    int format;
    int width;
  };
  // The order fixes the column numbers used further down: 0 is the description, 1 to 5 the figures
  // of the cells array, 6 the variability, 7 the area and 8 the rejected time. A column inserted
  // here shifts all of the later ones.
  static constexpr Column kColumns[] = {{1025, LVCFMT_LEFT, 255},  {1410, LVCFMT_RIGHT, 60}, {1411, LVCFMT_RIGHT, 60},
                                        {1441, LVCFMT_RIGHT, 61},  {1021, LVCFMT_RIGHT, 60}, {1022, LVCFMT_RIGHT, 60},
                                        {1023, LVCFMT_RIGHT, 60},  {1061, LVCFMT_RIGHT, 60}, {818, LVCFMT_RIGHT, 135}};
  int index = 0;
  for (const Column& column : kColumns) m_list.InsertColumn(index++, LoadLangString(column.text), column.format, column.width);
  AttachGrid();
  FillSegmentRows();
  ComputeSegmentStatistics();
  m_grid.ResetState();
  return TRUE;
}

// Formats the two segment ends, so both must be set before the call.
void CSegmentStatistics::SetSegmentTexts() {
  SetWindowText(LoadLangString(1018));
  SetDlgItemText(kReportId, LoadLangString(263));
  SetDlgItemText(IDOK, LoadLangString(1004));
  SetDlgItemText(kStartId, LabelledTime(1030, m_segmentStart));
  SetDlgItemText(kEndId, LabelledTime(1031, m_segmentEnd));
  SetDlgItemText(kDurationId, LabelledTime(1032, m_segmentEnd - m_segmentStart));
}

CString CSegmentStatistics::ScreenFilePath() const {
  // The folder carries the set's name without its last four characters: "Demo.chs" leads to
  // Screens\Demo. The maximum keeps the length from going negative when the name is shorter than
  // that, for instance when no set is current.
  const CString set = Program().m_strCurrentChannelSetFile;
  return g_strDataRoot + _T("\\Screens\\") + set.Left(std::max(0, set.GetLength() - 4)) + _T("\\") +
         m_screen.GetScreenName();
}

// Reads which graphs the screen has from its file, but takes their inputs from the live
// instruments. When the file cannot be opened or queried, m_rows stays empty, and
// ComputeSegmentStatistics then shows its own message as well.
void CSegmentStatistics::FillSegmentRows() {
  const CString path = ScreenFilePath();
  CADODatabase database;
  if (!OpenDataFile(database, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + m_screen.GetScreenName(), MB_OK | MB_ICONWARNING);
    return;
  }
  CRecControlInfo controls(&database);
  try {
    // Sorting by Top and then Left lists the channels in the order in which the graphs stand on
    // the screen, from top to bottom and from left to right.
    controls.Open(CADORecordset::openQuery, _T("SELECT * FROM ControlInfo WHERE Type = 4 OR Type = 6 ORDER BY Top, Left ASC"),
                  true);
  } catch (CADOException* error) {
    // The exception arrives as a pointer, so it has to be deleted here. The database is closed
    // before the file is reported.
    error->Delete();
    database.Close();
    ReportOutdatedDataFile(m_hWnd, path);
    return;
  }
  if (controls.IsEOF()) ShowAppMessage(m_hWnd, LoadLangString(kTextNoLineGraphs), MB_OK | MB_ICONWARNING);
  for (; !controls.IsEOF(); controls.MoveNext()) {
    CInstrument* instrument = m_screen.FindInstrument(controls.Type, controls.ControlID, true);
    // The cast turns a null pointer into null, so a control that the screen does not hold and an
    // instrument that is no line graph are both passed over by the next line.
    auto* graph = dynamic_cast<ILinegraphView*>(instrument);
    if (!graph) continue;
    // A single-line graph contributes its first input. The other type contributes as many as it
    // reports, up to eight.
    const int inputs = controls.Type == kSingleLine ? 1 : std::min(graph->InputCount(), 2 * kInputsPerAxis);
    for (int index = 0; index < inputs; ++index) {
      const LinegraphViewInput input = graph->Input(index);
      // Channel 0 stands for an input with no channel assigned.
      if (input.channel == 0) continue;
      const int axis = index < kInputsPerAxis ? 1 : 2;
      TSegmentRow row{input.channel, -1, 0, input.description};
      // An input of an array axis that names no item (-1) stays a plain row:
      // there is no item to read or to name.
      if (graph->IsArrayAxis(axis) && input.arrayItem >= 0) {
        row.item = input.arrayItem;
        row.stride = ChannelFrameLength(m_screen, row.channel, graph->AxisItemCount(axis));
        row.description += _T(", ") + GetArrayItemName(static_cast<uint8_t>(graph->AxisAlgorithm(axis)), row.item,
                                                       false, row.channel, m_screen.GetChannelSetName());
      }
      // A channel drawn in several graphs gets one row, under the description met first. Two
      // different items of the same array channel remain separate rows.
      const bool known = std::any_of(m_rows.begin(), m_rows.end(), [&](const TSegmentRow& r) {
        return r.channel == row.channel && r.item == row.item;
      });
      if (known) continue;
      const int at = m_list.InsertItem(m_list.GetItemCount(), row.description);
      // Packs the channel above the low 16 bits and the item into them: channel 101 with item 5
      // becomes 0x650005. The mask keeps an item of -1 from overwriting the channel; it is stored
      // as 0xFFFF.
      m_list.SetItemData(at, (static_cast<DWORD_PTR>(row.channel) << 16) | (row.item & 0xFFFF));
      m_rows.push_back(row);
    }
  }
  controls.Close();
  database.Close();
}

void CSegmentStatistics::ComputeSegmentStatistics() {
  if (m_rows.empty()) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoTimeChannels), MB_OK | MB_ICONWARNING);
    return;
  }
  const double duration = m_segmentEnd - m_segmentStart;
  for (size_t row = 0; row < m_rows.size(); ++row) {
    if (!HasConsumerBuffer(m_screen, m_rows[row].channel)) continue;
    ComputeRowValues(static_cast<int>(row), m_rows[row]);
    const double rejected = GetRejectedDuration(m_segmentStart, m_segmentEnd, m_rows[row].channel, true);
    // The cell stays blank when nothing was rejected. It is filled independently of the figures,
    // so a row whose samples gave no values can still show its rejected time.
    if (rejected > 0) m_list.SetItemText(static_cast<int>(row), 8, RejectedText(rejected, duration));
  }
}

// Fills columns 1 to 7 of one row. Without samples, or when no values come out of them, the cells
// are left blank rather than set to zero.
void CSegmentStatistics::ComputeRowValues(int row, const TSegmentRow& segmentRow) {
  int count = 0;
  BlockHeader header;
  float before = acq::kNoData;
  const float* samples = m_screen.GetChannelBlock(segmentRow.channel, m_segmentStart, m_segmentEnd - m_segmentStart,
                                                  count, header, segmentRow.item, before);
  if (!samples || count <= 0) return;
  TSegmentSamples block;
  // The start pointer moves back by the item number, so that adding the item again reaches the
  // value the block began with: for item 3 it moves back three values. A plain channel keeps the
  // pointer and the default layout.
  if (segmentRow.item >= 0) {
    // The block starts at the item of its first frame.
    block.samples = samples - segmentRow.item;
    block.stride = segmentRow.stride;
    block.item = segmentRow.item;
  } else {
    block.samples = samples;
  }
  block.count = count;
  // A known period gives the rate as its inverse, so 0.5 gives 2. Otherwise the effective rate is
  // used, raised to at least 1 so that the rate cannot be zero.
  block.rate = header.period > 0 ? 1 / header.period : std::max<double>(1, header.effectiveRate);
  // The buffer already times the block by its second sample.
  block.secondSampleTime = header.time;
  block.startValue = before;
  block.segmentEnd = m_segmentEnd;
  block.sessionLength = TheReviewState().sessionLength;
  std::vector<TSessionSegment> segments;
  CopySessionSegments(segments);
  // The rejected spans are worked out for this row's channel from the copy of the session's
  // segments made just before.
  RejectedSpans rejected(segments, segmentRow.channel);
  const std::optional<TSegmentValues> values = ComputeSegmentValues(block, rejected);
  if (!values) return;
  const double cells[] = {values->minimum, values->maximum, values->range, values->mean, values->deviation};
  for (int column = 1; column <= 5; ++column) m_list.SetItemText(row, column, SegmentFigure(cells[column - 1]));
  // The variability may be missing although the other figures exist; its cell then stays blank.
  if (values->variability) m_list.SetItemText(row, 6, SegmentFigure(*values->variability));
  m_list.SetItemText(row, 7, SegmentFigure(values->area));
}

void CSegmentStatistics::OnGenerateReport() {
  // The screen is the session window's: its replay shows the segment.
  ScreenReportCharts charts(m_screen);
  // The cast gives null when the screen does not offer the replay interface, and that null is
  // passed on.
  WriteSegmentStatisticsReport(m_list, m_segmentStart, m_segmentEnd, m_hWnd, dynamic_cast<IReportReplay*>(&m_screen),
                               &charts);
}
