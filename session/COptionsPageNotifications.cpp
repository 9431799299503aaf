#include "session/COptionsPageNotifications.h"

#include "RenderEngine/Driver.h"
#include "datafiles/CShowFileNamesPopup.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "dialogs/CCheckEncoderType.h"

namespace {

// The render engine's probe; vertical synchronisation counts as off when
// the probe cannot tell.
bool ProbeWithRenderEngine(HWND window, int& major, int& minor, bool& verticalSync) {
  verticalSync = false;
  return qz::ProbeOpenGL(major, minor, verticalSync, window);
}

}  // namespace

const COptionsPageNotifications::Warning COptionsPageNotifications::kWarnings[10] = {
    {&TGlobalOptions::NotShowFileNamesPopup, 1905, 1906, 2137},
    {&TGlobalOptions::SwitchingWarning, 1920, 1921, 2138},
    {&TGlobalOptions::MultiSettingMessage, 1907, 1908, 2479},
    {&TGlobalOptions::Show_Auto_Modify_Message, 1915, 1916, 2606},
    {&TGlobalOptions::ShowVerificationOnStart, 1909, 1910, 2483},
    {&TGlobalOptions::Show_Stop_Recording_Confirm, 1911, 1912, 2596},
    {&TGlobalOptions::Show_Manual_Resize_Saving_Confirm, 1913, 1914, 2605},
    {&TGlobalOptions::Show_BP_UnitNotDetected_Message, 1922, 1923, 2632},
    {&TGlobalOptions::Show_OpenGL_Version_Message, 1924, 1925, 2657},
    {&TGlobalOptions::Internet_Connection_Message, 1926, 1927, 2658},
};

COptionsPageNotifications::OpenGLProbe COptionsPageNotifications::s_probeOpenGL = ProbeWithRenderEngine;

BEGIN_MESSAGE_MAP(COptionsPageNotifications, COptionsPage)
  ON_CONTROL_RANGE(BN_CLICKED, 1906, 1927, &COptionsPageNotifications::OnPreview)
END_MESSAGE_MAP()

void COptionsPageNotifications::LoadTexts() {
  m_strCaption = LoadLangString(2457);
  SetWindowText(m_strCaption);
  SetDlgItemText(kHeading, LoadLangString(2458));
  for (const Warning& warning : kWarnings) {
    SetDlgItemText(warning.checkId, LoadLangString(warning.text));
    SetDlgItemText(warning.previewId, LoadLangString(2336));
  }
}

BOOL COptionsPageNotifications::OnInitDialog() {
  COptionsPage::OnInitDialog();
  for (const Warning& warning : kWarnings) {
    CheckDlgButton(warning.checkId, GlobalOptions.*warning.option != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  int major = 0;
  int minor = 0;
  bool verticalSync = false;
  if (s_probeOpenGL(m_hWnd, major, minor, verticalSync) && verticalSync) {
    GetDlgItem(kOpenGLCheck)->EnableWindow(FALSE);
    GetDlgItem(kOpenGLPreview)->EnableWindow(FALSE);
  }
  LOGFONT font{};
  if (CFont* own = GetDlgItem(kHeading)->GetFont()) own->GetLogFont(&font);
  font.lfWeight = FW_BOLD;
  m_fontHeading.CreateFontIndirect(&font);
  GetDlgItem(kHeading)->SetFont(&m_fontHeading);
  return TRUE;
}

// Each preview shows its warning as the program would, without reading or
// changing any option.
void COptionsPageNotifications::OnPreview(UINT id) {
  const auto hint = [this](int kind) {
    CShowFileNamesPopup popup(this, kind);
    popup.DoModal();
  };
  switch (id) {
    case 1906: hint(CShowFileNamesPopup::kindFileNamesHidden); break;
    case 1921: hint(CShowFileNamesPopup::kindSwitchToDesignerInReview); break;
    case 1908: hint(CShowFileNamesPopup::kindChannelSettingChanges); break;
    case 1910: PreviewEncoderTypes(); break;
    case 1916: hint(CShowFileNamesPopup::kindModifyOlderFiles); break;
    case 1912: ShowAppMessage(m_hWnd, LoadLangString(379), MB_YESNO | MB_ICONWARNING); break;
    case 1914: ShowAppMessage(m_hWnd, LoadLangString(2414), MB_YESNO | MB_ICONWARNING); break;
    case 1923: hint(CShowFileNamesPopup::kindBloodPressureUnitMissing); break;
    case 1925: PreviewOpenGL(); break;
    case 1927: hint(CShowFileNamesPopup::kindNoInternet); break;
    default: break;
  }
}

void COptionsPageNotifications::PreviewEncoderTypes() {
  CCheckEncoderType confirmation(CCheckEncoderType::kPreview, this);
  confirmation.DoModal();
}

void COptionsPageNotifications::PreviewOpenGL() {
  int major = 0;
  int minor = 0;
  bool verticalSync = false;
  if (s_probeOpenGL(m_hWnd, major, minor, verticalSync) && verticalSync) return;
  CShowFileNamesPopup popup(this, CShowFileNamesPopup::kindOldOpenGL);
  popup.m_nOpenGLMajor = major;
  popup.m_nOpenGLMinor = minor;
  popup.DoModal();
}
