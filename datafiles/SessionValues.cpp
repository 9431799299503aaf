#include "datafiles/SessionValues.h"

#include "datafiles/ChannelSetInspections.h"
#include "datafiles/DataFileTrailers.h"

CString g_strCurrentFavourite;
bool g_bODMultiSetting = false;
bool g_bWorkingSettingsChanged = false;

// Three entries more than the encoders' 40 inputs: the configuration dialog
// writes every missing input, the balance platform's two channels and the
// end mark, and a table of 40 would be written past its end.
TReplacedInput g_ReplacedInputs[kReplacedInputEntries] = {{-1, 0.0f, 0}};

void ClearReplacedInputs() {
  for (TReplacedInput& input : g_ReplacedInputs) input = {-1, 0.0f, 0};
}

bool IsReplacedInput(int channel, bool stopAtEnd) {
  const int entries = stopAtEnd ? kReplacedInputEntries : kMaxReplacedInputs;
  for (int i = 0; i < entries; ++i) {
    if (stopAtEnd && g_ReplacedInputs[i].nChannel == -1) return false;
    if (g_ReplacedInputs[i].nChannel == channel) return true;
  }
  return false;
}

BYTE g_nNumberOfEncoders = 0;
short g_nNeededInputMask[4] = {};
BYTE g_nCurrentEncoderProtocol = 0;
bool g_bEncoderProtocol7 = false;
BYTE g_nEncoderModelChannelCount = 0;
BYTE g_nCurrentEncoderID = 0;
bool g_bHasGeneralConstants = false;
bool g_bHasEditableSettings = false;
bool g_bSettingsInstrumentPresent = false;
bool g_bZScore = false;
int g_nClientAge = 0;
int32_t g_nTemperatureUnit = 0;
int16_t g_nForceUnit = 0;
int16_t g_nCurrentUnit = 0;
uint32_t g_nProgramBlockRate = 16;

void TakeDeviceConfiguration(const TChannelSetFileInfo& info) {
  g_nNumberOfEncoders = info.NumberOfEncoders;
  g_nCurrentEncoderID = info.EncoderID;
  g_nCurrentEncoderProtocol = info.ProtocolID;
  g_bEncoderProtocol7 = info.ProtocolID == 7;
  g_nEncoderModelChannelCount = GetEncoderChannelCount(info.EncoderID);
  for (int i = 0; i < 4; ++i) g_nNeededInputMask[i] = info.EncoderPhysChanStatus[i];
}
