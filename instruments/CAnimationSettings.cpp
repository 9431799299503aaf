/*
 * Lets the user pick an animation instrument's media file, preview it and set its mode, start
 * frame and display options. The owner's type number decides the folder, the file list and the
 * preview: the palette control for 7, the video control for 8, a web view for 42. OnInitDialog
 * fills categories, modes and files in that order, and FillFiles settles FileFound and FolderPath,
 * on which StartPreview depends. Choosing a file, moving the slider and the mode dialogs change
 * the members at once, while the check boxes and the damping are read in OnOK. m_player is a
 * borrowed pointer to the preview player in use.
 */
#include "instruments/CAnimationSettings.h"

#include "acquisition/SharedHelpers.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/CThreshDependantAnimation.h"
#include "dialogs/CThreshIndependantAnimation.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "instruments/CInstrument.h"
#include "instruments/CScaleIndependent.h"
#include "mfc/CDataExchange.h"

namespace {

// Type numbers as the owner's GetInstrumentType returns them.
constexpr int kSettingsPaletteType = 7;
constexpr int kSettingsVideoType = 8;
constexpr int kSettingsHtml5Type = 42;
constexpr int kSettingsHelpContext = 130;
// The preview's place: beside the file list, 218 by 130 pixels.
constexpr int kPreviewLeft = 243;
constexpr int kPreviewWidth = 218;
constexpr int kPreviewHeight = 130;
// The HTML5 player scales its page to the preview.
constexpr int kFitPageMode = 5;

// Texts stay empty here; SetTexts and FillCategories load them. The two preview controls are given
// the same place, because StartPreview shows at most one of them and moves it to its place in
// pixels.
void RegisterAnimationSettingsTemplate() {
  using S = CAnimationSettings;
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 330;
  dialog.cy = 250;
  dialog.items = {
      DialogItemTemplate{S::kInstrumentLabelId, u"Static", u"", kLabel, 0, 7, 5, 150, 10},
      DialogItemTemplate{S::kConnectionLabelId, u"Static", u"", kLabel, 0, 7, 17, 100, 10},
      DialogItemTemplate{S::kConnectedToId, u"Static", u"", kLabel, 0, 110, 17, 210, 10},
      DialogItemTemplate{S::kNameLabelId, u"Static", u"", kLabel, 0, 7, 31, 100, 10},
      DialogItemTemplate{S::kNameId, u"Edit", u"", kEdit, 0, 110, 29, 150, 13},
      DialogItemTemplate{S::kCategoryLabelId, u"Static", u"", kLabel, 0, 7, 47, 100, 10},
      DialogItemTemplate{S::kCategoryId, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 110, 45,
                         150, 80},
      DialogItemTemplate{S::kFilesLabelId, u"Static", u"", kLabel, 0, 7, 62, 150, 10},
      DialogItemTemplate{S::kFilesId, u"ListBox", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                         0, 7, 73, 150, 80},
      DialogItemTemplate{S::kFramesLabelId, u"Static", u"", kLabel, 0, 162, 62, 160, 10},
      DialogItemTemplate{S::kPreviewMciId, CQZMcimotion::kClassId, u"", WS_VISIBLE, 0, 162, 73, 160, 80},
      DialogItemTemplate{S::kPreviewPaletteId, CQZPalettix::kClassId, u"", WS_VISIBLE, 0, 162, 73, 160, 80},
      DialogItemTemplate{S::kSliderId, TRACKBAR_CLASS, u"", WS_VISIBLE | WS_TABSTOP, 0, 162, 156, 160, 14},
      DialogItemTemplate{S::kInhibitLabelId, u"Static", u"", kLabel, 0, 7, 160, 60, 10},
      DialogItemTemplate{S::kInhibitId, u"Edit", u"", kEdit | ES_READONLY, 0, 70, 158, 87, 13},
      DialogItemTemplate{S::kModeGroupId, u"Button", u"", kGroupBox, 0, 7, 174, 150, 46},
      DialogItemTemplate{S::kModeId, u"ListBox", u"", WS_VISIBLE | WS_BORDER, 0, 12, 184, 90, 32},
      DialogItemTemplate{S::kSettingsId, u"Button", u"", kButton, 0, 105, 184, 48, 14},
      DialogItemTemplate{S::kShowScaleId, u"Button", u"", kCheckBox, 0, 162, 174, 160, 10},
      DialogItemTemplate{S::kTwoPolarityId, u"Button", u"", kCheckBox, 0, 162, 185, 160, 10},
      DialogItemTemplate{S::kStretchId, u"Button", u"", kCheckBox, 0, 162, 196, 60, 10},
      DialogItemTemplate{S::kKeepRatioId, u"Button", u"", kCheckBox, 0, 225, 196, 100, 10},
      DialogItemTemplate{S::kShowNameId, u"Button", u"", kCheckBox, 0, 162, 207, 160, 10},
      DialogItemTemplate{S::kResetOnInhibitId, u"Button", u"", kCheckBox, 0, 162, 218, 160, 10},
      DialogItemTemplate{S::kDirectionId, u"Button", u"", kCheckBox, 0, 162, 229, 160, 10},
      DialogItemTemplate{S::kDampingGroupId, u"Button", u"", kGroupBox, 0, 7, 222, 150, 24},
      DialogItemTemplate{S::kDampingLabelId, u"Static", u"", kLabel, 0, 12, 232, 90, 10},
      DialogItemTemplate{S::kDampingId, u"Edit", u"", kEdit, 0, 105, 230, 48, 13},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 210, 5, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 268, 5, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(S::IDD), std::move(dialog));
}

// True for a folder as well as for a file. An empty file name would match the category folder
// itself, which is why OnInitDialog looks for a category only when a name is set.
bool Exists(const CString& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// The HTML5 folder of a category: uncategorised pages live under "Other".
CString Html5CategoryFolder(int category) {
  // The result ends in a backslash, as callers append the page's name directly.
  const CString folder = GetAnimationCategoryFolder(category);
  return folder.IsEmpty() ? CString(_T("Other\\")) : folder;
}

}  // namespace

// The owner serves both as the parent window and as the instrument whose type, number and damping
// the dialog uses, so it must outlive the dialog.
CAnimationSettings::CAnimationSettings(CInstrument* owner) : CDialog(IDD, owner), Owner(owner) {
  // The comma expression runs at the first construction alone, so the template is registered once
  // per process.
  static const bool registered = (RegisterAnimationSettingsTemplate(), true);
  (void)registered;
}

CAnimationSettings::~CAnimationSettings() = default;

int CAnimationSettings::Type() const { return Owner->GetInstrumentType(); }

void CAnimationSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kFilesId, m_files);
  DDX_Control(pDX, kCategoryId, m_categories);
  DDX_Control(pDX, kModeId, m_modes);
  DDX_Control(pDX, kSliderId, m_slider);
  DDX_Control(pDX, kDampingId, m_damping);
  DDX_Control(pDX, kPreviewMciId, m_previewMci);
  DDX_Control(pDX, kPreviewPaletteId, m_previewPalette);
}

