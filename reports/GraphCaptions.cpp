/*
 * Builds the text that lists the channels, or the items of a channel, that a graph in a report
 * shows. Each caption function looks its instrument up by ControlID in one of the program's shared
 * report recordsets, which must already be open, and then reads that record's fields. Graphs with
 * two axes gather each axis into a group and join the groups under numbered headings, while a
 * single axis is listed without one. An instrument that is not found gives just a newline.
 */
#include "reports/GraphCaptions.h"

#include <array>

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/LanguageTexts.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"

namespace {

// Success leaves the shared recordset on the found row, and the callers read its fields directly,
// so another search in the same recordset must not come between.
bool FindInstrument(CADORecordset& record, int controlId) {
  CString criteria;
  criteria.Format(_T("ControlID = %d"), controlId);
  return record.Find(criteria);
}

CString AxisHeading(int axis) {
  CString heading;
  // Language text 372 serves as the format and has to take one integer, the axis number.
  heading.Format(LoadLangString(372).GetString(), axis);
  return heading + _T("\n");
}

CString ItemName(uint8_t algorithm, int item) { return GetArrayItemName(algorithm, item, false); }

// The caption is the channel's description, followed by an indented item name when the graph shows
// one item of an array: "Alpha" with an item named "Low" becomes "Alpha:", a new line, a tab and
// "Low". Algorithm 0 or a negative item means the channel itself is shown.
template <class Record>
CString SingleChannelCaption(Record& record, int controlId) {
  if (!FindInstrument(record, controlId)) return _T("\n");
  if (record.AlgorithmID == 0 || record.ArrayItem < 0) return record.ChannelDescription + _T("\n");
  const uint8_t algorithm = GraphItemAlgorithm(record.AlgorithmID, record.ChannelNumber);
  return record.ChannelDescription + _T(":\n\t") + ItemName(algorithm, record.ArrayItem) + _T("\n");
}

// One axis of a histogram or multi-line graph: four channels, or in item
// mode four items of the group's first channel.
struct LegendGroup {
  int algorithm;
  std::array<int, 4> numbers;
  std::array<CString, 4> descriptions;
  std::array<int, 4> items;
  int listedCount;  // multi-line: the axis's channel count; histogram: -1, listed by channel number

  // Item 0 is a valid item, so only a negative first item, or algorithm 0, means that the group
  // shows channels.
  bool ItemMode() const { return algorithm != 0 && items[0] >= 0; }
  // A count of 0 or more lists that many leading entries. With -1 an entry needs a channel number,
  // except that entries after the first may instead have an item. In item mode, numbers 5, 0, 0, 0
  // with items 0, 2, -1, -1 list the first two entries.
  bool Listed(int k) const {
    if (listedCount >= 0) return k < listedCount;
    if (k == 0) return numbers[0] > 0;
    return numbers[k] > 0 || (ItemMode() && items[k] >= 0);
  }
  CString Lines() const {
    CString text;
    uint8_t itemAlgorithm = 0;
    if (ItemMode()) {
      // Resolved once for the group, since its items all belong to the first channel, whose
      // description heads them.
      itemAlgorithm = GraphItemAlgorithm(algorithm, numbers[0]);
      text += _T("\t") + descriptions[0] + _T(":\n");
    }
    for (int k = 0; k < 4; ++k) {
      if (!Listed(k)) continue;
      text += _T("\t") + (ItemMode() ? ItemName(itemAlgorithm, items[k]) : descriptions[k]) + _T("\n");
    }
    return text;
  }
};

CString TwoAxisLegend(const LegendGroup& y1, const LegendGroup& y2, bool hasY2) {
  // The second group is not asked for its lines when the axis is absent, which also spares its
  // algorithm lookup.
  if (!hasY2) return y1.Lines();
  return AxisHeading(1) + y1.Lines() + AxisHeading(2) + y2.Lines();
}

}  // namespace

// Answers the algorithm whose item names apply. Every algorithm but 96 passes through without a
// lookup; for 96 the channel's input is looked up in the current channel set file, one step only.
uint8_t GraphItemAlgorithm(int algorithm, int channel) {
  constexpr int kInputAlgorithm = 96;  // the algorithm of the channel's first input
  if (algorithm == kInputAlgorithm)
    algorithm = GetVirtChannelInputAlgorithm(nullptr, Program().m_strCurrentChannelSetFile, channel, 1);
  return static_cast<uint8_t>(algorithm);
}

