/*
 * Runs a dialog that lists the data files of one type, and either edits their description and
 * category or packs them with their dependencies into a folder. The radios choose the type and the
 * combo a protocol or a channel set; FillList resets the controls, ListFiles reads the files into
 * m_rows, and the list's items point back into m_rows by index. Saving changes the file's
 * information row, compacts the database and writes the information block anew. Packing several
 * files runs on a worker thread while a modal wait box keeps the dialog's messages flowing; the
 * worker's last message lets OnPackagingDone join it and close the box.
 */
#include "library/CCategoryEditor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "com/Activation.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/ContentCopy.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/FolderChoosers.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScreenCopy.h"
#include "datafiles/ScreenThumbnail.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/DatabaseMaintenance.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CWarningDlg.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "gdi/GdiPlus.h"
#include "mfc/CComboBox.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "review/SortOrder.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"
#include "win32/Locale.h"
#include "win32/Path.h"
#include "win32/Profile.h"
#include "win32/Utf.h"

namespace {

constexpr UINT kPackagingDoneMessage = 32796;
// Sent as the message's LPARAM, so that OnPackagingDone can ignore a message of the same number
// that did not come from the worker.
constexpr LPARAM kPackagingDoneMark = 32797;
constexpr int kTextCannotOpen = 189;
constexpr UINT kWorkerBoxFlags = MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND | MB_SYSTEMMODAL;

using win32::DialogItemTemplate;

// The item gets no wording here: the texts depend on the language and the mode, and
// SetControlTexts fills them in once the dialog exists.
DialogItemTemplate Item(int id, const char16_t* type, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, type, u"", style, 0, x, y, cx, cy};
}

// Builds the dialog's layout in code and registers it under the dialog's number. It must have run
// before the dialog is created, which the constructor sees to.
void RegisterTemplate() {
  using D = CCategoryEditor;
  constexpr DWORD kShown = WS_VISIBLE | WS_TABSTOP;
  // The first radio adds WS_GROUP and the criterion combo carries the next one, so the four radios
  // between them form one group and a click on one clears the others.
  constexpr DWORD kRadio = kShown | BS_AUTORADIOBUTTON | BS_MULTILINE;
  win32::DialogTemplate dialog;
  dialog.caption = u"Category editor";
  dialog.cx = 500;
  dialog.cy = 350;
  dialog.items = {
      Item(D::kFileTypeGroup, u"Button", WS_VISIBLE | BS_GROUPBOX, 7, 7, 486, 32),
      Item(D::kChannelSetRadio, u"Button", kRadio | WS_GROUP, 14, 20, 115, 16),
      Item(D::kScreenRadio, u"Button", kRadio, 134, 20, 115, 16),
      Item(D::kScriptRadio, u"Button", kRadio, 254, 20, 115, 16),
      Item(D::kFavouriteRadio, u"Button", kRadio, 374, 20, 115, 16),
      Item(D::kCriterionLabel, u"Static", WS_VISIBLE | SS_LEFT, 7, 48, 225, 8),
      Item(D::kCriterion, u"ComboBox", kShown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP, 238, 45, 255, 60),
      Item(D::kPreview, u"Button", kShown | BS_AUTOCHECKBOX, 7, 62, 225, 8),
      Item(D::kNote, u"Static", WS_VISIBLE | SS_LEFT, 7, 74, 480, 8),
      DialogItemTemplate{D::kList, u"SysListView32", u"", kShown | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7,
                         85, 486, 190},
      Item(D::kDescriptionLabel, u"Static", WS_VISIBLE | SS_LEFT, 7, 285, 160, 8),
      Item(D::kDescription, u"Edit", kShown | WS_BORDER | ES_AUTOHSCROLL, 175, 282, 220, 14),
      Item(D::kCategoryLabel, u"Static", WS_VISIBLE | SS_LEFT, 7, 302, 160, 8),
      Item(D::kCategory, u"Edit", kShown | WS_BORDER | ES_AUTOHSCROLL, 175, 299, 220, 14),
      Item(D::kSave, u"Button", kShown | BS_DEFPUSHBUTTON | BS_MULTILINE, 403, 282, 90, 31),
      Item(D::kPack, u"Button", kShown | BS_PUSHBUTTON, 175, 310, 150, 14),
      Item(D::kClose, u"Button", kShown | BS_PUSHBUTTON, 205, 329, 90, 14),
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CCategoryEditor::IDD), std::move(dialog));
}

// What differs between the file types in folder, columns and text length. A file type is an index
// into kFileTypes.
struct FileTypeFacts {
  const TCHAR* folder;
  const TCHAR* extension;
  // Column 3, the date, is left out because FillList gives it the same width for every type.
  int widths[5];  // columns 0, 1, 2, 4 and 5
  int header4, header5;  // 0: empty
  int descriptionLimit;
};

// The order is that of the type constants and of the radios in ChosenFileType; all three must
// change together. The screens' folder ends with a backslash because FileFolder appends the
// channel set's folder to it.
const FileTypeFacts kFileTypes[] = {
    {_T("\\Channels"), _T(".chs"), {135, 135, 135, 95, 73}, 758, 2320, 50},
    {_T("\\Screens\\"), _T(".scr"), {200, 200, 173, 0, 0}, 0, 0, 255},
    {_T("\\Scripts"), _T(".prt"), {146, 146, 145, 78, 58}, 168, 194, 50},
    {_T("\\Presets"), _T(".fvr"), {180, 180, 173, 40, 0}, 142, 0, 255},
};

