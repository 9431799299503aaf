/*
 * Shows a modal list of the optical drives found when the dialog opens and closes with OK only
 * once a picked drive passes HasAudioTracks. The constructor registers the dialog template before
 * DoModal needs it, DoDataExchange binds the list box and OnInitDialog fills it. A double click in
 * the list and the OK button both lead to OnOK, which leaves the pick in AudioCDDrive for the
 * caller.
 */
#include "instruments/CAudioCdDriveSelect.h"

#include "acquisition/AudioCdDrives.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/Utf.h"

namespace {

constexpr int kTextNotACdDrive = 776;
constexpr int kTextInsertAudioCd = 777;

void RegisterAudioCdDriveSelectTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 120;
  dialog.items = {
      DialogItemTemplate{CAudioCdDriveSelect::kDriveListId, u"ListBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 7, 7, 186, 82},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 71, 98, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 135, 98, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CAudioCdDriveSelect::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CAudioCdDriveSelect, CDialog)
  ON_LBN_DBLCLK(kDriveListId, &CAudioCdDriveSelect::OnOK)
END_MESSAGE_MAP()

CAudioCdDriveSelect::CAudioCdDriveSelect(CWnd* pParent) : CDialog(IDD, pParent) {
  // The function-local static runs the registration once, at the first construction, however often
  // the dialog is opened.
  static const bool registered = (RegisterAudioCdDriveSelectTemplate(), true);
  (void)registered;
}

void CAudioCdDriveSelect::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kDriveListId, m_drives);
}

BOOL CAudioCdDriveSelect::OnInitDialog() {
  // The base call comes first because it runs DoDataExchange, which attaches m_drives; adding
  // strings before that would have no list box to go to.
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(774));
  SetDialogTexts(*this, {{IDOK, 1002}, {IDCANCEL, 1003}});
  for (const std::string& device : OpticalDriveDevices()) m_drives.AddString(CString(win32::FromUtf8(device)));
  return TRUE;
}

// A pick without a drive, or with a drive holding no audio disc, is told
// and the choice goes on.
void CAudioCdDriveSelect::OnOK() {
  const int selected = m_drives.GetCurSel();
  if (selected == LB_ERR) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNotACdDrive), MB_OK | MB_ICONERROR);
    return;
  }
  CString drive;
  m_drives.GetText(selected, drive);
  // The disc is checked at the moment of OK, so one inserted while the dialog is open counts.
  if (!HasAudioTracks(drive)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextInsertAudioCd), MB_OK | MB_ICONERROR);
    return;
  }
  // Set only on this path, so Cancel leaves the earlier drive name as it was.
  AudioCDDrive = drive;
  EndDialog(IDOK);
}

bool SelectAudioCDDrive(HWND owner) {
  CAudioCdDriveSelect dialog(CWnd::FromHandle(owner));
  return dialog.DoModal() == IDOK;
}
