// Tables of the unit database "QZRUnit.dat": sensors, encoders, encoder protocols and virtual-channel algorithms.
#pragma once

#include "db/CRecordBase.h"

// The list takes its entry macros as parameters, so the declaring macro can expand the same
// columns in more than one way. Each line but the last must end in a backslash, and a line comment
// between entries would swallow the entries after it.
#define REC_SENSOR_COLUMNS(C, Q, A) \
  C(Short, SensorID, 0) \
  C(Text, SensorType, 0) \
  C(Short, SamplingRate, 0) \
  C(Bool, Zeroing, 0) \
  C(Bool, Impedance, 0) \
  C(Single, LowLimit, 0) \
  C(Single, HighLimit, 0) \
  C(Single, CriterionMin, 0) \
  C(Single, CriterionMax, 0) \
  C(Short, AlgorithmID, 0) \
  C(Bool, CheckCriterion, 0)

class CRecSensor : public CRecordBase {
 public:
  explicit CRecSensor(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SENSOR_COLUMNS)
};

// The ten protocol IDs are separate Short columns, not one column with a count of ten;
// ReadStoredRecordRows refuses a class whose column count is not 1.
#define REC_ENCODER_COLUMNS(C, Q, A) \
  C(Short, EncoderID, 0) \
  C(Text, EncoderName, 0) \
  C(Byte, NumberOfChannels, 0) \
  C(Byte, NumberOfAvailableProtocols, 0) \
  C(Short, Protocol1ID, 0) \
  C(Short, Protocol2ID, 0) \
  C(Short, Protocol3ID, 0) \
  C(Short, Protocol4ID, 0) \
  C(Short, Protocol5ID, 0) \
  C(Short, Protocol6ID, 0) \
  C(Short, Protocol7ID, 0) \
  C(Short, Protocol8ID, 0) \
  C(Short, Protocol9ID, 0) \
  C(Short, Protocol10ID, 0)

class CRecEncoder : public CRecordBase {
 public:
  explicit CRecEncoder(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_ENCODER_COLUMNS)
};

#define REC_ENCODER_PROTOCOL_COLUMNS(C, Q, A) \
  C(Short, ProtocolID, 0) \
  C(Byte, MaxChannelNumber, 0) \
  C(Text, ProtocolName, 0) \
  C(Short, RateChannel1, 0) \
  C(Short, RateChannel2, 0) \
  C(Short, RateChannel3, 0) \
  C(Short, RateChannel4, 0) \
  C(Short, RateChannel5, 0) \
  C(Short, RateChannel6, 0) \
  C(Short, RateChannel7, 0) \
  C(Short, RateChannel8, 0) \
  C(Short, RateChannel9, 0) \
  C(Short, RateChannel10, 0)

class CRecEncoderProtocol : public CRecordBase {
 public:
  explicit CRecEncoderProtocol(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_ENCODER_PROTOCOL_COLUMNS)
};

// AlgorithmID has the same kind, Short, as the AlgorithmID column of the sensor list. Bool columns
// such as PhaseSensitive cannot be named as members to ReadStoredRecordRows, because TypeFits
// accepts only Short, Byte, Single and Text.
#define REC_ALGORITHM_COLUMNS(C, Q, A) \
  C(Short, AlgorithmID, 0) \
  C(Text, AlgorithmName, 0) \
  C(Bool, TwoInputAlgorithm, 0) \
  C(Byte, SettingGroup, 0) \
  C(Byte, Input1Type, 0) \
  C(Byte, Input2Type, 0) \
  C(Byte, OutputType, 0) \
  C(Bool, PhaseSensitive, 0) \
  C(Bool, Input2AsReference, 0)

class CRecAlgorithm : public CRecordBase {
 public:
  explicit CRecAlgorithm(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_ALGORITHM_COLUMNS)
};

#define REC_SENSOR_MODE_COLUMNS(C, Q, A) \
  C(Key, SensorModeID, 0) \
  C(Short, SensorID, 0) \
  C(Short, SensorMode, 0) \
  C(Text, SensorModeName, 0)

class CRecSensorMode : public CRecordBase {
 public:
  // This is the one list here with a Key column, so its constructor passes the caller's choice
  // about storing the key on to the base; the other classes use the base's one-argument
  // constructor.
  CRecSensorMode(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_SENSOR_MODE_COLUMNS)
};