// The communication protocols offered, in this order.
constexpr uint8_t kProtocols[] = {0, 1, 2, 3, 4, 5, 7, 10};

// Reduces a difference to -1, 0 or 1, so that a fraction such as 0.4 is not cut to 0 and taken for
// equality when it becomes an int.
int Sign(double difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

struct SortParam {
  const std::vector<CCategoryEditor::Row>* rows;
  int fileType;
  int column;
  bool ascending;
};

// The two LPARAMs are the items' data, which ListFiles sets to indices into m_rows. The rows must
// therefore keep their places while items refer to them.
int CALLBACK CompareItems(LPARAM first, LPARAM second, LPARAM param) {
  const auto& sort = *reinterpret_cast<const SortParam*>(param);
  const int result =
      CCategoryEditor::CompareRows((*sort.rows)[size_t(first)], (*sort.rows)[size_t(second)], sort.fileType, sort.column);
  return sort.ascending ? result : -result;
}

// The file's information table edited: category, and the description when
// given; the information is taken from the whole row.
template <class Record, class Info>
bool WriteInfoRow(CADODatabase& database, const CString& category, const CString* description, Info& info) {
  // A table without its row is as outdated as a missing table.
  Record row(&database, true);
  if (!row.OpenTable(CADORecordset::openTable, false) || row.IsEOF()) throw new CADOException();
  row.Category = category;
  if (description) row.Description = *description;
  row.Update();
  // Read after Update, so that the information holds the new texts along with the row's other
  // fields; SaveRow writes it behind the file afterwards.
  info.FromRecord(row);
  return true;
}

}  // namespace

// The four radios share one handler, which asks the buttons themselves which is checked. The
// packaging message is posted by the worker thread but handled on the dialog's own.
BEGIN_MESSAGE_MAP(CCategoryEditor, CDialog)
  ON_BN_CLICKED(CCategoryEditor::kChannelSetRadio, &CCategoryEditor::OnFileType)
  ON_BN_CLICKED(CCategoryEditor::kScreenRadio, &CCategoryEditor::OnFileType)
  ON_BN_CLICKED(CCategoryEditor::kScriptRadio, &CCategoryEditor::OnFileType)
  ON_BN_CLICKED(CCategoryEditor::kFavouriteRadio, &CCategoryEditor::OnFileType)
  ON_CBN_SELCHANGE(CCategoryEditor::kCriterion, &CCategoryEditor::OnCriterionChange)
  ON_NOTIFY(LVN_COLUMNCLICK, CCategoryEditor::kList, &CCategoryEditor::OnColumnClick)
  ON_NOTIFY(NM_CLICK, CCategoryEditor::kList, &CCategoryEditor::OnListClick)
  ON_NOTIFY(NM_DBLCLK, CCategoryEditor::kList, &CCategoryEditor::OnListDblClick)
  ON_NOTIFY(LVN_ITEMCHANGED, CCategoryEditor::kList, &CCategoryEditor::OnListItemChanged)
  ON_BN_CLICKED(CCategoryEditor::kSave, &CCategoryEditor::OnSave)
  ON_BN_CLICKED(CCategoryEditor::kPack, &CCategoryEditor::OnPack)
  ON_BN_CLICKED(CCategoryEditor::kClose, &CCategoryEditor::OnCloseButton)
  ON_BN_CLICKED(CCategoryEditor::kPreview, &CCategoryEditor::OnPictureList)
  ON_MESSAGE(kPackagingDoneMessage, &CCategoryEditor::OnPackagingDone)
  ON_MESSAGE(kRoutedMessageBox, &CCategoryEditor::OnRoutedMessageBox)
  ON_MESSAGE(WM_HELP, &CCategoryEditor::OnHelpRequest)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CCategoryEditor::CCategoryEditor(int mode, CWnd* parent, IItemPackager* packager)
    : CDialog(IDD, parent), m_nMode(mode), m_pPackager(packager) {
  // A static local is initialised once, so the template is registered with the first editor and
  // later editors reuse it.
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
  Gdiplus::GdiplusStartupInput input;
  // Each editor starts GDI+ for itself and gives its token back in the destructor.
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
}

// The worker posts its end as its last act; one still running when the
// dialog goes is waited for, never stopped.
CCategoryEditor::~CCategoryEditor() {
  if (m_packagingThread.joinable()) m_packagingThread.join();
  // Comes after the join, so the worker has ended before this editor's hold on GDI+ is released.
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

void CCategoryEditor::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Ties the members to the controls. OnInitDialog calls the base class first for this reason: the
  // list and the combo are used right after it.
  DDX_Control(pDX, kList, m_list);
  DDX_Control(pDX, kCriterion, m_criterion);
}