int CAnimationSettings::FindFileCategory(int type, const CString& fileName) {
  const bool video = type == kSettingsVideoType;
  const CString content = g_strDataRoot + (video ? _T("\\AVI\\") : _T("\\Flash\\"));
  // Videos have one category more, number 5.
  const int categories = video ? 6 : 5;
  // The lowest category that holds the file wins when several folders have one of that name.
  for (int i = 0; i < categories; ++i)
    if (Exists(content + GetAnimationCategoryFolder(i) + fileName)) return i;
  // Also the answer when no folder holds the file, so 0 does not prove that it exists; FileFound
  // tells that after FillFiles.
  return 0;
}

BOOL CAnimationSettings::OnInitDialog() {
  // Runs the data exchange that attaches the list, slider and preview members; they have no window
  // before it.
  CDialog::OnInitDialog();
  const int type = Type();
  if (type == kSettingsHtml5Type) {
    CRect list;
    // The rectangle comes in screen coordinates, while the view is placed in the dialog's client
    // area, level with the top of the file list.
    m_files.GetWindowRect(&list);
    ScreenToClient(&list);
    // The container gets this window and a message number: its notices arrive in WindowProc and go
    // on to OnPlayerNotice.
    m_ownedHtml5 = std::make_unique<CHTML5Container>(CHTML5Container::kNotifyMessage, m_hWnd, false);
    m_ownedHtml5->CreateView(0, kPreviewLeft, list.top, kPreviewLeft + kPreviewWidth, list.top + kPreviewHeight,
                             m_hWnd);
    m_ownedHtml5->SetScaleMode(kFitPageMode);
    // Borrowed from m_ownedHtml5; OnOK and OnCancel clear it before they destroy the container.
    m_player = m_ownedHtml5.get();
  }
  if (type == kSettingsHtml5Type) m_previewMci.ShowWindow(SW_HIDE);
  SetTexts();
  // Shown, not edited here.
  GetDlgItem(kNameId)->SendMessage(EM_LIMITTEXT, kLongestFileName);
  SetDlgItemText(kNameId, Name);
  SetDlgItemText(kConnectedToId, ConnectedTo);
  GetDlgItem(kNameId)->EnableWindow(FALSE);
  SetDlgItemText(kInhibitId, InhibitBy);
  GetDlgItem(kInhibitId)->EnableWindow(FALSE);
  GetDlgItem(kResetOnInhibitId)->EnableWindow(FALSE);
  m_modes.EnableWindow(FALSE);
  // Must come before a category is selected below, and that selection before FillFiles, which
  // reads it from the box.
  FillCategories();
  // FromCounter tells the kind of input: 0 alone offers two polarities and damping, and anything
  // above 1 is an on/off input.
  ShowDlgItems(*this, {kTwoPolarityId}, FromCounter == 0);
  if (FromCounter > 1) {
    // An on/off input has no scale and only one mode.
    ShowScale = TwoPolarity = ColorFeedback = ColorChange = 0;
    // FillModes lists mode 0 alone for such an input, so another stored mode would leave the list
    // without a selection.
    Mode = 0;
    ShowDlgItems(*this, {kShowScaleId, kDirectionId}, false);
  }
  FillModes();
  ShowDlgItems(*this, {kKeepRatioId}, type == kSettingsPaletteType);
  ShowDlgItems(*this, {kDampingGroupId, kDampingLabelId, kDampingId}, FromCounter == 0);
  // The box is disabled but OnOK still reads it, so a stored flag without an inhibiting input is
  // switched off by OK.
  CheckDlgButton(kResetOnInhibitId, ResetOnInhibit && !InhibitBy.IsEmpty() ? BST_CHECKED : BST_UNCHECKED);
  // A stored category outside 1 to 5 is replaced by the one the file is found in: for a video
  // stored with 0 whose file lies in the folder of category 3, Category becomes 3.
  if (!FileName.IsEmpty() && (Category < 1 || Category > 5)) Category = static_cast<std::int16_t>(FindFileCategory(type, FileName));
  if (m_categories.IsWindowVisible()) m_categories.SetCurSel(Category < 0 ? 0 : Category);
  FillFiles();
  CheckDlgButton(kStretchId, Stretch ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kTwoPolarityId, TwoPolarity ? BST_CHECKED : BST_UNCHECKED);
  // Mode 2 has no options; the threshold modes' options cannot change
  // while a recording is replayed.
  const bool options = Mode != 2 && !(ReviewMode && (Mode == 0 || Mode == 3));
  GetDlgItem(kSettingsId)->EnableWindow(options);
  CheckDlgButton(kDirectionId, Direction ? BST_CHECKED : BST_UNCHECKED);
  // FillFiles has just settled FileFound. The dialog stays open after the message, so that another
  // file can be chosen.
  if (!FileName.IsEmpty() && !FileFound)
    ::MessageBox(m_hWnd, LoadLangString(1044) + FileName, LoadLangString(1051), MB_OK | MB_ICONERROR);
  // If the player refuses the file, this has already asked for the dialog to end; the lines below
  // still run.
  StartPreview();
  CheckDlgButton(kShowScaleId, ShowScale ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kShowNameId, ShowNameAlways ? BST_CHECKED : BST_UNCHECKED);
  // The slider counts from 1 and StartFrame from 0, so frame 0 is position 1. Set after
  // StartPreview, which gives the slider its range.
  m_slider.SetPos(StartFrame + 1);
  // Damping that is off shows as 0, and ApplyDamping reads 0 back as off.
  if (FromCounter == 0) m_damping.SetValue(Owner->m_dampingOn[0] ? Owner->m_dampingPeriod[0] : 0.0);
  // Colour feedback needs a threshold mode or an inhibiting input; with
  // neither, its colour goes back to the button face.
  const bool byThreshold = Mode == 0 || Mode == 3;
  const bool byInhibit = !InhibitBy.IsEmpty();
  // ColorChange 2 goes by the threshold and 1 by the inhibiting input; each falls back to 0 when
  // what it depends on is absent.
  if (!byThreshold && ColorChange == 2) ColorChange = 0;
  if (!byInhibit && ColorChange == 1) ColorChange = 0;
  if (!byThreshold && !byInhibit) ColorFeedback = static_cast<int>(::GetSysColor(COLOR_BTNFACE));
  // The instrument that was clicked may still hold the mouse; the dialog's
  // controls need it.
  ::ReleaseCapture();
  return TRUE;
}

