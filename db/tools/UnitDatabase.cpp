#include "db/UnitDatabase.h"

#include "db/DatabaseTemplates.h"
#include "db/UnitRecords.h"

// The rows below are assembled from what the rest of the suite says of the
// maker's units. Where a column's value is not known yet it is left 0 and
// the row group says so, to be completed as the subsystems that read the
// columns are built:
// - Sensor: limits, criteria, sample rates and the criterion algorithm are
//   not known for any sensor (0); Impedance is set for the three models
//   with impedance measurement, Zeroing for the force, goniometer and
//   inclinometer adapters that are zeroed before use.
// - Encoder: channel counts and supported protocols are not known (0).
// - EncoderProtocol: channel counts and the rate of each channel position
//   are not known (0).
// - Algorithm: only the algorithms whose setting group the settings
//   dialogs name are listed; their input and output types and the
//   two-input, phase and reference flags are not known (0).
namespace {

struct SensorRow {
  short id;
  const char16_t* type;
  bool zeroing;
  bool impedance;
};

constexpr SensorRow kSensors[] = {
    {0, u"EMG", false, false},
    {1, u"EMG (second model)", false, false},
    {2, u"EMG (third model)", false, false},
    {3, u"EEG", false, false},
    {4, u"ECG", false, false},
    {5, u"Heart rate / BVP", false, false},
    {6, u"Skin conductance", false, false},
    {7, u"Temperature", false, false},
    {8, u"Respiration", false, false},
    {9, u"Goniometer adapter", true, false},
    {10, u"Force sensor adapter", true, false},
    {11, u"Voltage isolator", false, false},
    {12, u"EEG with impedance measurement", false, true},
    {13, u"EMG trainer internal sensor", false, false},
    {14, u"Audio-video synchronisation", false, false},
    {15, u"EEG with impedance measurement (second model)", false, true},
    {16, u"Force", true, false},
    {17, u"Inclinometer", true, false},
    {18, u"Current", false, false},
    {19, u"EMG with impedance measurement", false, true},
    {20, u"Passive infrared HEG", false, false},
    {21, u"Wireless three-axis movement", false, false},
    {22, u"HEG infrared", false, false},
    {23, u"HEG red", false, false},
};

struct NamedRow {
  short id;
  const char16_t* name;
};

constexpr NamedRow kEncoders[] = {
    {1, u"Corvix 3"}, {2, u"Corvix 3G"}, {3, u"Quorvel Plus"}, {4, u"Quorvel 2"}, {5, u"Aurelon Pro"},
    {6, u"Aurelon Flex"}, {7, u"Aurelon Corvix"}, {9, u"Aurelon Pro 5"}, {10, u"Zentr"},
};

constexpr NamedRow kProtocols[] = {
    {1, u"Voradori"}, {2, u"Somnexa"}, {3, u"Brevant"}, {4, u"Lumeric"}, {5, u"Corvix 3"},
    {6, u"Aurelon Pro"}, {7, u"Aurelon Flex"}, {9, u"Aurelon Corvix"}, {10, u"Zentr"}, {11, u"OskrEEG"},
};

struct AlgorithmRow {
  short id;
  const char16_t* name;
  BYTE settingGroup;
};

constexpr AlgorithmRow kAlgorithms[] = {
    {5, u"Algorithm 5", 13},     {12, u"Algorithm 12", 13},  {23, u"Minimum", 0},
    {24, u"Maximum", 0},         {25, u"Mean", 0},           {26, u"Standard deviation", 0},
    {27, u"Variance", 0},        {28, u"Algorithm 28", 3},   {46, u"Variability", 0},
    {47, u"Algorithm 47", 13},   {53, u"Algorithm 53", 4},   {54, u"Algorithm 54", 11},
    {56, u"Algorithm 56", 4},    {57, u"Z-score", 4},        {58, u"Algorithm 58", 4},
    {59, u"Algorithm 59", 11},   {63, u"Algorithm 63", 3},   {65, u"Area under the curve", 11},
    {67, u"Algorithm 67", 15},   {68, u"Algorithm 68", 15},  {69, u"Algorithm 69", 15},
    {70, u"Algorithm 70", 15},   {71, u"Algorithm 71", 11},  {72, u"Algorithm 72", 2},
    {73, u"Algorithm 73", 2},    {77, u"Algorithm 77", 3},   {78, u"Algorithm 78", 13},
    {84, u"Algorithm 84", 2},    {86, u"Algorithm 86", 1},   {89, u"Algorithm 89", 1},
    {90, u"Algorithm 90", 6},    {95, u"Blood pressure", 0}, {102, u"Algorithm 102", 2},
    {105, u"Algorithm 105", 2},  {106, u"Algorithm 106", 1}, {107, u"Algorithm 107", 1},
};

// Adds one row through a record of the table; fill sets its members.
template <class Record, class Fill>
void AddRow(CADODatabase& database, Fill&& fill) {
  Record record(&database);
  record.OpenTable(CADORecordset::openTable, false);
  record.AddNew();
  fill(record);
  record.Update();
  record.Close();
}

}  // namespace

void AddUnitRows(CADODatabase& database) {
  for (const SensorRow& row : kSensors) {
    AddRow<CRecSensor>(database, [&](CRecSensor& r) {
      r.SensorID = row.id;
      r.SensorType = row.type;
      r.Zeroing = row.zeroing;
      r.Impedance = row.impedance;
    });
  }
  for (const NamedRow& row : kEncoders) {
    AddRow<CRecEncoder>(database, [&](CRecEncoder& r) {
      r.EncoderID = row.id;
      r.EncoderName = row.name;
    });
  }
  for (const NamedRow& row : kProtocols) {
    AddRow<CRecEncoderProtocol>(database, [&](CRecEncoderProtocol& r) {
      r.ProtocolID = row.id;
      r.ProtocolName = row.name;
    });
  }
  for (const AlgorithmRow& row : kAlgorithms) {
    AddRow<CRecAlgorithm>(database, [&](CRecAlgorithm& r) {
      r.AlgorithmID = row.id;
      r.AlgorithmName = row.name;
      r.SettingGroup = row.settingGroup;
    });
  }
}

void WriteUnitDatabase(const std::u16string& path) {
  WriteDatabaseTemplate(UnitDatabaseTemplate(), path);
  CADODatabase database;
  if (!database.Open(path.c_str())) throw new CADOException(database.GetLastError(), database.GetLastErrorString());
  AddUnitRows(database);
}
