// The program options of Focusline, one value each for the run, named after
// their column of the client database's [Settings] row, their key of
// "Focusline.ini" or their place in "QZConfig.dat". The launcher loads them
// at start; the preferences change them only at a completed OK.
#pragma once

#include <cstdint>

#include "mfc/CString.h"

class CRecSettings;

struct TGlobalOptions {
  // [Settings] of "csdb.qzr".
  int32_t TraceMode = 1;
  int32_t Sound = 1;
  int32_t VideoSound = 0;
  int32_t TemperatureScale = 0;  // 0 Celsius, 1 Fahrenheit
  int32_t NotchFilters = 0;      // 0 = 50 Hz, 1 = 60 Hz
  int32_t NotchEEG = 1;
  int32_t NotchEKG = 1;
  int32_t NotchEMG = 1;
  int32_t PictureView = 0;
  int32_t UserID = 0;
  int16_t AlgoUnits = 0;  // force: 0 kilograms, 1 pounds
  int16_t StimUnits = 1;  // current: 0 amperes, 1 milliamperes
  int32_t ShowFileNames = 0;
  int32_t NotShowFileNamesPopup = 1;
  int32_t SwitchingWarning = 1;
  int32_t MultiSettingMessage = 1;
  int32_t ShowVerificationOnStart = 1;
  int32_t ExportHeader = 0;
  uint8_t StartOption = 0;
  int32_t FileTextFormat = 0;  // 0 ANSI, 65001, 1200, 1201
  int32_t ONColor = 0;
  int32_t OFFColor = 0;
  int32_t ODMultiSetting = 0;
  int32_t AColor = 0;
  int32_t BColor = 0;
  int32_t A2Color = 0;
  int32_t B2Color = 0;
  // User, activity, step, phase, pause, screen change, temporary on and
  // off, area in and out, new setting, audio-video sync.
  int16_t EventStyle[12] = {7, 2, 6, 5, 3, 4, 7, 3, 6, 5, 4, 2};
  int16_t EventThickness[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  float MinTimeBetweenIdenticalEvents = 0.0f;
  float MinTimeBetweenOppositeEvents = 0.0f;
  int32_t ShowPreDefinedLabelList = 1;
  int32_t ProcessingInPause = 0;
  int32_t ScreenAutoResizing = 1;

  // "QZConfig.dat".
  int32_t PacerUnits = 0;    // 0 seconds, 1 percentages
  uint8_t ReportFormat = 0;  // 0 HTML, 1 PDF, 2 Word document

  // "Focusline.ini".
  int32_t Show_Stop_Recording_Confirm = 0;
  int32_t Show_Manual_Resize_Saving_Confirm = 1;
  int32_t Show_Auto_Modify_Message = 1;
  int32_t Show_BP_UnitNotDetected_Message = 1;
  int32_t Show_OpenGL_Version_Message = 1;
  int32_t Internet_Connection_Message = 1;
  int32_t Auto_Pause = 0;
  float Auto_Pause_Period = 20.0f;  // seconds, 1 to 1800 while Auto_Pause is on
  int32_t Excel_Export_Code_Page = 0;
  int32_t DVD_Ratio = 0;
  int32_t DVD_Mode = 0;  // 0 VLC-based, 1 codec-based
  int32_t BGR_Picture_Option = 0;
};

extern TGlobalOptions GlobalOptions;
// The encoders' serial numbers as the [Settings] row keeps them.
extern CString g_strEncoderSerialNumbers[4];

// The shortest and longest automatic pause period the program accepts.
inline constexpr float kMinAutoPausePeriod = 1.0f;
inline constexpr float kMaxAutoPausePeriod = 1800.0f;
inline bool IsAutoPausePeriodValid(double seconds) {
  return seconds >= kMinAutoPausePeriod && seconds <= kMaxAutoPausePeriod;
}

// The [Settings] row and the options: the columns the launcher loads, the
// values of a new row (country defaults included, for the user's locale),
// the columns the preferences store and the three the launcher keeps at
// exit.
void TakeOptionsFromSettingsRow(const CRecSettings& row);
void SetNewRowOptions(TGlobalOptions& options, uint8_t startOption);
void PutOptionsIntoNewSettingsRow(CRecSettings& row);
void PutPreferencesIntoSettingsRow(CRecSettings& row);
void PutExitOptionsIntoSettingsRow(CRecSettings& row);
// The event marker patterns and widths of the options into their columns.
void PutEventStylesIntoSettingsRow(CRecSettings& row);

// The acquisition block "QZConfig.dat": the options it carries are copied
// in before it is written and out after it is read.
void TakeOptionsFromConfigFile();
bool SaveOptionsToConfigFile();

// Values the rest of the program keeps in its own program-wide variables
// follow the options (the open-display mode, the upgrade question, the
// export code page, the units); the acquisition's own follow through
// acq::PublishAcquisitionOptions.
void PublishOptions();