BOOL CCategoryEditor::OnInitDialog() {
  CDialog::OnInitDialog();
  // The packager mode starts with screens because it does not offer channel sets; their radio is
  // hidden there.
  m_nFileType = m_nMode == kEditMode ? kChannelSets : kScreens;
  const int radios[] = {kChannelSetRadio, kScreenRadio, kScriptRadio, kFavouriteRadio};
  // The radios' numbers are not in order (the screen's is the highest), so
  // each is set on its own rather than as a range.
  for (int i = 0; i < 4; ++i) CheckDlgButton(radios[i], i == m_nFileType ? BST_CHECKED : BST_UNCHECKED);
  SetControlTexts();
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP);
  SetDlgItemText(kCriterionLabel, LoadLangString(760));
  const int headers[] = {186, 1025, 756, 2046, 758, 2320};
  const int widths[] = {150, 150, 100, 133, 100, 73};
  // Creates the six columns that FillList later adjusts: it sets all widths again and rewords
  // columns 4 and 5 for the type shown.
  for (int i = 0; i < 6; ++i) m_list.InsertColumn(i, LoadLangString(headers[i]), LVCFMT_LEFT, widths[i]);
  SendDlgItemMessage(kCategory, EM_LIMITTEXT, 50, 0);
  // 50 is the channel sets' limit, the type that edit mode starts with; OnFileType sets the limit
  // of a type chosen later.
  SendDlgItemMessage(kDescription, EM_LIMITTEXT, 50, 0);
  m_thumbnails.AttachTo(m_list);
  CheckDlgButton(kPreview, GlobalOptions.PictureView ? BST_CHECKED : BST_UNCHECKED);
  SubclassListForRepaint(m_list, *this);
  // Must be forced: m_nFileType already equals the checked radio, and without force FillList would
  // return with nothing listed.
  FillList(true);
  return TRUE;
}

// The whole dialog is drawn anew at once whenever the list scrolls.
void CCategoryEditor::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(*this); }

// Pictures replace the table's rows; the table is the report view.
void CCategoryEditor::ShowAsPictures(bool pictures) {
  // ModifyStyle takes the bits to remove, then those to add. LVS_ICON is 0, so taking LVS_REPORT
  // away is enough to turn the table into the icon view.
  m_list.ModifyStyle(pictures ? LVS_REPORT : 0, pictures ? 0 : LVS_REPORT);
}

// The choice is the program's: every screen list shows pictures from now on.
void CCategoryEditor::OnPictureList() {
  const bool pictures = IsDlgButtonChecked(kPreview) == BST_CHECKED;
  ShowAsPictures(pictures);
  GlobalOptions.PictureView = pictures ? 1 : 0;
  // Column widths matter to the table alone; coming back to it, they are set again below. The
  // widths are the screens', as the check box is shown for no other type.
  if (pictures) return;
  const int widths[] = {200, 200, 173, 133, 0, 0};
  for (int column = 0; column < 6; ++column) m_list.SetColumnWidth(column, widths[column]);
  FitListColumnsToWidth(m_list, 6);
}

void CCategoryEditor::SetControlTexts() {
  // Both modes share one template. Each mode words the controls it uses, then hides and disables
  // the rest; disabling also keeps hidden controls from being reached with the keyboard.
  const bool editing = m_nMode == kEditMode;
  SetWindowText(LoadLangString(editing ? 2317 : 2338));
  SetDialogTexts(*this, {{kFileTypeGroup, 2318}, {kScreenRadio, 440}, {kScriptRadio, 167}, {kFavouriteRadio, 2221},
                         {kPreview, 959}, {kClose, 1004}});
  if (editing) {
    SetDialogTexts(*this, {{kChannelSetRadio, 187}, {kNote, 2593}, {kCategoryLabel, 756}, {kDescriptionLabel, 1025},
                           {kSave, 1012}});
    // Save stays disabled until UpdateSelectionControls finds a selected row.
    GetDlgItem(kSave)->EnableWindow(FALSE);
    GetDlgItem(kPack)->ShowWindow(SW_HIDE);
    GetDlgItem(kPack)->EnableWindow(FALSE);
    return;
  }
  for (const int id : {kChannelSetRadio, kNote, kCategoryLabel, kDescriptionLabel, kCategory, kDescription, kSave}) {
    GetDlgItem(id)->ShowWindow(SW_HIDE);
    GetDlgItem(id)->EnableWindow(FALSE);
  }
  SetDlgItemText(kPack, LoadLangString(2339));
  GetDlgItem(kPack)->EnableWindow(FALSE);
}

// The index in the array is the file type, so the array follows the order of kFileTypes. If no
// radio is checked, the type already shown is kept.
int CCategoryEditor::ChosenFileType() const {
  const int radios[] = {kChannelSetRadio, kScreenRadio, kScriptRadio, kFavouriteRadio};
  for (int i = 0; i < 4; ++i) {
    if (IsDlgButtonChecked(radios[i]) == BST_CHECKED) return i;
  }
  return m_nFileType;
}

void CCategoryEditor::OnFileType() {
  // Asks the radios rather than m_nFileType, which still holds the previous type until FillList
  // runs. Going from scripts to screens raises the limit from 50 to 255.
  SendDlgItemMessage(kDescription, EM_LIMITTEXT, WPARAM(kFileTypes[ChosenFileType()].descriptionLimit), 0);
  FillList(false);
}

void CCategoryEditor::ClearEdits() {
  SetDlgItemText(kDescription, CString());
  SetDlgItemText(kCategory, CString());
}

