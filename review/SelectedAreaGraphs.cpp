#include "review/SelectedAreaGraphs.h"

#include <cmath>
#include <vector>

#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CTemplatedLineInstrument.h"
#include "instruments/ReviewState.h"
#include "com/VariantT.h"
#include "reports/CWordParagraph.h"
#include "reports/CWordParagraphs.h"
#include "reports/CWordRange.h"
#include "reports/GraphCaptions.h"
#include "reports/ReportOutput.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "review/ISessionWindow.h"
#include "review/SessionWindowIds.h"
#include "reports/TimeFrames.h"

namespace {

constexpr int kTextGraphScreenNotOpened = 189;
constexpr int kTextScreenWithoutGraphs = 371;
constexpr int kTextChannelsOfAxis = 372;
constexpr int kAxisChannels = 4;

struct TGraphControl {
  int type = 0;
  int controlId = 0;
};

CString ScreenPath(const CString& screenFile) {
  const CString set = Program().m_strCurrentChannelSetFile;
  return g_strDataRoot + _T("\\Screens\\") + set.Left(set.GetLength() - 4) + _T("\\") + screenFile;
}

template <class Record>
void OpenAndCloseTable(CADODatabase& screen) {
  Record table(&screen);
  table.OpenTable(CADORecordset::openTable, true);
  table.Close();
}

// The line graphs as the screen lays them out; false when the screen file
// cannot be read (its message shown). The captions' tables are opened here
// too, so that a file whose graph tables this version cannot read is
// reported once, before the session window is touched, and not at every
// caption of every page.
bool ReadGraphControls(CADODatabase& screen, const CString& screenFile, HWND owner,
                       std::vector<TGraphControl>& graphs) {
  CRecControlInfo controls(&screen);
  try {
    controls.Open(CADORecordset::openQuery,
                  _T("SELECT * FROM ControlInfo WHERE Type = 4 OR Type = 6 OR Type = 34 ORDER BY Top, Left ASC"), true);
    OpenAndCloseTable<CRecLinegraph>(screen);
    OpenAndCloseTable<CRecMultiLine>(screen);
    OpenAndCloseTable<CRecTemplatedLinegraph>(screen);
    for (; !controls.IsEOF(); controls.MoveNext()) graphs.push_back({controls.Type, controls.ControlID});
    controls.Close();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(owner, screenFile);
    return false;
  }
  return true;
}

// One row of a graph table by its control, or false (the caption is then
// an empty line).
template <class Record>
bool FindGraphRow(Record& record, const TCHAR* table, int controlId, HWND owner, const CString& screenFile) {
  CString query;
  query.Format(_T("SELECT * FROM %s WHERE ControlID = %d"), table, controlId);
  try {
    record.Open(CADORecordset::openQuery, query, true);
    return record.GetRecordCount() == 1;
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(owner, screenFile);
    return false;
  }
}

// A single channel's caption: its description, and the array item it
// shows on a line of its own.
CString SingleChannelCaption(const CString& description, int algorithm, int channel, int arrayItem) {
  if (algorithm != 0 && arrayItem >= 0)
    return description + _T(":\n\t") + GetArrayItemName(GraphItemAlgorithm(algorithm, channel), arrayItem, false) +
           _T("\n");
  return description + _T("\n");
}

CString LinegraphCaption(CADODatabase& screen, int controlId, HWND owner, const CString& screenFile) {
  CRecLinegraph row(&screen);
  if (!FindGraphRow(row, _T("Linegraph"), controlId, owner, screenFile)) return _T("\n");
  return SingleChannelCaption(row.ChannelDescription, row.AlgorithmID, row.ChannelNumber, row.ArrayItem);
}

CString TemplatedLinegraphCaption(CADODatabase& screen, int controlId, HWND owner, const CString& screenFile) {
  CRecTemplatedLinegraph row(&screen);
  if (!FindGraphRow(row, _T("TemplatedLinegraph"), controlId, owner, screenFile)) return _T("\n");
  return SingleChannelCaption(row.ChannelDescription, row.AlgorithmID, row.ChannelNumber, row.ArrayItem);
}

// The channels of one axis of a multi-line graph: the names of their array
// items under the first channel's description, or their descriptions.
CString AxisCaption(int algorithm, int firstChannel, int channels, const CString* descriptions,
                    const int* arrayItems) {
  CString caption;
  const int shown = std::min(channels, kAxisChannels);
  const bool items = algorithm != 0 && arrayItems[0] >= 0;
  const uint8_t itemAlgorithm = items ? GraphItemAlgorithm(algorithm, firstChannel) : 0;
  if (items) caption += _T("\t") + descriptions[0] + _T(":\n");
  for (int i = 0; i < shown; ++i)
    caption += _T("\t") + (items ? GetArrayItemName(itemAlgorithm, arrayItems[i], false) : descriptions[i]) + _T("\n");
  return caption;
}

CString AxisHeading(int axis) {
  CString heading;
  heading.Format(LoadLangString(kTextChannelsOfAxis), axis);
  return heading + _T("\n");
}

CString MultiLineCaption(CADODatabase& screen, int controlId, HWND owner, const CString& screenFile) {
  CRecMultiLine row(&screen);
  if (!FindGraphRow(row, _T("MultiLine"), controlId, owner, screenFile)) return _T("\n");
  const CString descriptions[8] = {row.Channel1Description, row.Channel2Description, row.Channel3Description,
                                   row.Channel4Description, row.Channel5Description, row.Channel6Description,
                                   row.Channel7Description, row.Channel8Description};
  const int items[8] = {row.ArrayItem1, row.ArrayItem2, row.ArrayItem3, row.ArrayItem4,
                        row.ArrayItem5, row.ArrayItem6, row.ArrayItem7, row.ArrayItem8};
  CString caption;
  if (row.Y2Axis) caption += AxisHeading(1);
  caption += AxisCaption(row.AlgorithmID1, row.Channel1Number, row.Y1NumberOfChannels, descriptions, items);
  if (row.Y2Axis) {
    caption += AxisHeading(2);
    caption += AxisCaption(row.AlgorithmID2, row.Channel5Number, row.Y2NumberOfChannels, descriptions + 4, items + 4);
  }
  return caption;
}


CLinegraphInstrument* FindGraph(CScreen& screen, const TGraphControl& graph) {
  return dynamic_cast<CLinegraphInstrument*>(screen.FindInstrument(graph.type, graph.controlId, true));
}

void SetLook(CScreen& screen, const std::vector<TGraphControl>& graphs, CLinegraphInstrument::ChartLook look) {
  for (const TGraphControl& graph : graphs)
    if (CLinegraphInstrument* instrument = FindGraph(screen, graph)) instrument->ConfigureChart(look);
}

// The seconds a page of pictures shows: the screen's time frame, or the
// whole session when that is asked, fitted or not shorter than the session.
// A frame without a length (fit to the activity) gives the whole session
// too, instead of no page at all.
double PageLength(int& graphTimeFrame, UINT frameCommand, double sessionLength) {
  double length = sessionLength;
  if (graphTimeFrame != kGraphsSizedToSession && frameCommand != sessionwnd::kFitToSession) {
    const int index = sessionwnd::TimeFrameIndex(frameCommand);
    length = index >= 0 ? sessionwnd::kTimeFrames[index].seconds : 0.0;
  }
  if (length <= 0.0 || length >= sessionLength) {
    graphTimeFrame = kGraphsSizedToSession;
    length = sessionLength;
  }
  return length;
}

void WritePage(CScreen& screen, CADODatabase& database, const std::vector<TGraphControl>& graphs, bool keepRatio,
               HWND owner, const CString& screenFile) {
  for (const TGraphControl& graph : graphs) {
    CLinegraphInstrument* instrument = FindGraph(screen, graph);
    if (!instrument || !instrument->CopyChartToClipboard()) continue;
    WriteGraphCaption(AreaGraphCaption(database, graph.type, graph.controlId, owner, screenFile));
    PumpWaitingMessages();
    WriteGraphPicture(graph.type == CLinegraphInstrument::kMultiLine ? kMultiLinePictureWidth : kGraphPictureWidth,
                      keepRatio);
    PumpWaitingMessages();
  }
}

// Word: a page of graphs ends with an empty line.
void EndWordPage() {
  if (SessionReportOutput() != kOutputWord) return;
  SessionReportState& state = ReportGenerator();
  CWordParagraphs paragraphs(state.wordDocument.GetParagraphs());
  CWordParagraph last(paragraphs.GetLast());
  _variant_t style(_T("GraphNormal"));
  last.SetStyle(&style);
  CWordRange(last.GetRange()).InsertBefore(_T("\n"));
}

}  // namespace

