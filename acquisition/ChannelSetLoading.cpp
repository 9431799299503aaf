// Filling a CDBChannelSet from its channel-set file: encoders and physical
// channels with the unit database's sensors, general constants, virtual
// channels and then the session settings of the working copy.
#include "acquisition/CDBChannelSet.h"

#include <algorithm>
#include <array>

#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/UnitDatabase.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/UnitRecords.h"

namespace {

constexpr int kBalanceChannelA = 41;
constexpr int kBalanceChannelB = 42;
constexpr int kFirstConstantChannel = 501;
constexpr int kGeneratorAlgorithm = 64;
constexpr int kReactionTimeAlgorithm = 72;
constexpr int kRateOfBlockRate = -1;
// AlgorithmSettings.VChannelNumber in the view: null without a settings row.
constexpr int kSettingsChannelColumn = 11;
constexpr std::array kHeartRespirationAlgorithms{37, 38, 39, 49, 58, 84, 90, 91, 93, 102, 105, 112, 113};

// The two balance platform channels have no Sensor rows of their own.
int SensorIdOf(int channel, int sensorType) {
  if (channel == kBalanceChannelA) return 256;
  if (channel == kBalanceChannelB) return 257;
  return sensorType;
}

SensorInfo TakeSensor(const CRecSensor& sensor) {
  SensorInfo info;
  info.displayLow = sensor.LowLimit;
  info.displayHigh = sensor.HighLimit;
  info.criterionMin = sensor.CriterionMin;
  info.criterionMax = sensor.CriterionMax;
  info.criterionAlgorithm = sensor.AlgorithmID;
  info.checkCriterion = sensor.CheckCriterion ? 1 : 0;
  return info;
}

enum class SensorLookup { kFound, kMissing, kFailed };

// A sensor code without a row leaves the channel without range or
// criterion rather than with the values of another sensor.
SensorLookup ReadSensor(CADODatabase& unit, int sensorId, SensorInfo& info) {
  CString sql;
  sql.Format(_T("SELECT * FROM Sensor WHERE SensorID = %d"), sensorId);
  CRecSensor sensor(&unit);
  try {
    sensor.Open(CADORecordset::openQuery, sql, true);
  } catch (CADOException* e) {
    e->Delete();
    return SensorLookup::kFailed;
  }
  info = sensor.GetRecordCount() > 0 ? TakeSensor(sensor) : SensorInfo{};
  return sensor.GetRecordCount() > 0 ? SensorLookup::kFound : SensorLookup::kMissing;
}

bool OpenOrReport(CADORecordset& records, LPCTSTR sql, const CString& path) {
  if (OpenRecordQuery(records, sql, true)) return true;
  ReportOutdatedDataFile(nullptr, path);
  return false;
}

// A row the set's fixed tables cannot hold: the file is not one this
// program made, and the load stops instead of writing past a table.
bool RefuseRow(const CString& path) {
  ReportOutdatedDataFile(nullptr, path);
  return false;
}

}  // namespace

bool CDBChannelSet::LoadChannels(const CString& path, bool skipVirtual) {
  loaded = hasOutputType4 = hasHeartRespiration = hasReactionTime = 0;
  hasProtocolGenerator = 0;
  CADODatabase channelSet;
  if (!::OpenDataFile(channelSet, path)) {
    ShowSessionWarningWithName(nullptr, kTextCannotOpen, path);
    return false;
  }
  if (!LoadPhysicalChannels(channelSet, path) || !LoadConstants(channelSet, path) || !TakeBlockRate()) return false;
  if (!skipVirtual && !skipVirtualChannels) {
    if (!LoadVirtualChannels(channelSet, path)) return false;
    channelSet.Close();
    LoadChannelSettings(g_strDataRoot + _T("\\SettingsTemp.dat"), false);
  }
  loaded = 1;
  return true;
}

