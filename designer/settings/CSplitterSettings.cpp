/*
 * Runs a dialog that shares out the voices of one MIDI file among a fixed set of inputs and names
 * an instrument for each input. LoadFile puts the chosen file's voices on the free list; adding
 * and removing then move them between that list and the selected input's list, whose content is
 * copied into m_values after each move. List items carry the voice number as item data, so
 * positions and names may change freely. Both previews and the voice names use the one player,
 * which must hold the chosen file again once another has been played. OK checks the inputs,
 * replaces the rows of SplitterInputs and only then closes.
 */
#include "designer/settings/CSplitterSettings.h"

#include <algorithm>
#include <utility>

#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/ScreenRecords.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "instruments/CCQZMidiforge.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "mfc/CFileFind.h"
#include "mfc/Exceptions.h"
#include "win32/DialogTemplate.h"

namespace {

using SS = CSplitterSettings;
using SV = SplitterValues;

// Numbers of texts fetched with PanelsmithText. kAddOnlyText, kNoVoicesAssignedText and
// kNoConnectionSetText are used as format strings with one integer argument, so their texts must
// keep exactly one matching placeholder.
constexpr int kCannotOpenFileText = 131;
constexpr int kVoiceCountText = 325;
constexpr int kOtherFileText = 326;
constexpr int kAddOnlyText = 337;
constexpr int kSelectInputText = 338;
constexpr int kNoVoicesChosenText = 428;
constexpr int kSelectFileFirstText = 429;
constexpr int kNothingSetText = 430;
constexpr int kNoVoicesAssignedText = 442;
constexpr int kNoVoicesText = 443;
constexpr int kNoConnectionSetText = 444;
constexpr int kContinueQuestionText = 505;
constexpr int kOtherFileAdviceText = 515;
constexpr int kSelectFileText = 1371;
constexpr int kPlayerErrorText = 6183;

void RegisterSplitterSettingsTemplate() {
  using namespace item_style;
  // LBS_EXTENDEDSEL is what lets SelectedVoices read several selected items. There is no LBS_SORT,
  // so AddString appends and an input's voices keep the order in which they were added.
  constexpr DWORD kVoiceList = WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL;
  win32::DialogTemplate dialog;
  dialog.cx = 325;
  dialog.cy = 270;
  const TemplateItems add{dialog};
  add(SS::kInstrumentId, u"Static", kLabel, 7, 7, 200, 8);
  add(SS::kFilesLabel, u"Static", kLabel, 7, 20, 100, 8);
  // Unlike the voice lists this one has single selection, which HighlightedFile needs for
  // GetCurSel.
  add(SS::kFiles, u"ListBox", WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 7, 30, 140, 60);
  add(SS::kPlayFile, u"Button", kButton, 152, 30, 50, 14);
  add(SS::kStopFile, u"Button", kButton, 152, 47, 50, 14);
  add(SS::kSelectFile, u"Button", kButton, 152, 64, 50, 14);
  add(SS::kSelectedLabel, u"Static", kLabel, 7, 95, 60, 8);
  add(SS::kSelectedFile, u"Static", kLabel, 70, 95, 140, 8);
  add(SS::kVoiceCount, u"Static", kLabel, 7, 106, 200, 8);
  add(SS::kFreeVoices, u"ListBox", kVoiceList, 7, 118, 120, 90);
  add(SS::kAddVoices, u"Button", kButton, 132, 130, 50, 14);
  add(SS::kRemoveVoices, u"Button", kButton, 132, 147, 50, 14);
  // A single selected row stands for the current input. LVS_SHOWSELALWAYS keeps it visible while
  // the focus is on the voice lists or buttons that act on it.
  add(SS::kInputList, u"SysListView32",
      WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 188, 20, 130, 120);
  add(SS::kInputVoices, u"ListBox", kVoiceList, 188, 145, 130, 63);
  add(SS::kPlayVoices, u"Button", kButton, 132, 175, 50, 14);
  // Two lines: the column between the voice lists is too narrow for its text on one.
  add(SS::kStopVoices, u"Button", kButton | BS_MULTILINE, 132, 191, 50, 22);
  add(SS::kInstrumentsLabel, u"Static", kLabel, 7, 214, 100, 8);
  // The height of 80 includes the dropped-down list, not just the closed box.
  add(SS::kInstruments, u"ComboBox", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 7, 224, 170, 80);
  add(SS::kLoop, u"Button", kCheckBox, 188, 226, 100, 10);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 207, 249, 54, 14);
  add(IDCANCEL, u"Button", kButton, 264, 249, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(SS::IDD), std::move(dialog));
}

