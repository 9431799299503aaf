/*
 * Lets the user assemble a list of stimulus pictures from a folder and choose how they are
 * presented: one alone, two alternating, or one out of a group. While the box is open the selected
 * list control is the working copy; it is filled from m_pictures at the start and read back into
 * it by OnOK. Rows refer to thumbnails by index, so code that removes or swaps rows must also
 * update the CThumbnailList beside the list. The radio buttons set m_mode through ApplyModeRules,
 * and OnAdd and OnOK judge the number of pictures by it. CheckAlternation comes last because it
 * needs the duration OnOK has just stored.
 */
#include "dialogs/CVisualStimSet.h"

#include <algorithm>
#include <cmath>

#include "datafiles/BusyCursor.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "gdi/Gdi.h"
#include "mfc/CDataExchange.h"
#include "mfc/CFileFind.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextOnlyOne = 6158;
constexpr int kTextTwo = 6159;
constexpr int kTextTwoOrMore = 6160;
constexpr int kTextChoosePicture = 1193;
// Used directly as a Format pattern with one double, the upper limit, so each translation needs
// one matching placeholder. The same holds for kTextAtLeastOneCycle, which receives a frequency.
constexpr int kTextDurationRange = 1179;
constexpr int kTextFrequency = 1194;
constexpr int kTextCycleTooShort = 1195;
constexpr int kTextAtLeastOneCycle = 1196;
// Goes through FormatInserts with two ready-made numbers, a duration and then a frequency;
// kTextWholeCycles takes the same pair in the same order.
constexpr int kTextOrLonger = 1101;
constexpr int kTextWholeCycles = 1197;

CString StimulusFolder() { return g_strDataRoot + _T("\\Stims"); }

CString Fixed3(double value) {
  CString text;
  text.Format(_T("%.3f"), value);
  return text;
}

void RegisterVisualStimSetTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using Dlg = CVisualStimSet;
  // LVS_SHOWSELALWAYS keeps the chosen rows marked while the focus is on a button. LVS_SINGLESEL
  // is left out so that several rows can be added or removed at once, and no sort style is set, so
  // rows stay at the index they are inserted at.
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER;
  win32::DialogTemplate dialog;
  dialog.cx = 420;
  dialog.cy = 290;
  dialog.items = {
      DialogItemTemplate{Dlg::kModeGroupId, u"Button", u"", kGroupBox, 0, 7, 4, 406, 26},
      DialogItemTemplate{Dlg::kSingleId, u"Button", u"", kFirstRadio, 0, 16, 15, 100, 10},
      DialogItemTemplate{Dlg::kAlternatingId, u"Button", u"", kRadio, 0, 140, 15, 100, 10},
      DialogItemTemplate{Dlg::kOneOfGroupId, u"Button", u"", kRadio, 0, 264, 15, 120, 10},
      DialogItemTemplate{Dlg::kAvailableLabelId, u"Static", u"", kLabel, 0, 7, 36, 150, 8},
      DialogItemTemplate{Dlg::kAvailableListId, u"SysListView32", u"", kList, 0, 7, 46, 170, 150},
      DialogItemTemplate{Dlg::kAvailableViewId, u"Button", u"", kCheckBox, 0, 7, 200, 120, 10},
      DialogItemTemplate{Dlg::kAddId, u"Button", u"", kButton, 0, 183, 110, 50, 14},
      DialogItemTemplate{Dlg::kSelectedLabelId, u"Static", u"", kLabel, 0, 239, 36, 150, 8},
      DialogItemTemplate{Dlg::kSelectedListId, u"SysListView32", u"", kList, 0, 239, 46, 120, 150},
      DialogItemTemplate{Dlg::kSelectedViewId, u"Button", u"", kCheckBox, 0, 239, 200, 120, 10},
      DialogItemTemplate{Dlg::kMoveUpId, u"Button", u"", kButton, 0, 363, 46, 50, 14},
      DialogItemTemplate{Dlg::kMoveDownId, u"Button", u"", kButton, 0, 363, 64, 50, 14},
      DialogItemTemplate{Dlg::kRemoveId, u"Button", u"", kButton, 0, 363, 92, 50, 14},
      DialogItemTemplate{Dlg::kRemoveAllId, u"Button", u"", kButton, 0, 363, 110, 50, 14},
      DialogItemTemplate{Dlg::kOrderGroupId, u"Button", u"", kGroupBox, 0, 239, 214, 174, 26},
      DialogItemTemplate{Dlg::kSequenceId, u"Button", u"", kFirstRadio, 0, 248, 225, 70, 10},
      DialogItemTemplate{Dlg::kRandomId, u"Button", u"", kRadio, 0, 330, 225, 70, 10},
      DialogItemTemplate{Dlg::kDurationLabelId, u"Static", u"", kLabel, 0, 7, 218, 150, 8},
      DialogItemTemplate{Dlg::kDurationId, u"Edit", u"", kEdit, 0, 160, 216, 60, 13},
      DialogItemTemplate{Dlg::kFrequencyLabelId, u"Static", u"", kLabel, 0, 7, 236, 150, 8},
      DialogItemTemplate{Dlg::kFrequencyId, u"Edit", u"", kEdit, 0, 160, 234, 60, 13},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 303, 270, 52, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 361, 270, 52, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CVisualStimSet::IDD), std::move(dialog));
}

}  // namespace

