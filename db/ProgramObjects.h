// The main program's program-wide objects: the libraries started first,
// the database connections with the record objects made on them, the
// pointer lists, constant texts and values, the texts filled at run time
// and the registered window message. They are members of one object so that
// their construction order is fixed (member order) and their destruction is
// its reverse: records go before the connection they were made on, and the
// image library is shut last. Every member starts empty; its owner opens or
// fills it later.
//
// The application title, folder, data root and shared message text are
// the program-wide texts of datafiles/ProgramTexts.h; the file log is set up
// by datafiles/FileLog.h at start. The values the session helpers keep while
// a channel set is loaded are in datafiles/SessionValues.h, the Z-score form
// of the channel set in acquisition/ChannelLabels.h.
#pragma once

#include <array>

#include "com/ComUtil.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramConstants.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "db/StartedLibraries.h"
#include "mfc/CList.h"
#include "mfc/CStdioFile.h"
#include "mfc/CString.h"
#include "win32/UserTypes.h"

// Name of the window message with which the stimulus presentation control
// reports that its audio-video synchronisation sensor was lost.
inline constexpr const TCHAR* kAVSyncNotConnectedMessage = _T("QZR_AVSYNC_NOT_CONNECTED");

// A media record of the session window: empty pointers, a zero and a flag
// that starts set.
struct SessionMediaRecord {
  void* pFirst = nullptr;
  int nValue = 0;
  BOOL bFlag = 1;
  void* pSecond = nullptr;
};

class ProgramObjects {
 public:
  ProgramObjects();
  ProgramObjects(const ProgramObjects&) = delete;
  ProgramObjects& operator=(const ProgramObjects&) = delete;

  // Libraries and handles, first of all.
  FreeImageLibrary m_freeImage;
  VideoLibraryHandle m_videoLibrary;
  VideoLibraryHandle m_videoLibrarySecond;

  // Database connections, each closed at start, with the records that are
  // made on them. "Numbered" records leave their key to the database.
  CADODatabase m_dbScreenLoader;
  CADODatabase m_dbWorkingScript;  // "Protocol.dat" of the data root
  CRecActivityCycles m_recWorkingActivityCycles{&m_dbWorkingScript};
  CRecProtocolInfo m_recWorkingProtocolInfo{&m_dbWorkingScript};
  CRecPromptDurations m_recWorkingPromptDurations{&m_dbWorkingScript};
  CRecStepDurations m_recWorkingStepDurations{&m_dbWorkingScript};
  CADODatabase m_dbClientTransfer;  // "Clients.dat"
  CADODatabase m_dbClients;         // "csdb.qzr": shared by most of the program
  CADODatabase m_dbSpare;
  CADODatabase m_dbLabels;  // "Labels.dat"
  CRecPreDefinedLabels m_recLabels{&m_dbLabels};
  CADODatabase m_dbScriptSetup;  // "Protocols.dat"
  CADODatabase m_dbAreaStatistics;
  CADODatabase m_dbGraphExport;
  CADODatabase m_dbScriptChooser;
  CRecActivity m_recChooserActivity{&m_dbScriptChooser};
  CRecPrompt m_recChooserPrompt{&m_dbScriptChooser};
  CRecProtocol m_recChooserProtocol{&m_dbScriptChooser, true};
  CRecStep m_recChooserStep{&m_dbScriptChooser};
  CADODatabase m_dbReportChannelSet;
  CRecVirtChan m_recReportVirtChan{&m_dbReportChannelSet};
  CADODatabase m_dbReportScreen;
  CRecControlInfo m_recReportControlInfo{&m_dbReportScreen};
  CRecHistogram m_recReportHistogram{&m_dbReportScreen};
  CRecLinegraph m_recReportLinegraph{&m_dbReportScreen};
  CRecLissajous m_recReportLissajous{&m_dbReportScreen};
  CRecMultiLine m_recReportMultiLine{&m_dbReportScreen};
  CRecSEAInstrument m_recReportSEAInstrument{&m_dbReportScreen};
  CRecTemplatedLinegraph m_recReportTemplatedLinegraph{&m_dbReportScreen};
  CADODatabase m_dbReportSettings;  // "SettingsTemp.dat"
  // The screen file whose signal flow is being drawn, open while it is read.
  CADODatabase m_dbDiagramScreen;
  CRecODStatistics m_recReportODStatistics{&m_dbReportSettings, true};
  CADODatabase m_dbConfigChannelSet;
  CADODatabase m_dbConfigUnit;  // "QZRUnit.dat" of the application folder
  CADODatabase m_dbStatisticsChannelSet;
  CADODatabase m_dbStatisticsScript;  // "Protocol.dat" of the data root
  CRecActivityCycles m_recStatisticsActivityCycles{&m_dbStatisticsScript};
  CRecStepDurations m_recStatisticsStepDurations{&m_dbStatisticsScript};
  CADODatabase m_dbTestingChannelSet;
  CRecPhysChan m_recTestingPhysChan{&m_dbTestingChannelSet};
  CADODatabase m_dbTrendAcrossSessions;
  CADODatabase m_dbTrendColourScript;
  CRecTrends m_recTrendColourTrends{&m_dbTrendColourScript, true};
  CADODatabase m_dbTrendColourSettings;  // "SettingsTemp.dat"
  CRecODStatistics m_recTrendColourODStatistics{&m_dbTrendColourSettings, true};
  CADODatabase m_dbTrendColourChannelSet;
  CRecArrayItemColors m_recTrendColourArrayItemColors{&m_dbTrendColourChannelSet};
  CRecVirtChan m_recTrendColourVirtChan{&m_dbTrendColourChannelSet};
  CADODatabase m_dbTrendInsideSession;
  CADODatabase m_dbTrendReportScript;
  CRecActivity m_recTrendReportActivity{&m_dbTrendReportScript};
  CRecStep m_recTrendReportStep{&m_dbTrendReportScript};
  CRecTrendPoints m_recTrendReportTrendPoints{&m_dbTrendReportScript, true};
  CRecTrends m_recTrendReportTrends{&m_dbTrendReportScript, true};
  CADODatabase m_dbTrendReportSettings;  // "SettingsTemp.dat"
  CRecODStatistics m_recTrendReportODStatistics{&m_dbTrendReportSettings, true};
  CADODatabase m_dbVCSettings;
  CRecAlgSettings m_recVCSettingsAlgSettings{&m_dbVCSettings};
  CRecVirtChan m_recVCSettingsVirtChan{&m_dbVCSettings};
  CADODatabase m_dbZeroCheck;
  CRecPhysChan m_recZeroCheckPhysChan{&m_dbZeroCheck};

