/*
 * Moves option values between GlobalOptions and the places that keep them: a settings row, the
 * acquisition block and a few program-wide variables. Two column lists drive the row copies, one
 * macro reading and one writing, while tables of member pointers cover the numbered event and
 * serial columns. Only SaveOptionsToConfigFile writes a file itself; storing a filled row, and
 * calling PublishOptions once options have changed, is left to the caller.
 */
#include "datafiles/GlobalOptions.h"

#include <algorithm>
#include <iterator>

#include "datafiles/DataFileCheck.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/Formatting.h"
#include "datafiles/SessionValues.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"

TGlobalOptions GlobalOptions;
CString g_strEncoderSerialNumbers[4];

namespace {

// The [Settings] columns that the launcher loads into options of the same
// name.
#define FOCUSLINE_LOADED_COLUMNS(X)                                                                            \
  X(TraceMode) X(Sound) X(VideoSound) X(TemperatureScale) X(NotchFilters) X(NotchEEG) X(NotchEKG) X(NotchEMG) \
  X(PictureView) X(UserID) X(AlgoUnits) X(StimUnits) X(ShowFileNames) X(NotShowFileNamesPopup)                \
  X(SwitchingWarning) X(MultiSettingMessage) X(ShowVerificationOnStart) X(ExportHeader) X(StartOption)       \
  X(FileTextFormat) X(ONColor) X(OFFColor) X(ODMultiSetting) X(AColor) X(BColor) X(A2Color) X(B2Color)        \
  X(MinTimeBetweenIdenticalEvents) X(MinTimeBetweenOppositeEvents) X(ShowPreDefinedLabelList)                \
  X(ProcessingInPause) X(ScreenAutoResizing)

// The columns that the preferences store at OK.
#define FOCUSLINE_PREFERENCE_COLUMNS(X)                                                                     \
  X(ShowFileNames) X(SwitchingWarning) X(NotShowFileNamesPopup) X(MultiSettingMessage)                      \
  X(ShowVerificationOnStart) X(ODMultiSetting) X(AlgoUnits) X(TemperatureScale) X(StimUnits) X(FileTextFormat) \
  X(NotchFilters) X(NotchEEG) X(NotchEKG) X(NotchEMG) X(ProcessingInPause) X(ScreenAutoResizing)

// Expanded once for each listed column, so a function using it must call its parameter row, and a
// listed name must be spelled alike in both structures. The cast converts to the option's own
// type, and the closing semicolon lets the list stand without separators.
#define FOCUSLINE_TAKE(name) GlobalOptions.name = static_cast<decltype(GlobalOptions.name)>(row.name);
#define FOCUSLINE_PUT(name) row.name = static_cast<decltype(row.name)>(GlobalOptions.name);

struct EventColumns {
  short CRecSettings::*style;
  short CRecSettings::*thickness;
};

// The order is the contract: entry i belongs to EventStyle[i] and EventThickness[i]. Entry 6, for
// example, is the temporary-on event, whose default style is 7. Reordering this table alone would
// load one event's look from another's columns.
const EventColumns kEventColumns[12] = {
    {&CRecSettings::UserEventStyle, &CRecSettings::UserEventThickness},
    {&CRecSettings::ActivityEventStyle, &CRecSettings::ActivityEventThickness},
    {&CRecSettings::StepEventStyle, &CRecSettings::StepEventThickness},
    {&CRecSettings::PhaseEventStyle, &CRecSettings::PhaseEventThickness},
    {&CRecSettings::PauseEventStyle, &CRecSettings::PauseEventThickness},
    {&CRecSettings::ScreenChangeEventStyle, &CRecSettings::ScreenChangeEventThickness},
    {&CRecSettings::TempONEventStyle, &CRecSettings::TempONEventThickness},
    {&CRecSettings::TempOFFEventStyle, &CRecSettings::TempOFFEventThickness},
    {&CRecSettings::AreaINEventStyle, &CRecSettings::AreaINEventThickness},
    {&CRecSettings::AreaOUTEventStyle, &CRecSettings::AreaOUTEventThickness},
    {&CRecSettings::NewSettingEventStyle, &CRecSettings::NewSettingEventThickness},
    {&CRecSettings::AVSyncEventStyle, &CRecSettings::AVSyncEventThickness},
};

CString CRecSettings::*const kSerialColumns[4] = {&CRecSettings::Encoder1SerialNumber, &CRecSettings::Encoder2SerialNumber,
                                                  &CRecSettings::Encoder3SerialNumber, &CRecSettings::Encoder4SerialNumber};

}  // namespace

// Overwrites each option that has a listed column, and leaves those of the configuration file and
// of "Focusline.ini" as they are.
void TakeOptionsFromSettingsRow(const CRecSettings& row) {
  FOCUSLINE_LOADED_COLUMNS(FOCUSLINE_TAKE)
  for (int i = 0; i < 12; ++i) {
    GlobalOptions.EventStyle[i] = row.*kEventColumns[i].style;
    GlobalOptions.EventThickness[i] = row.*kEventColumns[i].thickness;
  }
  // The serial numbers live outside GlobalOptions and are only read here; none of the Put
  // functions writes them back to a row.
  for (int i = 0; i < 4; ++i) g_strEncoderSerialNumbers[i] = row.*kSerialColumns[i];
}