// The replacement is a little narrower than the slot it stands in.
HBITMAP LoadStimulusThumbnail(const CString& name) {
  // LR_LOADFROMFILE makes LoadImage read the name as a path, and LR_CREATEDIBSECTION keeps the
  // file's own colours instead of converting them to the display's. The picture is scaled to the
  // size asked for.
  const UINT flags = LR_LOADFROMFILE | LR_CREATEDIBSECTION;
  auto* bitmap = static_cast<HBITMAP>(LoadImage(nullptr, StimulusFolder() + _T("\\") + name, IMAGE_BITMAP,
                                                CVisualStimSet::kThumbWidth, CVisualStimSet::kThumbHeight, flags));
  if (bitmap) return bitmap;
  // This can fail too, so callers must expect null. A handle that is returned belongs to the
  // caller, who frees it with DeleteObject.
  return static_cast<HBITMAP>(LoadImage(nullptr, g_strAppFolder + _T("\\Resources\\NoImage.bmp"), IMAGE_BITMAP,
                                        CVisualStimSet::kReplacementWidth, CVisualStimSet::kThumbHeight, flags));
}

// The deepest colour depth the image list takes.
bool CThumbnailList::Create() {
  // A depth that cannot be created just leads to the next lower one; the plain ILC_COLOR after the
  // loop is the last resort, and its result is the answer.
  for (UINT depth : {ILC_COLOR32, ILC_COLOR24, ILC_COLOR16, ILC_COLOR8, ILC_COLOR4}) {
    if (m_images.Create(CVisualStimSet::kThumbWidth, CVisualStimSet::kThumbHeight, depth, 0, 1)) return true;
  }
  return m_images.Create(CVisualStimSet::kThumbWidth, CVisualStimSet::kThumbHeight, ILC_COLOR, 0, 1);
}

// Makes empty slots that Load fills later; Replace can only write to an index that already exists.
// Call it on an empty list or to enlarge one, because shrinking m_bitmaps here would drop handles
// without deleting them.
void CThumbnailList::Reserve(int count) {
  m_bitmaps.resize(size_t(count), nullptr);
  m_images.SetImageCount(UINT(count));
}

// The result is the image's index, which AppendSelected gives to the new row. The image list
// copies the pixels, while m_bitmaps keeps the handle until Load, Remove or Clear deletes it.
int CThumbnailList::Append(const CString& name) {
  m_bitmaps.push_back(LoadStimulusThumbnail(name));
  return m_images.Add(m_bitmaps.back(), static_cast<HBITMAP>(nullptr));
}