  // Lists of pointers; the elements and their freeing are the owners'.
  CPtrList m_listSessionEvents{10};    // TSessionEvent
  CPtrList m_listSessionSegments{10};  // TSessionSegment
  CPtrList m_listMultiSettings{10};    // TMultiSettings
  CPtrList m_listAVSync{10};           // TAVSync
  CPtrList m_listBloodPressure{10};    // TBloodPressure
  CPtrList m_listDiagramBoxes{10};     // QZBoxes of the screen's signal-flow diagram
  CPtrList m_listDiagramConnections{10};
  // Set while the diagram shows a screen template: its channels are
  // placeholders and are left out.
  BYTE m_bDiagramTemplateMode = 0;
  CPtrList m_listHideShow{10};         // THideShow
  CPtrList m_listReportCells{10};      // TCellStruct

  // Objects of the session window, its text exports and media instruments.
  CStdioFile m_fileTextExport;
  std::array<SessionMediaRecord, 2> m_sessionMedia{};
  void* m_pMediaShared = nullptr;  // shared by the DVD and movie instruments
  HWND m_hMediaSharedWindow = nullptr;
  BOOL m_bMediaSharedFlag = FALSE;

  // Arguments of the word-processor automation; the error variant stands
  // for an omitted optional argument.
  _variant_t m_varShortZero{static_cast<short>(0)};
  _variant_t m_varShortOne{static_cast<short>(1)};
  _variant_t m_varOptional{static_cast<LONG>(DISP_E_PARAMNOTFOUND), VT_ERROR};
  _variant_t m_varEmpty;

  // Box dimensions of the signal-flow diagram: three and nine base units.
  const int m_nDiagramBoxSmall = 3 * kDiagramBaseUnit;
  const int m_nDiagramBoxLarge = 9 * kDiagramBaseUnit;

  // Texts filled at run time by their owners.
  CString m_strCurrentScriptFile;
  CString m_strCurrentChannelSetFile;
  CString m_strVideoDvdDrive;
  CString m_strAudioCdDrive;
  CString m_strPackagingPath;
  std::array<CString, 4> m_strEncoderSlotTexts;
  std::array<CString, 4> m_strEncoderSlotTextsSecond;
  std::array<CString, 20> m_strTwentyTexts;

  // The number of the registered message kAVSyncNotConnectedMessage.
  const UINT m_nAVSyncNotConnectedMessage;
};

// The program's one instance: the program's entry calls this before the
// application's start-up; it is destroyed at exit.
ProgramObjects& Program();
