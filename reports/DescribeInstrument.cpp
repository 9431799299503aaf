#include "reports/DescribeInstrument.h"

#include <optional>

#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "db/ProgramObjects.h"

namespace {

// What an instrument's own table says for its caption.
struct Reading {
  CString name;
  bool hasCondition = false;
  bool dual = false;
  bool outputAbove = false;
  // A condition of its own instead of the threshold phrase.
  std::optional<CString> condition;
};

// Opens the instrument's row of `table` with `Record` and takes its
// columns; nullopt when the table cannot be queried. A missing row leaves
// the record's initial values.
template <class Record, class Take>
std::optional<Reading> ReadInstrumentRow(const TCHAR* table, const CString& idText, Take take) {
  Record record(&Program().m_dbDiagramScreen);
  CString query;
  query.Format(_T("SELECT * FROM [%s] WHERE ControlID = %s"), table, static_cast<LPCTSTR>(idText));
  try {
    record.Open(CADORecordset::openQuery, query, true);
    Reading reading;
    take(record, reading);
    record.Close();
    return reading;
  } catch (CADOException* e) {
    e->Delete();
    return std::nullopt;
  }
}

// Name, threshold flag, dual flag and output side, as most graphs keep them.
template <class Record>
void TakeThreshold(Record& r, Reading& reading) {
  reading.name = r.Name;
  reading.hasCondition = r.Threshold != 0;
  reading.dual = r.DualThreshold != 0;
  reading.outputAbove = r.OutputAbove != 0;
}

// Animations count from a counter (FromCounter 2 or more) without a
// threshold; otherwise their threshold is used in mode 0 only.
template <class Record>
void TakeAnimation(Record& r, Reading& reading) {
  reading.name = r.Name;
  reading.hasCondition = r.FromCounter < 2 && r.Mode == 0;
  reading.dual = r.DualThreshold != 0;
  reading.outputAbove = r.OutputAbove != 0;
}

template <class Record>
void TakeNameOnly(Record& r, Reading& reading) {
  reading.name = r.Name;
}

// The reading of a type that has a table; nullopt for a type without one,
// and an empty optional inside for a table that could not be queried.
std::optional<std::optional<Reading>> ReadType(int type, const CString& idText) {
  switch (type) {
    case 3: return ReadInstrumentRow<CRecCounter>(_T("Counter"), idText, TakeNameOnly<CRecCounter>);
    case 4: return ReadInstrumentRow<CRecLinegraph>(_T("Linegraph"), idText, TakeThreshold<CRecLinegraph>);
    case 5: return ReadInstrumentRow<CRecBargraph>(_T("Bargraph"), idText, TakeThreshold<CRecBargraph>);
    case 7: return ReadInstrumentRow<CRecPaletteAnimation>(_T("PaletteAnimation"), idText, TakeAnimation<CRecPaletteAnimation>);
    case 8:
    case 42: return ReadInstrumentRow<CRecAVIAnimation>(_T("AVIAnimation"), idText, TakeAnimation<CRecAVIAnimation>);
    case 11:
      return ReadInstrumentRow<CRecLinkInfo>(_T("Link"), idText, [](CRecLinkInfo& r, Reading& reading) {
        reading.name = r.LinkName;
        reading.hasCondition = true;
        reading.condition = LoadLangString(r.Operand != 0 ? 1256 : 1257);
      });
    case 12:
      return ReadInstrumentRow<CRecSwitch>(_T("Switch"), idText, [](CRecSwitch& r, Reading& reading) {
        reading.hasCondition = true;
        reading.condition = LoadLangString(r.NormalPosition != 0 ? 6085 : 6084);
      });
    case 15: return ReadInstrumentRow<CRecGrowingShape>(_T("GrowingShape"), idText, TakeThreshold<CRecGrowingShape>);
    case 17: return ReadInstrumentRow<CRecScale>(_T("Scale"), idText, TakeThreshold<CRecScale>);
    case 19:
      return ReadInstrumentRow<CRecTargetCounter>(_T("TargetCounter"), idText, [](CRecTargetCounter& r, Reading& reading) {
        reading.name = r.Name;
        reading.hasCondition = true;
        CString target;
        target.Format(_T("%s = %d"), static_cast<LPCTSTR>(LoadLangString(2097)), static_cast<int>(r.TargetValue));
        reading.condition = target;
      });
    case 24:
      return ReadInstrumentRow<CRecPercentage>(_T("PercentageInstrument"), idText, [](CRecPercentage& r, Reading& reading) {
        reading.name = r.Name;
        reading.hasCondition = true;
        reading.outputAbove = r.OutputAbove != 0;
      });
    case 25:
      return ReadInstrumentRow<CRecFilledGraph>(_T("FilledGraph"), idText, [](CRecFilledGraph& r, Reading& reading) {
        reading.name = r.Name;
        reading.hasCondition = r.Threshold != 0;
        reading.outputAbove = r.OutputAbove != 0;
      });
    case 32: return ReadInstrumentRow<CRecPacer>(_T("Pacer"), idText, TakeNameOnly<CRecPacer>);
    case 34: return ReadInstrumentRow<CRecTemplatedLinegraph>(_T("TemplatedLinegraph"), idText, TakeThreshold<CRecTemplatedLinegraph>);
  }
  return std::nullopt;
}

// Types that are drawn with their type alone.
bool ShowsTypeOnly(int type) {
  switch (type) {
    case 13: case 14: case 21: case 23: case 28: case 30: case 33: case 36: case 41:
      return true;
  }
  return false;
}

CString ThresholdPhrase(const Reading& reading) {
  if (reading.dual) return LoadLangString(reading.outputAbove ? 1148 : 1149);
  return LoadLangString(reading.outputAbove ? 1122 : 1123);
}

}  // namespace

void DescribeInstrument(int controlId, int& type, CString& caption) {
  CString idText;
  idText.Format(_T("%d"), controlId);
  int readType = 0;
  try {
    CRecControlInfo info(&Program().m_dbDiagramScreen);
    info.Open(CADORecordset::openQuery, _T("SELECT * FROM [ControlInfo] WHERE ControlID = ") + idText, true);
    readType = info.IsEOF() ? 0 : info.Type;
    info.Close();
  } catch (CADOException* e) {
    e->Delete();
    caption = idText;
    return;
  }
  type = readType;
  CString typeName = GetInstrumentTypeName(type);
  Reading reading;
  if (const auto read = ReadType(type, idText)) {
    if (!*read) {
      caption = idText + _T(" ") + typeName;
      return;
    }
    reading = **read;
  } else if (!ShowsTypeOnly(type)) {
    typeName = LoadLangString(1051);
  }
  caption = LoadLangString(6067) + _T(":") + idText + _T(";") + LoadLangString(6068) + _T(":") + typeName;
  if (!reading.name.IsEmpty()) caption += _T("\n") + LoadLangString(6066) + _T(":") + reading.name;
  if (reading.hasCondition)
    caption += _T("\n") + LoadLangString(6069) + _T(":") + reading.condition.value_or(ThresholdPhrase(reading));
}