// Stands in when the opener passes a null canvas, so that m_canvas can be used without a check.
// The one static object is shared by all such dialogs.
SettingsCanvas& NoSplitterCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

// Searches only the first voiceCount entries; those behind them are unused slots holding kNoVoice.
bool HasVoice(const SV::Input& input, int voice) {
  return std::find(input.voices.begin(), input.voices.begin() + input.voiceCount, voice) !=
         input.voices.begin() + input.voiceCount;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSplitterSettings, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CSplitterSettings::kInputList, &CSplitterSettings::OnInputChanged)
  ON_MESSAGE(WM_HELP, &CSplitterSettings::OnHelpRequest)
END_MESSAGE_MAP()

CSplitterSettings::CSplitterSettings(CInstrument* owner, CCQZMidiforge& player, SplitterValues& values,
                                     SettingsCanvas* canvas)
    : CDialog(IDD, owner->GetDialogOwner()),
      m_owner(owner),
      m_player(player),
      m_values(values),
      m_canvas(canvas ? canvas : &NoSplitterCanvas()) {
  // The initialiser of a static local runs once, so the template is registered by the first dialog
  // constructed and not again by later ones.
  static const bool registered = (RegisterSplitterSettingsTemplate(), true);
  (void)registered;
}

BOOL CSplitterSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // The control members must be attached before anything below fills or reads them.
  m_files.SubclassDlgItem(kFiles, this);
  m_freeVoices.SubclassDlgItem(kFreeVoices, this);
  m_inputVoices.SubclassDlgItem(kInputVoices, this);
  m_inputList.SubclassDlgItem(kInputList, this);
  m_instruments.SubclassDlgItem(kInstruments, this);
  SetWindowText(PanelsmithText(209));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_owner->m_controlId);
  SetDlgItemText(kInstrumentId, id);
  SetPanelsmithTexts(*this, {{kFilesLabel, 333}, {kInstrumentsLabel, 541}, {kSelectedLabel, 329}, {kPlayFile, 1366},
                             {kStopFile, 1367}, {kSelectFile, 328}, {kAddVoices, 334}, {kRemoveVoices, 6156},
                             {kPlayVoices, 330}, {kStopVoices, 331}, {kLoop, 1372}, {IDOK, 1002}, {IDCANCEL, 1003}});
  FillFileList();
  CheckDlgButton(kLoop, m_values.loop ? BST_CHECKED : BST_UNCHECKED);
  // A stored file that has since gone is reported and its name dropped, which sends the code below
  // down the path for no file at all.
  if (!m_values.fileName.IsEmpty() && !FileExists(MidiPath(m_values.fileName))) {
    Inform(PanelsmithText(kCannotOpenFileText) + m_values.fileName + u".\n" + PanelsmithText(kOtherFileAdviceText));
    m_values.fileName.Empty();
  }
  SetUpInputList();
  // The item data filled in here is what OnInstrumentChosen reads: 0 for no instrument, otherwise
  // a value with the instrument's id in its low 16 bits.
  m_canvas->FillSourceCombo(m_instruments, m_owner->m_controlId, false, true);
  // Without a file there are no voices to hand out. Play and Select stay disabled until a file is
  // highlighted, which OnCommand notices through LBN_SELCHANGE.
  if (m_values.fileName.IsEmpty()) {
    SetDlgItemText(kVoiceCount, u"");
    ClearAllInputs();
    EnableDlgItems(*this, {kPlayFile, kSelectFile}, false);
  } else {
    // Set before loading, so that selecting another file later asks before it discards the voices
    // already assigned.
    m_fileChosen = true;
    m_files.SelectString(-1, m_values.fileName);
    SetDlgItemText(kSelectedFile, m_values.fileName);
    LoadFile(true);
  }
  // Nothing plays yet. This comes after LoadFile so that it holds on both paths.
  EnableDlgItems(*this, {kStopFile, kStopVoices}, false);
  return TRUE;
}

CString CSplitterSettings::MidiPath(const CString& name) const { return g_strDataRoot + u"\\Midi\\" + name; }

