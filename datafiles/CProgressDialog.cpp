/*
 * Builds its dialog template in code and shows progress that arrives as messages. The constructor
 * stores its arguments and sees to the template; Create makes the window, and OnInitDialog then
 * fills it. From there OnProgressUpdate routes each WM_PROGRESS_UPDATE by kind, to the stage line
 * or to the bar and percentage. SetCounterText writes straight to its control, so it needs the
 * window to exist.
 */
#include "datafiles/CProgressDialog.h"

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kCaptionText = 1147;
constexpr int kFilesStageText = 886;
constexpr int kFolderStageText = 887;

void RegisterProgressDialogTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  dialog.cx = 220;
  dialog.cy = 84;
  dialog.items = {
      DialogItemTemplate{CProgressDialog::kDescriptionId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 8, 6, 204, 20},
      DialogItemTemplate{CProgressDialog::kStageId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 8, 28, 204, 10},
      DialogItemTemplate{CProgressDialog::kBarId, u"msctls_progress32", u"", WS_VISIBLE | PBS_SMOOTH | WS_BORDER, 0, 8,
                         40, 204, 14},
      DialogItemTemplate{CProgressDialog::kPercentId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 8, 58, 204, 10},
      DialogItemTemplate{CProgressDialog::kCounterId, u"Static", u"", WS_VISIBLE | SS_RIGHT, 0, 8, 70, 204, 10},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CProgressDialog::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CProgressDialog, CDialog)
  ON_MESSAGE(WM_PROGRESS_UPDATE, &CProgressDialog::OnProgressUpdate)
END_MESSAGE_MAP()

CProgressDialog::CProgressDialog(int range, const CString& text, CWnd* pParent)
    : range_(range), text_(text), parent_(pParent) {
  // The static's initialiser runs once per process, for the first box constructed, so the template
  // is registered before Create asks for IDD.
  static const bool registered = (RegisterProgressDialogTemplate(), true);
  (void)registered;
}

BOOL CProgressDialog::Create() { return CDialog::Create(IDD, parent_); }

void CProgressDialog::SetCounterText(CString text) { SetDlgItemText(kCounterId, text); }

void CProgressDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kBarId, bar_);
}

BOOL CProgressDialog::OnInitDialog() {
  // The base call runs DoDataExchange, which binds bar_ to its control; the uses of bar_ below
  // need that first.
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kCaptionText));
  // The classic bar: a themed one would animate on its own and suggest
  // progress that is not there.
  SetWindowThemeDynamic(bar_.m_hWnd, false);
  // One PBM_STEPIT thus moves the bar by 1 out of range_.
  bar_.SendMessage(PBM_SETSTEP, 1, 0);
  bar_.SetRange32(0, range_);
  SetDlgItemText(kDescriptionId, text_);
  return TRUE;
}

LRESULT CProgressDialog::OnProgressUpdate(WPARAM wParam, LPARAM kind) {
  switch (kind) {
    case kFilesStage: ShowStage(kFilesStageText); return 0;
    case kFolderStage: ShowStage(kFolderStageText); return 0;
    case kFilePosition:
    case kBytesPosition: ShowPosition(wParam); return 0;
    default: return Default();
  }
}

void CProgressDialog::ShowStage(int textNumber) {
  stage_ = LoadLangString(textNumber);
  SetDlgItemText(kStageId, stage_);
}

// The senders keep the position within 0 to 100, so it reads as a
// percentage; only its low 16 bits count.
void CProgressDialog::ShowPosition(WPARAM wParam) {
  // The same number goes to the bar and, not scaled by range_, into the text: a wParam of 0x10025
  // has the low word 0x25, so the bar is set to 37 and the text reads (37%).
  const int position = LOWORD(wParam);
  bar_.SetPos(position);
  CString percent;
  percent.Format(_T("(%d%%)"), position);
  SetDlgItemText(kPercentId, percent);
}
