// Tables of a channel-set file (".chs") and its stored query VirtChanSett.
#pragma once

#include "db/CRecordBase.h"

#define REC_CHANNEL_SET_INFO_COLUMNS(C, Q, A) \
  C(Key, SetID, 0) \
  C(Text, Description, 0) \
  C(Byte, NumberOfEncoders, 0) \
  C(Byte, EncoderID, 0) \
  C(Byte, ProtocolID, 0) \
  C(Short, Encoder1PhysChanStatus, 0) \
  C(Short, Encoder2PhysChanStatus, 0) \
  C(Short, Encoder3PhysChanStatus, 0) \
  C(Short, Encoder4PhysChanStatus, 0) \
  C(Date, DateModified, 0) \
  C(Text, Category, 50) \
  C(Text, SuiteName, 50) \
  C(Short, GenericEncoderID_1, -1)

class CRecChannelSetInfo : public CRecordBase {
 public:
  CRecChannelSetInfo(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_CHANNEL_SET_INFO_COLUMNS)
};

#define REC_PHYS_CHAN_COLUMNS(C, Q, A) \
  C(Short, PChannelNumber, 0) \
  C(Byte, EncoderNumber, 0) \
  C(Text, EncoderChannel, 0) \
  C(Text, Description, 0) \
  C(Short, SensorType, 0) \
  C(Short, SamplingRate, 0) \
  C(Single, LowLimit, 0) \
  C(Single, HighLimit, 0) \
  C(Single, Criterion, 0) \
  C(Short, SensorMode, 0)

class CRecPhysChan : public CRecordBase {
 public:
  explicit CRecPhysChan(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PHYS_CHAN_COLUMNS)
};

#define REC_VIRT_CHAN_COLUMNS(C, Q, A) \
  C(Short, VChannelNumber, 0) \
  C(Text, Description, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, Input1, 0) \
  C(Short, Input2, 0) \
  C(Single, Constant2, 0) \
  C(Byte, OutputType, 0) \
  C(Int, TrendColor, 0) \
  C(Bool, StatisticalChannel, 0) \
  C(Short, InputSamplingRate, 0) \
  C(Short, SamplingRate, 0)

class CRecVirtChan : public CRecordBase {
 public:
  explicit CRecVirtChan(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_VIRT_CHAN_COLUMNS)
};

#define REC_ALG_SETTINGS_COLUMNS(C, Q, A) \
  C(Short, VChannelNumber, 0) \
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

class CRecAlgSettings : public CRecordBase {
 public:
  explicit CRecAlgSettings(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_ALG_SETTINGS_COLUMNS)
};

#define REC_CHANNEL_BANDS_COLUMNS(C, Q, A) \
  C(Auto, ChannelBandID, 0) \
  C(Short, VChannelNumber, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, BandNumber, 0) \
  C(Single, BandLCF, 0) \
  C(Single, BandHCF, 0) \
  C(Single, BandGain, 0) \
  C(Bool, OptionSelection, 0)

class CRecChannelBands : public CRecordBase {
 public:
  explicit CRecChannelBands(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_CHANNEL_BANDS_COLUMNS)
};

#define REC_VIRT_CHAN_SETT_COLUMNS(C, Q, A) \
  Q(Short, VirtualChannels, VChannelNumber) \
  C(Text, Description, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Short, Input1, 0) \
  C(Short, Input2, 0) \
  C(Single, Constant2, 0) \
  C(Byte, OutputType, 0) \
  C(Int, TrendColor, 0) \
  C(Bool, StatisticalChannel, 0) \
  C(Short, InputSamplingRate, 0) \
  C(Short, SamplingRate, 0) \
  Q(Short, AlgorithmSettings, VChannelNumber) \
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

class CRecVirtChanSett : public CRecordBase {
 public:
  explicit CRecVirtChanSett(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_VIRT_CHAN_SETT_COLUMNS)
};

#define REC_GENERAL_CONSTANT_COLUMNS(C, Q, A) \
  C(Short, ConstantNumber, 0) \
  C(Text, Description, 40) \
  C(Single, Value, 0)

class CRecGeneralConstant : public CRecordBase {
 public:
  explicit CRecGeneralConstant(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_GENERAL_CONSTANT_COLUMNS)
};

#define REC_ARRAY_ITEM_COLORS_COLUMNS(C, Q, A) \
  C(Auto, ChanneItemID, 0) \
  C(Short, VChannelNumber, 0) \
  C(Short, ItemIndex, 0) \
  C(Int, TrendColor, 0)

class CRecArrayItemColors : public CRecordBase {
 public:
  explicit CRecArrayItemColors(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_ARRAY_ITEM_COLORS_COLUMNS)
};
