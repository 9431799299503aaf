#include "datafiles/ZScoreChannelSettings.h"

#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "db/ChannelSetRecords.h"

int GetZScoreChannelSettings(const CString& channelSetName, int& form) {
  CADODatabase channelSet;
  if (!channelSet.Open(g_strDataRoot + _T("\\Channels\\") + channelSetName)) return 1;
  CRecVirtChan channels(&channelSet);
  if (!OpenRecordQuery(channels, _T("SELECT * FROM VirtualChannels WHERE AlgorithmID = 57"), true)) return 2;
  if (channels.GetRecordCount() == 0) return -1;
  CString sql;
  sql.Format(_T("SELECT * FROM AlgorithmSettings WHERE VChannelNumber = %d"), static_cast<int>(channels.VChannelNumber));
  CRecAlgSettings settings(&channelSet);
  if (!OpenRecordQuery(settings, sql, true) || settings.GetRecordCount() == 0) return 3;
  switch (settings.NumberOfFilterCoefficients) {
    case 0:
      form = 1;
      return 0;
    case 3:
      form = 0;
      return 0;
    default:
      return 4;
  }
}