// Switches the dialog to the checked type: everything belonging to the old type is emptied or
// hidden first, then the columns are set, and last the criterion is filled, which lists the files.
void CCategoryEditor::FillList(bool force) {
  const int chosen = ChosenFileType();
  // A click on the radio already checked changes nothing, so the rows, their order and the
  // selection stay.
  if (!force && chosen == m_nFileType) return;
  m_nFileType = chosen;
  m_rows.clear();
  m_channelSetFiles.clear();
  m_list.DeleteAllItems();
  m_thumbnails.Free();
  GetDlgItem(kCriterionLabel)->ShowWindow(SW_HIDE);
  // Only screens have pictures: the other files are always a table.
  if (GlobalOptions.PictureView) ShowAsPictures(m_nFileType == kScreens);
  // The criterion and the picture box are hidden first and shown again further down for the types
  // that use them, so favourites end up with neither.
  GetDlgItem(kPreview)->ShowWindow(SW_HIDE);
  GetDlgItem(kCriterion)->ShowWindow(SW_HIDE);
  SendDlgItemMessage(kCriterion, CB_RESETCONTENT, 0, 0);
  ClearEdits();
  GetDlgItem(kSave)->EnableWindow(FALSE);
  GetDlgItem(kPack)->EnableWindow(FALSE);
  m_strFileName.Empty();
  // Stays empty for types other than screens; ListFiles sets it from the current channel set.
  // OnPack hands it to the owner with the file name.
  m_strScreenFolder.Empty();
  const FileTypeFacts& facts = kFileTypes[m_nFileType];
  // Maps the five widths to their columns; the gap is column 3, set separately below.
  const int columns[] = {0, 1, 2, 4, 5};
  for (int i = 0; i < 5; ++i) m_list.SetColumnWidth(columns[i], facts.widths[i]);
  m_list.SetColumnWidth(3, 133);
  for (const auto& [column, text] : {std::pair{4, facts.header4}, std::pair{5, facts.header5}}) {
    CString header = text ? LoadLangString(text) : CString();
    LVCOLUMN item{};
    item.mask = LVCF_TEXT;
    // LVCOLUMN wants a writable pointer, so the text's buffer is lent out for the call and given
    // back with ReleaseBuffer.
    item.pszText = header.GetBuffer();
    m_list.SetColumn(column, &item);
    header.ReleaseBuffer();
  }
  FitListColumnsToWidth(m_list, 6);
  if (m_nFileType == kChannelSets || m_nFileType == kScripts) {
    SetDlgItemText(kCriterionLabel, LoadLangString(760));
    GetDlgItem(kCriterionLabel)->ShowWindow(SW_SHOW);
    GetDlgItem(kCriterion)->ShowWindow(SW_SHOW);
    FillProtocolCombo();
  } else if (m_nFileType == kScreens) {
    SetDlgItemText(kCriterionLabel, LoadLangString(187));
    GetDlgItem(kCriterionLabel)->ShowWindow(SW_SHOW);
    GetDlgItem(kPreview)->ShowWindow(SW_SHOW);
    FillChannelSetCombo();
    GetDlgItem(kCriterion)->ShowWindow(SW_SHOW);
  } else {
    // Favourites have no criterion to choose, so their files are listed at once. For the other
    // types the combo's filling does the listing.
    ListFiles();
  }
}

// Offers the protocols and, if one was chosen earlier, selects it and lists its files. Channel
// sets and scripts share m_nProtocol, so the choice survives a change between them.
void CCategoryEditor::FillProtocolCombo() {
  CComboBox* combo = &m_criterion;
  combo->ResetContent();
  bool ended = false;
  for (const uint8_t id : kProtocols) {
    const CString name = GetEncoderProtocolName(id);
    // The numbered protocols end at the first without a name.
    if (id <= 5 && (ended || name.IsEmpty())) {
      // If protocol 3 has no name, then 4 and 5 are left out as well, even if they have one; 7 and
      // 10 are added without this test.
      ended = true;
      continue;
    }
    // The protocol's number travels as item data, because after a gap the combo's position no
    // longer equals it.
    combo->SetItemData(combo->AddString(name), id);
  }
  // With -1 no protocol has been chosen yet: the list stays empty until OnCriterionChange sets
  // one.
  if (m_nProtocol == -1) return;
  for (int i = 0; i < combo->GetCount(); ++i) {
    if (int(combo->GetItemData(i)) == m_nProtocol) combo->SetCurSel(i);
  }
  ListFiles();
}