void CThumbnailList::Load(int index, const CString& name) {
  // An index without a slot is ignored, so Reserve or Append has to come first.
  if (index < 0 || size_t(index) >= m_bitmaps.size()) return;
  HBITMAP old = m_bitmaps[size_t(index)];
  m_bitmaps[size_t(index)] = LoadStimulusThumbnail(name);
  m_images.Replace(index, m_bitmaps[size_t(index)], nullptr);
  // The old bitmap goes only after the slot has been given the new one; it is null when the slot
  // was reserved but not yet loaded.
  if (old) DeleteObject(old);
}

// Later thumbnails move down by one in both containers, so the caller has to renumber the rows
// that pointed to them, as OnRemove does.
void CThumbnailList::Remove(int index) {
  if (index < 0 || size_t(index) >= m_bitmaps.size()) return;
  m_images.Remove(index);
  if (m_bitmaps[size_t(index)]) DeleteObject(m_bitmaps[size_t(index)]);
  m_bitmaps.erase(m_bitmaps.begin() + index);
}

void CThumbnailList::Clear() {
  // Without a created image list there is no handle to set a count on, but the bitmaps are still
  // released.
  if (m_images.GetSafeHandle()) m_images.SetImageCount(0);
  for (HBITMAP bitmap : m_bitmaps)
    if (bitmap) DeleteObject(bitmap);
  m_bitmaps.clear();
}

// The range entry covers the three mode buttons, so their ids must stay consecutive from kSingleId
// to kOneOfGroupId. OnInitDialog relies on the same order when it adds m_mode to kSingleId.
BEGIN_MESSAGE_MAP(CVisualStimSet, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, CVisualStimSet::kSingleId, CVisualStimSet::kOneOfGroupId, &CVisualStimSet::OnModeChange)
  ON_BN_CLICKED(CVisualStimSet::kAvailableViewId, &CVisualStimSet::OnAvailableView)
  ON_BN_CLICKED(CVisualStimSet::kSelectedViewId, &CVisualStimSet::OnSelectedView)
  ON_BN_CLICKED(CVisualStimSet::kAddId, &CVisualStimSet::OnAdd)
  ON_NOTIFY(NM_DBLCLK, CVisualStimSet::kAvailableListId, &CVisualStimSet::OnAvailableDoubleClick)
  ON_NOTIFY(LVN_ITEMCHANGED, CVisualStimSet::kAvailableListId, &CVisualStimSet::OnListChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, CVisualStimSet::kSelectedListId, &CVisualStimSet::OnListChanged)
  ON_BN_CLICKED(CVisualStimSet::kRemoveId, &CVisualStimSet::OnRemove)
  ON_BN_CLICKED(CVisualStimSet::kRemoveAllId, &CVisualStimSet::OnRemoveAll)
  ON_BN_CLICKED(CVisualStimSet::kMoveUpId, &CVisualStimSet::OnMoveUp)
  ON_BN_CLICKED(CVisualStimSet::kMoveDownId, &CVisualStimSet::OnMoveDown)
  ON_MESSAGE(WM_HELP, &CVisualStimSet::OnHelpRequest)
END_MESSAGE_MAP()

CVisualStimSet::CVisualStimSet(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterVisualStimSetTemplate(), true);
  (void)registered;
}

void CVisualStimSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kAvailableViewId, m_availableView);
  DDX_Control(pDX, kSelectedViewId, m_selectedView);
  DDX_Control(pDX, kFrequencyId, m_frequencyEdit);
  DDX_Control(pDX, kDurationId, m_durationEdit);
  DDX_Control(pDX, kAvailableListId, m_availableList);
  DDX_Control(pDX, kSelectedListId, m_selectedList);
}