// Sets the options given, which need not be GlobalOptions, and covers each column that
// PutOptionsIntoNewSettingsRow writes later. A column added to the loaded list needs a value here
// too, or a new row inherits whatever the options held before.
void SetNewRowOptions(TGlobalOptions& options, uint8_t startOption) {
  const TGlobalOptions defaults;
  options.TemperatureScale = UsesFahrenheitByDefault() ? 1 : 0;
  options.NotchFilters = UsesSixtyHertzMainsByDefault() ? 1 : 0;
  // Pounds for a user in the United States, kilograms elsewhere.
  options.AlgoUnits = IsUserCountryUnitedStates() ? 1 : 0;
  options.Sound = options.TraceMode = options.NotchEEG = options.NotchEKG = options.NotchEMG = 1;
  options.StimUnits = 1;
  options.NotShowFileNamesPopup = options.SwitchingWarning = options.MultiSettingMessage = 1;
  options.ShowVerificationOnStart = options.ShowPreDefinedLabelList = options.ScreenAutoResizing = 1;
  options.VideoSound = options.PictureView = options.UserID = options.ShowFileNames = 0;
  options.FileTextFormat = options.ExportHeader = options.ONColor = options.OFFColor = options.ODMultiSetting = 0;
  options.AColor = options.BColor = options.A2Color = options.B2Color = options.ProcessingInPause = 0;
  options.MinTimeBetweenIdenticalEvents = options.MinTimeBetweenOppositeEvents = 0.0f;
  options.StartOption = startOption;
  // The event defaults come from a freshly built structure, so the member initialisers remain
  // their single source.
  std::copy(std::begin(defaults.EventStyle), std::end(defaults.EventStyle), options.EventStyle);
  std::copy(std::begin(defaults.EventThickness), std::end(defaults.EventThickness), options.EventThickness);
}

void PutOptionsIntoNewSettingsRow(CRecSettings& row) {
  FOCUSLINE_LOADED_COLUMNS(FOCUSLINE_PUT)
  PutEventStylesIntoSettingsRow(row);
  // ShowAll has no counterpart among the options, so a new row gets it here.
  row.ShowAll = TRUE;
}

void PutEventStylesIntoSettingsRow(CRecSettings& row) {
  for (int i = 0; i < 12; ++i) {
    row.*kEventColumns[i].style = GlobalOptions.EventStyle[i];
    row.*kEventColumns[i].thickness = GlobalOptions.EventThickness[i];
  }
}

// Writes just the preference columns and leaves the rest of the row alone; event styles and widths
// need their own call to PutEventStylesIntoSettingsRow.
void PutPreferencesIntoSettingsRow(CRecSettings& row) { FOCUSLINE_PREFERENCE_COLUMNS(FOCUSLINE_PUT) }

void PutExitOptionsIntoSettingsRow(CRecSettings& row) {
  row.PictureView = GlobalOptions.PictureView;
  row.ExportHeader = GlobalOptions.ExportHeader;
  row.ShowPreDefinedLabelList = GlobalOptions.ShowPreDefinedLabelList;
}

// Expects LoadConfigFile to have filled g_AcquisitionConfig. Just these two values are taken,
// because the settings columns supply the others that the block repeats.
void TakeOptionsFromConfigFile() {
  GlobalOptions.PacerUnits = g_AcquisitionConfig.PacerUnits;
  GlobalOptions.ReportFormat = g_AcquisitionConfig.ReportFormat;
}

// Fills every named field of the block before writing, so the file repeats the current settings.
// The block in memory keeps the new values even when the write fails and false is returned.
bool SaveOptionsToConfigFile() {
  TAcquisitionConfig& config = g_AcquisitionConfig;
  config.PacerUnits = GlobalOptions.PacerUnits;
  config.ReportFormat = GlobalOptions.ReportFormat;
  config.TemperatureScale = GlobalOptions.TemperatureScale;
  config.AlgoUnits = GlobalOptions.AlgoUnits;
  config.StimUnits = GlobalOptions.StimUnits;
  config.ExportCodePage = GlobalOptions.FileTextFormat;
  config.NotchFilters = GlobalOptions.NotchFilters;
  config.NotchEEG = GlobalOptions.NotchEEG;
  config.NotchEKG = GlobalOptions.NotchEKG;
  config.NotchEMG = GlobalOptions.NotchEMG;
  config.ShowFileNames = GlobalOptions.ShowFileNames;
  config.Sound = GlobalOptions.Sound;
  config.VideoSound = GlobalOptions.VideoSound;
  config.StartOption = GlobalOptions.StartOption;
  return SaveConfigFile();
}

// A one-way copy: the variables keep their old values after a change to GlobalOptions until this
// runs again.
void PublishOptions() {
  g_bODMultiSetting = GlobalOptions.ODMultiSetting != 0;
  // Reduced to 0 or 1, whereas the code page and units below pass unchanged, so a FileTextFormat
  // of 65001 arrives as 65001.
  g_nShowAutoModifyMessage = GlobalOptions.Show_Auto_Modify_Message != 0 ? 1 : 0;
  g_nExportCodePage = GlobalOptions.FileTextFormat;
  g_nTemperatureUnit = GlobalOptions.TemperatureScale;
  g_nForceUnit = GlobalOptions.AlgoUnits;
  g_nCurrentUnit = GlobalOptions.StimUnits;
}

#undef FOCUSLINE_LOADED_COLUMNS
#undef FOCUSLINE_PREFERENCE_COLUMNS
#undef FOCUSLINE_TAKE
#undef FOCUSLINE_PUT