void CAnimationSettings::SetTexts() {
  SetWindowText(LoadLangString(1390));
  CString id;
  id.Format(u"%s: %d", LoadLangString(1447).GetString(), Owner->m_controlId);
  SetDlgItemText(kInstrumentLabelId, id);
  // The connection label has its own text for FromCounter 1 and 2; the other inputs share one.
  SetDialogTexts(*this, {{kConnectionLabelId, FromCounter == 1 || FromCounter == 2 ? 1396 : 1395},
                         {kNameLabelId, 1383},
                         {kShowNameId, 1402},
                         {kFilesLabelId, 1384},
                         {kInhibitLabelId, 1385},
                         {kTwoPolarityId, 1398},
                         {kStretchId, 1220},
                         {kKeepRatioId, 1221},
                         {kResetOnInhibitId, 1400},
                         {kSettingsId, 1322},
                         {kShowScaleId, 1392},
                         {kDirectionId, 1394},
                         {kModeGroupId, 1387},
                         {kDampingGroupId, 1084},
                         {kDampingLabelId, 1081},
                         {IDOK, 1002},
                         {IDCANCEL, 1003}});
  SetDlgItemText(kFramesLabelId, LoadLangString(1386) + _T(": "));
}

void CAnimationSettings::FillCategories() {
  const int type = Type();
  const bool categories = type == kSettingsVideoType || type == kSettingsHtml5Type;
  ShowDlgItems(*this, {kCategoryLabelId, kCategoryId}, categories);
  // Without categories the box stays empty and its selection reads as -1, which FillFiles takes as
  // 0.
  if (!categories) return;
  SetDlgItemText(kCategoryLabelId, LoadLangString(1275));
  m_categories.ResetContent();
  // An entry's position is its category number, 0 to 4, with 5 added for videos. FillFiles and the
  // box's change notice use the position directly, so the order of the texts must stay.
  for (const int text : {1403, 1276, 1277, 1278, 1279}) m_categories.AddString(LoadLangString(text));
  if (type == kSettingsVideoType) m_categories.AddString(LoadLangString(6132));
  // The video's category follows its file.
  m_categories.EnableWindow(type != kSettingsVideoType);
}

