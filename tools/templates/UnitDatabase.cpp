#include "tools/templates/UnitDatabase.h"

#include <array>
#include <cmath>
#include <initializer_list>

#include "datafiles/ChannelLabels.h"
#include "datafiles/SettingTexts.h"
#include "db/DatabaseTemplates.h"
#include "db/UnitRecords.h"
#include "devices/bridge/SensorCodes.h"
#include "devices/live/CQZRSensor.h"
#include "devices/live/QZRApiTypes.h"
#include "tools/templates/RecordRows.h"

// Where the rows come from:
// - Sensor: one row for every sensor code the bridge translates to a sensor
//   type of the live encoder control (codes 0 to 23), named by the program's
//   sensor-type text. The range is what the live control's sensor and unit
//   tables make of the input span of the Aurelon Pro (2.4 x sqrt 2 volts),
//   in the unit the bridge asks for the code (Celsius, kilograms, amperes):
//   centred on zero for the sensors without a calibration offset (the
//   alternating signals), from zero input up for the others. The sampling
//   rate is that of the encoder inputs the sensor is made for: 2048/s for
//   the signals the channel model filters as fast (EMG, EEG, ECG, heart
//   rate/BVP), 256/s for the rest. Impedance is set for the three models
//   with impedance measurement, Zeroing for the adapters that are zeroed
//   before use; no sensor has a criterion (AlgorithmID 0).
// - Encoder and EncoderProtocol: the channel counts, the protocols each
//   model speaks and the rate of each input, from the protocol classes of
//   the live control; the Zentr inputs run at the rates the channel model
//   gives them (256/s inputs A and D, 32/s the others). An OskrEEG device
//   reports itself as an Aurelon Pro, so it has no model of its own.
// - Algorithm: a row for every algorithm number with a name, named by its
//   language text. The two-input flag is set for the algorithms whose
//   computation reads input 2 and for the ones that compare two signals
//   (coherence, comodulation, phase, asymmetry, pulse transit time, heart
//   rate range); the setting group is the editor page that edits the fields
//   the algorithm's computation reads (below). The input and output types and the phase
//   and reference flags are read nowhere in the suite and stay 0.
namespace {

// ---- Sensors ----------------------------------------------------------------

constexpr int kLastSensorCode = 23;
constexpr double kInputSpanVolts = 2.4 * 1.4142135623730951;

bool HasImpedanceCheck(int code) { return code == 12 || code == 15 || code == 19; }
bool IsZeroedAdapter(int code) { return code == 9 || code == 10 || code == 16 || code == 17; }
bool IsFastSignal(int code) {
  for (int fast : {0, 3, 4, 5, 12, 15, 19})
    if (code == fast) return true;
  return false;
}

struct Range {
  float low = 0;
  float high = 0;
};

// The live control describes a sensor type it has no row for (the HEG
// sensors) as a sensor of unknown type, in its raw unit.
const QZRSensorDescriptor& LiveSensor(int32_t type) {
  if (!CQZRSensor::IsKnownSensorType(type)) type = QZRAPI_SENS_TYPE_UNKNOWN;
  return CQZRSensor::SensorDescriptor(CQZRSensor::GetSensorTypeDescriptorIndex(type));
}

QZRUnitDescriptor LiveUnit(int32_t unitType) {
  constexpr int32_t kVolts = 9, kCounts = 10;  // units of every sensor, in no table
  if (unitType == kVolts || unitType == kCounts) return {unitType, unitType, 1.0, 0.0};
  return CQZRSensor::UnitDescriptor(CQZRSensor::GetUnitTypeDescriptorIndex(unitType));
}

// value = (volts / gain - offset) / unitScale - unitOffset, as the live
// control converts a channel's samples.
Range SensorRange(int code) {
  const QZRSensorDescriptor& sensor = LiveSensor(bridge::MapSensorCodeToType(code));
  const bridge::UnitChoices units{true, false, 0};
  const QZRUnitDescriptor unit = LiveUnit(bridge::UnitTypeForSensorCode(code, units).value_or(sensor.baseUnit));
  const bool alternating = sensor.offset == 0.0;
  const double lowVolts = alternating ? -kInputSpanVolts / 2 : 0.0;
  const double highVolts = alternating ? kInputSpanVolts / 2 : kInputSpanVolts;
  auto value = [&](double volts) {
    const double base = volts / sensor.gain - sensor.offset;
    return static_cast<float>(std::round((base / unit.scale - unit.offset) * 100.0) / 100.0);
  };
  return {value(lowVolts), value(highVolts)};
}

// ---- Encoders and protocols ---------------------------------------------------

struct EncoderRow {
  short id;
  const char16_t* name;
  BYTE channels;
  std::initializer_list<short> protocols;
};

const EncoderRow kEncoders[] = {
    {QZRAPI_ET_CORVIX3, u"Corvix 3", 2, {QZRAPI_PROT_CORVIX3}},
    {QZRAPI_ET_CORVIX3G, u"Corvix 3G", 2, {QZRAPI_PROT_CORVIX3}},
    {QZRAPI_ET_QUORVELPLUS, u"Quorvel Plus", 8,
     {QZRAPI_PROT_VORADORI, QZRAPI_PROT_SOMNEXA, QZRAPI_PROT_BREVANT, QZRAPI_PROT_LUMERIC}},
    {QZRAPI_ET_QUORVEL2, u"Quorvel 2", 8,
     {QZRAPI_PROT_VORADORI, QZRAPI_PROT_SOMNEXA, QZRAPI_PROT_BREVANT, QZRAPI_PROT_LUMERIC}},
    {QZRAPI_ET_AURELON_PRO, u"Aurelon Pro", 8, {QZRAPI_PROT_AURELON_PRO}},
    {QZRAPI_ET_AURELON_FLEX, u"Aurelon Flex", 10, {QZRAPI_PROT_AURELON_FLEX}},
    {QZRAPI_ET_AURELON_CORVIX, u"Aurelon Corvix", 4, {QZRAPI_PROT_AURELON_CORVIX}},
    {QZRAPI_ET_AURELON_PRO5, u"Aurelon Pro 5", 10, {QZRAPI_PROT_AURELON_PRO}},
    {QZRAPI_ET_ZENTR, u"Zentr", 7, {QZRAPI_PROT_ZENTR}},
};

struct ProtocolRow {
  short id;
  const char16_t* name;
  BYTE channels;
  std::array<short, 10> rates;  // inputs A to J
};

const ProtocolRow kProtocols[] = {
    {QZRAPI_PROT_VORADORI, u"Voradori", 8, {200, 200, 20, 20, 20, 20, 20, 20, 0, 0}},
    {QZRAPI_PROT_SOMNEXA, u"Somnexa", 8, {256, 256, 32, 32, 32, 32, 32, 32, 0, 0}},
    {QZRAPI_PROT_BREVANT, u"Brevant", 8, {200, 200, 20, 20, 20, 20, 20, 20, 0, 0}},
    {QZRAPI_PROT_LUMERIC, u"Lumeric", 8, {256, 256, 32, 32, 32, 32, 32, 32, 0, 0}},
    {QZRAPI_PROT_CORVIX3, u"Corvix 3", 2, {20, 20, 0, 0, 0, 0, 0, 0, 0, 0}},
    {QZRAPI_PROT_AURELON_PRO, u"Aurelon Pro", 10, {2048, 2048, 256, 256, 256, 256, 256, 256, 256, 256}},
    {QZRAPI_PROT_AURELON_FLEX, u"Aurelon Flex", 10, {2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048}},
    {QZRAPI_PROT_AURELON_CORVIX, u"Aurelon Corvix", 4, {2048, 2048, 2048, 2048, 0, 0, 0, 0, 0, 0}},
    {QZRAPI_PROT_ZENTR, u"Zentr", 7, {256, 32, 32, 256, 32, 32, 32, 0, 0, 0}},
    {QZRAPI_PROT_OSKREEG, u"OskrEEG", 10, {2048, 2048, 256, 256, 256, 256, 256, 256, 256, 256}},
};

// ---- Algorithms ---------------------------------------------------------------

constexpr int kLastAlgorithm = 111;

bool IsTwoInputAlgorithm(int id) {
  for (int two : {1, 2, 3, 4, 5, 6, 7, 11, 12, 14, 47, 49, 51, 52, 58, 60, 62, 76, 79, 80, 109, 110})
    if (id == two) return true;
  return false;
}

struct Group {
  BYTE group;
  std::initializer_list<int> algorithms;
};

// The setting group names the page of the virtual-channel settings editor
// that edits the algorithm's fields: 1 coefficients and statistics options,
// 2 time periods, reaction tests and heart-beat intervals, 3 options (the
// respiration detectors' fast or slow peak confirmation among them), 4
// calculation factor, 5 frequency bands, 6 smoothing, 7 and 12 filters, 8
// output limit, 9 linear scaling, 10 window functions and item selection,
// 11 event averaging, area under the curve and the electrode sites of the
// Z-score channel, 13 comparators, coherence and NN intervals, 14 slow
// potentials and band measures, 15 time-frequency analysis, 16 generated
// (never edited), 17 choice of type, 18 multi-band processing, 19 Z-score
// thresholds and measures. Groups 3 and 10 show the same page; 3 saves the
// option radios, 10 the window list and the item chosen.
const Group kGroups[] = {
    {1, {1, 2, 3, 4, 11, 48, 55, 86, 89, 96, 106, 107}},
    {2, {35, 36, 61, 72, 73, 84, 94, 102, 105}},
    {3, {23, 24, 25, 26, 27, 37, 38, 46, 49, 56, 76, 92, 95, 109, 110}},
    {4, {15, 53, 58}},
    {5, {30, 31, 32, 33, 50, 66, 75, 81}},
    {6, {9, 16, 17, 42, 45, 90}},
    {7, {19, 20, 99}},
    {8, {21}},
    {9, {18}},
    {10, {28, 29, 63}},
    {11, {54, 57, 59, 65, 71, 83}},
    {12, {22}},
    {13, {5, 12, 47, 77, 78}},
    {14, {51, 52, 62, 79, 80, 97, 98}},
    {15, {67, 68, 69, 70}},
    {16, {64}},
    {17, {40, 108, 111}},
    {18, {10, 13, 14, 82}},
    {19, {87, 101}},
};

BYTE SettingGroup(int id) {
  for (const Group& group : kGroups)
    for (int algorithm : group.algorithms)
      if (algorithm == id) return group.group;
  return 0;
}

// ---- Writing ------------------------------------------------------------------

void AddSensors(CADODatabase& database) {
  for (int code = 0; code <= kLastSensorCode; ++code) {
    const Range range = SensorRange(code);
    AddRow<CRecSensor>(database, [&](CRecSensor& r) {
      r.SensorID = static_cast<short>(code);
      r.SensorType = GetSensorTypeName(code);
      r.SamplingRate = IsFastSignal(code) ? 2048 : 256;
      r.Zeroing = IsZeroedAdapter(code);
      r.Impedance = HasImpedanceCheck(code);
      r.LowLimit = range.low;
      r.HighLimit = range.high;
    });
  }
}

void AddEncoders(CADODatabase& database) {
  for (const EncoderRow& row : kEncoders) {
    AddRow<CRecEncoder>(database, [&](CRecEncoder& r) {
      r.EncoderID = row.id;
      r.EncoderName = row.name;
      r.NumberOfChannels = row.channels;
      r.NumberOfAvailableProtocols = static_cast<BYTE>(row.protocols.size());
      short* protocols[] = {&r.Protocol1ID, &r.Protocol2ID, &r.Protocol3ID, &r.Protocol4ID, &r.Protocol5ID,
                            &r.Protocol6ID, &r.Protocol7ID, &r.Protocol8ID, &r.Protocol9ID, &r.Protocol10ID};
      size_t i = 0;
      for (short protocol : row.protocols) *protocols[i++] = protocol;
    });
  }
}

void AddProtocols(CADODatabase& database) {
  for (const ProtocolRow& row : kProtocols) {
    AddRow<CRecEncoderProtocol>(database, [&](CRecEncoderProtocol& r) {
      r.ProtocolID = row.id;
      r.MaxChannelNumber = row.channels;
      r.ProtocolName = row.name;
      short* rates[] = {&r.RateChannel1, &r.RateChannel2, &r.RateChannel3, &r.RateChannel4, &r.RateChannel5,
                        &r.RateChannel6, &r.RateChannel7, &r.RateChannel8, &r.RateChannel9, &r.RateChannel10};
      for (size_t i = 0; i < row.rates.size(); ++i) *rates[i] = row.rates[i];
    });
  }
}

void AddAlgorithms(CADODatabase& database) {
  for (int id = 1; id <= kLastAlgorithm; ++id) {
    if (AlgorithmNameText(id) == 0) continue;
    AddRow<CRecAlgorithm>(database, [&](CRecAlgorithm& r) {
      r.AlgorithmID = static_cast<short>(id);
      r.AlgorithmName = GetAlgorithmName(id);
      r.TwoInputAlgorithm = IsTwoInputAlgorithm(id);
      r.SettingGroup = SettingGroup(id);
    });
  }
}

}  // namespace

void WriteUnitDatabase(const std::u16string& path) {
  WriteDatabaseTemplate(UnitDatabaseTemplate(), path);
  CADODatabase database;
  if (!database.Open(path.c_str())) throw new CADOException(database.GetLastError(), database.GetLastErrorString());
  AddSensors(database);
  AddEncoders(database);
  AddProtocols(database);
  AddAlgorithms(database);
}