// The channel sets by description; the current one chosen, its screens listed.
void CCategoryEditor::FillChannelSetCombo() {
  CComboBox* combo = &m_criterion;
  combo->ResetContent();
  m_channelSetFiles.clear();
  std::vector<std::pair<CString, CString>> sets;  // description, file name
  const CString folder = g_strDataRoot + _T("\\Channels");
  std::error_code error;
  int files = 0;
  // With the error code passed, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(win32::NativePath(folder.GetString()), error)) {
    const CString name(win32::FromUtf8(entry.path().filename().string()).c_str());
    if (name.GetLength() < 4 || name.Right(4).CompareNoCase(_T(".chs")) != 0) continue;
    // Counted before the file is read, so an unreadable channel set still counts as present in the
    // check below.
    ++files;
    TChannelSetFileInfo info;
    const CString path = folder + _T("\\") + name;
    if (!ReadChannelSetFileInfo(info, path, false)) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
      continue;
    }
    sets.emplace_back(info.Description, name);
  }
  // Without a channel set to choose there are no screens to list, whatever
  // the current channel set's name.
  if (files == 0) return;
  const CString& current = Program().m_strCurrentChannelSetFile;
  if (!current.IsEmpty()) {
    std::ranges::stable_sort(sets, [](const auto& a, const auto& b) { return CompareListTexts(a.first, b.first) < 0; });
  }
  for (const auto& [description, name] : sets) {
    m_channelSetFiles.push_back(name);
    // The item data is the file's index in m_channelSetFiles, since the combo itself shows the
    // description and not the file name.
    combo->SetItemData(combo->AddString(description), m_channelSetFiles.size() - 1);
  }
  if (current.IsEmpty()) return;
  for (size_t i = 0; i < m_channelSetFiles.size(); ++i) {
    if (m_channelSetFiles[i].CompareNoCase(current) == 0) {
      // Uses the vector's index as the combo's position. That holds because both are filled in one
      // loop and the combo has no CBS_SORT style; sorting by the control would break it.
      combo->SetCurSel(int(i));
      break;
    }
  }
  ListFiles();
}

void CCategoryEditor::OnCriterionChange() {
  // What was selected belongs to the old listing, so the buttons, the file name and the edits are
  // reset before the new criterion is looked at.
  GetDlgItem(kSave)->EnableWindow(FALSE);
  GetDlgItem(kPack)->EnableWindow(FALSE);
  m_strFileName.Empty();
  ClearEdits();
  CComboBox* combo = &m_criterion;
  const int selected = combo->GetCurSel();
  if (selected < 0) return;
  if (m_nFileType == kScreens) {
    const CString& chosen = m_channelSetFiles[combo->GetItemData(selected)];
    if (chosen.CompareNoCase(Program().m_strCurrentChannelSetFile) == 0) return;
    // The choice is kept in the program object, not in the dialog, so it changes the current
    // channel set for the whole program. ListFiles reads it from there to find the screens' folder
    // and must run after this.
    Program().m_strCurrentChannelSetFile = chosen;
    ListFiles();
    return;
  }
  const int protocol = int(combo->GetItemData(selected));
  // Choosing the same protocol again does not read the folder a second time.
  if (protocol == m_nProtocol) return;
  m_nProtocol = protocol;
  ListFiles();
}

// The result has no closing backslash once a screen folder is set, so callers add one before the
// file name. For screens of the set "Emg.chs" it is the data root + "\Screens\Emg".
CString CCategoryEditor::FileFolder() const {
  const CString folder = g_strDataRoot + kFileTypes[m_nFileType].folder;
  return m_nFileType == kScreens ? folder + m_strScreenFolder : folder;
}

// One file's row from its information block; false when it is not to be
// listed (unreadable, or of another protocol).
bool CCategoryEditor::ReadRow(const CString& folder, const CString& name, Row& row) {
  const CString path = folder + _T("\\") + name;
  row.fileName = name;
  // Returns false so that a case can report the file and refuse the row in one statement.
  const auto cannotOpen = [&](const CString& shown) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + shown, MB_OK | MB_ICONWARNING);
    return false;
  };
  switch (m_nFileType) {
    case kChannelSets: {
      TChannelSetFileInfo info;
      if (!ReadChannelSetFileInfo(info, path, false)) return cannotOpen(path);
      // A channel set of another protocol is left out without a message: it is readable, just not
      // what the combo asks for.
      if (info.ProtocolID != m_nProtocol) return false;
      row.description = info.Description;
      row.category = info.Category;
      row.dateModified = info.DateModified;
      row.typeText = GetEncoderTypeName(info.EncoderID);
      row.number = info.NumberOfEncoders;
      return true;
    }
    case kScreens: {
      TScreenFileInfo info;
      if (!ReadScreenFileInfo(info, path, false)) return cannotOpen(path);
      row.description = info.Description;
      row.category = info.Category;
      row.dateModified = info.DateModified;
      return true;
    }
    case kScripts: {
      TScriptFileInfo info;
      if (!ReadScriptFileInfo(info, path, false)) return cannotOpen(path);
      // The protocol of a script is not taken from its information block but looked up by file
      // name, and this is done after the block has proved readable.
      if (GetScriptEncoderProtocol(name, m_hWnd) != m_nProtocol) return false;
      row.description = info.Description;
      row.category = info.Category;
      row.dateModified = info.DateModified;
      row.typeText = FormatSecondsHMS(info.Duration);
      // The duration is kept as a number beside its text, so that column 4 sorts by length of time
      // and not by characters.
      row.number = info.Duration;
      row.secondNumber = info.NumberOfActivities;
      return true;
    }
    default: {
      TFavouriteFileInfo info;
      if (!ReadFavouriteFileInfo(info, path, false)) return cannotOpen(name);
      row.description = info.Description;
      row.category = info.Category;
      row.dateModified = info.DateModified;
      row.typeText = LoadLangString(info.OpenSession ? 2140 : 167);
      // Gives column 4 something to sort by: ascending order puts the favourites without
      // OpenSession first.
      row.number = info.OpenSession ? 1 : 0;
      return true;
    }
  }
}

