/*
 * Lets the user confirm or retype the two ends of a segment and gives them back as seconds. The
 * caller sets the segment, the window and the session length before the dialog opens. The ends are
 * then rounded and shown as text, and OK checks the edited text against the window and the session
 * length. New ends are stored once that check accepts them; a rejected entry keeps the dialog open
 * with a message.
 */
#include "review/CSegmentTime.h"

#include "datafiles/ExportTextWriter.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "review/SegmentTime.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kSegmentTimeHelpContext = 76;
// Length of a time such as 00:00:05.2500, which has exactly 13 characters.
constexpr int kTimeUnits = 13;
constexpr int kTextBadFormat = 2155;
constexpr int kTextOutsideWindow = 396;

void RegisterSegmentTimeTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSegmentTime;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  win32::DialogTemplate dialog;
  dialog.cx = 230;
  dialog.cy = 120;
  dialog.items = {
      DialogItemTemplate{Dlg::kInstructionId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 7, 216, 18},
      DialogItemTemplate{Dlg::kStartCaptionId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 30, 105, 10},
      DialogItemTemplate{Dlg::kEndCaptionId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 118, 30, 105, 10},
      DialogItemTemplate{Dlg::kStartId, u"Edit", u"", kEdit, 0, 7, 42, 80, 13},
      DialogItemTemplate{Dlg::kEndId, u"Edit", u"", kEdit, 0, 118, 42, 80, 13},
      DialogItemTemplate{Dlg::kEncodingId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 60, 216, 30},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 55, 98, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 118, 98, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

// In Windows, 65001 is UTF-8, 1200 is UTF-16 little-endian and 1201 is UTF-16 big-endian. Any
// other code page gets one common text.
int EncodingNameText(int codePage) {
  switch (codePage) {
    case 65001: return 702;
    case 1200: return 703;
    case 1201: return 704;
    default: return 696;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CSegmentTime, CDialog)
  ON_MESSAGE(WM_HELP, &CSegmentTime::OnHelpRequest)
END_MESSAGE_MAP()

CSegmentTime::CSegmentTime(CWnd* parent) : CDialog(IDD, parent) {
  // Registers the template once, with the first dialog object.
  static const bool registered = (RegisterSegmentTimeTemplate(), true);
  (void)registered;
}

void CSegmentTime::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kStartId, startText);
  DDX_Text(pDX, kEndId, endText);
}

BOOL CSegmentTime::OnInitDialog() {
  CDialog::OnInitDialog();
  // The limit holds for what the user types; text set by the program is not cut by it.
  for (int id : {kStartId, kEndId}) SendDlgItemMessage(id, EM_LIMITTEXT, kTimeUnits, 0);
  // Must come before the formatting, so that the fields show the rounded ends.
  RoundSegmentEnds(segmentStart, segmentEnd);
  startText = FormatSecondsHMS(static_cast<float>(segmentStart));
  endText = FormatSecondsHMS(static_cast<float>(segmentEnd));
  // Copies startText and endText into the edit fields.
  UpdateData(FALSE);
  SetWindowText(LoadLangString(2084));
  if (showEncoding == 1) {
    SetDlgItemText(kEncodingId, FormatMessageText(LoadLangString(550), {LoadLangString(EncodingNameText(g_nExportCodePage)),
                                                                        LoadLangString(697)}));
  } else {
    GetDlgItem(kEncodingId)->ShowWindow(SW_HIDE);
  }
  SetDialogTexts(*this, {{kStartCaptionId, 1030}, {kEndCaptionId, 1031}, {kInstructionId, 2150},
                                       {IDOK, 1002}, {IDCANCEL, 1003}});
  return TRUE;
}

// Returning without EndDialog leaves the dialog open for another try. An empty outcome closes it
// like Cancel, so the caller sees IDCANCEL and not an error.
void CSegmentTime::OnOK() {
  if (!UpdateData(TRUE)) return;
  const TSegmentTimeCheck check = CheckSegmentTimes(startText, endText, windowStart, windowEnd, sessionLength);
  switch (check.outcome) {
    case TSegmentTimeCheck::kBadFormat:
      ShowAppMessage(m_hWnd, LoadLangString(kTextBadFormat), MB_OK | MB_ICONWARNING);
      return;
    case TSegmentTimeCheck::kOutsideWindow:
      ShowAppMessage(m_hWnd, LoadLangString(kTextOutsideWindow), MB_OK | MB_ICONWARNING);
      return;
    case TSegmentTimeCheck::kEmpty:
      EndDialog(IDCANCEL);
      return;
    case TSegmentTimeCheck::kAccepted:
      break;
  }
  // Reached by the accepted outcome alone. After any other end of the dialog the members still
  // hold the ends that OnInitDialog rounded.
  segmentStart = check.start;
  segmentEnd = check.end;
  startText = FormatSecondsHMS(static_cast<float>(segmentStart));
  endText = FormatSecondsHMS(static_cast<float>(segmentEnd));
  // Writes the accepted times back in their standard form before the dialog closes.
  UpdateData(FALSE);
  EndDialog(IDOK);
}

// WM_HELP passes a HELPINFO in lParam. Help opens for requests from a window or control, not for
// those from a menu, and the message counts as handled either way.
LRESULT CSegmentTime::OnHelpRequest(WPARAM, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kSegmentTimeHelpContext);
  return TRUE;
}
