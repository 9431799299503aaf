#include "designer/settings/CConnectionTarget.h"

#include <utility>

#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "dialogs/DialogItems.h"
#include "gdi/Gdi.h"
#include "instruments/ConnectionTargetFile.h"
#include "mfc/CFileFind.h"
#include "win32/DialogTemplate.h"

namespace {

using CT = CConnectionTarget;

void RegisterConnectionTargetTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 160;
  const TemplateItems add{dialog};
  add(CT::kTargets, u"ListBox", WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 7, 7, 120, 126);
  add(CT::kPicture, u"Static", WS_VISIBLE | WS_BORDER | SS_BITMAP, 134, 7, 159, 126);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 182, 139, 54, 14);
  add(IDCANCEL, u"Button", kButton, 239, 139, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CT::IDD), std::move(dialog));
}

const char16_t kDescriptionEnding[] = u".xml";

}  // namespace

BEGIN_MESSAGE_MAP(CConnectionTarget, CDialog)
  ON_MESSAGE(WM_HELP, &CConnectionTarget::OnHelpRequest)
END_MESSAGE_MAP()

CConnectionTarget::CConnectionTarget(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterConnectionTargetTemplate(), true);
  (void)registered;
}

CConnectionTarget::~CConnectionTarget() { DropPicture(); }

BOOL CConnectionTarget::OnInitDialog() {
  CDialog::OnInitDialog();
  m_targets.SubclassDlgItem(kTargets, this);
  m_targets.ResetContent();
  // Searched by its full path: the working folder stays the program's.
  int current = -1;
  CFileFind finder;
  for (BOOL more = finder.FindFile(g_strDataRoot + u"\\Externals\\*.xml"); more;) {
    more = finder.FindNextFile();
    if (finder.IsDirectory() || finder.IsDots()) continue;
    const CString name = finder.GetFileName();
    const int index = m_targets.AddString(name.Left(name.GetLength() - 4));
    if (name == m_target) current = index;
  }
  finder.Close();
  if (m_targets.GetCount() == 0) {
    GetDlgItem(IDOK)->EnableWindow(FALSE);
  } else {
    m_targets.SetCurSel(current < 0 ? 0 : current);
    ShowSnapshot();
  }
  SetWindowText(PanelsmithText(893));
  SetPanelsmithTexts(*this, {{IDOK, 1002}, {IDCANCEL, 1003}});
  return TRUE;
}

void CConnectionTarget::ShowSnapshot() {
  CString selected;
  const int index = m_targets.GetCurSel();
  if (index >= 0) m_targets.GetText(index, selected);
  ConnectionTargetFile file;
  const CString snapshot = index >= 0 && file.Load(selected + kDescriptionEnding) ? file.Key(u"Snapshot") : CString();
  DropPicture();
  // The description names the picture: a name that would leave the
  // pictures' folder counts as missing.
  if (!IsBareFileName(snapshot) || !ShowPicture(g_strDataRoot + u"\\Externals\\Snapshots\\" + snapshot))
    ShowPicture(g_strAppFolder + u"\\Resources\\NoImage.bmp");
  Invalidate();
}

bool CConnectionTarget::ShowPicture(const CString& path) {
  CWnd* picture = GetDlgItem(kPicture);
  if (!picture) return false;
  CRect client;
  picture->GetClientRect(&client);
  const auto bitmap = static_cast<HBITMAP>(
      ::LoadImage(nullptr, path, IMAGE_BITMAP, client.Width(), client.Height(), LR_LOADFROMFILE));
  if (!bitmap) return false;
  m_picture = bitmap;
  m_shownPicture = path;
  picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  return true;
}

void CConnectionTarget::DropPicture() {
  if (CWnd* picture = m_hWnd ? GetDlgItem(kPicture) : nullptr) picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, 0);
  if (m_picture) ::DeleteObject(m_picture);
  m_picture = nullptr;
  m_shownPicture.Empty();
}

BOOL CConnectionTarget::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kTargets && HIWORD(wParam) == LBN_SELCHANGE) {
    ShowSnapshot();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CConnectionTarget::OnOK() {
  const int index = m_targets.GetCurSel();
  if (index < 0) return;
  CString name;
  m_targets.GetText(index, name);
  m_target = name + kDescriptionEnding;
  EndDialog(IDOK);
}

LRESULT CConnectionTarget::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
