#include "devices/peripherals/CLegendDlg.h"

#include <cstdlib>

#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "devices/peripherals/SensCalPictures.h"
#include "devices/peripherals/SensCalTemplates.h"
#include "gdi/Icons.h"
#include "mfc/CStatic.h"

namespace {

// The statics and the texts they show.
constexpr std::pair<int, UINT> kTexts[] = {{9253, 22528}, {9254, 22529}, {9252, 22530}, {9255, 22531},
                                           {9256, 22532}, {9257, 22538}, {9258, 22533}, {9251, 22534},
                                           {9261, 22535}, {9260, 22536}, {9259, 22537}};

}  // namespace

BEGIN_MESSAGE_MAP(CLegendDlg, CDialog)
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CLegendDlg::CLegendDlg(const CQZRAPILanguageDll& language, CWnd* parent)
    : CDialog(IDD, parent), language_(language) {
  senscal::RegisterTemplates();
}

BOOL CLegendDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  icon_ = ::LoadIcon(senscal::ResourceInstance(), MAKEINTRESOURCE(senscal::kLegendIcon));
  SetIcon(icon_, TRUE);
  SetIcon(icon_, FALSE);
  for (const auto& [id, number] : kTexts) {
    std::u16string text;
    if (language_.LoadText(number, text)) SetDlgItemText(id, text.c_str());
  }
  picture_.Attach(::LoadBitmap(senscal::ResourceInstance(), MAKEINTRESOURCE(senscal::kLegendPicture)));
  SendDlgItemMessage(senscal::kLegendPictureId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(HBITMAP(picture_)));
  // The headings: the dialog's font made heavier than any weight the font
  // table knows, and a little taller.
  LOGFONT font{};
  if (CFont* dialogFont = GetFont(); dialogFont && dialogFont->GetLogFont(&font)) {
    if (font.lfWeight < FW_BOLD) font.lfWeight = 2100;
    font.lfHeight += font.lfHeight < 0 ? -2 : 2;
    headings_.CreateFontIndirect(&font);
    GetDlgItem(kCalibrationHeading)->SetFont(&headings_);
    GetDlgItem(kZeroingHeading)->SetFont(&headings_);
  }
  return TRUE;
}

// The statics lie on the picture: their text is drawn without a background.
HBRUSH CLegendDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  if (type != CTLCOLOR_STATIC || wnd->GetDlgCtrlID() == senscal::kLegendPictureId)
    return CDialog::OnCtlColor(dc, wnd, type);
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CLegendDlg::OnDestroy() {
  CDialog::OnDestroy();
  if (icon_) ::DestroyIcon(icon_);
  icon_ = nullptr;
}