void CSplitterSettings::FillFileList() {
  // Searched by its full path: the working folder stays the program's.
  CFileFind finder;
  // CFileFind describes a file only after FindNextFile, whose result tells whether another one
  // follows. The name is therefore taken after the call, even when it returned FALSE; testing the
  // result first would lose the last file.
  for (BOOL more = finder.FindFile(MidiPath(u"*.mid")); more;) {
    more = finder.FindNextFile();
    if (!finder.IsDirectory()) m_files.AddString(finder.GetFileName());
  }
  finder.Close();
}

void CSplitterSettings::SetUpInputList() {
  m_inputList.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT);
  m_inputList.InsertColumn(0, PanelsmithText(1110), LVCFMT_LEFT, 37);
  m_inputList.InsertColumn(1, PanelsmithText(1432), LVCFMT_LEFT, 138);
  // Row i belongs to inputs[i], and SelectedInput and OnInputChanged rely on that, so the rows
  // must not be sorted. Only the number shown, and the one stored in the database, starts at 1.
  for (int i = 0; i < SV::kInputs; ++i) {
    CString number;
    number.Format(u"%d", i + 1);
    m_inputList.InsertItem(i, number);
    m_inputList.SetItemText(i, 1, m_values.inputs[i].instrumentName);
  }
}

void CSplitterSettings::Inform(const CString& text) { MessageBox(text, g_strAppTitle, MB_OK | MB_ICONINFORMATION); }

// For a player that fails: everything that needs it is disabled, and OK too, which leaves Cancel
// as the way out.
void CSplitterSettings::ShowControlError() {
  MessageBox(PanelsmithText(kPlayerErrorText), g_strAppTitle, MB_OK | MB_ICONERROR);
  EnableDlgItems(*this, {kFiles, kPlayFile, kSelectFile, kPlayVoices, kStopFile, kStopVoices, kRemoveVoices,
                         kAddVoices, kInstruments, kInputList, kLoop, IDOK},
                 false);
}

// A failing player yields an empty name instead of an error. The item is still added by the
// callers and still usable, since its voice number is in the item data. The two exception classes
// are siblings in MFC, hence two handlers, and each caught object has to be released with Delete.
CString CSplitterSettings::VoiceName(int voice) {
  try {
    return m_player.GetInstrumentName(static_cast<short>(voice));
  } catch (COleDispatchException* error) {
    error->Delete();
  } catch (COleException* error) {
    error->Delete();
  }
  return CString();
}

// Gives the player the chosen file and rebuilds the free list from it. Without stored inputs every
// voice ends up free, so the inputs must have been cleared beforehand, or a voice would be both
// free and assigned.
bool CSplitterSettings::LoadFile(bool withStoredInputs) {
  short count = 0;
  try {
    if (!m_player.SetFileName(MidiPath(m_values.fileName))) {
      ShowControlError();
      return false;
    }
    // Read into a local first, so a player that throws leaves the previous voiceCount in place.
    count = m_player.GetInstrumentCount();
  } catch (COleDispatchException* error) {
    error->Delete();
    ShowControlError();
    return false;
  } catch (COleException* error) {
    error->Delete();
    ShowControlError();
    return false;
  }
  m_values.voiceCount = count;
  CString shown;
  shown.Format(u"%s%d", PanelsmithText(kVoiceCountText).GetString(), m_values.voiceCount);
  SetDlgItemText(kVoiceCount, shown);
  // Voices are numbered from 0 to voiceCount - 1, and the same numbers are used for muting and in
  // the database.
  m_freeVoices.ResetContent();
  for (int voice = 0; voice < m_values.voiceCount; ++voice)
    m_freeVoices.SetItemData(m_freeVoices.AddString(VoiceName(voice)), static_cast<DWORD_PTR>(voice));
  if (withStoredInputs) ReadStoredInputs();
  return true;
}