CString GetSEAGraphCaption(int controlId) {
  CRecSEAInstrument& r = Program().m_recReportSEAInstrument;
  if (!FindInstrument(r, controlId)) return _T("\n");
  const std::array<int, 8> numbers{r.ChannelNumber,  r.ChannelNumber2, r.ChannelNumber3, r.ChannelNumber4,
                                   r.ChannelNumber5, r.ChannelNumber6, r.ChannelNumber7, r.ChannelNumber8};
  const std::array<CString, 8> descriptions{r.ChannelDescription,  r.ChannelDescription2, r.ChannelDescription3,
                                            r.ChannelDescription4, r.ChannelDescription5, r.ChannelDescription6,
                                            r.ChannelDescription7, r.ChannelDescription8};
  // `first` is a zero-based index, 0 for the first axis and 4 for the second. Unused slots are
  // skipped wherever they stand, so numbers 3, 0, 7, 0 list the first and third descriptions.
  const auto slots = [&](int first) {
    CString text;
    for (int slot = first; slot < first + 4; ++slot)
      if (numbers[slot] > 0) text += _T("\t") + descriptions[slot] + _T("\n");
    return text;
  };
  // Slots 6 to 8 belong to the second axis, which exists only with slot 5.
  if (numbers[4] <= 0) return slots(0);
  return AxisHeading(1) + slots(0) + AxisHeading(2) + slots(4);
}

CString GetLinegraphCaption(int controlId) {
  return SingleChannelCaption(Program().m_recReportLinegraph, controlId);
}

CString GetTemplatedLinegraphCaption(int controlId) {
  return SingleChannelCaption(Program().m_recReportTemplatedLinegraph, controlId);
}

CString BuildHistogramLegend(int controlId) {
  CRecHistogram& r = Program().m_recReportHistogram;
  if (!FindInstrument(r, controlId)) return _T("\n");
  const LegendGroup y1{r.AlgorithmID1,
                       {r.SignalChannelNumber, r.SignalChannelNumber2, r.SignalChannelNumber3, r.SignalChannelNumber4},
                       {r.SignalChannelDescription, r.SignalChannelDescription2, r.SignalChannelDescription3,
                        r.SignalChannelDescription4},
                       {r.ArrayItem1, r.ArrayItem2, r.ArrayItem3, r.ArrayItem4},
                       -1};
  // Filled even when the axis is unused; the fifth channel's number decides below whether it is
  // shown.
  const LegendGroup y2{r.AlgorithmID2,
                       {r.SignalChannelNumber5, r.SignalChannelNumber6, r.SignalChannelNumber7, r.SignalChannelNumber8},
                       {r.SignalChannelDescription5, r.SignalChannelDescription6, r.SignalChannelDescription7,
                        r.SignalChannelDescription8},
                       {r.ArrayItem5, r.ArrayItem6, r.ArrayItem7, r.ArrayItem8},
                       -1};
  return TwoAxisLegend(y1, y2, r.SignalChannelNumber5 > 0);
}

// Unlike the histogram, this graph stores how many channels each axis has, so the leading
// descriptions are listed by count and the second axis follows its own flag. Counts are capped at
// 4, the size of the group's arrays.
CString BuildMultiLineLegend(int controlId) {
  CRecMultiLine& r = Program().m_recReportMultiLine;
  if (!FindInstrument(r, controlId)) return _T("\n");
  // Only the first channel's number of an axis is read: it names the
  // virtual channel whose algorithm an axis of items follows.
  const LegendGroup y1{r.AlgorithmID1,
                       {r.Channel1Number, 0, 0, 0},
                       {r.Channel1Description, r.Channel2Description, r.Channel3Description, r.Channel4Description},
                       {r.ArrayItem1, r.ArrayItem2, r.ArrayItem3, r.ArrayItem4},
                       std::min<int>(r.Y1NumberOfChannels, 4)};
  const LegendGroup y2{r.AlgorithmID2,
                       {r.Channel5Number, 0, 0, 0},
                       {r.Channel5Description, r.Channel6Description, r.Channel7Description, r.Channel8Description},
                       {r.ArrayItem5, r.ArrayItem6, r.ArrayItem7, r.ArrayItem8},
                       std::min<int>(r.Y2NumberOfChannels, 4)};
  return TwoAxisLegend(y1, y2, r.Y2Axis != FALSE);
}

CString BuildLissajousLegend(int controlId) {
  CRecLissajous& r = Program().m_recReportLissajous;
  if (!FindInstrument(r, controlId)) return _T("\n");
  // Any connection type but 0 names the first channel alone, without a label; type 0 names both,
  // each after its own language text.
  if (r.ConnectionType != 0) return r.Channel1Description + _T("\n");
  return LoadLangString(1076) + _T(": ") + r.Channel1Description + _T("\n") + LoadLangString(1077) + _T(": ") +
         r.Channel2Description + _T("\n");
}
