/*
 * Draws a picture over the whole client area of a dialog and lays four read-only text fields on
 * top of it. The constructor registers the dialog template and loads the picture; initialisation
 * then attaches the fields, sets their fonts and fills in the texts. While the dialog is open,
 * OnPaint draws the picture and WindowProc answers the colour messages of the fields. The fields
 * are known by their position in m_fields, which follows the order of kFieldIds.
 */
#include "designer/CAboutDlg.h"

#include "datafiles/LanguageTexts.h"
#include "designer/PanelsmithResources.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "mfc/CDataExchange.h"
#include "mfc/CPaintDC.h"
#include "win32/DialogTemplate.h"

using namespace panelsmith;

namespace {

constexpr int kVersionText = 497;
constexpr int kOkText = 1002;
constexpr int kAboutTitleText = 112;
constexpr char16_t kCatalogueNumber[] = u"QZR-PS 620";
constexpr char16_t kMakersNotice[] = u"Veltrane";
constexpr char16_t kRightsNotice[] = u"All rights reserved.";

void RegisterAboutTemplate() {
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 140;
  dialog.items = {
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 200, 118, 50, 14},
      {1450, u"Edit", u"", WS_VISIBLE | ES_READONLY, 0, 10, 70, 180, 10},
      {1451, u"Edit", u"", WS_VISIBLE | ES_READONLY, 0, 10, 82, 180, 10},
      {4212, u"Edit", u"", WS_VISIBLE | ES_READONLY, 0, 10, 104, 180, 10},
      {4211, u"Edit", u"", WS_VISIBLE | ES_READONLY, 0, 10, 116, 180, 10},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CAboutDlg::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) {
  // The comma expression makes the registration run once, at the first construction, before a
  // window can be created from the template.
  static const bool registered = (RegisterAboutTemplate(), true);
  (void)registered;
  RegisterPanelsmithResources();
  m_picture.LoadFromResource(kAboutPicture);
}

CString CAboutDlg::VersionLine(UINT major, UINT minor, UINT revision) {
  CString version;
  version.Format(u"%u.%u.%u", major, minor, revision);
  return PanelsmithText(kVersionText) + u" " + version;
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (size_t i = 0; i < kFieldIds.size(); ++i) DDX_Control(pDX, kFieldIds[i], m_fields[i]);
}

void CAboutDlg::SetFonts() {
  LOGFONT font{};
  font.lfCharSet = ANSI_CHARSET;
  // copy writes five letters and no terminator; the zeroed LOGFONT supplies it.
  std::u16string(u"Arial").copy(font.lfFaceName, 5);
  font.lfWeight = FW_BOLD;
  font.lfItalic = TRUE;
  font.lfHeight = -12;
  m_fields[0].SetLogFont(&font);
  m_fields[1].SetLogFont(&font);
  font.lfHeight = -11;
  m_fields[2].SetLogFont(&font);
  m_fields[3].SetLogFont(&font);
}

BOOL CAboutDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_fields to the edit controls. Fonts and
  // texts set before it would have no window to go to.
  CDialog::OnInitDialog();
  SetFonts();
  UINT major = 0, minor = 0, revision = 0, third = 0;
  CString language;
  GetVersionAndLanguage(nullptr, major, minor, revision, third, language);
  m_fields[0].SetWindowText(kCatalogueNumber);
  m_fields[1].SetWindowText(VersionLine(major, minor, revision));
  m_fields[2].SetWindowText(kMakersNotice);
  m_fields[3].SetWindowText(kRightsNotice);
  SetDlgItemText(IDOK, PanelsmithText(kOkText));
  SetWindowText(PanelsmithText(kAboutTitleText));
  return TRUE;
}

// The fields paint in their own colours: the dialog answers their colour
// messages for them.
LRESULT CAboutDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Read-only edit controls send WM_CTLCOLORSTATIC instead of WM_CTLCOLOREDIT. When AnswerCtlColor
  // gives no brush, the message goes on to the base class.
  if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
    if (const auto brush =
            CTextControl::AnswerCtlColor({&m_fields[0], &m_fields[1], &m_fields[2], &m_fields[3]}, wParam, lParam))
      return *brush;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CAboutDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  m_picture.Render(&dc, client);
}
