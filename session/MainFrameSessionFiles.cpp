// The session folder's copies of the working files, and the settings-change
// events a recording's changes leave on its time line.
#include "datafiles/DataFileCheck.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "scripts/SessionEventStore.h"
#include "session/CMainFrame.h"
#include "win32/FileApi.h"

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

}  // namespace

void CMainFrame::StoreSessionSettingsFile() {
  if (!CopyFile(g_strDataRoot + _T("\\SettingsTemp.dat"), m_strSessionFolder + _T("\\Settings.dat"), FALSE))
    ShowAppMessage(m_hWnd, LoadLangString(262), MB_OK | MB_ICONWARNING);
}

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
