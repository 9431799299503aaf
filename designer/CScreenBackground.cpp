#include "designer/CScreenBackground.h"

#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "designer/SaveNameRules.h"
#include "mfc/CColorDialog.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr int kBackgroundHelpTopic = 30;
constexpr int kSelectPictureText = 1218;
// The layouts in combo order: their value (the item data) and text.
constexpr std::pair<int, int> kLayouts[] = {{0, 139}, {1, 140}, {2, 896}, {3, 897}};

void RegisterBackgroundTemplate() {
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 180;
  dialog.items = {
      {1018, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 7, 120, 40},
      {CScreenBackground::kPictureRadioId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0,
       14, 18, 100, 10},
      {CScreenBackground::kColorRadioId, u"Button", u"", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 14, 32, 100, 10},
      {CScreenBackground::kSwatchId, u"Static", u"", WS_VISIBLE | SS_SUNKEN, 0, 7, 54, 30, 14},
      {CScreenBackground::kColorButtonId, u"Button", u"", WS_VISIBLE | WS_TABSTOP, 0, 42, 54, 85, 14},
      {1009, u"Static", u"", WS_VISIBLE, 0, 7, 74, 120, 10},
      {CScreenBackground::kPictureListId, u"ListBox", u"",
       WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 0, 7, 85, 120, 60},
      {CScreenBackground::kLayoutComboId, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 7, 150,
       120, 60},
      {CScreenBackground::kPreviewId, u"Static", u"", WS_VISIBLE | SS_SUNKEN, 0, 135, 7, 158, 138},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 187, 159, 50, 14},
      {IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP, 0, 243, 159, 50, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CScreenBackground::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CScreenBackground, CDialog)
  ON_BN_CLICKED(CScreenBackground::kPictureRadioId, &CScreenBackground::OnPictureKind)
  ON_BN_CLICKED(CScreenBackground::kColorRadioId, &CScreenBackground::OnColorKind)
  ON_BN_CLICKED(CScreenBackground::kColorButtonId, &CScreenBackground::OnScreenColor)
  ON_LBN_SELCHANGE(CScreenBackground::kPictureListId, &CScreenBackground::OnPictureSelected)
  ON_CBN_SELCHANGE(CScreenBackground::kLayoutComboId, &CScreenBackground::OnLayoutChanged)
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_HELP, &CScreenBackground::OnHelpRequest)
END_MESSAGE_MAP()

CScreenBackground::CScreenBackground(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterBackgroundTemplate(), true);
  (void)registered;
}

void CScreenBackground::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kLayoutComboId, m_layouts);
  DDX_Control(pDX, kPictureListId, m_pictures);
  DDX_Radio(pDX, kPictureRadioId, m_kind);
}

void CScreenBackground::SetTexts() {
  SetWindowText(PanelsmithText(506));
  SetDlgItemText(1018, PanelsmithText(135));
  SetDlgItemText(kPictureRadioId, PanelsmithText(136));
  SetDlgItemText(1009, PanelsmithText(136));
  SetDlgItemText(kColorRadioId, PanelsmithText(137));
  SetDlgItemText(kColorButtonId, PanelsmithText(138));
  SetDlgItemText(IDOK, PanelsmithText(1002));
  SetDlgItemText(IDCANCEL, PanelsmithText(1003));
}

BOOL CScreenBackground::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTexts();
  FillPictures();
  FillLayouts();
  m_preview.SubclassDlgItem(kPreviewId, this);
  m_preview.SetBackColor(m_screenColor);
  m_preview.SetDrawMode(m_layout);
  if (m_kind == kColor) {
    m_pictureName.Empty();
    EnablePictureChoice(false);
  } else {
    SelectPictureName();
    LoadSelectedPicture();
    EnablePictureChoice(true);
  }
  m_brush.CreateSolidBrush(m_screenColor);
  Invalidate();
  return TRUE;
}

void CScreenBackground::FillPictures() {
  m_pictures.ResetContent();
  for (const CString& file : ListFolderFiles(g_strDataRoot + u"\\Pictures", u"*.bmp")) m_pictures.AddString(file);
}

void CScreenBackground::FillLayouts() {
  m_layouts.ResetContent();
  for (const auto& [value, text] : kLayouts)
    m_layouts.SetItemData(m_layouts.AddString(PanelsmithText(text)), static_cast<DWORD_PTR>(value));
  m_layouts.SetCurSel(0);
  for (int i = 0; i < m_layouts.GetCount(); ++i)
    if (static_cast<int>(m_layouts.GetItemData(i)) == m_layout) m_layouts.SetCurSel(i);
}

void CScreenBackground::EnablePictureChoice(bool enable) {
  m_pictures.EnableWindow(enable);
  m_layouts.EnableWindow(enable);
}

// A prefix search from the top: a screen without a picture name starts at
// the first picture.
void CScreenBackground::SelectPictureName() { m_pictures.SelectString(-1, m_pictureName); }

void CScreenBackground::LoadSelectedPicture() {
  const int selected = m_pictures.GetCurSel();
  m_preview.m_Picture.Release();
  if (selected >= 0) {
    m_pictures.GetText(selected, m_pictureName);
    m_preview.m_Picture.LoadFromFile(g_strDataRoot + u"\\Pictures\\" + m_pictureName);
  }
  m_preview.Invalidate();
}

void CScreenBackground::OnPictureKind() {
  EnablePictureChoice(true);
  m_kind = kPicture;
  SelectPictureName();
}

void CScreenBackground::OnColorKind() {
  EnablePictureChoice(false);
  m_pictures.SetCurSel(-1);
  m_kind = kColor;
}

void CScreenBackground::OnPictureSelected() { LoadSelectedPicture(); }

void CScreenBackground::OnLayoutChanged() {
  if (m_pictures.GetCurSel() < 0) return;
  m_preview.SetDrawMode(static_cast<int>(m_layouts.GetItemData(m_layouts.GetCurSel())));
}

void CScreenBackground::OnScreenColor() {
  CColorDialog chooser(m_screenColor, CC_FULLOPEN, this);
  chooser.m_cc.lpCustColors = g_CustomColors;
  if (chooser.DoModal() != IDOK) return;
  m_screenColor = chooser.GetColor();
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(m_screenColor);
  Invalidate();
  m_preview.SetBackColor(m_screenColor);
}

HBRUSH CScreenBackground::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (window && window->GetDlgCtrlID() == kSwatchId) return HBRUSH(m_brush.GetSafeHandle());
  return CDialog::OnCtlColor(dc, window, kind);
}

void CScreenBackground::OnOK() {
  if (m_kind == kColor) return EndDialog(IDOK);
  const int layout = m_layouts.GetCurSel();
  m_layout = layout >= 0 ? static_cast<int>(m_layouts.GetItemData(layout)) : 0;
  const int selected = m_pictures.GetCurSel();
  if (selected < 0) {
    ::MessageBox(m_hWnd, PanelsmithText(kSelectPictureText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  m_pictures.GetText(selected, m_pictureName);
  EndDialog(IDOK);
}

void CScreenBackground::OnDestroy() {
  m_brush.DeleteObject();
  CDialog::OnDestroy();
}

LRESULT CScreenBackground::OnHelpRequest(WPARAM, LPARAM lParam) {
  if (reinterpret_cast<const HELPINFO*>(lParam)->iContextType == HELPINFO_WINDOW)
    HtmlHelp(nullptr, g_strAppFolder + u"\\PanelsmithHelp.chm", HH_HELP_CONTEXT, kBackgroundHelpTopic);
  return TRUE;
}