void CAnimationSettings::FillModes() {
  m_modes.ResetContent();
  // The mode goes along as the entry's data because positions do not match it: with FromCounter 0
  // the list holds modes 0, 1 and 3, and mode 3 stands at position 2.
  auto add = [&](int text, int mode) { m_modes.SetItemData(m_modes.AddString(LoadLangString(text)), mode); };
  add(FromCounter > 1 ? 1401 : 1380, 0);
  if (FromCounter < 2) add(1379, 1);
  if (FromCounter == 1) add(1397, 2);
  if (FromCounter < 2) add(6003, 3);
  // OnInitDialog disables this list, so the selection shows the mode and does not offer a change.
  for (int i = 0; i < m_modes.GetCount(); ++i)
    if (static_cast<int>(m_modes.GetItemData(i)) == Mode) m_modes.SetCurSel(i);
}

// Adds the matching files, or with `folders` the matching subfolders, each with the category as
// its data. Where a name equals FileName, ignoring case, the entry is selected and FileFound,
// FolderPath and Category are set. When several folders are listed in turn, the last match stands.
void CAnimationSettings::ListFolder(const CString& folder, const CString& pattern, int category, bool folders) {
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(folder + pattern, &found);
  // A missing folder, or one without a match, adds nothing, so the caller can go on with the next
  // category.
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const CString name(found.cFileName);
    const bool directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Continue in this loop still goes through FindNextFile below, so a skipped entry does not
    // stall the search. The two dot entries are folders too and would otherwise be tested as
    // pages.
    if (folders != directory || name == _T(".") || name == _T("..")) continue;
    // A subfolder counts as a page when it holds an index.html; others are left out.
    if (folders && !Exists(folder + name + _T("\\index.html"))) continue;
    const int item = m_files.AddString(name);
    m_files.SetItemData(item, category);
    if (name.CompareNoCase(FileName) != 0) continue;
    m_files.SetCurSel(item);
    FileFound = 1;
    // For a page this is its own folder, without a closing backslash; for a file it is the folder
    // around it, with one, so that the file name can be appended.
    FolderPath = folders ? folder + name : folder;
    Category = static_cast<std::int16_t>(category);
  } while (FindNextFile(search, &found));
  FindClose(search);
}

