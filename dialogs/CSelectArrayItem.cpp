#include "dialogs/CSelectArrayItem.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kLookUpAlgorithm = 96;

void RegisterSelectArrayItemTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 170;
  dialog.items = {
      DialogItemTemplate{CSelectArrayItem::kListId, u"ListBox", u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 0, 7, 7, 186, 136},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 78, 150, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 138, 150, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectArrayItem::IDD), std::move(dialog));
}

}  // namespace

CSelectArrayItem::CSelectArrayItem(CWnd* parent, int algorithm, int /*multiple*/)
    : CDialog(IDD, parent), m_algorithm(algorithm) {
  static const bool registered = (RegisterSelectArrayItemTemplate(), true);
  (void)registered;
}

void CSelectArrayItem::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CSelectArrayItem::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(1098));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  const int algorithm = m_algorithm == kLookUpAlgorithm ? InputAlgorithm : m_algorithm;
  const int count = GetArrayItemCount(algorithm);
  for (int item = 0; item < count; ++item)
    m_list.AddString(GetArrayItemName(static_cast<std::uint8_t>(algorithm), item, false, Channel, ChannelSetName));
  if (Items[0] >= 0 && Items[0] < count) m_list.SetCurSel(Items[0]);
  return TRUE;
}

void CSelectArrayItem::OnOK() {
  Items[0] = m_list.GetCurSel();
  EndDialog(IDOK);
}