BOOL CVisualStimSet::OnInitDialog() {
  // The controls are attached during this call through DoDataExchange, so the edits and lists can
  // be used only after it.
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(1198));
  SetDialogTexts(*this, {{kModeGroupId, 1199}, {kSingleId, 1200}, {kAlternatingId, 1201}, {kOneOfGroupId, 6148},
                         {kAvailableLabelId, 6149}, {kAvailableViewId, 959}, {kAddId, 383}, {kSelectedLabelId, 6150},
                         {kSelectedViewId, 959}, {kMoveUpId, 6154}, {kMoveDownId, 6155}, {kRemoveId, 6156},
                         {kRemoveAllId, 6157}, {kOrderGroupId, 6151}, {kSequenceId, 6152}, {kRandomId, 6153},
                         {kDurationLabelId, 1191}, {kFrequencyLabelId, 1204}, {IDOK, 1002}, {IDCANCEL, 1003}});
  // The clamp keeps an odd mode on one of the three buttons: -1 selects the first, 7 the last.
  CheckRadioButton(kSingleId, kOneOfGroupId, kSingleId + std::clamp(m_mode, 0, 2));
  CheckRadioButton(kSequenceId, kRandomId, m_order == 1 ? kRandomId : kSequenceId);
  // Reads the mode back from the buttons, so they must be set by now. It also empties the
  // frequency edit unless the mode is alternating, which is why the frequency is written
  // afterwards.
  ApplyModeRules();
  m_durationEdit.SetValue(m_duration);
  if (m_mode != kSingle) m_frequencyEdit.SetValue(m_frequency);
  SetUpList(m_availableList, m_availableImages);
  SetUpList(m_selectedList, m_selectedImages);
  {
    CBusyCursor busy;
    FillAvailableList();
    FillSelectedList();
  }
  // Nothing is selected yet; UpdateButtons enables these once a selection changes.
  EnableDlgItems(*this, {kMoveUpId, kMoveDownId, kRemoveId, kAddId}, false);
  return TRUE;
}

void CVisualStimSet::SetUpList(CListCtrl& list, CThumbnailList& thumbnails) {
  list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  RECT client{};
  list.GetClientRect(&client);
  // The only column takes 95 percent of the width, so a client area 300 pixels wide gives 285.
  list.InsertColumn(0, _T(""), LVCFMT_LEFT, (client.right - client.left) * 95 / 100);
  thumbnails.Create();
  // The normal image list is drawn in icon view only. The report view therefore shows bare names,
  // and switching views needs no change of image list.
  list.SetImageList(&thumbnails.Images(), LVSIL_NORMAL);
  ShowView(list, false);
}

// The folder's pictures; their thumbnails are loaded when first shown.
void CVisualStimSet::FillAvailableList() {
  ::SetCurrentDirectory(StimulusFolder());
  CFileFind finder;
  int count = 0;
  // FindFile tells whether there is a first match. FindNextFile must run before GetFileName and
  // tells whether another match follows, so the last file is still handled in the pass where more
  // turns false. With no match the body is skipped and the count stays 0.
  for (BOOL more = finder.FindFile(StimulusFolder() + _T("\\*.bmp")); more; ++count) {
    more = finder.FindNextFile();
    // Row and image index are the same number, though the image does not exist yet;
    // OnAvailableView later loads each thumbnail into the slot of its row.
    m_availableList.InsertItem(count, finder.GetFileName(), count);
  }
  ::SetCurrentDirectory(g_strAppFolder);
  m_availableImages.Reserve(count);
}

void CVisualStimSet::FillSelectedList() {
  for (const CString& name : m_pictures) AppendSelected(name);
}

void CVisualStimSet::AppendSelected(const CString& name) {
  // The thumbnail comes first because the row needs its index. Names are not compared, so a
  // picture added twice gets two rows and two thumbnails.
  const int image = m_selectedImages.Append(name);
  m_selectedList.InsertItem(m_selectedList.GetItemCount(), name, image);
}

