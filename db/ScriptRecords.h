// Tables of a script (".prt") and of its session working copy "Protocol.dat", with the run tables, and the seed tables of the session settings file that are keyed by activity.
#pragma once

#include "db/CRecordBase.h"

#define REC_PROTOCOL_COLUMNS(C, Q, A) \
  C(Key, ProtocolID, 0) \
  C(Text, Description, 0) \
  C(Single, Duration, 0) \
  C(Short, NumberOfActivities, 0) \
  C(Text, ChannelSet, 0) \
  C(Bool, TestActivity, 0) \
  C(Date, DateModified, 0) \
  C(Text, Category, 50) \
  C(Text, ExcelFileName, 0) \
  C(Text, ExportFileName, 0) \
  C(Bool, AutoExcelLaunch, 0) \
  C(Short, ExportType, 2) \
  C(Short, ExportHeader, -1) \
  C(Text, MainBitmap, 0) \
  C(Bool, KeepRatio, 0) \
  C(Text, SuiteName, 50) \
  C(Bool, VovuVererAutoLaunch, 0) \
  C(Text, VovuVererExportFileName, 0)

class CRecProtocol : public CRecordBase {
 public:
  CRecProtocol(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_PROTOCOL_COLUMNS)
};

#define REC_ACTIVITY_COLUMNS(C, Q, A) \
  C(Auto, ActivityID, 0) \
  C(Short, ActivityNumber, 0) \
  C(Text, Description, 0) \
  C(Single, Duration, 0) \
  C(Short, NumberOfCycles, 0) \
  C(Single, CycleDuration, 0) \
  C(Short, NumberOfSteps, 0) \
  C(Short, ActivityType, 0) \
  C(Bool, ShowContinueRepeat, 0)

class CRecActivity : public CRecordBase {
 public:
  explicit CRecActivity(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_ACTIVITY_COLUMNS)
};

#define REC_STEP_COLUMNS(C, Q, A) \
  C(Auto, StepID, 0) \
  C(Short, ActivityNumber, 0) \
  C(Short, StepNumber, 0) \
  C(Text, Description, 0) \
  C(Single, Duration, 0) \
  C(Text, Voice, 0) \
  C(Byte, ScreenType, 0) \
  C(Text, TextPrompt, 0) \
  C(Text, InstrumentScreen, 0) \
  C(Short, NumberOfPrompts, 0) \
  C(Bool, ConditionalStep, 0) \
  C(Short, BooleanOperator1, 0) \
  C(Short, Condition1Channel, 0) \
  C(Short, Condition1, 0) \
  C(Single, Threshold1, 0) \
  C(Short, BooleanOperator2, 0) \
  C(Short, Condition2Channel, 0) \
  C(Short, Condition2, 0) \
  C(Single, Threshold2, 0) \
  C(Short, BooleanOperator3, 0) \
  C(Short, Condition3Channel, 0) \
  C(Short, Condition3, 0) \
  C(Single, Threshold3, 0) \
  C(Short, JumpToActivity, 0) \
  C(Short, StepType, 0) \
  C(Bool, CheckBloodPressure, 0) \
  C(Bool, EarlyEndingStep, 0) \
  C(Short, BooleanChannel, 0) \
  C(Short, StepEndEventType, 0)

class CRecStep : public CRecordBase {
 public:
  explicit CRecStep(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_STEP_COLUMNS)
};

#define REC_PROMPT_COLUMNS(C, Q, A) \
  C(Auto, PromptID, 0) \
  C(Short, ActivityNumber, 0) \
  C(Short, StepNumber, 0) \
  C(Short, PromptNumber, 0) \
  C(Single, Duration, 0) \
  C(Text, Voice, 0) \
  C(Text, TextPrompt, 0) \
  C(Text, InstrumentScreen, 0)

class CRecPrompt : public CRecordBase {
 public:
  explicit CRecPrompt(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PROMPT_COLUMNS)
};

#define REC_STATISTIC_COLUMNS(C, Q, A) \
  C(Key, StatisticID, 0) \
  C(Short, ActivityNumber, 0) \
  C(Short, StepNumber, 0) \
  C(Short, VirtualChannelNumber, 0) \
  C(Text, ChannelDescription, 80) \
  C(Short, AlgorithmID, 0) \
  C(Short, ItemIndex, 0)

class CRecStatistic : public CRecordBase {
 public:
  CRecStatistic(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_STATISTIC_COLUMNS)
};

#define REC_INTER_STEP_STATISTICS_COLUMNS(C, Q, A) \
  C(Key, StatisticNumber, 0) \
  C(Text, StatisticDescription, 40) \
  C(Short, ActivityNumber, 0) \
  C(Short, StartStepNumber, 0) \
  C(Short, LastIncludedStepNumber, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 40) \
  C(Short, BaseStatisticID, 0) \
  C(Bool, FromPreviousCycle, 0) \
  C(Single, ThresholdValue, 0) \
  C(Byte, AlgorithmID, 0) \
  C(Text, AlgorithmDescription, 40) \
  C(Byte, OutputType, 0) \
  C(Int, TrendColor, 0)

