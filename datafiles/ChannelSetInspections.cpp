/*
 * Answers questions about the channel set named in the program object by opening its database and
 * reducing its rows to counts and flags. The usual path is OpenCurrentChannelSet, then
 * OpenSetQuery or OpenRecordTables, then ForEachRow, with the record object's fields showing the
 * current row. Some results go to shared globals instead of parameters, among them the Z-score
 * flag, the client's age and the encoder protocol. A failure returns early, so what was not yet
 * written keeps its earlier value.
 */
#include "datafiles/ChannelSetInspections.h"

#include <algorithm>

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/UnitDatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "db/UnitRecords.h"

namespace {

const CString& CurrentSetName() { return Program().m_strCurrentChannelSetFile; }

// A query of the current channel set; false after the outdated-file report.
bool OpenSetQuery(HWND owner, CADORecordset& records, LPCTSTR sql) {
  if (OpenRecordQuery(records, sql, true)) return true;
  ReportOutdatedDataFile(owner, CurrentSetName());
  return false;
}

// Settings the user may not edit: a group of fixed settings, a blood
// pressure channel without its order, an area without its type, and the
// statistics whose option is not set.
bool HasEditableSettings(const CRecVirtChanSett& row) {
  if (row.SettingGroup == 16) return false;
  switch (row.AlgorithmID) {
    case 95:
      return row.Order != 0;
    case 65:
      return row.Type >= 3;
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 46:
      return row.Option != 0;
    default:
      return true;
  }
}

// The counts are independent: one channel can add to all three.
struct SensorCounts {
  int impedance = 0;
  int zeroing = 0;
  int offset = 0;
};

// Counts the physical channels' sensor checks; false when the unit database
// or its Sensor table cannot be opened.
bool CountSensorChecks(HWND owner, CRecPhysChan& channels, SensorCounts& counts) {
  // A set without physical channels succeeds with zero counts and never needs the unit database.
  if (channels.GetRecordCount() == 0) return true;
  CADODatabase unit;
  if (!OpenUnitDatabase(owner, unit)) return false;
  CRecSensor sensors(&unit);
  if (!CADORecordset::OpenTableChecked(&sensors, true)) return false;
  ForEachRow(channels, [&] {
    // The offset count depends on the channel's type alone, so it comes before the search and
    // works without a row in the Sensor table.
    if (!g_bEncoderProtocol7 && (channels.SensorType == 0 || channels.SensorType == 19)) ++counts.offset;
    // A type that the Sensor table does not list adds nothing to the impedance and zeroing counts.
    if (sensors.Find(FormatCriteria(_T("SensorID = %d"), channels.SensorType))) {
      if (sensors.Impedance == 1) ++counts.impedance;
      if (sensors.Zeroing == 1) ++counts.zeroing;
    }
    return true;
  });
  return true;
}

void SetOutput(bool* output, bool value) {
  if (output) *output = value;
}

}  // namespace

bool OpenCurrentChannelSet(HWND owner, CADODatabase& channelSet) {
  if (OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + CurrentSetName())) return true;
  ShowSessionWarningWithName(owner, kTextCannotOpen, CurrentSetName());
  return false;
}

void InspectChannelSetFeatures(HWND owner, bool* hasVirtualChannels, bool* hasOutputType1, bool* needsImpedance,
                               bool* hasZeroing, bool* hasOffset) {
  CADODatabase channelSet;
  // There is no return value: on failure the outputs stay as the caller set them, so the caller
  // needs to give them a start value.
  if (!OpenCurrentChannelSet(owner, channelSet)) return;
  CRecVirtChan channels(&channelSet);
  CRecVirtChanSett channelSettings(&channelSet);
  CRecPhysChan physical(&channelSet);
  CRecGeneralConstant constants(&channelSet);
  // The second query leaves out the rows that have setting group 0 and a second input; they never
  // make the set editable.
  if (!OpenSetQuery(owner, channels, _T("SELECT * FROM VirtualChannels")) ||
      !OpenSetQuery(owner, channelSettings, _T("SELECT * FROM VirtChanSett WHERE SettingGroup > 0 OR Input2 = 0"))) {
    return;
  }
  if (!OpenRecordTables({&physical, &constants}, true)) {
    ReportOutdatedDataFile(owner, CurrentSetName());
    return;
  }
  // Stored at once, so this flag is already up to date when a later step fails.
  g_bHasGeneralConstants = constants.GetRecordCount() > 0;
  constants.Close();
  SetOutput(hasVirtualChannels, channels.GetRecordCount() > 0);
  bool editable = false;
  ForEachRow(channelSettings, [&] {
    // A settings row counts only if its virtual channel exists; a leftover row of a deleted
    // channel does not make the set editable.
    if (channels.Find(FormatCriteria(_T("VChannelNumber = %d"), channelSettings.VirtualChannels_VChannelNumber)) &&
        HasEditableSettings(channelSettings)) {
      editable = true;
    }
    return true;
  });
  g_bHasEditableSettings = editable;
  channelSettings.Close();
  // The same record object is opened again below with a narrower query.
  channels.Close();
  if (hasOutputType1) {
    if (!OpenSetQuery(owner, channels, _T("SELECT * FROM VirtualChannels WHERE OutputType = 1"))) return;
    *hasOutputType1 = channels.GetRecordCount() > 0;
    channels.Close();
  }
  // The unit database is opened only when one of the three sensor outputs is wanted.
  if (!needsImpedance && !hasZeroing && !hasOffset) return;
  SensorCounts counts;
  if (!CountSensorChecks(owner, physical, counts)) return;
  SetOutput(needsImpedance, counts.impedance > 0);
  SetOutput(hasZeroing, counts.zeroing > 0);
  SetOutput(hasOffset, counts.offset > 0);
}