void CVisualStimSet::ShowView(CListCtrl& list, bool pictures) {
  // The view styles are values of one field, not separate flags, so the whole mask is cleared
  // before the new one is set. LVS_ICON is 0 and could not replace LVS_REPORT otherwise.
  list.ModifyStyle(LVS_TYPEMASK, pictures ? LVS_ICON : LVS_REPORT);
  list.Invalidate();
}

void CVisualStimSet::OnAvailableView() {
  const bool pictures = m_availableView.GetCheck() == BST_CHECKED;
  // Reading each file of the folder can take a while, so it is put off until the picture view is
  // first asked for and done once; later switches reuse the thumbnails.
  if (pictures && !m_availableLoaded) {
    CBusyCursor busy;
    for (int item = 0; item < m_availableList.GetItemCount(); ++item)
      m_availableImages.Load(item, m_availableList.GetItemText(item, 0));
    m_availableLoaded = true;
  }
  ShowView(m_availableList, pictures);
}

// No loading is needed here, since AppendSelected fetches each thumbnail along with its row.
void CVisualStimSet::OnSelectedView() { ShowView(m_selectedList, m_selectedView.GetCheck() == BST_CHECKED); }

void CVisualStimSet::ApplyModeRules() {
  const bool alternating = IsDlgButtonChecked(kAlternatingId) == BST_CHECKED;
  const bool group = IsDlgButtonChecked(kOneOfGroupId) == BST_CHECKED;
  // m_mode follows the buttons at once, so OnAdd already applies the rule of the newly chosen
  // mode.
  m_mode = group ? kOneOfGroup : alternating ? kAlternating : kSingle;
  m_frequencyEdit.EnableWindow(alternating);
  // A typed frequency is lost on leaving the alternating mode and has to be entered again.
  if (!alternating) m_frequencyEdit.SetWindowText(_T(""));
  ShowDlgItems(*this, {kOrderGroupId, kSequenceId, kRandomId}, group);
}

void CVisualStimSet::OnModeChange(UINT) { ApplyModeRules(); }

void CVisualStimSet::OnAdd() {
  // Counts what the list would hold afterwards, so a selection that is too large is refused whole
  // and nothing is added. In alternating mode 1 + 1 passes and 1 + 2 does not. Fewer than two are
  // allowed here because the rest may follow; OnOK insists on exactly two.
  const int count = m_selectedList.GetItemCount() + int(m_availableList.GetSelectedCount());
  if (m_mode == kSingle && count >= 2) return Refuse(kTextOnlyOne, MB_ICONERROR);
  if (m_mode == kAlternating && count > 2) return Refuse(kTextTwo, MB_ICONERROR);
  // The search begins after the given row, so -1 includes row 0, and a negative result ends the
  // loop.
  for (int item = -1; (item = m_availableList.GetNextItem(item, LVNI_SELECTED)) >= 0;)
    AppendSelected(m_availableList.GetItemText(item, 0));
  UpdateButtons();
}

void CVisualStimSet::OnAvailableDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A double click can also land on the empty area below the rows, with nothing selected.
  if (m_availableList.GetSelectedCount() > 0) OnAdd();
}

void CVisualStimSet::OnListChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  UpdateButtons();
}

void CVisualStimSet::UpdateButtons() {
  GetDlgItem(kAddId)->EnableWindow(m_availableList.GetSelectedCount() > 0);
  const int selected = int(m_selectedList.GetSelectedCount());
  const int count = m_selectedList.GetItemCount();
  const int first = m_selectedList.GetNextItem(-1, LVNI_SELECTED);
  // Moving swaps two neighbours, so it needs exactly one chosen row and at least one other. With
  // three rows and the last chosen, first is 2: up is enabled, while down is not, as 2 is not
  // below 2.
  const bool one = selected == 1 && count > 1;
  GetDlgItem(kRemoveId)->EnableWindow(selected > 0);
  GetDlgItem(kMoveUpId)->EnableWindow(one && first > 0);
  GetDlgItem(kMoveDownId)->EnableWindow(one && first < count - 1);
}

