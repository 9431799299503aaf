#include "devices/peripherals/CQZRAPIAboutDlg.h"

#include "com/Server.h"
#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "devices/peripherals/QZRControlBase.h"
#include "devices/peripherals/SensCalPictures.h"
#include "devices/peripherals/SensCalTemplates.h"
#include "gdi/Icons.h"
#include "win32/Module.h"

namespace {

CString VersionText(const std::u16string& path, bool& found) {
  WORD parts[4] = {};
  found = QZRReadFileVersion(path, parts);
  CString text;
  text.Format(u"%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
  return text;
}

CString Text(const CQZRAPILanguageDll& language, UINT number) {
  std::u16string text;
  language.LoadText(number, text);
  return CString(text.c_str());
}

}  // namespace

std::vector<std::u16string> SensCalComponentFiles() {
  return {u"QZRSensCalCtrl.dll", u"QZRLiveCtrl.dll", u"QZRAPILang.dll", u"Devbridge.dll", u"AurelonLang.dll"};
}

BEGIN_MESSAGE_MAP(CQZRAPIAboutDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CQZRAPIAboutDlg::CQZRAPIAboutDlg(const CQZRAPILanguageDll& language, std::vector<std::u16string> fileNames,
                                 CWnd* parent)
    : CDialog(IDD, parent), language_(language), fileNames_(std::move(fileNames)) {
  senscal::RegisterTemplates();
}

BOOL CQZRAPIAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  icon_ = ::LoadIcon(senscal::ResourceInstance(), MAKEINTRESOURCE(senscal::kAboutIcon));
  if (!icon_) return TRUE;
  SetIcon(icon_, TRUE);
  const std::u16string library = com::LibraryPath(reinterpret_cast<const void*>(&SensCalComponentFiles));
  const size_t slash = library.find_last_of(u"\\/");
  bool found = false;
  CString caption;
  GetWindowText(caption);
  caption += CString(u" ") + library.substr(slash == std::u16string::npos ? 0 : slash + 1).c_str() + u" " +
             VersionText(library, found) + u" ...";
  SetWindowText(caption);
  list_.SubclassDlgItem(kListId, this);
  list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  list_.InsertColumn(0, Text(language_, 26624), LVCFMT_LEFT, 100);
  list_.InsertColumn(1, Text(language_, 26627), LVCFMT_LEFT, 100);
  list_.InsertColumn(2, Text(language_, 26626), LVCFMT_LEFT, 500);
  FillList();
  layout_.Add(kListId, 0xF0);
  layout_.Add(IDOK, 0x20);
  layout_.Add(kLabelId, 0xD0);
  layout_.Initialise(m_hWnd, CDialogLayout::kSizeGrip);
  layout_.Reposition();
  return TRUE;
}

void CQZRAPIAboutDlg::FillList() {
  for (const std::u16string& name : fileNames_) {
    HMODULE module = GetModuleHandle(name.c_str());
    if (!module) continue;
    TCHAR path[32768] = {};
    if (!GetModuleFileName(module, path, 32768)) continue;
    bool found = false;
    const CString version = VersionText(path, found);
    if (!found) continue;
    const int row = list_.InsertItem(list_.GetItemCount(), name.c_str());
    list_.SetItemText(row, 1, version);
    list_.SetItemText(row, 2, path);
  }
}

void CQZRAPIAboutDlg::OnOK() { EndDialog(1); }
void CQZRAPIAboutDlg::OnCancel() { EndDialog(1); }

void CQZRAPIAboutDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout_.Reposition();
  Invalidate();
}

BOOL CQZRAPIAboutDlg::OnEraseBkgnd(CDC* dc) { return layout_.PaintBackground(dc->GetSafeHdc()) == 0; }

void CQZRAPIAboutDlg::OnDestroy() {
  CDialog::OnDestroy();
  if (icon_) ::DestroyIcon(icon_);
  icon_ = nullptr;
}
