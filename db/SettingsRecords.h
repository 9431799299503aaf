// Tables of the session settings files ("SettingsTemp.dat", a session's "Settings.dat"), of favourites (".fvr") and of "Labels.dat".
#pragma once

#include "db/CRecordBase.h"

// Describes tables as macro lists of columns, and builds one record class on CRecordBase from each
// list. An entry such as C(Text, Location, 50) gives a kind, a column name and a number; the list
// does not say what becomes of them, since C is itself a macro handed in by whoever expands the
// list. AURELON_RECORD_DECLARE receives the list's name inside the class, so a column is added or
// changed in the list alone. The constructors only pass the database pointer, and for two classes
// a key flag, to the base.
#define REC_SESSION_SETTINGS_COLUMNS(C, Q, A) \
  C(Auto, SettingID, 0) \
  C(Byte, ODScreenNumber, 0) \
  C(Text, ODChannelSetFileName, 0) \
  C(Text, ODScreen1FileName, 0) \
  C(Text, ODScreen2FileName, 0) \
  C(Text, ODScreen3FileName, 0) \
  C(Text, ODScreen4FileName, 0) \
  C(Text, ODScreen5FileName, 0) \
  C(Byte, RRScreenNumber, 0) \
  C(Text, RRChannelSetFileName, 0) \
  C(Text, RRScreen1FileName, 0) \
  C(Text, RRScreen2FileName, 0) \
  C(Text, RRScreen3FileName, 0) \
  C(Text, RRScreen4FileName, 0) \
  C(Text, RRScreen5FileName, 0) \
  C(Text, ScriptFileName, 0) \
  C(Text, ReviewScriptFileName, 0) \
  C(Text, ExcelFileName, 0) \
  C(Text, ExportFileName, 0) \
  C(Bool, AutoExcelLaunch, 0) \
  C(Bool, AutoRejection, 0) \
  C(Text, VovuVererExportFileName, 0)

class CRecSessionSettings : public CRecordBase {
 public:
  // explicit keeps a bare CADODatabase pointer from turning silently into a record where one is
  // expected.
  explicit CRecSessionSettings(CADODatabase* database) : CRecordBase(database) {}
  // The list is passed by name, without arguments, so that the macro can expand it with a C, Q and
  // A of its own. These lists use only C, but an expansion must still supply all three.
  AURELON_RECORD_DECLARE(REC_SESSION_SETTINGS_COLUMNS)
};

// StatisticID is of kind Key, where SettingID above is Auto. In this header the lists with a Key
// column belong to the classes whose constructors take skipKeyOnStore.
#define REC_OD_STATISTICS_COLUMNS(C, Q, A) \
  C(Key, StatisticID, 0) \
  C(Short, VirtualChannelNumber, 0) \
  C(Text, ChannelDescription, 80) \
  C(Int, TrendColor, 0) \
  C(Bool, Review, 0) \
  C(Short, AlgorithmID, 0) \
  C(Short, ItemIndex, 0)

class CRecODStatistics : public CRecordBase {
 public:
  // The flag has no default, so whoever creates the record must decide about the key.
  CRecODStatistics(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_OD_STATISTICS_COLUMNS)
};

#define REC_REJECTION_COLUMNS(C, Q, A) \
  C(Auto, RejectionID, 0) \
  C(Byte, Type, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 0) \
  C(Bool, Condition, 0) \
  C(Single, ThresholdValue, 0) \
  C(Bool, Scope, 0) \
  C(Bool, Bipolar, 0)

class CRecRejection : public CRecordBase {
 public:
  explicit CRecRejection(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_REJECTION_COLUMNS)
};

#define REC_SENSOR_LOCATIONS_COLUMNS(C, Q, A) \
  C(Short, PChannelNumber, 0) \
  C(Text, Location, 50)

class CRecSensorLocations : public CRecordBase {
 public:
  explicit CRecSensorLocations(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SENSOR_LOCATIONS_COLUMNS)
};

// PChannelNumber has the same name and kind as in the sensor locations list; change both together
// if rows are to be matched on it.
#define REC_PHYS_CH_CRITERIONS_COLUMNS(C, Q, A) \
  C(Short, PChannelNumber, 0) \
  C(Short, SensorID, 0) \
  C(Single, LowLimit, 0) \
  C(Single, HighLimit, 0) \
  C(Single, CriterionMin, 0) \
  C(Single, CriterionMax, 0) \
  C(Short, AlgorithmID, 0) \
  C(Bool, CheckCriterion, 0)