// Reads the folder of the current type into m_rows, then fills the list from them. The result is
// false when nothing was listed.
bool CCategoryEditor::ListFiles() {
  // While the folder is scanned an outdated file is reported (once per
  // kind) rather than upgraded; both end with the listing on every path.
  const CBusyCursor busy;
  const CFillingFileList scanning;
  m_rows.clear();
  m_list.DeleteAllItems();
  m_thumbnails.Free();
  if (m_nFileType == kScreens) {
    const CString& current = Program().m_strCurrentChannelSetFile;
    // Drops the four characters of ".chs": "Emg.chs" gives the folder "Emg". Both ways here for
    // screens ensure that the current name is not empty.
    m_strScreenFolder = current.Left(current.GetLength() - 4);
  }
  const CString folder = FileFolder();
  if (m_nFileType == kFavourites && !IsExistingFolder(folder)) {
    // A missing favourites folder is created and treated as empty. For the other types a missing
    // folder just gives no entries in the loop below.
    EnsureFolderExists(folder);
    return false;
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(win32::NativePath(folder.GetString()), error)) {
    const CString name(win32::FromUtf8(entry.path().filename().string()).c_str());
    const CString extension = kFileTypes[m_nFileType].extension;
    // The <= asks for at least one character before the extension, so a file named just ".scr" is
    // passed over; the case of the extension does not matter.
    if (name.GetLength() <= extension.GetLength() || name.Right(extension.GetLength()).CompareNoCase(extension) != 0)
      continue;
    Row row;
    if (ReadRow(folder, name, row)) m_rows.push_back(row);
  }
  if (m_rows.empty()) return false;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const Row& row = m_rows[i];
    // The row's index serves also as the item's image number. The thumbnails are loaded below from
    // the file names in the same order, so picture i belongs to row i.
    const int item = m_list.InsertItem(int(i), row.fileName, int(i));
    m_list.SetItemText(item, 1, row.description);
    m_list.SetItemText(item, 2, row.category);
    // The date is text in the user's own format here; sorting goes by the date kept in the row.
    m_list.SetItemText(item, 3, row.dateModified.Format(0, LOCALE_USER_DEFAULT));
    m_list.SetItemText(item, 4, row.typeText);
    CString number;
    if (m_nFileType == kChannelSets) number.Format(_T("%d"), int(row.number));
    if (m_nFileType == kScripts) number.Format(_T("%d"), int(row.secondNumber));
    m_list.SetItemText(item, 5, number);
    // Sorting moves the items but not m_rows, so the item data is the link from an item back to
    // its row.
    m_list.SetItemData(item, DWORD_PTR(i));
  }
  if (m_nFileType == kScreens) {
    std::vector<CString> files;
    for (const Row& row : m_rows) files.push_back(row.fileName);
    m_thumbnails.Load(FileFolder(), files);
  }
  // Forgets the old sort column, so that Sort(0) starts ascending by file name. Without this a
  // list already sorted by column 0 would be turned round.
  m_nSortColumn = -1;
  Sort(0);
  return true;
}

// Columns 0 to 3 mean the same for every type; what 4 and 5 hold depends on the type. A result of
// 0 for a column the type leaves empty treats its rows as equal.
int CCategoryEditor::CompareRows(const Row& first, const Row& second, int fileType, int column) {
  switch (column) {
    case 0: return CompareListTexts(first.fileName, second.fileName);
    case 1: return CompareListTexts(first.description, second.description);
    case 2: return CompareListTexts(first.category, second.category);
    case 3: return CompareListDates(first.dateModified, second.dateModified);
    case 4:
      if (fileType == kChannelSets) return CompareListTexts(first.typeText, second.typeText);
      if (fileType == kScripts || fileType == kFavourites) return Sign(first.number - second.number);
      return 0;
    case 5:
      if (fileType == kChannelSets) return Sign(first.number - second.number);
      if (fileType == kScripts) return Sign(first.secondNumber - second.secondNumber);
      return 0;
    default: return 0;
  }
}

void CCategoryEditor::Sort(int column) {
  // Clicking column 2 sorts it ascending and clicking it again descending; a click on column 1
  // after that starts ascending once more.
  if (column == m_nSortColumn) {
    m_bAscending = !m_bAscending;
  } else {
    m_nSortColumn = column;
    m_bAscending = true;
  }
  // A local is enough, because SortItems finishes all comparisons before it returns.
  SortParam param{&m_rows, m_nFileType, column, m_bAscending};
  m_list.SortItems(CompareItems, reinterpret_cast<DWORD_PTR>(&param));
}

void CCategoryEditor::OnColumnClick(NMHDR* notice, LRESULT* result) {
  *result = 0;
  Sort(reinterpret_cast<NMLISTVIEW*>(notice)->iSubItem);
}

