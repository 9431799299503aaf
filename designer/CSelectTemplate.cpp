#include "designer/CSelectTemplate.h"

#include "datafiles/ProgramTexts.h"
#include "designer/CEditor.h"
#include "designer/PanelsmithTexts.h"
#include "dialogs/DialogItems.h"
#include "instruments/TemplateCurve.h"
#include "mfc/CFileFind.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr int kListTitleText = 415;
constexpr int kOpenText = 150;
constexpr int kCloseText = 1004;
constexpr int kSelectTemplateText = 371;
constexpr DWORD_PTR kTemplateListHelpContext = 11;

void RegisterSelectTemplateTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 240;
  dialog.cy = 170;
  constexpr DWORD kList = WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SORTASCENDING |
                          LVS_SHOWSELALWAYS | LVS_SINGLESEL;
  dialog.items = {
      DialogItemTemplate{CSelectTemplate::kListId, WC_LISTVIEW, u"", kList, 0, 7, 7, 226, 134},
      // Not the default button: Enter is the dialog's own OK, which ends it
      // with no name chosen.
      DialogItemTemplate{CSelectTemplate::kOpenId, u"Button", u"", kButton, 0, 120, 148, 55, 14},
      DialogItemTemplate{CSelectTemplate::kCloseId, u"Button", u"", kButton, 0, 178, 148, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectTemplate::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectTemplate, CDialog)
  ON_BN_CLICKED(kOpenId, &CSelectTemplate::OnOpen)
  ON_BN_CLICKED(kCloseId, &CSelectTemplate::OnClose)
  ON_MESSAGE(WM_HELP, &CSelectTemplate::OnHelpRequest)
END_MESSAGE_MAP()

CSelectTemplate::CSelectTemplate(int /*form*/, CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterSelectTemplateTemplate(), true);
  (void)registered;
}

BOOL CSelectTemplate::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(PanelsmithText(kListTitleText));
  SetDlgItemText(kOpenId, PanelsmithText(kOpenText));
  SetDlgItemText(kCloseId, PanelsmithText(kCloseText));
  m_list.SubclassDlgItem(kListId, this);
  m_list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT);
  m_list.InsertColumn(0, u"", LVCFMT_LEFT, 333);
  ListTemplates();
  return TRUE;
}

// Searched by pattern in the folder, never by changing the current folder,
// which the whole program shares.
void CSelectTemplate::ListTemplates() {
  CFileFind finder;
  BOOL more = finder.FindFile(TemplateCurvePath(u"*.tlt"));
  while (more) {
    more = finder.FindNextFile();
    if (!finder.IsDirectory()) m_list.InsertItem(m_list.GetItemCount(), finder.GetFileName());
  }
}

void CSelectTemplate::OnOpen() {
  if (m_list.GetSelectedCount() != 1) {
    ::MessageBox(m_hWnd, PanelsmithText(kSelectTemplateText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  Chosen = m_list.GetItemText(m_list.GetNextItem(-1, LVNI_SELECTED), 0);
  EndDialog(IDOK);
}

void CSelectTemplate::OnCancel() { EndDialog(IDCANCEL); }

void CSelectTemplate::OnClose() { EndDialog(IDCANCEL); }

LRESULT CSelectTemplate::OnHelpRequest(WPARAM, LPARAM lParam) {
  // Only a window's help has a topic here; a menu item's opens nothing.
  if (reinterpret_cast<const HELPINFO*>(lParam)->iContextType == HELPINFO_WINDOW)
    HtmlHelp(nullptr, CEditor::HelpFilePath(), HH_HELP_CONTEXT, kTemplateListHelpContext);
  return TRUE;
}
