/*
 * Shows the sensor locations stored for the session in a modeless window with one list.
 * CreateAndFill makes the window, and Fill then joins two databases: the locations come from the
 * dialog's working copy, the channel details from the current channel set. Both close paths end in
 * OnClose, which tells the owner first and then destroys the window, after which PostNcDestroy
 * deletes the object. It must therefore be created with new, and nothing may touch it after
 * DestroyWindow.
 */
#include "dialogs/CSessionSensorLocations.h"

#include "acquisition/SharedHelpers.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/CSensorLocations.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"

namespace {

constexpr int kTextSessionLocationsCaption = 2748;



void RegisterSessionSensorLocationsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  dialog.cx = 320;
  dialog.cy = 170;
  dialog.items = {
      ReportListItem(CSessionSensorLocations::kListId, 7, 7, 306, 134, CSensorLocations::kListSelection),
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 259, 148, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSessionSensorLocations::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSessionSensorLocations, CDialog)
  ON_WM_CLOSE()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSessionSensorLocations::CSessionSensorLocations(CWnd* owner, std::function<void()> forget)
    : CDialog(IDD, owner), m_pOwner(owner), m_forget(std::move(forget)) {
  // The comma expression registers the template once, at the first construction, and later objects
  // skip it. It has to happen before Create, which looks the dialog up by IDD.
  static const bool registered = (RegisterSessionSensorLocationsTemplate(), true);
  (void)registered;
}

void CSessionSensorLocations::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

// The order matters: Create attaches m_list through DoDataExchange, and the columns must exist
// before Fill sets text in them.
bool CSessionSensorLocations::CreateAndFill() {
  if (!Create(IDD, m_pOwner)) return false;
  SetWindowText(LoadLangString(kTextSessionLocationsCaption));
  SetDlgItemText(IDCANCEL, LoadLangString(kTextClose));
  CSensorLocations::AddColumns(m_list);
  SubclassListForRepaint(m_list, *this);
  if (!Fill()) return false;
  CentreOnScreen();
  return true;
}

bool CSessionSensorLocations::Fill() {
  CADODatabase workingCopy;
  if (!OpenDataFile(workingCopy, DialogWorkingCopyPath())) {
    WarnFileNotOpened(m_hWnd, DialogWorkingCopyPath());
    return false;
  }
  CRecSensorLocations locations(&workingCopy);
  if (!OpenRecordQuery(locations, _T("SELECT * FROM SensorLocations ORDER BY PChannelNumber"), true)) {
    ReportOutdatedDataFile(m_hWnd, _T("SettingsTemp.dat"));
    return false;
  }
  m_list.DeleteAllItems();
  // No stored location counts as a failed fill: the caller gets false without a message, and the
  // channel set is not opened.
  if (locations.IsEOF()) return false;
  const CString setPath = DialogChannelSetPath();
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, setPath)) {
    WarnFileNotOpened(m_hWnd, setPath);
    return false;
  }
  CRecPhysChan channels(&channelSet);
  if (!OpenRecordTables({&channels}, true)) {
    ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentChannelSetFile);
    return false;
  }
  // A location of an input the set no longer has is left out.
  ForEachRow(locations, [&] {
    CString criteria;
    criteria.Format(_T("PChannelNumber = %d"), int(locations.PChannelNumber));
    if (!channels.Find(criteria)) return true;
    const int row = CSensorLocations::AddChannelRow(m_list, channels);
    m_list.SetItemText(row, CSensorLocations::kLocationColumn, locations.Location);
    return true;
  });
  return true;
}

// Centred on the primary monitor; without its size, on an area of the
// owner's size at the screen's origin.
void CSessionSensorLocations::CentreOnScreen() {
  int width = 0, height = 0;
  bool primaryIsLeft = true;
  // On a 1920 by 1080 monitor a window of 500 by 300 goes to (710, 390).
  if (!GetMonitorLayout(width, height, primaryIsLeft) || width <= 0 || height <= 0) {
    CRect owner;
    if (m_pOwner) m_pOwner->GetWindowRect(&owner);
    width = owner.Width();
    height = owner.Height();
  }
  CRect own;
  GetWindowRect(&own);
  MoveWindow((width - own.Width()) / 2, (height - own.Height()) / 2, own.Width(), own.Height());
}

void CSessionSensorLocations::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(m_list); }

// Esc and the Close button arrive here; the base handler would only end a modal dialog, not
// destroy this window.
void CSessionSensorLocations::OnCancel() { OnClose(); }

void CSessionSensorLocations::OnClose() {
  // The owner is told while the object still exists, because DestroyWindow leads to PostNcDestroy
  // and the delete.
  if (m_forget) m_forget();
  DestroyWindow();
}

void CSessionSensorLocations::PostNcDestroy() { delete this; }
