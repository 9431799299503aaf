/*
 * Lists the screen's instruments that have a row in the sound feedback table, and lets the user
 * edit, locate or delete their sounds and switch the program's sound on or off. FillList joins the
 * table's rows to the instruments and stores the control id with each list row. The handlers go
 * from the selected rows back to ids and look the instruments up again, so no instrument pointer
 * is kept between messages. After an edit or a deletion the list is rebuilt from the table. The
 * screen is borrowed and must outlive the dialog.
 */
#include "instruments/CSoundManager.h"

#include "datafiles/LanguageTexts.h"
#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "datafiles/MessageBoxes.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kSoundManagerHelpContext = 219;

void RegisterSoundManagerTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 356;
  dialog.cy = 180;
  dialog.items = {
      DialogItemTemplate{CSoundManager::kListTitleId, u"Static", u"", kLabel, 0, 7, 7, 200, 10},
      DialogItemTemplate{CSoundManager::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7, 19, 276, 130},
      DialogItemTemplate{CSoundManager::kEditId, u"Button", u"", kButton, 0, 290, 19, 60, 14},
      DialogItemTemplate{CSoundManager::kHighlightId, u"Button", u"", kButton, 0, 290, 37, 60, 14},
      DialogItemTemplate{CSoundManager::kDeleteId, u"Button", u"", kButton, 0, 290, 55, 60, 14},
      DialogItemTemplate{CSoundManager::kSelectAllId, u"Button", u"", kButton, 0, 290, 73, 60, 14},
      DialogItemTemplate{CSoundManager::kSoundOnId, u"Button", u"", kCheckBox, 0, 7, 158, 200, 10},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 290, 158, 60, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSoundManager::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSoundManager, CDialog)
  ON_BN_CLICKED(kSoundOnId, &CSoundManager::OnSoundSwitch)
  ON_BN_CLICKED(kEditId, &CSoundManager::OnEdit)
  ON_BN_CLICKED(kHighlightId, &CSoundManager::OnHighlight)
  ON_BN_CLICKED(kDeleteId, &CSoundManager::OnDelete)
  ON_BN_CLICKED(kSelectAllId, &CSoundManager::OnSelectAll)
  ON_WM_TIMER()
  ON_MESSAGE(WM_HELP, &CSoundManager::OnHelpRequest)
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
  List.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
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
  // If the table cannot be opened the list stays empty, and the code below still brings the
  // buttons in line with that. Rows whose instrument is not found are passed over.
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
  // An empty list leaves nothing to select; the other buttons follow the
  // (now empty) selection.
  EnableDlgItems(*this, {kSelectAllId}, List.GetItemCount() > 0);
  UpdateButtons();
}

CInstrument* CSoundManager::SingleSelectedInstrument() const {
  const std::vector<int> ids = SelectedIds();
  return ids.size() == 1 ? m_screen->FindInstrument(-1, ids.front(), true) : nullptr;
}

// Each search starts after the item given, so -1 begins before row 0, and a result of -1 ends the
// loop. The ids are copies and stay usable when the list is rebuilt.
std::vector<int> CSoundManager::SelectedIds() const {
  std::vector<int> ids;
  for (int item = List.GetNextItem(-1, LVNI_SELECTED); item >= 0; item = List.GetNextItem(item, LVNI_SELECTED))
    ids.push_back(static_cast<int>(List.GetItemData(item)));
  return ids;
}

// Edit and Highlight work on one instrument, Delete on one or more: with three rows selected, only
// Delete is enabled of the three.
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
  // Needed although the button is disabled without a single selection: a double-click also gets
  // here through WindowProc, even beside the rows.
  if (SelectedIds().size() != 1) return;
  // SendMessage returns only after the instrument has handled the command, so FillList reads the
  // table as the edit left it.
  if (CInstrument* instrument = SingleSelectedInstrument()) instrument->SendMessage(WM_COMMAND, kEditSoundCommand);
  FillList();
}

void CSoundManager::OnHighlight() {
  CInstrument* instrument = SingleSelectedInstrument();
  if (!instrument) return;
  instrument->SelectInstrument();
  // The id is kept, not the pointer, since the instrument may be gone by a later tick. Starting
  // again during a highlight resets the step, and SetTimer with the same id replaces the running
  // timer.
  m_highlightId = instrument->m_controlId;
  m_highlightStep = 0;
  SetTimer(kHighlightTimerId, kHighlightStepMs, nullptr);
}

void CSoundManager::OnTimer(UINT_PTR id) {
  if (id != kHighlightTimerId) return;
  CInstrument* instrument = m_screen->FindInstrument(-1, m_highlightId, true);
  // The step is counted before the test, so the first tick is step 1 and deselects, and the second
  // selects. The last tick stops the timer yet still carries out its step.
  if (!instrument || ++m_highlightStep >= kHighlightSteps) KillTimer(kHighlightTimerId);
  if (!instrument) return;
  // Odd steps end a selected interval, even ones a deselected interval;
  // the last step leaves the instrument selected.
  if (m_highlightStep % 2 == 1)
    m_screen->DeselectAll();
  else
    instrument->SelectInstrument();
}

// No is the default button, so a stray Enter deletes nothing.
bool CSoundManager::ConfirmDelete() {
  return ShowAppMessage(m_hWnd, LoadLangString(6009), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

// Works on the recordset that OnDelete has opened. An instrument without a row still gets its flag
// cleared; an id without an instrument leaves its row in place.
void CSoundManager::DeleteSound(CRecFeedback& sound, int controlId) {
  CInstrument* instrument = m_screen->FindInstrument(-1, controlId, true);
  if (!instrument) return;
  CString criterion;
  criterion.Format(u"ControlID = %d", controlId);
  if (sound.Find(criterion)) {
    // The CD plays for one instrument at a time: its row gone, another
    // instrument's sound dialog may offer it again.
    if (sound.AudioAbove == kAudioCd || sound.AudioBelow == kAudioCd) AudioCdInUse = false;
    sound.Delete();
  }
  // Done after the deletion, so that the row is already gone when the screen loads the
  // instrument's feedback.
  instrument->m_audioFeedback = FALSE;
  instrument->MarkModified();
  m_screen->LoadInstrumentFeedback(instrument);
}

void CSoundManager::OnDelete() {
  const std::vector<int> ids = SelectedIds();
  if (ids.empty() || !ConfirmDelete()) return;
  CRecFeedback sound(&m_screen->ScreenDatabase());
  // One recordset serves all the ids. It is closed before FillList opens the same table with its
  // own.
  if (!CADORecordset::OpenTableChecked(&sound, false)) return;
  for (int id : ids) DeleteSound(sound, id);
  sound.Close();
  FillList();
}

void CSoundManager::OnSelectAll() {
  List.SetFocus();
  for (int item = 0; item < List.GetItemCount(); ++item) List.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
  UpdateButtons();
}

LRESULT CSoundManager::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kSoundManagerHelpContext); }

// Each notification still goes on to CDialog. LVN_ITEMCHANGED also comes for changes other than
// the selection, which costs just an extra button update.
LRESULT CSoundManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == static_cast<UINT_PTR>(kListId) && header->code == LVN_ITEMCHANGED) UpdateButtons();
    if (header->idFrom == static_cast<UINT_PTR>(kListId) && header->code == NM_DBLCLK) OnEdit();
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
