// Tables of the client databases ("csdb.qzr", a client's "ClSn.dat", "Clients.dat") and of the home-trainer database.
#pragma once

#include "db/CRecordBase.h"

#define REC_CLIENTS_COLUMNS(C, Q, A) \
  C(Key, ClientID, 0) \
  C(Text, FirstName, 0) \
  C(Text, LastName, 0) \
  C(Date, BirthDate, 0) \
  C(Text, Sex, 0) \
  C(Text, Address, 0) \
  C(Text, City, 0) \
  C(Text, State, 0) \
  C(Text, PostalCode, 0) \
  C(Text, Country, 0) \
  C(Text, HomePhone, 0) \
  C(Text, WorkPhone, 0) \
  C(Text, SSN, 0) \
  C(Text, Diagnosis, 0) \
  C(Text, ReferredBy, 0) \
  C(Text, InsuranceType, 0) \
  C(Text, InsuranceCompany, 0) \
  C(Text, InsuranceAddress, 0) \
  C(Text, InsuranceCity, 0) \
  C(Text, InsuranceState, 0) \
  C(Text, InsuranceZIP, 0) \
  C(Text, InsuranceCountry, 0) \
  C(Text, InsurancePhone, 0) \
  C(Text, InsuranceContact, 0) \
  C(Text, InsuranceGroupClaimNum, 0) \
  C(Text, InsuredSSN, 0) \
  C(Memo, MedicalHistory, 0) \
  C(Memo, SurgicalHistory, 0) \
  C(Memo, Medications, 0) \
  C(Memo, Allergies, 0) \
  C(Date, DateofOnset, 0) \
  C(Memo, CourseSinceOnset, 0) \
  C(Memo, Notes, 0) \
  C(Int, LastSessionID, 0) \
  C(Date, LastSessionDate, 0) \
  C(Date, DateCreated, 0) \
  C(Date, DateModified, 0) \
  C(Bool, Archived, 0) \
  C(Text, ClinicID, 0) \
  C(Text, ArchivePath, 0)

class CRecClients : public CRecordBase {
 public:
  CRecClients(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_CLIENTS_COLUMNS)
};

#define REC_SESSIONS_COLUMNS(C, Q, A) \
  C(Int, ClientID, 0) \
  C(Int, SessionID, 0) \
  C(Date, DateTime, 0) \
  C(Text, FileName, 0) \
  C(Single, Duration, 0) \
  C(Text, CPTCode, 0) \
  C(Bool, FullSaving, 1) \
  C(Bool, OpenSession, 0) \
  C(Text, Description, 0) \
  C(Text, Screen1FileName, 0) \
  C(Text, Screen2FileName, 0) \
  C(Text, Screen3FileName, 0) \
  C(Text, Screen4FileName, 0) \
  C(Text, Screen5FileName, 0) \
  C(Memo, Notes, 0) \
  C(Bool, FavouriteBased, 0) \
  C(Text, FavouriteFileName, 0) \
  C(Int, PrescriptionID, 0) \
  C(Bool, IsReported, 0) \
  C(Short, TemporaryMarkerVChannel, 0) \
  C(Short, TemporaryMarkerCondition, 0)

class CRecSessions : public CRecordBase {
 public:
  explicit CRecSessions(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SESSIONS_COLUMNS)
};

#define REC_SETTINGS_COLUMNS(C, Q, A) \
  C(Short, InactivityPeriod, 0) \
  C(Bool, Confidential, 0) \
  C(Text, ArchivePath, 0) \
  C(Text, ExportPath, 0) \
  C(Byte, ODScreenNumber, 0) \
  C(Text, ODChannelSetFileName, 0) \
  C(Text, ODScreen1FileName, 0) \
  C(Text, ODScreen2FileName, 0) \
  C(Text, ODScreen3FileName, 0) \
  C(Text, ODScreen4FileName, 0) \
  C(Text, ODScreen5FileName, 0) \
  C(Text, Encoder1SerialNumber, 0) \
  C(Text, Encoder2SerialNumber, 0) \
  C(Text, Encoder3SerialNumber, 0) \
  C(Text, Encoder4SerialNumber, 0) \
  C(Byte, RRScreenNumber, 0) \
  C(Text, RRChannelSetFileName, 0) \
  C(Text, RRScreen1FileName, 0) \
  C(Text, RRScreen2FileName, 0) \
  C(Text, RRScreen3FileName, 0) \
  C(Text, RRScreen4FileName, 0) \
  C(Text, RRScreen5FileName, 0) \
  C(Bool, TraceMode, 0) \
  C(Bool, Sound, 0) \
  C(Bool, TemperatureScale, 0) \
  C(Text, ClinicLabel, 0) \
  C(Bool, NotchFilters, 0) \
  C(Bool, NotchEEG, 0) \
  C(Bool, NotchEKG, 0) \
  C(Bool, NotchEMG, 0) \
  C(Int, LastClientID, 0) \
  C(Bool, ShowAll, 1) \
  C(Bool, PictureView, 0) \
  C(Text, ExportClientPath, 0) \
  C(Text, ScriptFileName, 0) \
  C(Int, UserID, 0) \
  C(Short, AlgoUnits, 0) \
  C(Short, StimUnits, 0) \
  C(Bool, ShowFileNames, 0) \
  C(Byte, StartOption, 0) \
  C(Bool, ShowVerificationOnStart, 1) \
  C(Short, NumberOfEncoders, 0) \
  C(Short, EncoderProtocolID, -1) \
  C(Short, ChannelSetEncoderID, -1) \
  C(Short, EncoderID1, -1) \
  C(Short, EncoderID2, -1) \
  C(Short, EncoderID3, -1) \
  C(Short, EncoderID4, -1) \
  C(Bool, ExportHeader, 0) \
  C(Bool, VideoSound, 0) \
  C(Text, ReviewScriptFileName, 0) \
  C(Text, FavouriteFileName, 0) \
  C(Bool, NotShowFileNamesPopup, 0) \
  C(Int, FileTextFormat, 0) \
  C(Int, Status, 0) \
  C(Short, GraphScale, 0) \
  C(Short, TrendScale, 0) \
  C(Short, GraphOriginalSize, 0) \
  C(Short, TrendOriginalSize, 0) \
  C(Short, GraphSideBySide, 0) \
  C(Short, TrendSideBySide, 0) \
  C(Int, ONColor, 0) \
  C(Int, OFFColor, 0) \
  C(Bool, MultiSettingMessage, 1) \
  C(Bool, ODMultiSetting, 0) \
  C(Short, UserEventStyle, 7) \
  C(Short, UserEventThickness, 1) \
  C(Short, ActivityEventStyle, 2) \
  C(Short, ActivityEventThickness, 1) \
  C(Short, StepEventStyle, 6) \
  C(Short, StepEventThickness, 1) \
  C(Short, PhaseEventStyle, 5) \
  C(Short, PhaseEventThickness, 1) \
  C(Short, PauseEventStyle, 3) \
  C(Short, PauseEventThickness, 1) \
  C(Short, ScreenChangeEventStyle, 4) \
  C(Short, ScreenChangeEventThickness, 1) \
  C(Short, TempONEventStyle, 7) \
  C(Short, TempONEventThickness, 1) \
  C(Short, TempOFFEventStyle, 3) \
  C(Short, TempOFFEventThickness, 1) \
  C(Short, AreaINEventStyle, 6) \
  C(Short, AreaINEventThickness, 1) \
  C(Short, AreaOUTEventStyle, 5) \
  C(Short, AreaOUTEventThickness, 1) \
  C(Short, NewSettingEventStyle, 4) \
  C(Short, NewSettingEventThickness, 1) \
  C(Short, AVSyncEventStyle, 2) \
  C(Short, AVSyncEventThickness, 1) \
  C(Single, MinTimeBetweenIdenticalEvents, 0) \
  C(Single, MinTimeBetweenOppositeEvents, 0) \
  C(Bool, ShowPreDefinedLabelList, 0) \
  C(Bool, SwitchingWarning, 1) \
  C(Bool, ProcessingInPause, 0) \
  C(Bool, IncludeArrayItems, 0) \
  C(Short, SEAScale, 0) \
  C(Short, SEAOriginalSize, 0) \
  C(Int, AColor, 0) \
  C(Int, BColor, 0) \
  C(Int, A2Color, 0) \
  C(Int, B2Color, 0) \
  C(Int, ScreenAutoResizing, 1)

class CRecSettings : public CRecordBase {
 public:
  explicit CRecSettings(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_SETTINGS_COLUMNS)
};

#define REC_EXPORT_SETTINGS_COLUMNS(C, Q, A) \
  C(Int, UserID, 0) \
  C(Text, ClinicLabel, 0)

class CRecExportSettings : public CRecordBase {
 public:
  explicit CRecExportSettings(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_EXPORT_SETTINGS_COLUMNS)
};

#define REC_PRESCRIPTIONS_COLUMNS(C, Q, A) \
  C(Key, PrescriptionID, 0) \
  C(Int, ClientID, 0) \
  C(Date, PrescriptionDate, 0) \
  C(Text, FavouriteFileName, 0) \
  C(Short, TimesPerDay, 0) \
  C(Short, NumberOfSessions, 0) \
  C(Short, NumberOfRecordedSessions, 0) \
  C(Single, MinODSessionDuration, 0) \
  C(Single, MaxODSessionDuration, 0) \
  C(Int, ScriptTrendReportID, 0)

class CRecPrescriptions : public CRecordBase {
 public:
  CRecPrescriptions(CADODatabase* database, bool skipKeyOnStore) : CRecordBase(database, skipKeyOnStore) {}
  AURELON_RECORD_DECLARE(REC_PRESCRIPTIONS_COLUMNS)
};

#define REC_HT_SETTINGS_COLUMNS(C, Q, A) \
  C(Text, RemovableDrive, 0) \
  C(Text, ProgressBitmapFolder, 0)

class CRecHTSettings : public CRecordBase {
 public:
  explicit CRecHTSettings(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_HT_SETTINGS_COLUMNS)
};