// Rebuilds the list from the type and the selected category. Afterwards FileFound tells whether
// FileName is among the entries.
void CAnimationSettings::FillFiles() {
  m_files.ResetContent();
  FileFound = 0;
  const int type = Type();
  if (type == kSettingsPaletteType) {
    FolderPath = g_strDataRoot + _T("\\Palette\\");
    ListFolder(FolderPath, _T("*.pal"), 0, false);
    return;
  }
  // No selection counts as category 0, which lists all the categories.
  const int chosen = m_categories.GetCurSel() < 0 ? 0 : m_categories.GetCurSel();
  if (type == kSettingsHtml5Type) {
    const CString content = g_strDataRoot + _T("\\HTML5\\");
    // Category 0 runs from 0 to 4; another one, say 3, runs from 3 to 3.
    for (int c = chosen == 0 ? 0 : chosen; c <= (chosen == 0 ? 4 : chosen); ++c)
      ListFolder(content + Html5CategoryFolder(c), _T("*"), c, true);
    if (!FileName.IsEmpty() && !FileFound && chosen != 0) {
      // Not in its category: every category is searched.
      m_categories.SetCurSel(0);
      // The second call finds category 0 selected and cannot come back here, so it repeats once at
      // most.
      FillFiles();
    }
    return;
  }
  const bool video = type == kSettingsVideoType;
  const CString content = g_strDataRoot + (video ? _T("\\AVI\\") : _T("\\Flash\\"));
  const CString pattern = video ? _T("*.avi") : _T("*.swf");
  if (chosen > 0) {
    // Set even when FileName is not in this folder, because OnFileChosen builds the path of a
    // newly picked file from it.
    FolderPath = content + GetAnimationCategoryFolder(chosen);
    ListFolder(FolderPath, pattern, chosen, false);
    return;
  }
  // With all categories listed, FolderPath changes only where FileName is met; for a video picked
  // later, OnFileChosen derives it from the entry's category.
  for (int c = 0; c < (video ? 6 : 5); ++c) ListFolder(content + GetAnimationCategoryFolder(c), pattern, c, false);
}

// Shows the preview that fits the type, hides the other, and opens the stored file if FillFiles
// found it. Relies on FolderPath and FileFound being settled.
void CAnimationSettings::StartPreview() {
  const int type = Type();
  CRect list;
  m_files.GetWindowRect(&list);
  ScreenToClient(&list);
  if (type == kSettingsPaletteType) {
    m_previewMci.ShowWindow(SW_HIDE);
    SetDlgItemText(kFramesLabelId, u"");
    // OK reads the box back: left unset, every OK would turn keep-ratio off.
    CheckDlgButton(kKeepRatioId, KeepRatio ? BST_CHECKED : BST_UNCHECKED);
    // Without a control site there is no palette control to call, so the preview is left out and
    // the rest of the dialog still works.
    if (!m_previewPalette.GetControlSite()) return;
    m_previewPalette.MoveWindow(kPreviewLeft, list.top, kPreviewWidth, kPreviewHeight);
    m_previewPalette.ShowWindow(SW_SHOW);
    m_previewPalette.SetKeepRatio(KeepRatio);
    if (!FileFound) return;
    try {
      m_previewPalette.SetFileName(FolderPath + FileName);
    } catch (...) {
      return;  // an unreadable picture previews nothing
    }
    m_previewPalette.SetIndex(StartFrame);
    // Position 1 stands for index 0, so the range ends at the number of colours, not one below it.
    m_slider.SetRange(1, m_previewPalette.GetNumColors());
    return;
  }
  m_previewPalette.ShowWindow(SW_HIDE);
  if (type == kSettingsVideoType && m_previewMci.GetControlSite()) {
    m_previewMci.SetKeepRatio(1);
    m_previewMci.SetCenter(1);
    m_player = &m_previewMci;
    m_previewMci.MoveWindow(kPreviewLeft, list.top, kPreviewWidth, kPreviewHeight);
    m_previewMci.ShowWindow(SW_SHOW);
  }
  // With no file to open, the label goes without a number and the player is left as it is.
  if (!FileFound) {
    ShowFrameCount(false);
    return;
  }
  const CString path = type == kSettingsHtml5Type ? FolderPath + _T("/index.html") : FolderPath + FileName;
  // On failure the user has been told and the dialog is ending, so the player must not be asked
  // for frames.
  if (!OpenPreview(path)) return;
  m_player->GotoFrame(StartFrame);
  NumberOfFrames = m_player->GetFrameCount();
  ShowFrameCount(true);
  m_slider.SetRange(1, NumberOfFrames);
}