// Brings the edits and buttons in line with the list's selection and tells whether anything is
// selected. The handlers of clicks, double clicks and item changes all go through it.
bool CCategoryEditor::UpdateSelectionControls() {
  const UINT selected = m_list.GetSelectedCount();
  if (selected == 0) {
    m_strFileName.Empty();
    if (m_nMode == kEditMode) {
      ClearEdits();
      GetDlgItem(kDescription)->EnableWindow(FALSE);
      GetDlgItem(kCategory)->EnableWindow(FALSE);
      GetDlgItem(kSave)->EnableWindow(FALSE);
    } else {
      GetDlgItem(kPack)->EnableWindow(FALSE);
    }
    return false;
  }
  const int first = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (m_nMode == kEditMode) {
    // With several files selected the description is emptied and disabled, as each file keeps its
    // own. The category can be given to all at once and is proposed from the first selected row.
    SetDlgItemText(kDescription, selected == 1 ? m_list.GetItemText(first, 1) : CString());
    GetDlgItem(kDescription)->EnableWindow(selected == 1 ? TRUE : FALSE);
    SetDlgItemText(kCategory, m_list.GetItemText(first, 2));
    GetDlgItem(kCategory)->EnableWindow(TRUE);
    GetDlgItem(kSave)->EnableWindow(TRUE);
  } else {
    // Filled for a single selection alone, the case in which OnPack hands the name to the owner.
    m_strFileName = selected == 1 ? m_list.GetItemText(first, 0) : CString();
    GetDlgItem(kPack)->EnableWindow(TRUE);
  }
  return true;
}

void CCategoryEditor::OnListClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A click on the list's empty area sends this notice too; the controls are then cleared and
  // disabled.
  UpdateSelectionControls();
}

void CCategoryEditor::OnListDblClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A double click on a row packs it at once in the packager mode; on the empty area nothing is
  // selected and nothing happens.
  if (UpdateSelectionControls() && m_nMode == kPackagerMode) OnPack();
}

void CCategoryEditor::OnListItemChanged(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<NMLISTVIEW*>(notice);
  // Item changes cover what the mouse notices miss, such as selecting with the arrow keys.
  if (change->uNewState & LVIS_SELECTED) {
    UpdateSelectionControls();
  } else if (change->uNewState == 0 && change->uOldState != 0) {
    ClearEdits();
  }
}

// Writes the typed category (and, for one file, description) into each
// selected file whose texts differ: its information row, then, after the
// database is compacted, a fresh information block behind it.
void CCategoryEditor::OnSave() {
  const bool single = m_list.GetSelectedCount() == 1;
  CString category;
  GetDlgItemText(kCategory, category);
  for (int item = m_list.GetNextItem(-1, LVNI_SELECTED); item >= 0; item = m_list.GetNextItem(item, LVNI_SELECTED)) {
    // The first file that fails ends the run. Files saved before it keep their new texts, and
    // those after it are not touched.
    if (!SaveRow(item, single, category)) return;
  }
}

bool CCategoryEditor::SaveRow(int item, bool single, const CString& category) {
  m_strFileName = m_list.GetItemText(item, 0);
  CString description;
  if (single) GetDlgItemText(kDescription, description);
  const bool sameCategory = category == m_list.GetItemText(item, 2);
  // With several files selected the category alone decides: of three files, one that already has
  // the typed category is skipped without being opened.
  if (sameCategory && (!single || description == m_list.GetItemText(item, 1))) return true;
  const CString path = FileFolder() + _T("\\") + m_strFileName;
  // A null pointer tells WriteInfoRow to leave the file's description as it is.
  const CString* newDescription = single ? &description : nullptr;
  TChannelSetFileInfo setInfo;
  TScreenFileInfo screenInfo;
  TScriptFileInfo scriptInfo;
  TFavouriteFileInfo favouriteInfo;
  {
    // The inner block ends the database object's life before the file is compacted and its
    // information block written, while the information structures outside it live on.
    CADODatabase database;
    if (!OpenDataFile(database, path)) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
      return false;
    }
    try {
      switch (m_nFileType) {
        case kChannelSets: WriteInfoRow<CRecChannelSetInfo>(database, category, newDescription, setInfo); break;
        case kScreens: WriteInfoRow<CRecScreenInfo>(database, category, newDescription, screenInfo); break;
        case kScripts: WriteInfoRow<CRecProtocol>(database, category, newDescription, scriptInfo); break;
        default: WriteInfoRow<CRecPresetInfo>(database, category, newDescription, favouriteInfo); break;
      }
    } catch (CADOException* e) {
      // The exception is thrown as a pointer, so the handler has to release it.
      e->Delete();
      ReportOutdatedDataFile(m_hWnd, path);
      return false;
    }
  }
  // Asked before the compaction and passed to the trailer writer after it.
  const bool jet4 = IsJet4DatabaseFile(path);
  // Compaction kinds of channel sets, screens, scripts and favourites.
  const int kinds[] = {2, 3, 4, 7};
  // Indexed by the file type, so screens (1) compact as kind 3 and favourites (3) as kind 7.
  CompactDatabaseFile(path, g_strDataRoot, kinds[m_nFileType]);
  switch (m_nFileType) {
    case kChannelSets: WriteChannelSetTrailer(setInfo, path, jet4); break;
    case kScreens: WriteScreenTrailer(screenInfo, path, jet4); break;
    case kScripts: WriteScriptTrailer(scriptInfo, path, jet4); break;
    default: WriteFavouriteTrailer(favouriteInfo, path, jet4); break;
  }
  // The row shows the new texts only once its file holds them.
  m_list.SetItemText(item, 2, category);
  // With several files selected description is an empty local, so writing it here would blank the
  // column.
  if (single) m_list.SetItemText(item, 1, description);
  return true;
}