class CRecPhysChCriterions : public CRecordBase {
 public:
  explicit CRecPhysChCriterions(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PHYS_CH_CRITERIONS_COLUMNS)
};

#define REC_CHANNEL_SET_NAME_COLUMNS(C, Q, A) \
  C(Text, ChannelSetName, 0)

class CRecChannelSetName : public CRecordBase {
 public:
  explicit CRecChannelSetName(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_CHANNEL_SET_NAME_COLUMNS)
};

// AlgorithmID is a Byte here but a Short in the statistics and criterion lists, so a value above
// 255 fits there and not here.
#define REC_VC_SETTINGS_COLUMNS(C, Q, A) \
  C(Short, VChannelNumber, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Text, AlgorithmName, 0) \
  C(Bool, Input2, 0) \
  C(Single, Constant2, 0) \
  C(Byte, SettingGroup, 0) \
  C(Single, InputMin, 0) \
  C(Single, InputMax, 0) \
  C(Single, OutputMin, 0) \
  C(Single, OutputMax, 0) \
  C(Text, OutputUnit, 0) \
  C(Single, TimePeriod, 0) \
  C(Single, LowCutoffFrequency, 0) \
  C(Single, HighCutoffFrequency, 0) \
  C(Byte, Order, 0) \
  C(Single, Coefficient1, 0) \
  C(Single, Coefficient2, 0) \
  C(Short, AveragingFactor, 0) \
  C(Byte, Option, 0) \
  C(Byte, Type, 0) \
  C(Single, Ripple, 0) \
  C(Single, Damping, 0) \
  C(Short, NumberOfFilterCoefficients, 0)

class CRecVCSettings : public CRecordBase {
 public:
  explicit CRecVCSettings(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_VC_SETTINGS_COLUMNS)
};

// The 19 columns from ODScreenNumber to AutoExcelLaunch repeat those of the session settings, in
// the same order. After them the lists part: DateModified comes before AutoRejection here, and
// VovuVererExportFileName is absent. Screens are columns, not rows, so a sixth one needs a new
// entry in both lists.
#define REC_PRESET_INFO_COLUMNS(C, Q, A) \
  C(Key, PresetID, 0) \
  C(Bool, OpenSession, 0) \
  C(Text, Description, 0) \
  C(Text, Category, 0) \
  C(Byte, ODScreenNumber, 0) \
  C(Text, ODChannelSetFileName, 0) \
  C(Text, ODScreen1FileName, 0) \
  C(Text, ODScreen2FileName, 0) \
  C(Text, ODScreen3FileName, 0) \
  C(Text, ODScreen4FileName, 0) \
  C(Text, ODScreen5FileName, 0) \
  C(Byte, RRScreenNumber, 0) \
  C(Text, RRChannelSetFileName, 0) \
  C(Text, RRScreen1FileName, 0) \
  C(Text, RRScreen2FileName, 0) \
  C(Text, RRScreen3FileName, 0) \
  C(Text, RRScreen4FileName, 0) \
  C(Text, RRScreen5FileName, 0) \
  C(Text, ScriptFileName, 0) \
  C(Text, ReviewScriptFileName, 0) \
  C(Text, ExcelFileName, 0) \
  C(Text, ExportFileName, 0) \
  C(Bool, AutoExcelLaunch, 0) \
  C(Date, DateModified, 0) \
  C(Bool, AutoRejection, 0) \
  C(Text, SuiteName, 50)

class CRecPresetInfo : public CRecordBase {
 public:
  CRecPresetInfo(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_PRESET_INFO_COLUMNS)
};

// LabelID is a plain Short, neither Key nor Auto, so the list itself does not mark it as the
// table's key.
#define REC_PRE_DEFINED_LABELS_COLUMNS(C, Q, A) \
  C(Short, LabelID, 0) \
  C(Text, LabelText, 0)

class CRecPreDefinedLabels : public CRecordBase {
 public:
  explicit CRecPreDefinedLabels(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PRE_DEFINED_LABELS_COLUMNS)
};