int CalendarYearsBetween(const COleDateTime& birthDate, const COleDateTime& today) {
  if (birthDate.GetStatus() != COleDateTime::valid || today.GetStatus() != COleDateTime::valid) return -1;
  // Someone born on 31 December 2000 counts as 1 on 1 January 2001.
  return today.GetYear() - birthDate.GetYear();
}

int PrepareClientAgeForZScore(HWND owner) {
  // The two-site mode is passed by reference, so this call also sets the mode and the site names
  // that the channel labels use. On any result but 0 the mode keeps its former value.
  const int result = GetZScoreChannelSettings(CurrentSetName(), ZScoreTwoSiteMode);
  if (result != 0) {
    g_bZScore = false;
    // A negative result means that the set has no Z-score channel, so no age is needed and the
    // call counts as done.
    if (result < 0) return 1;
    // Results 2 and 3 are failed queries, 1 is a file that did not open, and the remaining one is
    // an unknown site layout.
    if (result == 2 || result == 3) {
      ReportOutdatedDataFile(owner, CurrentSetName());
    } else if (result == 1) {
      ShowSessionWarningWithName(owner, kTextCannotOpen, CurrentSetName());
    } else {
      ShowSessionWarning(owner, 2205);
    }
    return -1;
  }
  // The flag stays true even if the client cannot be read or has no usable birth date.
  g_bZScore = true;
  CRecClients client(&Program().m_dbClients, false);
  CString sql;
  sql.Format(_T("SELECT * FROM Clients WHERE ClientID = %d"), g_nCurrentClientID);
  if (!OpenRecordQuery(client, sql, true)) {
    ReportOutdatedDataFile(owner, _T("csdb.qzr"));
    return -1;
  }
  if (client.GetRecordCount() == 0) {
    ShowSessionWarning(owner, 181);
    return -1;
  }
  // No birth date recorded: the caller asks for one.
  const int age = CalendarYearsBetween(client.BirthDate, COleDateTime::GetCurrentTime());
  // An invalid date arrives here as -1, and the upper limit catches impossible birth years. The
  // stored age is left alone in both cases.
  if (age < 0 || age > 200) return 0;
  g_nClientAge = age;
  return 1;
}

bool CountEEGSensors(int& countCToJ, int& total, HWND owner, int& listed, int32_t* list, int listCapacity) {
  // Both counts are cleared before anything can fail, whereas listed is written only on success.
  countCToJ = 0;
  total = 0;
  CADODatabase channelSet;
  if (!OpenCurrentChannelSet(owner, channelSet)) return false;
  CRecPhysChan channels(&channelSet);
  if (!OpenSetQuery(owner, channels,
                    _T("SELECT * FROM PhysicalChannels WHERE SensorType = 3 OR SensorType = 12 OR SensorType = 15 ")
                    _T("OR SensorType = 14"))) {
    return false;
  }
  int index = 0;
  ForEachRow(channels, [&] {
    // An input replaced by a constant is left out of the list and of both counts.
    if (IsReplacedInput(channels.PChannelNumber)) return true;
    // The capacity limits the list but not the counting: with room for 2 and three sensors of type
    // 14, listed is 2 and total still grows by 3.
    if (channels.SensorType == 14 && index < listCapacity) list[index++] = channels.PChannelNumber;
    ++total;
    // With ten inputs to an encoder, channel 3 is input C and channel 10 is input J of encoder 1.
    if (channels.PChannelNumber >= 3 && channels.PChannelNumber <= 10) ++countCToJ;
    return true;
  });
  listed = index;
  return true;
}

