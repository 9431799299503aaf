// Program-wide values of the current session start that the launcher, the
// session start dialogs and the session window set and most of the session
// helpers read: the current favourite and a client-database setting, the
// table of inputs replaced by constants, and the values kept while a
// channel set is loaded for a session. The current channel set and script
// are ProgramObjects' texts (db/ProgramObjects.h); the client and session
// numbers and the data root are in datafiles/ProgramTexts.h, the Z-score
// form of the channel set in acquisition/ChannelLabels.h. The channel model
// reads the current encoder protocol and the temperature unit here.
#pragma once

#include <cstdint>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

// The current favourite: a file name with its extension in the data root's
// "Presets" folder; empty when there is none.
extern CString g_strCurrentFavourite;
// [Settings].[ODMultiSetting] of the client database, kept by the launcher
// and the preferences; false when there is no settings row.
extern bool g_bODMultiSetting;
// The working settings were rebuilt for a review with another channel set
// than the recording's.
extern bool g_bWorkingSettingsChanged;
// A Settings instrument was made for a screen: the settings editor notes
// that channels tied to it may be missing from its list.
extern bool g_bSettingsInstrumentPresent;

// One physical input whose signal is replaced by a constant value. Filled by
// the physical channel configuration dialog at each session start: one entry
// per missing sensor, the balance platform's two channels when the set uses
// the platform and it is absent, then a channel number of -1 that ends the
// list.
struct TReplacedInput {
  int32_t nChannel;
  float fValue;
  int32_t nRate;  // samples per second of the replacing level
};
static_assert(sizeof(TReplacedInput) == 12);
// Room for the 40 encoder inputs, the platform's two channels and the end.
inline constexpr int kReplacedInputEntries = 43;
// The dialogs that list inputs look for a channel among this many entries.
inline constexpr int kMaxReplacedInputs = 40;
extern TReplacedInput g_ReplacedInputs[kReplacedInputEntries];
// Empties the table (every channel number -1).
void ClearReplacedInputs();
// Whether the physical channel is among the replaced inputs: the first
// kMaxReplacedInputs entries are compared, or, with stopAtEnd, those before
// the first -1.
bool IsReplacedInput(int channel, bool stopAtEnd = false);

// Kept while a channel set is loaded for a session.
extern BYTE g_nNumberOfEncoders;         // 1 to 4
extern short g_nNeededInputMask[4];      // [SetInfo].[Encoder1PhysChanStatus] .. 4: bit j = input A+j
extern BYTE g_nCurrentEncoderProtocol;   // [SetInfo].[ProtocolID]: also the device family the session opens
extern bool g_bEncoderProtocol7;         // the current encoder protocol is 7
extern BYTE g_nEncoderModelChannelCount; // channels of the current encoder model
extern BYTE g_nCurrentEncoderID;         // [SetInfo].[EncoderID]: the encoder model the channel set was made for
extern bool g_bHasGeneralConstants;      // the channel set has general constants
extern bool g_bHasEditableSettings;      // ... virtual channels whose settings the user may edit
extern bool g_bZScore;                   // ... Z-score channels: the client's age is needed
extern int g_nClientAge;                 // whole years, 0 to 200
extern int32_t g_nTemperatureUnit;       // 0 Centigrade, 1 Fahrenheit
extern int16_t g_nForceUnit;             // 0 kilograms, 1 pounds
extern int16_t g_nCurrentUnit;           // 0 amperes, 1 milliamperes
// Blocks per second of the channel set in use: 16 in a live session, the
// recording's own rate in a replay. Set as a channel set takes its rate.
extern uint32_t g_nProgramBlockRate;

struct TChannelSetFileInfo;
// The session's device configuration taken from a chosen channel set's
// information: encoders, encoder model and its channel count, protocol and
// the needed-input words.
void TakeDeviceConfiguration(const TChannelSetFileInfo& info);