bool CDBChannelSet::LoadPhysicalChannels(CADODatabase& channelSet, const CString& path) {
  CRecPhysChan row(&channelSet);
  if (!OpenOrReport(row, _T("SELECT * FROM PhysicalChannels ORDER BY PChannelNumber ASC "), path)) return false;
  CADODatabase unit;
  if (!OpenUnitDatabase(nullptr, unit)) return false;
  return ForEachRow(row, [&] {
    const int number = row.PChannelNumber;
    const int encoderNumber = row.EncoderNumber;
    if (encoderNumber < 1 || encoderNumber > acq::kMaxEncoders) return RefuseRow(path);
    const int sensorId = SensorIdOf(number, row.SensorType);
    SensorInfo sensor;
    if (!acq::IsBalanceChannel(number) && ReadSensor(unit, sensorId, sensor) == SensorLookup::kFailed) {
      ShowSessionWarningFormatted(nullptr, kTextOutdatedUnitFile, _T("QZRUnit.dat"));
      return false;
    }
    if (!GetEncoder(encoderNumber - 1)) SetEncoder(encoderNumber - 1, std::make_unique<CEncoderDevice>(encoderNumber, this));
    CEncoderDevice& encoder = *GetEncoder(encoderNumber - 1);
    if (encoder.ChannelCount() >= size_t(acq::kMaxEncoderChannels)) return RefuseRow(path);
    auto channel = std::make_unique<CPhysChannel>(uint32_t(number), uint32_t(sensorId), row.Description, 0);
    encoder.AddChannel(channel, sensor);
    return true;
  });
}

bool CDBChannelSet::LoadConstants(CADODatabase& channelSet, const CString& path) {
  CRecGeneralConstant row(&channelSet);
  if (!OpenOrReport(row, _T("SELECT * FROM GeneralConstants ORDER BY ConstantNumber ASC "), path)) return false;
  return ForEachRow(row, [&] {
    if (FindConstant(row.ConstantNumber)) return true;
    auto constant = std::make_unique<CGenConstantChannel>(uint32_t(row.ConstantNumber), row.Description, row.Value);
    return AddConstantChannel(constant) || RefuseRow(path);
  });
}

// Live sessions run at the fixed block rate; a replay takes the rate its
// recording was made with, and the recording must have the set's encoders.
bool CDBChannelSet::TakeBlockRate() {
  if (mode == acq::kModeLive) {
    blockRate = g_nProgramBlockRate = acq::kLiveBlockRate;
    return true;
  }
  return ParseRecordingHeader();
}

bool CDBChannelSet::LoadVirtualChannels(CADODatabase& channelSet, const CString& path) {
  CRecVirtChanSett row(&channelSet);
  if (!OpenOrReport(row, _T("SELECT * FROM VirtChanSett ORDER BY VirtualChannels.VChannelNumber ASC "), path))
    return false;
  try {
    return ForEachRow(row, [&] {
      const bool hasSettings = !row.IsFieldNullAt(kSettingsChannelColumn);
      return AddVirtualRow(row, hasSettings) || RefuseRow(path);
    });
  } catch (CADOException* e) {
    // A row that cannot be read ends the walk; the channels made so far stay.
    e->Delete();
    return true;
  }
}

bool CDBChannelSet::AddVirtualRow(const CRecVirtChanSett& row, bool hasSettings) {
  const int number = row.VirtualChannels_VChannelNumber;
  if (FindVirtChannel(number)) return true;
  if (VirtualCount() >= uint32_t(acq::kMaxVirtualChannels)) return false;
  auto settings = hasSettings ? std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings()) : nullptr;
  const auto rateOf = [this](int stored) { return int16_t(stored == kRateOfBlockRate ? int(blockRate) : stored); };
  auto channel = std::make_unique<CVirtChannel>(uint32_t(number), row.AlgorithmID, row.Input1, row.Input2,
                                                std::move(settings), row.Description, rateOf(row.InputSamplingRate),
                                                rateOf(row.SamplingRate));
  NoteContent(row.AlgorithmID, row.OutputType);
  if (row.Input2 < kFirstConstantChannel) {
    channel->settableValue = row.Constant2;
  } else {
    const CGenConstantChannel* constant = FindConstant(row.Input2);
    channel->settableValue = constant ? constant->value : 0.0f;
  }
  return AddVirtChannel(channel);
}

// The first matching test decides for a channel; flags stay set for the load.
void CDBChannelSet::NoteContent(int algorithm, int outputType) {
  if (algorithm == kGeneratorAlgorithm) {
    hasProtocolGenerator = 1;
  } else if (outputType == 4) {
    hasOutputType4 = 1;
  } else if (algorithm == kReactionTimeAlgorithm) {
    hasReactionTime = 1;
  } else if (std::ranges::find(kHeartRespirationAlgorithms, algorithm) != kHeartRespirationAlgorithms.end()) {
    hasHeartRespiration = 1;
  }
}