class CRecInterStepStatistics : public CRecordBase {
 public:
  CRecInterStepStatistics(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_INTER_STEP_STATISTICS_COLUMNS)
};

#define REC_TREND_REPORTS_COLUMNS(C, Q, A) \
  C(Key, ReportID, 0) \
  C(Text, ReportDescription, 0) \
  C(Byte, ReportType, 0)

class CRecTrendReports : public CRecordBase {
 public:
  CRecTrendReports(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_TREND_REPORTS_COLUMNS)
};

#define REC_TRENDS_COLUMNS(C, Q, A) \
  C(Key, TrendID, 0) \
  C(Int, ReportID, 0) \
  C(Short, VChannelNumber, 0) \
  C(Text, VChannelDescription, 80) \
  C(Int, TrendColor, 0) \
  C(Bool, InterStepStatistic, 0) \
  C(Short, AlgorithmID, 0) \
  C(Short, ItemIndex, 0)

class CRecTrends : public CRecordBase {
 public:
  CRecTrends(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_TRENDS_COLUMNS)
};

#define REC_TREND_POINTS_COLUMNS(C, Q, A) \
  C(Key, PointID, 0) \
  C(Int, ReportID, 0) \
  C(Int, TrendID, 0) \
  C(Short, ActivityNumber, 0) \
  C(Short, StepNumber, 0)

class CRecTrendPoints : public CRecordBase {
 public:
  CRecTrendPoints(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_TREND_POINTS_COLUMNS)
};

#define REC_TRANSITION_COLUMNS(C, Q, A) \
  C(Short, Activity, 0) \
  C(Short, JumpedTo, 0)

class CRecTransition : public CRecordBase {
 public:
  explicit CRecTransition(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_TRANSITION_COLUMNS)
};

#define REC_PROTOCOL_INFO_COLUMNS(C, Q, A) \
  C(Int, ClientID, 0) \
  C(Int, SessionID, 0) \
  C(Text, ProtocolFileName, 0) \
  C(Single, Duration, 0)

class CRecProtocolInfo : public CRecordBase {
 public:
  explicit CRecProtocolInfo(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PROTOCOL_INFO_COLUMNS)
};

#define REC_ACTIVITY_CYCLES_COLUMNS(C, Q, A) \
  C(Short, ActivityNumber, 0) \
  C(Text, ActivityDescription, 0) \
  C(Short, NumberOfCycles, 0) \
  C(Single, ActivityDuration, 0)

class CRecActivityCycles : public CRecordBase {
 public:
  explicit CRecActivityCycles(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_ACTIVITY_CYCLES_COLUMNS)
};

#define REC_STEP_DURATIONS_COLUMNS(C, Q, A) \
  C(Short, ActivityNumber, 0) \
  C(Short, StepNumber, 0) \
  C(Single, StepDuration, 0) \
  C(Text, StepDescription, 0) \
  C(Byte, StepType, 0) \
  C(Text, ScreenName, 0) \
  C(Bool, ConditionalStep, 0) \
  C(Single, Threshold1, 0) \
  C(Single, Threshold2, 0) \
  C(Single, Threshold3, 0)

class CRecStepDurations : public CRecordBase {
 public:
  explicit CRecStepDurations(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_STEP_DURATIONS_COLUMNS)
};

#define REC_PROMPT_DURATIONS_COLUMNS(C, Q, A) \
  C(Short, ActivityNumber, 0) \
  C(Short, StepNumber, 0) \
  C(Short, PromptNumber, 0) \
  C(Single, PromptDuration, 0) \
  C(Memo, TextPrompt, 0) \
  C(Text, ScreenName, 0)

class CRecPromptDurations : public CRecordBase {
 public:
  explicit CRecPromptDurations(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_PROMPT_DURATIONS_COLUMNS)
};

#define REC_SCREEN_SEEDS_COLUMNS(C, Q, A) \
  C(Auto, ScreenSeedID, 0) \
  C(Text, ScreenFileName, 0) \
  C(Int, Seed, 0) \
  C(Short, ActivityNumber, 0)

class CRecScreenSeeds : public CRecordBase {
 public:
  explicit CRecScreenSeeds(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SCREEN_SEEDS_COLUMNS)
};

#define REC_VC_SEEDS_COLUMNS(C, Q, A) \
  C(Auto, VCSeedID, 0) \
  C(Short, ActivityNumber, 0) \
  C(Short, VChannelNumber, 0) \
  C(Int, Seed, 0)

class CRecVCSeeds : public CRecordBase {
 public:
  explicit CRecVCSeeds(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_VC_SEEDS_COLUMNS)
};

#define REC_ACTIVITY_TYPE_COLUMNS(C, Q, A) \
  C(Short, TypeID, 0) \
  C(Text, Description, 0)

class CRecActivityType : public CRecordBase {
 public:
  explicit CRecActivityType(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_ACTIVITY_TYPE_COLUMNS)
};

#define REC_STEP_TYPE_COLUMNS(C, Q, A) \
  C(Short, TypeID, 0) \
  C(Text, Description, 0)

class CRecStepType : public CRecordBase {
 public:
  explicit CRecStepType(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_STEP_TYPE_COLUMNS)
};
