#include "instruments/CSoundManager.h"

#include "datafiles/LanguageTexts.h"
#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterSoundManagerTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 180;
  dialog.items = {
      DialogItemTemplate{CSoundManager::kListTitleId, u"Static", u"", kLabel, 0, 7, 7, 200, 10},
      DialogItemTemplate{CSoundManager::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7, 19, 220, 130},
      DialogItemTemplate{CSoundManager::kEditId, u"Button", u"", kButton, 0, 234, 19, 60, 14},
      DialogItemTemplate{CSoundManager::kHighlightId, u"Button", u"", kButton, 0, 234, 37, 60, 14},
      DialogItemTemplate{CSoundManager::kDeleteId, u"Button", u"", kButton, 0, 234, 55, 60, 14},
      DialogItemTemplate{CSoundManager::kSelectAllId, u"Button", u"", kButton, 0, 234, 73, 60, 14},
      DialogItemTemplate{CSoundManager::kSoundOnId, u"Button", u"", kCheckBox, 0, 7, 158, 200, 10},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 234, 158, 60, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSoundManager::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSoundManager, CDialog)
  ON_BN_CLICKED(kSoundOnId, &CSoundManager::OnSoundSwitch)
  ON_BN_CLICKED(kEditId, &CSoundManager::OnEdit)
  ON_BN_CLICKED(kDeleteId, &CSoundManager::OnDelete)
  ON_BN_CLICKED(kSelectAllId, &CSoundManager::OnSelectAll)
END_MESSAGE_MAP()

CSoundManager::CSoundManager(CScreen* screen, CWnd* parent) : CDialog(IDD, parent), m_screen(screen) {
  static const bool registered = (RegisterSoundManagerTemplate(), true);
  (void)registered;
}

void CSoundManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, List);
  DDX_Control(pDX, kSoundOnId, m_soundOn);
}

BOOL CSoundManager::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(6012));
  const std::pair<int, int> texts[] = {{kListTitleId, 6013}, {kEditId, 6014},      {kHighlightId, 6015},
                                       {kDeleteId, 6016},    {kSelectAllId, 6128}, {IDOK, 1004}};
  for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
  List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  List.InsertColumn(0, LoadLangString(108), LVCFMT_LEFT, 70);
  List.InsertColumn(1, LoadLangString(1383), LVCFMT_LEFT, 215);
  List.InsertColumn(2, LoadLangString(6007), LVCFMT_LEFT, 120);
  FillList();
  ShowSoundSwitch();
  return TRUE;
}

void CSoundManager::ShowSoundSwitch() {
  const bool on = TheProgramFeedback().soundOn;
  m_soundOn.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  m_soundOn.SetWindowText(LoadLangString(on ? 6010 : 6011));
}

void CSoundManager::FillList() {
  List.DeleteAllItems();
  CRecFeedback sound(&m_screen->ScreenDatabase());
  if (CADORecordset::OpenTableChecked(&sound, true)) {
    for (; !sound.IsEOF(); sound.MoveNext()) {
      CInstrument* instrument = m_screen->FindInstrument(-1, sound.ControlID, true);
      if (!instrument) continue;
      CString id;
      id.Format(u"%d", instrument->m_controlId);
      const int item = List.InsertItem(List.GetItemCount(), id);
      List.SetItemText(item, 1, instrument->m_name);
      List.SetItemText(item, 2, instrument->GetTypeName());
      List.SetItemData(item, static_cast<DWORD_PTR>(instrument->m_controlId));
    }
  }
  EnableDlgItems(*this, {kSelectAllId}, List.GetItemCount() > 0);
  UpdateButtons();
}

std::vector<int> CSoundManager::SelectedIds() const {
  std::vector<int> ids;
  for (int item = List.GetNextItem(-1, LVNI_SELECTED); item >= 0; item = List.GetNextItem(item, LVNI_SELECTED))
    ids.push_back(static_cast<int>(List.GetItemData(item)));
  return ids;
}

void CSoundManager::UpdateButtons() {
  const UINT selected = List.GetSelectedCount();
  EnableDlgItems(*this, {kEditId, kHighlightId}, selected == 1);
  EnableDlgItems(*this, {kDeleteId}, selected >= 1);
}

void CSoundManager::OnSoundSwitch() {
  TheProgramFeedback().soundOn = m_soundOn.GetCheck() == BST_CHECKED;
  ShowSoundSwitch();
}

void CSoundManager::OnEdit() {
  const std::vector<int> ids = SelectedIds();
  if (ids.size() != 1) return;
  if (CInstrument* instrument = m_screen->FindInstrument(-1, ids.front(), true))
    instrument->SendMessage(WM_COMMAND, kEditSoundCommand);
  FillList();
}

void CSoundManager::OnDelete() {
  const std::vector<int> ids = SelectedIds();
  CString criterion;
  for (int id : ids) {
    CRecFeedback sound(&m_screen->ScreenDatabase());
    if (!CADORecordset::OpenTableChecked(&sound, false)) break;
    criterion.Format(u"ControlID = %d", id);
    if (sound.Find(criterion)) sound.Delete();
    sound.Close();
    // The instrument gives no feedback any more.
    if (CInstrument* instrument = m_screen->FindInstrument(-1, id, true)) m_screen->LoadInstrumentFeedback(instrument);
  }
  FillList();
}

void CSoundManager::OnSelectAll() {
  for (int item = 0; item < List.GetItemCount(); ++item) List.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  UpdateButtons();
}

LRESULT CSoundManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == static_cast<UINT_PTR>(kListId) && header->code == LVN_ITEMCHANGED) UpdateButtons();
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