// The stored voices of each input, each voice taken off the free list; a
// voice the file does not have, or that an earlier input holds, is left
// out, so that a voice stays with one input.
void CSplitterSettings::ReadStoredInputs() {
  // Cleared before the table is opened, so a table that cannot be read leaves empty inputs, not
  // stale ones.
  for (SV::Input& input : m_values.inputs) {
    input.voiceCount = 0;
    input.voices.fill(SV::kNoVoice);
  }
  CRecSplittedVoices row(&m_owner->m_screen->ScreenDatabase());
  try {
    if (!row.OpenTable(CADORecordset::openTable, true)) return;
    for (row.MoveFirst(); !row.IsEOF(); row.MoveNext()) {
      const int number = row.InputNumber;
      // Stored input numbers start at 1; a row outside the range is skipped, as it would index
      // past the inputs.
      if (number < 1 || number > SV::kInputs) continue;
      const short stored[SV::kVoicesPerInput] = {row.Index1, row.Index2, row.Index3, row.Index4, row.Index5,
                                                 row.Index6, row.Index7, row.Index8, row.Index9, row.Index10};
      SV::Input& input = m_values.inputs[number - 1];
      // The smaller bound keeps a VoiceCount above the number of Index columns from reading past
      // the array; zero or less reads nothing.
      for (int j = 0; j < std::min<int>(row.VoiceCount, SV::kVoicesPerInput); ++j) {
        const int voice = stored[j];
        // Looks the voice up by item data because positions shift as voices are taken. With voices
        // 0 to 4 listed, taking voice 2 moves voice 3 to position 2. The result -1 means the voice
        // is not free.
        const int listed = [&] {
          for (int i = 0; i < m_freeVoices.GetCount(); ++i)
            if (static_cast<int>(m_freeVoices.GetItemData(i)) == voice) return i;
          return -1;
        }();
        // The full-input test matters when several rows name the same input: they add up, and
        // whatever no longer fits stays on the free list.
        if (listed < 0 || input.voiceCount == SV::kVoicesPerInput) continue;
        m_freeVoices.DeleteString(static_cast<UINT>(listed));
        input.voices[input.voiceCount++] = voice;
      }
    }
  } catch (CADOException* error) {
    // Voices read before the failure stay assigned; the rest remain free.
    error->Delete();
  }
}

// Empties the voices but keeps each input's instrument name and id, so after a change of file OK
// insists on new voices for every input still named. The voices are not put back on the free list;
// LoadFile rebuilds that.
void CSplitterSettings::ClearAllInputs() {
  for (SV::Input& input : m_values.inputs) {
    input.voiceCount = 0;
    input.voices.fill(SV::kNoVoice);
  }
  if (m_inputVoices.m_hWnd) m_inputVoices.ResetContent();
}

// Gives the row index, or -1 when no row is selected; callers test for a negative value before
// indexing the inputs.
int CSplitterSettings::SelectedInput() const { return m_inputList.GetNextItem(-1, LVNI_SELECTED); }

// The file highlighted in the list, which need not be the chosen one in m_values.fileName. Empty
// when nothing is highlighted.
CString CSplitterSettings::HighlightedFile() const {
  CString name;
  const int index = m_files.GetCurSel();
  if (index >= 0) m_files.GetText(index, name);
  return name;
}

// GetSelCount returns a negative value on error, which counts here as no selection. The indexes
// come in ascending order, and the callers depend on it when they delete from the back.
std::vector<int> CSplitterSettings::SelectedVoices(CListBox& list) {
  std::vector<int> indexes(static_cast<size_t>(std::max(0, list.GetSelCount())));
  if (!indexes.empty()) list.GetSelItems(static_cast<int>(indexes.size()), indexes.data());
  return indexes;
}

void CSplitterSettings::ShowInputVoices(int input) {
  m_inputVoices.ResetContent();
  const SV::Input& voices = m_values.inputs[input];
  for (int j = 0; j < voices.voiceCount; ++j)
    m_inputVoices.SetItemData(m_inputVoices.AddString(VoiceName(voices.voices[j])),
                              static_cast<DWORD_PTR>(voices.voices[j]));
}

// The input's voices are what its list holds now, in its order.
void CSplitterSettings::StoreInputVoices(int input) {
  // Has to be called after each change to the list, while the list still shows this same input;
  // otherwise another input's voices would be stored here.
  SV::Input& voices = m_values.inputs[input];
  // Slots beyond voiceCount must hold kNoVoice, as WriteSplitterInputs writes all of them.
  voices.voices.fill(SV::kNoVoice);
  voices.voiceCount = std::min(m_inputVoices.GetCount(), SV::kVoicesPerInput);
  for (int j = 0; j < voices.voiceCount; ++j) voices.voices[j] = static_cast<std::int32_t>(m_inputVoices.GetItemData(j));
}