bool CountUnitSensors(HWND owner, int32_t& temperature, int32_t& force, int32_t& current) {
  CADODatabase channelSet;
  if (!OpenCurrentChannelSet(owner, channelSet)) return false;
  CRecPhysChan channels(&channelSet);
  if (!OpenSetQuery(owner, channels,
                    _T("SELECT * FROM PhysicalChannels WHERE SensorType = 7 OR SensorType = 16 OR SensorType = 18 ")
                    _T("OR SensorType = 20 ORDER BY PChannelNumber ASC "))) {
    return false;
  }
  // This tests the rows found, not the sensors counted: if every one of them is replaced by a
  // constant, the result is true with three zeros.
  if (channels.GetRecordCount() == 0) return false;
  int32_t counts[3] = {};
  ForEachRow(channels, [&] {
    if (IsReplacedInput(channels.PChannelNumber)) return true;
    const int type = channels.SensorType;
    // Types 7 and 20 are temperature, 16 is force, and whatever remains is current. The last case
    // relies on the query admitting only type 18 besides these, so a type added there needs a case
    // here.
    ++counts[type == 7 || type == 20 ? 0 : type == 16 ? 1 : 2];
    return true;
  });
  temperature = counts[0];
  force = counts[1];
  current = counts[2];
  return true;
}

BYTE GetEncoderChannelCount(BYTE model) {
  CADODatabase unit;
  if (!OpenUnitDatabase(nullptr, unit)) return 0;
  CRecEncoder encoders(&unit);
  if (!CADORecordset::OpenTableChecked(&encoders, true)) return 0;
  if (!encoders.Find(FormatCriteria(_T("EncoderID = %d"), model))) return 0;
  // Model 3 is used with four of its channels whatever the table says.
  return model == 3 ? 4 : encoders.NumberOfChannels;
}

bool LoadChannelSetSensorLayout(HWND owner, int32_t sensorTypes[40], int32_t statusWords[4], int32_t& encoders) {
  CADODatabase channelSet;
  if (!OpenCurrentChannelSet(owner, channelSet)) return false;
  CRecPhysChan channels(&channelSet);
  CRecChannelSetInfo info(&channelSet, false);
  if (!OpenRecordTables({&channels, &info}, true)) {
    ReportOutdatedDataFile(owner, CurrentSetName());
    return false;
  }
  // Nothing has been written yet, so the outputs and the current protocol keep their values.
  if (info.GetRecordCount() != 1) return false;
  encoders = info.NumberOfEncoders;
  g_nCurrentEncoderProtocol = info.ProtocolID;
  const short words[4] = {info.Encoder1PhysChanStatus, info.Encoder2PhysChanStatus, info.Encoder3PhysChanStatus,
                          info.Encoder4PhysChanStatus};
  // The words widen with their sign: one with its top bit set becomes negative, while its low 16
  // bits stay the same.
  for (int i = 0; i < 4; ++i) statusWords[i] = words[i];
  // Type 0 is a real sensor type, so an empty place needs -1.
  for (int i = 0; i < 40; ++i) sensorTypes[i] = -1;
  ForEachRow(channels, [&] {
    const int number = channels.PChannelNumber;
    // The arrays cover four encoders of ten inputs; a channel from 41 on is passed over.
    if (number >= 1 && number <= 40) sensorTypes[number - 1] = channels.SensorType;
    return true;
  });
  return true;
}

int ChannelSetHasBloodPressure(HWND owner) {
  CADODatabase channelSet;
  if (!OpenCurrentChannelSet(owner, channelSet)) return -1;
  CRecVirtChan channels(&channelSet);
  if (!OpenSetQuery(owner, channels, _T("SELECT * FROM VirtualChannels WHERE AlgorithmID = 95"))) return -1;
  return channels.GetRecordCount() > 0 ? 1 : 0;
}

bool SensorTypesInterchangeable(int a, int b) {
  static constexpr int kGroups[][3] = {{3, 12, 15}, {1, 2, -1}, {0, 19, -1}};
  // Negative types must be refused here because -1 fills up the shorter groups: without this test,
  // -1 and 1 would match in the second one.
  if (a == b || a < 0 || b < 0) return false;
  for (const auto& group : kGroups) {
    const bool hasA = std::find(std::begin(group), std::end(group), a) != std::end(group);
    const bool hasB = std::find(std::begin(group), std::end(group), b) != std::end(group);
    // Both types must stand in the same group: 3 and 15 match, 3 and 1 do not.
    if (hasA && hasB) return true;
  }
  return false;
}