// Removes the chosen pictures and numbers the thumbnails of the others
// after their places again.
void CVisualStimSet::OnRemove() {
  // Going backwards keeps the indexes still to be visited valid, since a deletion shifts only the
  // rows after it. Row and thumbnail are removed at the same index.
  for (int item = m_selectedList.GetItemCount() - 1; item >= 0; --item) {
    if (!(m_selectedList.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    m_selectedList.DeleteItem(item);
    m_selectedImages.Remove(item);
  }
  // If row 1 of four is removed, the former row 2 stands at 1 but still asks for image 2, while
  // its thumbnail has moved to slot 1. Only the image index is rewritten.
  for (int item = 0; item < m_selectedList.GetItemCount(); ++item)
    m_selectedList.SetItem(item, 0, LVIF_IMAGE, nullptr, item, 0, 0, 0);
  UpdateButtons();
}

void CVisualStimSet::OnRemoveAll() {
  m_selectedList.DeleteAllItems();
  m_selectedImages.Clear();
  m_pictures.clear();
  // The add button is left out because it depends on the selection in the other list.
  EnableDlgItems(*this, {kMoveUpId, kMoveDownId, kRemoveId}, false);
}

// Swaps the chosen row with its neighbour, step being -1 for up and +1 for down. The rows keep
// their image indexes; the names change places and the slots are refilled. At either end, or with
// nothing chosen, it does nothing.
void CVisualStimSet::MoveSelected(int step) {
  const int from = m_selectedList.GetNextItem(-1, LVNI_SELECTED);
  const int to = from + step;
  if (from < 0 || to < 0 || to >= m_selectedList.GetItemCount()) return;
  const CString name = m_selectedList.GetItemText(from, 0);
  m_selectedList.SetItemText(from, 0, m_selectedList.GetItemText(to, 0));
  m_selectedList.SetItemText(to, 0, name);
  // The thumbnails follow their names: each slot is loaded again.
  for (int item : {from, to}) m_selectedImages.Load(item, m_selectedList.GetItemText(item, 0));
  // The selection moves along with the picture, so repeated clicks carry it further. These changes
  // also raise LVN_ITEMCHANGED, through which UpdateButtons adjusts the move buttons to the new
  // place.
  m_selectedList.SetItemState(from, 0, LVIS_SELECTED);
  m_selectedList.SetItemState(to, LVIS_SELECTED, LVIS_SELECTED);
  m_selectedList.EnsureVisible(to, FALSE);
  m_selectedList.Invalidate();
}

void CVisualStimSet::OnMoveUp() { MoveSelected(-1); }
void CVisualStimSet::OnMoveDown() { MoveSelected(+1); }

void CVisualStimSet::Refuse(int text, UINT icon) { ShowAppMessage(m_hWnd, LoadLangString(text), MB_OK | icon); }

// The first and third stimuli of a pattern or flash stimulation may last
// the whole given time; any other half a second less.
float CVisualStimSet::DurationLimit() const {
  const bool whole = (m_stimulationType == 2 || m_stimulationType == 3) && (m_stimulusNumber == 1 || m_stimulusNumber == 3);
  // With a maximum of 2.0, stimulus 1 of type 2 may last 2.0 and stimulus 2 only 1.5.
  return whole ? m_maxDuration : m_maxDuration - 0.5f;
}

// Whole cycles of alternation must fill the duration; answers whether they
// do, after proposing values that would.
bool CVisualStimSet::CheckAlternation(float limit) {
  m_frequency = float(m_frequencyEdit.GetValue());
  // Zero has to be caught here because the frequency is a divisor below. m_duration is one too,
  // and OnOK has already made sure it is above zero.
  if (m_frequency == 0) {
    RefuseEditValue(*this, m_frequencyEdit, LoadLangString(kTextFrequency), MB_ICONERROR);
    return false;
  }
  const double exact = double(m_duration) * m_frequency;
  m_cycles = int(exact);
  bool raised = false;
  // A fraction above one half is rounded up if the extra cycle still fits the limit. 2.0 s at 1.3
  // Hz gives 2.6 cycles; three need 2.308 s, so a limit of 3.0 raises the count to 3 and a limit
  // of 2.2 leaves it at 2. This also rescues products just under a whole number, such as 0.7 s at
  // 10 Hz in float.
  if (exact - m_cycles > 0.5 && (m_cycles + 1) / m_frequency <= limit) {
    ++m_cycles;
    raised = true;
  }
  // This case must leave before the proposals below, which would otherwise suggest a duration of
  // zero.
  if (m_cycles == 0) {
    if (1.0 / m_frequency < 0.001) {
      Refuse(kTextCycleTooShort, MB_ICONINFORMATION);
      return false;
    }
    CString text;
    // One cycle in the present duration needs 1 / duration: 0.5 s asks for at least 2 Hz. If the
    // limit is longer, say 2 s, the added line offers that duration with its lower frequency,
    // 0.500.
    text.Format(LoadLangString(kTextAtLeastOneCycle).GetString(), 1.0 / m_duration);
    if (limit > m_duration)
      text += _T("\n") + FormatInserts(LoadLangString(kTextOrLonger), {Fixed3(limit), Fixed3(1.0 / limit)});
    ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // The tolerance of 0.005 cycles absorbs float rounding, so a product such as 3.0000001 counts as
  // whole.
  if (std::fabs(m_cycles - exact) < 0.005) return true;
  // If the count was raised, this is already the time of the raised count, and the test of raised
  // below keeps a second cycle from being added. In the example of 2.0 s at 1.3 Hz, the message
  // offers 2.308 s, or 1.500 Hz for the present duration.
  const double shorter = m_cycles / double(m_frequency);
  const double longer = (m_cycles + 1) / double(m_frequency);
  const bool useLonger = !raised && longer <= limit && std::fabs(longer - m_duration) < std::fabs(shorter - m_duration);
  ShowAppMessage(m_hWnd,
                 FormatInserts(LoadLangString(kTextWholeCycles),
                               {Fixed3(useLonger ? longer : shorter), Fixed3(m_cycles / double(m_duration))}),
                 MB_OK | MB_ICONINFORMATION);
  // The proposal is only shown; the edits keep what was typed, and the user has to enter one of
  // the values and press OK again.
  return false;
}

void CVisualStimSet::OnOK() {
  m_pictures.clear();
  // Adding, removing single rows and moving change only the list control, so the names are
  // collected again here, in the order of the rows.
  for (int item = 0; item < m_selectedList.GetItemCount(); ++item) m_pictures.push_back(m_selectedList.GetItemText(item, 0));
  if (m_pictures.empty()) return Refuse(kTextChoosePicture, MB_ICONINFORMATION);
  // Stored before the checks because CheckAlternation works with m_duration rather than with the
  // edit.
  m_duration = float(m_durationEdit.GetValue());
  const float limit = DurationLimit();
  if (m_duration <= 0 || m_duration > limit) {
    CString text;
    text.Format(LoadLangString(kTextDurationRange).GetString(), double(limit));
    RefuseEditValue(*this, m_durationEdit, text, MB_ICONINFORMATION);
    return;
  }
  const size_t count = m_pictures.size();
  if (m_mode == kSingle && count > 1) return Refuse(kTextOnlyOne, MB_ICONERROR);
  if (m_mode == kAlternating && count != 2) return Refuse(kTextTwo, MB_ICONERROR);
  // The number of pictures is settled before this call, so its proposals appear only when the
  // duration and frequency are what remains to be put right.
  if (m_mode == kAlternating && !CheckAlternation(limit)) return;
  if (m_mode == kOneOfGroup && count < 2) return Refuse(kTextTwoOrMore, MB_ICONERROR);
  // The order is stored in every mode, although its buttons are shown only for a group.
  m_order = IsDlgButtonChecked(kRandomId) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}

LRESULT CVisualStimSet::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }
