// The session folder's copies of the working files, and the settings-change
// events a recording's changes leave on its time line.
#include "datafiles/DataFileCheck.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "datafiles/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "acquisition/CPhysChannel.h"
#include "win32/FileApi.h"

#include <iterator>

namespace {

constexpr int kFirstConstant = 501;
constexpr int kVirtualOffset = 100;
constexpr int kConstantOffset = 500;

// "(V3) Alpha", "(K2) Gain", or the running number when the channel set
// does not describe the channel.
CString SettingsChangeLabel(CRecVirtChan& channels, CRecGeneralConstant& constants, int number, int counter) {
  CString criteria, label;
  const bool constant = number >= kFirstConstant;
  const int shown = number - (constant ? kConstantOffset : kVirtualOffset);
  const TCHAR kind = constant ? _T('K') : _T('V');
  if (constant) {
    criteria.Format(_T("ConstantNumber = %d"), number);
    if (constants.Find(criteria)) {
      label.Format(_T("(%c%d) %s"), kind, shown, static_cast<LPCTSTR>(constants.Description));
      return label;
    }
  } else {
    criteria.Format(_T("VChannelNumber = %d"), number);
    if (channels.Find(criteria)) {
      label.Format(_T("(%c%d) %s"), kind, shown, static_cast<LPCTSTR>(channels.Description));
      return label;
    }
  }
  label.Format(_T("(%c%d) MS%d"), kind, shown, counter);
  return label;
}

// Makes the table's first row the current one for editing, or a new row
// when the table is empty.
template <class Record>
void EditFirstOrAdd(Record& row) {
  if (row.IsEOF())
    row.AddNew();
  else
    row.Edit();
}

}  // namespace

// An open display whose channel set generates evoked potentials keeps the
// generator's seed and the stimulus screen's seed in its settings, so that
// a replay stimulates as the recording did. False when the settings cannot
// be written (the copy is not made then).
bool CMainFrame::StoreStimulusSeeds() {
  const CString settingsPath = g_strDataRoot + _T("\\SettingsTemp.dat");
  CADODatabase settings;
  if (!OpenDataFile(settings, settingsPath)) return false;
  CRecVCSeeds vcSeeds(&settings);
  CRecVCSettings vcSettings(&settings);
  CRecScreenSeeds screenSeeds(&settings);
  try {
    vcSeeds.OpenTable(CADORecordset::openTable, false);
    CString query;
    query.Format(_T("SELECT * FROM VCSettings WHERE VChannelNumber = %d"), m_nEPChannel);
    vcSettings.Open(CADORecordset::openQuery, query, false);
    const bool stimulusScreen = !m_strEPScreenName.IsEmpty();
    if (stimulusScreen) screenSeeds.OpenTable(CADORecordset::openTable, false);
    const int seed = GetEPGeneratorSeed(m_nEPChannel);
    EditFirstOrAdd(vcSeeds);
    vcSeeds.Seed = seed;
    vcSeeds.ActivityNumber = 1;
    vcSeeds.VChannelNumber = static_cast<short>(m_nEPChannel);
    vcSeeds.Update();
    if (vcSettings.GetRecordCount() == 1) {
      vcSettings.Edit();
      vcSettings.InputMin = static_cast<float>(seed);
      vcSettings.Update();
    }
    if (stimulusScreen) {
      EditFirstOrAdd(screenSeeds);
      screenSeeds.Seed = static_cast<int>(TheSessionWindowGlobals().stimulusSeed);
      screenSeeds.ActivityNumber = 1;
      screenSeeds.ScreenFileName = m_strEPScreenName;
      screenSeeds.Update();
    }
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  return true;
}

void CMainFrame::StoreSessionSettingsFile() {
  if (m_bOpenDisplay && HasEvokedPotentialGenerator() && !StoreStimulusSeeds()) return;
  if (!CopyFile(g_strDataRoot + _T("\\SettingsTemp.dat"), m_strSessionFolder + _T("\\Settings.dat"), FALSE))
    ShowAppMessage(m_hWnd, LoadLangString(262), MB_OK | MB_ICONWARNING);
}

// The offsets the user stored for this channel set's voltage inputs go to
// the devices, for the inputs whose sensors are connected.
void CMainFrame::AddSettingsChangeEvents() {
  const CString& name = Program().m_strCurrentChannelSetFile;
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + name)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + name, MB_OK | MB_ICONWARNING);
    return;
  }
  CRecVirtChan channels(&channelSet);
  CRecGeneralConstant constants(&channelSet);
  if (!CADORecordset::OpenTableChecked(&channels, true) || !CADORecordset::OpenTableChecked(&constants, true)) return;
  for (const TMultiSettings& change : CopyMultiSettings()) {
    ++m_nSettingsChangeCounter;
    AddSessionEvent(change.time, kEventSettingsChanged,
                    SettingsChangeLabel(channels, constants, change.number, m_nSettingsChangeCounter));
  }
}
