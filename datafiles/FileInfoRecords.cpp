// Filling the information records from the information row of a file.
#include "datafiles/DataFileTrailers.h"
#include "db/CADORecordset.h"

namespace {

int Int(CADORecordset& row, LPCTSTR column) {
  int value = 0;
  row.GetFieldInt(column, value);
  return value;
}

// The identifiers are 32-bit counters, read whole as the record classes
// read them: the integer getter keeps only their low 16 bits.
int32_t Identifier(CADORecordset& row, LPCTSTR column) {
  long value = 0;
  row.GetFieldLong(column, value);
  return static_cast<int32_t>(value);
}

CString Text(CADORecordset& row, LPCTSTR column) {
  CString value;
  row.GetFieldText(column, value);
  return value;
}

COleDateTime Date(CADORecordset& row, LPCTSTR column) {
  COleDateTime value;
  value.SetStatus(COleDateTime::invalid);
  row.GetFieldDate(column, value);
  return value;
}

}  // namespace

void TChannelSetFileInfo::FromRecord(CADORecordset& row) {
  Description = Text(row, _T("Description"));
  DateModified = Date(row, _T("DateModified"));
  SetID = Identifier(row, _T("SetID"));
  ProtocolID = static_cast<uint8_t>(Int(row, _T("ProtocolID")));
  NumberOfEncoders = static_cast<uint8_t>(Int(row, _T("NumberOfEncoders")));
  EncoderID = static_cast<uint8_t>(Int(row, _T("EncoderID")));
  const TCHAR* const status[] = {_T("Encoder1PhysChanStatus"), _T("Encoder2PhysChanStatus"),
                                 _T("Encoder3PhysChanStatus"), _T("Encoder4PhysChanStatus")};
  for (int i = 0; i < 4; ++i) EncoderPhysChanStatus[i] = static_cast<int16_t>(Int(row, status[i]));
  Category = Text(row, _T("Category"));
  SuiteName = Text(row, _T("SuiteName"));
}

void TFavouriteFileInfo::FromRecord(CADORecordset& row) {
  PresetID = Identifier(row, _T("PresetID"));
  Description = Text(row, _T("Description"));
  Category = Text(row, _T("Category"));
  SuiteName = Text(row, _T("SuiteName"));
  DateModified = Date(row, _T("DateModified"));
  bool open = false;
  row.GetFieldBool(_T("OpenSession"), open);
  OpenSession = open ? 1 : 0;
}

void TScreenFileInfo::FromRecord(CADORecordset& row) {
  Description = Text(row, _T("Description"));
  Category = Text(row, _T("Category"));
  SuiteName = Text(row, _T("SuiteName"));
  ChannelSet = Text(row, _T("ChannelSet"));
  DateModified = Date(row, _T("DateModified"));
  ScreenType = static_cast<int16_t>(Int(row, _T("ScreenType")));
  ScreenID = Identifier(row, _T("ScreenID"));
}

void TScriptFileInfo::FromRecord(CADORecordset& row) {
  NumberOfActivities = static_cast<int16_t>(Int(row, _T("NumberOfActivities")));
  double duration = 0;
  row.GetFieldDouble(_T("Duration"), duration);
  Duration = static_cast<float>(duration);
  Description = Text(row, _T("Description"));
  Category = Text(row, _T("Category"));
  ChannelSet = Text(row, _T("ChannelSet"));
  SuiteName = Text(row, _T("SuiteName"));
  DateModified = Date(row, _T("DateModified"));
  ProtocolID = Identifier(row, _T("ProtocolID"));
}