CString AreaGraphCaption(CADODatabase& screen, int type, int controlId, HWND owner, const CString& screenFile) {
  if (type == CTemplatedLineInstrument::kType) return TemplatedLinegraphCaption(screen, controlId, owner, screenFile);
  if (type == CLinegraphInstrument::kMultiLine) return MultiLineCaption(screen, controlId, owner, screenFile);
  return LinegraphCaption(screen, controlId, owner, screenFile);
}

void WriteAreaGraphs(ISessionWindow& session, int graphTimeFrame, bool keepRatio, HWND owner) {
  CScreen* screen = session.ShownScreen();
  if (!screen) return;
  session.RedrawReview();
  session.LetReviewSettle();
  const CString screenFile = session.GetCurrentScreenFile();
  CADODatabase database;
  if (!OpenDataFile(database, ScreenPath(screenFile))) {
    ShowAppMessage(owner, LoadLangString(kTextGraphScreenNotOpened) + screenFile, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::vector<TGraphControl> graphs;
  if (!ReadGraphControls(database, screenFile, owner, graphs)) return;
  if (graphs.empty()) {
    ShowAppMessage(owner, LoadLangString(kTextScreenWithoutGraphs), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  SetLook(*screen, graphs, CLinegraphInstrument::kReportLook);
  const double sessionLength = TheReviewState().sessionLength;
  const UINT frameCommand = session.GetTimeFrameCommand();
  const double pageLength = PageLength(graphTimeFrame, frameCommand, sessionLength);
  if (graphTimeFrame == kGraphsSizedToSession) session.SetTimeFrame(sessionwnd::kFitToSession, true);
  const int pages =
      graphTimeFrame == kGraphsSizedToSession ? 1 : static_cast<int>(std::ceil(sessionLength / pageLength));
  for (int page = 0; page < pages; ++page) {
    const double start = page * pageLength;
    // The review graphs draw a span from the recording only when they are
    // given it: the one page of a report sized to the session gets the whole
    // session, as the window fitted to it shows.
    session.SetTimeRange(start, start + pageLength);
    WritePage(*screen, database, graphs, keepRatio, owner, screenFile);
    if (graphTimeFrame != kGraphsSizedToSession) EndWordPage();
  }
  if (frameCommand != sessionwnd::kFitToSession && graphTimeFrame == kGraphsSizedToSession)
    session.SetTimeFrame(frameCommand, true);
  // The redraw puts the window's own span back into the graphs, which still
  // show the last page's.
  session.RedrawReview();
  SetLook(*screen, graphs, CLinegraphInstrument::kScreenLook);
}