// Moves the given positions of the input's list back to the free list, then stores what is left.
// It goes backwards because each deletion shifts the items behind it: for positions 1 and 3,
// deleting 1 first would move the second voice to 2. The voices are appended in that reverse
// order, so the free list does not stay sorted by number.
void CSplitterSettings::ReturnVoices(int input, const std::vector<int>& indexes) {
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
    const auto voice = static_cast<int>(m_inputVoices.GetItemData(*it));
    m_freeVoices.SetItemData(m_freeVoices.AddString(VoiceName(voice)), static_cast<DWORD_PTR>(voice));
    m_inputVoices.DeleteString(static_cast<UINT>(*it));
  }
  StoreInputVoices(input);
}

BOOL CSplitterSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kFiles && code == LBN_SELCHANGE) {
    // Both previews disable the file list, so this cannot enable Play in the middle of one.
    EnableDlgItems(*this, {kPlayFile, kSelectFile}, true);
    return TRUE;
  }
  if (id == kInstruments && code == CBN_SELCHANGE) {
    OnInstrumentChosen();
    return TRUE;
  }
  if (id == kLoop && code == BN_CLICKED) {
    m_values.loop = IsDlgButtonChecked(kLoop) == BST_CHECKED;
    return TRUE;
  }
  // Only clicks go on to the switch; other notifications take the default route.
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kSelectFile: OnSelectFile(); return TRUE;
    case kPlayFile: OnPlayFile(); return TRUE;
    case kStopFile: OnStopFile(); return TRUE;
    case kAddVoices: OnAddVoices(); return TRUE;
    case kRemoveVoices: OnRemoveVoices(); return TRUE;
    case kPlayVoices: OnPlayVoices(); return TRUE;
    case kStopVoices: OnStopVoices(); return TRUE;
    // OK and Cancel also pass here, and the base class turns them into OnOK and OnCancel.
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

void CSplitterSettings::OnInputChanged(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notice);
  // Changing rows sends a notice for the row that loses the selection as well as for the one that
  // gains it, and focus changes send more. Going from row 0 to row 2, only the notice for row 2
  // passes this test and refills the list.
  const bool gained = (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
                      !(change->uOldState & LVIS_SELECTED);
  if (gained && change->iItem >= 0 && change->iItem < SV::kInputs) ShowInputVoices(change->iItem);
}