// One item goes to the owner, which packs it into a folder of its own;
// otherwise the selection is packed here, on a worker behind the wait box.
void CCategoryEditor::OnPack() {
  // Without a packager a single file takes the same way as several and is packed here.
  if (m_list.GetSelectedCount() == 1 && m_pPackager) {
    m_pPackager->PackItem(m_strFileName, m_nFileType, m_strScreenFolder);
    return;
  }
  const CString folder = BrowseForFolder(m_hWnd, Program().m_strPackagingPath, 2222);
  if (folder.IsEmpty()) return;
  // Kept in the program object, where the worker reads its target, and in the settings file; the
  // folder chooser is offered it the next time.
  Program().m_strPackagingPath = folder;
  WritePrivateProfileString(_T("GLOBAL_OPTIONS"), _T("Packaging_Path"), folder, g_strDataRoot + _T("\\ZedorIred.ini"));
  // The worker copies the names taken here.
  m_packNames.clear();
  for (int item = m_list.GetNextItem(-1, LVNI_SELECTED); item >= 0; item = m_list.GetNextItem(item, LVNI_SELECTED)) {
    m_packNames.push_back(m_list.GetItemText(item, 0));
  }
  // A copy of the handle, so the worker's closing post does not need the dialog object.
  const HWND editor = m_hWnd;
  try {
    m_packagingThread = std::thread([this, editor] {
      {
        // COM is initialised per thread, so the worker needs its own call. The inner block also
        // ends the message box route before the worker posts its end.
        CoInitialize(nullptr);
        MessageBoxRoute route(editor);
        PackageSelection();
        CoUninitialize();
      }
      ::PostMessage(editor, kPackagingDoneMessage, 0, kPackagingDoneMark);
    });
  } catch (const std::system_error&) {
    // std::thread throws when no thread can be started. The user is told, and no wait box opens,
    // as no worker would ever close it.
    ShowAppMessage(m_hWnd, LoadLangString(2341), kWorkerBoxFlags);
    return;
  }
  CWarningDlg wait(2284, this);
  // Set before DoModal, whose message loop delivers the worker's closing message. Even a worker
  // that ends at once finds the box this way: its message waits in the queue until the loop runs.
  m_pWaitDlg = &wait;
  wait.DoModal();
  // The box is a local, so the pointer must not outlast it.
  m_pWaitDlg = nullptr;
}

// Runs on the worker. It reads the names, type and folder from the dialog's members, which the
// modal wait box keeps the user from changing meanwhile.
void CCategoryEditor::PackageSelection() {
  const CString& root = Program().m_strPackagingPath;
  // The two target folders must exist before anything is copied; if either cannot be had, no file
  // is tried.
  if (!EnsureFolderExists(root + _T("\\Channels")) || !EnsureFolderExists(root + _T("\\Screens"))) return;
  bool packed = true;
  for (const CString& name : m_packNames) {
    m_strFileName = name;
    bool copied = false;
    // Channel sets have no case, as the mode that packs does not offer them; copied would stay
    // false.
    switch (m_nFileType) {
      case kScreens: copied = CopyScreenWithDependencies(m_strFileName, root, m_strScreenFolder); break;
      case kScripts: copied = CopyScriptWithDependencies(m_strFileName, root, 2); break;
      case kFavourites: copied = CopyFavouriteWithDependencies(m_strFileName, root); break;
      default: break;
    }
    if (!copied) {
      // One failure does not stop the others: the file is named to the user, the loop goes on, and
      // the closing message is 2301 instead of 2300.
      packed = false;
      ShowAppMessage(m_hWnd, LoadLangString(2618) + _T(" ") + m_strFileName, kWorkerBoxFlags);
    }
  }
  // The list's own thread carries this out: the user sees the rows let go
  // before the outcome is told.
  m_list.SetItemState(-1, 0, LVIS_SELECTED);
  ShowAppMessage(m_hWnd, LoadLangString(packed ? 2300 : 2301), kWorkerBoxFlags);
}

// Posting the message is the worker's last act: the join returns at once.
LRESULT CCategoryEditor::OnPackagingDone(WPARAM, LPARAM mark) {
  // Joining a thread that is not joinable throws, so a stray or repeated message is dropped here.
  if (mark != kPackagingDoneMark || !m_packagingThread.joinable()) return 0;
  m_packagingThread.join();
  // Ends the wait box's modal loop, which lets OnPack return.
  if (m_pWaitDlg != nullptr) m_pWaitDlg->Finish();
  return 0;
}

LRESULT CCategoryEditor::OnRoutedMessageBox(WPARAM, LPARAM request) { return HandleRoutedMessageBox(request); }

// There is nothing to save on closing: OnSave writes each file at once, and texts typed but not
// saved are dropped.
void CCategoryEditor::OnCloseButton() { EndDialog(IDCANCEL); }

LRESULT CCategoryEditor::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, m_nMode == kEditMode ? 211 : 212);
}