// Opens the file in the preview player. A failure is told to the user and ends the dialog with
// IDCANCEL; callers must return at once on false.
bool CAnimationSettings::OpenPreview(const CString& path) {
  try {
    // Thrown into the handler below, so that a missing player ends the same way as a refused file.
    if (!m_player) throw std::runtime_error("no player");
    m_player->Open(path);
    return true;
  } catch (...) {
    ::MessageBox(m_hWnd, LoadLangString(Type() == kSettingsVideoType ? 1445 : 1446), g_strAppTitle,
                 MB_OK | MB_ICONWARNING);
    EndDialog(IDCANCEL);
    return false;
  }
}

void CAnimationSettings::ShowFrameCount(bool opened) {
  CString text = LoadLangString(1386);
  // The count is added after a successful open; before that NumberOfFrames does not describe a
  // file in the player.
  if (opened) text.AppendFormat(u": %d", NumberOfFrames);
  SetDlgItemText(kFramesLabelId, text);
}

void CAnimationSettings::OnFileChosen() {
  const int item = m_files.GetCurSel();
  if (item < 0) return;
  CString name;
  m_files.GetText(item, name);
  if (name.GetLength() > kLongestFileName) {
    ::MessageBox(m_hWnd, LoadLangString(1443), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  FileName = name;
  const int type = Type();
  // Taken from the entry and not from the category box, which may stand at 0 while files of
  // several categories are listed.
  const int category = static_cast<int>(m_files.GetItemData(item));
  if (type == kSettingsPaletteType) {
    try {
      m_previewPalette.SetFileName(FolderPath + FileName);
    } catch (...) {
      // An unreadable picture previews nothing.
    }
    // In mode 2 the scale's upper end follows the number of colours, as RefreshFrames makes it
    // follow the number of frames for the other types.
    if (Mode == 2) ScaleMax = m_previewPalette.GetNumColors();
    return;
  }
  // With all categories listed, the folder depends on the picked entry. With one category
  // selected, FillFiles has already set it.
  if (type == kSettingsVideoType && m_categories.GetCurSel() <= 0)
    FolderPath = g_strDataRoot + _T("\\AVI\\") + GetAnimationCategoryFolder(category);
  CString path;
  if (type == kSettingsHtml5Type) {
    path = g_strDataRoot + _T("\\HTML5\\") + Html5CategoryFolder(category) + FileName + _T("\\index.html");
    FolderPath = path;
  } else {
    path = FolderPath + FileName;
  }
  if (!OpenPreview(path)) return;
  RefreshFrames();
}

// Takes the frame count over from the player, after a file has been picked and again when the page
// reports that its frames changed.
void CAnimationSettings::RefreshFrames() {
  if (!m_player) return;
  if (Type() == kSettingsHtml5Type) m_player->SetScaleMode(kFitPageMode);
  NumberOfFrames = m_player->GetFrameCount();
  ShowFrameCount(true);
  if (Mode == 2) ScaleMax = NumberOfFrames;
  // The earlier start frame may lie beyond the end of the new file, so the start returns to frame
  // 0, which is slider position 1.
  StartFrame = 0;
  m_slider.SetRange(1, NumberOfFrames);
  m_slider.SetPos(1);
}

void CAnimationSettings::OnPlayerNotice(WPARAM code) {
  if (code == CHTML5Container::kFramesChanged) RefreshFrames();
  // Whatever the page told, the dialog takes input again: a load may have
  // left it disabled.
  EnableWindow(TRUE);
}

void CAnimationSettings::OnSlider() {
  const int position = m_slider.GetPos();
  // Valid positions begin at 1; 0 would give frame -1.
  if (position == 0) return;
  StartFrame = static_cast<std::int16_t>(position - 1);
  if (Type() == kSettingsPaletteType)
    m_previewPalette.SetIndex(StartFrame);
  else if (m_player)
    m_player->GotoFrame(StartFrame);
}

// Lends the settings to the dialog of the current mode and takes them back when it is accepted. A
// cancelled dialog returns before anything is copied back. Mode 2 has no branch here, and
// OnInitDialog disables the button for it.
void CAnimationSettings::OnModeSettings() {
  // The player gives its rate in thousandths and the division cuts the fraction: 25000 becomes 25
  // and 29970 becomes 29. With FrameRateFree set, the stored rate is kept.
  if (Type() != kSettingsPaletteType && !FrameRateFree && m_player)
    FrameRate = static_cast<std::uint8_t>(m_player->GetFrameRate() / 1000);
  if (Mode == 0) {
    CThreshDependantAnimation dialog(this);
    dialog.InstrumentType = Type();
    dialog.BooleanInput = FromCounter >= 2;
    dialog.Rate = FrameRate;
    dialog.Cycle = Cycle;
    dialog.Invert = Direction;
    dialog.BothWays = PlayType;
    dialog.Sound = EnableSound;
    // The dialog holds the opposite sense of OutputAbove; it is turned round here and back again
    // after OK.
    dialog.OutputBelow = !OutputAbove;
    // A boolean input has no threshold, so its threshold members are neither handed over nor read
    // back.
    if (FromCounter < 2) {
      dialog.Threshold = ThresholdValue;
      dialog.DualThreshold = DualThreshold;
      // The second threshold travels only while dual threshold is on; otherwise Threshold2Value
      // keeps what it had.
      if (DualThreshold) dialog.Threshold2 = Threshold2Value;
    }
    if (dialog.DoModal() != IDOK) return;
    Cycle = dialog.Cycle;
    Direction = dialog.Invert;
    PlayType = dialog.BothWays;
    FrameRate = dialog.Rate;
    EnableSound = dialog.Sound;
    if (FromCounter < 2) {
      ThresholdValue = dialog.Threshold;
      DualThreshold = dialog.DualThreshold;
      if (DualThreshold) Threshold2Value = dialog.Threshold2;
      OutputAbove = dialog.OutputBelow != 1;
    }
  } else if (Mode == 1) {
    CThreshIndependantAnimation dialog(this);
    dialog.InstrumentType = Type();
    dialog.Target = ToSpeed;
    dialog.Signal = Direction;
    dialog.Cycle = Cycle;
    if (dialog.DoModal() != IDOK) return;
    Cycle = dialog.Cycle;
    ToSpeed = dialog.Target;
    // Brings a non-zero Signal down to 1, so Direction is stored as 0 or 1.
    Direction = dialog.Signal != 0 ? 1 : 0;
  } else if (Mode == 3) {
    // This mode's dialog is given the path of the media file, so an entry must be selected first.
    if (m_files.GetCurSel() < 0) {
      ::MessageBox(m_hWnd, LoadLangString(1371), g_strAppTitle, MB_OK | MB_ICONINFORMATION);
      return;
    }
    CScaleIndependent dialog(this);
    dialog.Instrument = Owner;
    dialog.FilePath = Type() == kSettingsHtml5Type ? FolderPath : FolderPath + FileName;
    dialog.Invert = Direction;
    dialog.OutputBelow = !OutputAbove;
    dialog.Threshold1 = ThresholdValue;
    dialog.DualThreshold = DualThreshold;
    if (DualThreshold) dialog.Threshold2 = Threshold2Value;
    // Any result other than IDCANCEL is taken as accepted here, while the two dialogs above must
    // return IDOK.
    if (dialog.DoModal() == IDCANCEL) return;
    Direction = dialog.Invert;
    OutputAbove = dialog.OutputBelow != 1;
    ThresholdValue = dialog.Threshold1;
    DualThreshold = dialog.DualThreshold;
    if (DualThreshold) Threshold2Value = dialog.Threshold2;
  }
  // The mode dialogs may have changed Direction, and the box has to follow it.
  CheckDlgButton(kDirectionId, Direction ? BST_CHECKED : BST_UNCHECKED);
}

// Checks the damping period and hands it to the owner; false means that it was refused and the
// dialog must stay open.
bool CAnimationSettings::ApplyDamping() {
  // The damping items are hidden for inputs without damping; there is nothing to check or store
  // then.
  if (!m_damping.IsWindowVisible()) return true;
  const double period = m_damping.GetValue();
  // 0 is accepted and switches damping off. Any other period must lie within the limits, both ends
  // included.
  if (period != 0.0 && (period < kShortestPeriod || period > kLongestPeriod)) {
    CString low, high;
    low.Format(u"%.1f", kShortestPeriod);
    high.Format(u"%.1f", kLongestPeriod);
    RefuseEditValue(*this, m_damping, FormatInserts(LoadLangString(1082), {low, high}), MB_ICONINFORMATION);
    return false;
  }
  // Goes straight to the owner and not into a member that the caller could still discard. OnOK
  // therefore calls this after the file check, and nothing later in it can refuse.
  Owner->SetDampingEnabled(1, period != 0.0);
  Owner->SetDampingPeriod(1, period);
  return true;
}

void CAnimationSettings::OnOK() {
  const int item = m_files.GetCurSel();
  if (item < 0) {
    ::MessageBox(m_hWnd, LoadLangString(1371), g_strAppTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  m_files.GetText(item, FileName);
  // The category of the selected entry itself; Category may still be what the box shows, such as 0
  // for all.
  FileCategory = static_cast<int>(m_files.GetItemData(item));
  // An on/off input keeps the zeros OnInitDialog gave it, as its scale, polarity and direction
  // boxes are hidden.
  if (FromCounter < 2) {
    TwoPolarity = IsDlgButtonChecked(kTwoPolarityId) == BST_CHECKED;
    ShowScale = IsDlgButtonChecked(kShowScaleId) == BST_CHECKED;
    // In the other modes Direction belongs to the mode's own dialog, and the box merely mirrors
    // it.
    if (Mode == 2) Direction = IsDlgButtonChecked(kDirectionId) == BST_CHECKED;
  }
  if (!ApplyDamping()) return;
  Stretch = IsDlgButtonChecked(kStretchId) == BST_CHECKED;
  KeepRatio = IsDlgButtonChecked(kKeepRatioId) == BST_CHECKED;
  ResetOnInhibit = IsDlgButtonChecked(kResetOnInhibitId) == BST_CHECKED;
  ShowNameAlways = IsDlgButtonChecked(kShowNameId) == BST_CHECKED;
  // Cleared before the container is destroyed: OnSlider and RefreshFrames test this pointer, so a
  // late message finds no player instead of a dead one. The container goes while the dialog's
  // window still exists.
  m_player = nullptr;
  m_ownedHtml5.reset();
  EndDialog(IDOK);
}

// Releases the player in the same order as OnOK. Members changed by picking a file, moving the
// slider or a mode dialog are not put back, so the caller should drop them on IDCANCEL.
void CAnimationSettings::OnCancel() {
  m_player = nullptr;
  m_ownedHtml5.reset();
  EndDialog(IDCANCEL);
}

LRESULT CAnimationSettings::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Three notices are handled and end here. All other commands, the OK and Cancel buttons among
    // them, go on to the base class.
    case WM_COMMAND:
      if (LOWORD(wParam) == kFilesId && HIWORD(wParam) == LBN_SELCHANGE) {
        OnFileChosen();
        return 0;
      }
      if (LOWORD(wParam) == kCategoryId && HIWORD(wParam) == CBN_SELCHANGE) {
        // The box's position is the category number. FillFiles may then change Category again if
        // it meets FileName in a listed folder.
        Category = static_cast<std::int16_t>(m_categories.GetCurSel());
        FillFiles();
        return 0;
      }
      if (LOWORD(wParam) == kSettingsId && HIWORD(wParam) == BN_CLICKED) {
        OnModeSettings();
        return 0;
      }
      break;
    // The position is read from the slider itself and not from the message, which afterwards goes
    // on to the base class.
    case WM_HSCROLL: OnSlider(); break;
    case CHTML5Container::kNotifyMessage: OnPlayerNotice(wParam); return 0;
    case WM_HELP: return OpenHelpTopic(m_hWnd, lParam, kSettingsHelpContext);
    default: break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