void CSplitterSettings::OnSelectFile() {
  const CString highlighted = HighlightedFile();
  if (highlighted.IsEmpty()) {
    Inform(PanelsmithText(kSelectFileText));
    return;
  }
  // Voice numbers mean something only within their own file, so another file discards every
  // assignment. The question defaults to No.
  if (m_fileChosen) {
    const CString question = PanelsmithText(kOtherFileText) + u"\n" + PanelsmithText(kContinueQuestionText);
    if (MessageBox(question, g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    // Must precede LoadFile(false), which lists every voice of the new file as free.
    ClearAllInputs();
  }
  m_values.fileName = highlighted;
  m_fileChosen = true;
  SetDlgItemText(kSelectedFile, highlighted);
  LoadFile(false);
}

// Previews the highlighted file, chosen or not, so the player may hold a different file from the
// one the lists describe until OnStopFile puts the chosen one back.
void CSplitterSettings::OnPlayFile() {
  const CString highlighted = HighlightedFile();
  if (highlighted.IsEmpty()) {
    Inform(PanelsmithText(kSelectFileText));
    return;
  }
  try {
    if (!m_player.SetFileName(MidiPath(highlighted))) {
      ShowControlError();
      return;
    }
    const short voices = m_player.GetInstrumentCount();
    // An argument of 0 lets a voice sound and 1 silences it, as OnPlayVoices shows; the whole file
    // is to be heard here.
    for (short voice = 0; voice < voices; ++voice) m_player.MuteInstrument(voice, 0);
    m_player.Play();
  } catch (COleDispatchException* error) {
    error->Delete();
    ShowControlError();
    return;
  } catch (COleException* error) {
    error->Delete();
    ShowControlError();
    return;
  }
  // While the file plays, no other file can be picked and no second preview started.
  EnableDlgItems(*this, {kFiles, kPlayFile, kSelectFile, kPlayVoices, kStopVoices}, false);
  EnableDlgItems(*this, {kStopFile}, true);
  m_filePlaying = true;
}

// Errors from the player are swallowed so that the controls and the flag are reset in any case.
void CSplitterSettings::OnStopFile() {
  try {
    m_player.Stop();
    // The player holds the chosen file again, whose voices the lists name.
    if (m_fileChosen) m_player.SetFileName(MidiPath(m_values.fileName));
  } catch (COleDispatchException* error) {
    error->Delete();
  } catch (COleException* error) {
    error->Delete();
  }
  EnableDlgItems(*this, {kFiles, kPlayFile, kSelectFile, kPlayVoices, kStopVoices}, true);
  EnableDlgItems(*this, {kStopFile}, false);
  m_filePlaying = false;
}

void CSplitterSettings::OnPlayerEnded() {
  // Each preview disables the other's Play button, so at most one flag is set. Ending by itself
  // takes the same path as the Stop button, and with neither flag set nothing happens.
  if (m_filePlaying) OnStopFile();
  else if (m_voicesPlaying) OnStopVoices();
}

void CSplitterSettings::OnAddVoices() {
  const int input = SelectedInput();
  if (input < 0) {
    Inform(PanelsmithText(kSelectInputText));
    return;
  }
  const std::vector<int> chosen = SelectedVoices(m_freeVoices);
  if (chosen.empty()) {
    Inform(PanelsmithText(kNoVoicesChosenText));
    return;
  }
  SV::Input& voices = m_values.inputs[input];
  // A selection that does not fit is refused whole, not cut short. With 8 of 10 voices held and 3
  // selected, 11 exceeds the limit and the message offers the remaining 2.
  if (voices.voiceCount + static_cast<int>(chosen.size()) > SV::kVoicesPerInput) {
    CString text;
    text.Format(PanelsmithText(kAddOnlyText), SV::kVoicesPerInput - voices.voiceCount);
    Inform(text);
    return;
  }
  // All voices are copied while the indexes are still valid; only then are they deleted from the
  // free list, last one first.
  for (int index : chosen) {
    const auto voice = static_cast<int>(m_freeVoices.GetItemData(index));
    m_inputVoices.SetItemData(m_inputVoices.AddString(VoiceName(voice)), static_cast<DWORD_PTR>(voice));
  }
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) m_freeVoices.DeleteString(static_cast<UINT>(*it));
  StoreInputVoices(input);
}

void CSplitterSettings::OnRemoveVoices() {
  const std::vector<int> chosen = SelectedVoices(m_inputVoices);
  if (chosen.empty()) {
    Inform(PanelsmithText(kNoVoicesChosenText));
    return;
  }
  // The voice list keeps its content when the row loses its selection, so voices can be selected
  // here without a current input.
  const int input = SelectedInput();
  if (input < 0) {
    Inform(PanelsmithText(kSelectInputText));
    return;
  }
  ReturnVoices(input, chosen);
}

void CSplitterSettings::OnPlayVoices() {
  if (m_inputVoices.GetCount() == 0) {
    Inform(PanelsmithText(kNoVoicesText));
    return;
  }
  const int input = SelectedInput();
  if (input < 0) {
    Inform(PanelsmithText(kSelectInputText));
    return;
  }
  EnableDlgItems(*this, {kStopVoices}, true);
  try {
    // Goes through every voice of the file, not just the input's own, so that mutes from an
    // earlier preview are overwritten. The player must hold the chosen file, for which LoadFile
    // and OnStopFile see.
    for (int voice = 0; voice < m_values.voiceCount; ++voice)
      m_player.MuteInstrument(static_cast<short>(voice), HasVoice(m_values.inputs[input], voice) ? 0 : 1);
    m_player.Play();
  } catch (COleDispatchException* error) {
    error->Delete();
    ShowControlError();
    return;
  } catch (COleException* error) {
    error->Delete();
    ShowControlError();
    return;
  }
  EnableDlgItems(*this, {kFiles, kPlayFile, kSelectFile, kStopFile, kPlayVoices}, false);
  m_voicesPlaying = true;
}

void CSplitterSettings::OnStopVoices() {
  try {
    // The mutes are lifted so that they do not outlast the preview; the player belongs to the
    // caller and goes on after the dialog.
    for (int voice = 0; voice < m_values.voiceCount; ++voice) m_player.MuteInstrument(static_cast<short>(voice), 0);
    m_player.Stop();
  } catch (COleDispatchException* error) {
    error->Delete();
  } catch (COleException* error) {
    error->Delete();
  }
  EnableDlgItems(*this, {kFiles, kPlayFile, kSelectFile, kPlayVoices}, true);
  EnableDlgItems(*this, {kStopVoices, kStopFile}, false);
  m_voicesPlaying = false;
}

void CSplitterSettings::OnInstrumentChosen() {
  const int input = SelectedInput();
  if (input < 0) {
    Inform(PanelsmithText(kSelectInputText));
    return;
  }
  const int index = m_instruments.GetCurSel();
  if (index < 0) return;
  const auto data = static_cast<int>(m_instruments.GetItemData(index));
  SV::Input& chosen = m_values.inputs[input];
  // The entry for no instrument clears the name and also frees all the input's voices, since OK
  // refuses an input that has only one of the two.
  if (data == 0) {
    chosen.instrumentName.Empty();
    std::vector<int> all(static_cast<size_t>(m_inputVoices.GetCount()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    ReturnVoices(input, all);
  } else {
    m_instruments.GetLBText(index, chosen.instrumentName);
  }
  // Keeps the id in the low 16 bits and drops any flags above it: 0x10005 gives 5, and the entry
  // for no instrument gives 0.
  chosen.instrumentId = data & 0xFFFF;
  m_inputList.SetItemText(input, 1, chosen.instrumentName);
}

// Called before OK is checked and before Cancel closes, so the player is not left sounding or
// muted. OnOK therefore ends a preview even when it then refuses.
void CSplitterSettings::StopPreviews() {
  if (m_filePlaying) OnStopFile();
  if (m_voicesPlaying) OnStopVoices();
}

void CSplitterSettings::OnOK() {
  StopPreviews();
  if (!m_fileChosen || m_values.fileName.IsEmpty()) {
    Inform(PanelsmithText(kSelectFileFirstText));
    return;
  }
  bool anySet = false;
  for (int i = 0; i < SV::kInputs; ++i) {
    const SV::Input& input = m_values.inputs[i];
    const bool named = !input.instrumentName.IsEmpty();
    const bool voiced = input.voiceCount > 0;
    // An input needs both a name and voices, or neither. The first one that breaks this is
    // reported with its number as listed: a third row with a name but no voices gives 3.
    if (named != voiced) {
      CString text;
      text.Format(PanelsmithText(named ? kNoVoicesAssignedText : kNoConnectionSetText), i + 1);
      Inform(text);
      return;
    }
    anySet = anySet || (named && voiced);
  }
  if (!anySet) {
    Inform(PanelsmithText(kNothingSetText));
    return;
  }
  // A failed write keeps the dialog open with its values intact.
  if (!WriteSplitterInputs()) return;
  m_values.loop = IsDlgButtonChecked(kLoop) == BST_CHECKED;
  EndDialog(IDOK);
}

// Replaces all rows in one go: the delete and the inserts run inside the same transaction, so they
// belong together and must not be split. Only the voices are stored here; instrument names and ids
// stay in m_values.
bool CSplitterSettings::WriteSplitterInputs() {
  CADODatabase& screen = m_owner->m_screen->ScreenDatabase();
  try {
    WriteInOneTransaction(screen, [&] {
      screen.Execute(u"DELETE FROM SplitterInputs");
      for (int i = 0; i < SV::kInputs; ++i) {
        const SV::Input& input = m_values.inputs[i];
        // An input without voices gets no row, which ReadStoredInputs reads back as empty.
        if (input.voiceCount == 0) continue;
        CString sql, values;
        sql.Format(u"INSERT INTO SplitterInputs (InputNumber, VoiceCount, Index1, Index2, Index3, Index4, Index5, "
                   u"Index6, Index7, Index8, Index9, Index10) VALUES (%d, %d",
                   i + 1, input.voiceCount);
        // Writes every slot, including the unused ones, because the column list names ten Index
        // columns. The size of the voices array and that list have to change together.
        for (std::int32_t voice : input.voices) {
          values.Format(u", %d", voice);
          sql += values;
        }
        screen.Execute(sql + u")");
      }
    });
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
  return true;
}

void CSplitterSettings::OnCancel() {
  StopPreviews();
  CDialog::OnCancel();
}

LRESULT CSplitterSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
