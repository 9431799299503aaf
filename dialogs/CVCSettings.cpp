/*
 * Lists the channels whose settings can be edited and moves edits between three places: the
 * working file SettingsTemp.dat, the running channel set and the channel-set file. OnInitDialog
 * opens the working file and fills the list; selecting a row loads its page, and leaving a row
 * with unsaved edits first offers to save them. OnSaveOriginal copies the running set's values
 * into the channel-set file in one transaction. The destructor finishes that file, so a save is
 * complete only when the dialog object is gone.
 */
#include "dialogs/CVCSettings.h"

#include <algorithm>

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingsColumns.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/DatabaseMaintenance.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CEditGC.h"
#include "dialogs/CMultiBandSettings.h"
#include "dialogs/CNeuroGuideProcessingSettings.h"
#include "dialogs/CNonEditableSettings.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"
#include "win32/UserCursor.h"

namespace {

constexpr int kTextSaveChanges = 2323;
constexpr int kTextVCUseSettingsInstrument = 2517;
constexpr int kReselectTimer = 1;
constexpr int kChannelSetCompactionKind = 2;
// Second inputs above this number refer to general constants; 500 itself does not.
constexpr int kFirstVCConstant = 500;
constexpr int kVCMultiBandAlgorithm = 82;
constexpr int kZScoreAlgorithm = 87;
constexpr int kCoherenceAlgorithm = 47;
constexpr int kFourBandGroup = 14;

using win32::DialogItemTemplate;

DialogItemTemplate Item(int id, const char16_t* type, DWORD style, short x, short y, short cx, short cy) {
  return DialogItemTemplate{id, type, u"", style, 0, x, y, cx, cy};
}

// The page controls all start hidden; each setting group shows its own.
void AddPageItems(std::vector<DialogItemTemplate>& items) {
  using D = CVCSettings;
  constexpr DWORD kEdit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  constexpr DWORD kRadio = WS_TABSTOP | BS_AUTORADIOBUTTON;
  constexpr DWORD kCombo = WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
  items.push_back(Item(D::kConstantLabel, u"Static", SS_LEFT, 225, 24, 150, 8));
  items.push_back(Item(D::kConstantEdit, u"Edit", kEdit, 380, 22, 60, 12));
  items.push_back(Item(D::kTypeGroup, u"Button", BS_GROUPBOX, 225, 38, 215, 40));
  items.push_back(Item(D::kType0, u"Button", kRadio | WS_GROUP, 232, 48, 200, 9));
  items.push_back(Item(D::kType1, u"Button", kRadio, 232, 57, 200, 9));
  items.push_back(Item(D::kType2, u"Button", kRadio, 232, 66, 200, 9));
  items.push_back(Item(D::kOptionGroup, u"Button", BS_GROUPBOX, 225, 80, 215, 56));
  const int options[] = {D::kOption0, D::kOption1, D::kOption2, D::kOption3, D::kOption4};
  for (int i = 0; i < 5; ++i) {
    // WS_GROUP on the first option alone makes the five buttons one radio group.
    items.push_back(Item(options[i], u"Button", kRadio | (i == 0 ? WS_GROUP : 0), 232, short(90 + 9 * i), 200, 9));
  }
  const int rows[4][3] = {{D::kLabel1, D::kEdit1, D::kList1},
                          {D::kLabel2, D::kEdit2, D::kList2},
                          {D::kLabel3, D::kEdit3, D::kList3},
                          {D::kLabel4, D::kEdit4, D::kList4}};
  // The edit and the combo box of a row share one place, so a page should show one of the two. The
  // rows start at 142, 158, 174 and 190, and the fifth row goes on at 206.
  for (int i = 0; i < 4; ++i) {
    const short y = short(142 + 16 * i);
    items.push_back(Item(rows[i][0], u"Static", SS_LEFT, 225, short(y + 2), 150, 8));
    items.push_back(Item(rows[i][1], u"Edit", kEdit, 380, y, 60, 12));
    items.push_back(Item(rows[i][2], u"ComboBox", kCombo, 380, y, 60, 80));
  }
  items.push_back(Item(D::kLabel5, u"Static", SS_LEFT, 225, 208, 150, 8));
  items.push_back(Item(D::kText5, u"Edit", kEdit, 380, 206, 60, 12));
  items.push_back(Item(D::kEdit5, u"Edit", kEdit, 380, 222, 60, 12));
  items.push_back(Item(D::kCheck1, u"Button", WS_TABSTOP | BS_AUTOCHECKBOX, 225, 238, 215, 9));
  items.push_back(Item(D::kCheck2, u"Button", WS_TABSTOP | BS_AUTOCHECKBOX, 225, 248, 215, 9));
}

void RegisterTemplate() {
  using D = CVCSettings;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
  win32::DialogTemplate dialog;
  dialog.caption = u"VC Settings";
  dialog.cx = 450;
  dialog.cy = 300;
  dialog.items = {
      Item(D::kListTitle, u"Static", WS_VISIBLE | SS_LEFT, 7, 7, 200, 8),
      ReportListItem(D::kList, 7, 18, 205, 200),
      Item(D::kNote, u"Static", WS_VISIBLE | SS_LEFT, 7, 220, 205, 22),
      Item(D::kPageGroup, u"Button", WS_VISIBLE | BS_GROUPBOX, 218, 7, 225, 256),
      Item(D::kApply, u"Button", kButton | WS_DISABLED, 225, 266, 70, 26),
      Item(D::kAlgorithmSettings, u"Button", kButton | WS_DISABLED, 299, 266, 70, 26),
      Item(D::kNonEditable, u"Button", kButton | WS_DISABLED, 373, 266, 70, 26),
      Item(D::kEditConstants, u"Button", kButton, 7, 244, 100, 28),
      Item(D::kSaveOriginal, u"Button", kButton | WS_DISABLED, 111, 244, 101, 28),
      Item(IDOK, u"Button", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 276, 60, 16),
  };
  AddPageItems(dialog.items);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CVCSettings::IDD), std::move(dialog));
}

// The wait cursor while the dialog opens.
class WaitCursor {
 public:
  // The destructor puts the previous cursor back on every way out of OnInitDialog, including the
  // early returns.
  WaitCursor() : m_previous(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { ::SetCursor(m_previous); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR m_previous;
};

CString Criterion(LPCTSTR format, int number) {
  CString text;
  text.Format(format, number);
  return text;
}

// The path is built from the program's current set on every call. That set must not change while
// the dialog object lives, because the destructor uses the path again to finish the file.
CString OriginalChannelSetPath() {
  return g_strDataRoot + _T("\\Channels\\") + Program().m_strCurrentChannelSetFile;
}

// The screen's settings-instrument rows of one kind, by channel.
bool ReadScreenRows(CADODatabase& screen, LPCTSTR sql, std::vector<int>& channels) {
  // Channel numbers are added to whatever the list already holds. False means that the query could
  // not be opened or the loop did not finish.
  CRecSettingsInstr rows(&screen);
  if (!OpenRecordQuery(rows, sql, true)) return false;
  return ForEachRow(rows, [&] {
    channels.push_back(rows.ChannelNumber);
    return true;
  });
}

// Drops a row a refused write left pending: closing the recordset would
// try the write again outside the transaction.
void CancelPendingRow(CADORecordset* rows) {
  // A null recordset is accepted, because a save without band changes has no band recordset.
  if (!rows) return;
  try {
    rows->CancelUpdate();
  } catch (CADOException* e) {
    // An MFC exception caught by pointer must be freed with Delete. The error itself is dropped,
    // since the caller is already cleaning up.
    e->Delete();
  }
}

// A recordset of a save, left without a pending row however the save ends.
class PendingRows {
 public:
  // Declare the guard after the recordset it watches: locals are destroyed in reverse order, so
  // the pending row is cancelled before the recordset closes, also when an exception passes
  // through.
  explicit PendingRows(CADORecordset* rows) : m_rows(rows) {}
  ~PendingRows() { CancelPendingRow(m_rows); }
  PendingRows(const PendingRows&) = delete;
  PendingRows& operator=(const PendingRows&) = delete;

 private:
  CADORecordset* m_rows;
};

bool Contains(const std::vector<int>& channels, int channel) {
  return std::ranges::find(channels, channel) != channels.end();
}

}  // namespace

BEGIN_MESSAGE_MAP(CVCSettings, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CVCSettings::kList, &CVCSettings::OnListChanged)
  ON_BN_CLICKED(CVCSettings::kApply, &CVCSettings::OnApply)
  ON_BN_CLICKED(CVCSettings::kEditConstants, &CVCSettings::OnEditConstants)
  ON_BN_CLICKED(CVCSettings::kSaveOriginal, &CVCSettings::OnSaveOriginal)
  ON_BN_CLICKED(CVCSettings::kNonEditable, &CVCSettings::OnNonEditable)
  ON_BN_CLICKED(CVCSettings::kAlgorithmSettings, &CVCSettings::OnAlgorithmSettings)
  ON_CONTROL_RANGE(BN_CLICKED, CVCSettings::kType0, CVCSettings::kType2, &CVCSettings::OnTypeRadio)
  ON_CONTROL_RANGE(BN_CLICKED, CVCSettings::kOption0, CVCSettings::kOption2, &CVCSettings::OnOptionRadio)
  ON_CONTROL_RANGE(BN_CLICKED, CVCSettings::kOption3, CVCSettings::kOption3, &CVCSettings::OnOptionRadio)
  ON_CONTROL_RANGE(BN_CLICKED, CVCSettings::kOption4, CVCSettings::kOption4, &CVCSettings::OnOptionRadio)
  ON_BN_CLICKED(CVCSettings::kCheck1, &CVCSettings::OnCheck1)
  ON_EN_KILLFOCUS(CVCSettings::kEdit2, &CVCSettings::OnBandEditLeft)
  ON_EN_KILLFOCUS(CVCSettings::kEdit3, &CVCSettings::OnBandEditLeft)
  ON_EN_KILLFOCUS(CVCSettings::kEdit4, &CVCSettings::OnBandEditLeft)
  ON_EN_KILLFOCUS(CVCSettings::kEdit5, &CVCSettings::OnBandEditLeft)
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_HELP, &CVCSettings::OnHelpRequest)
END_MESSAGE_MAP()

CVCSettings::CVCSettings(CWnd* parent, int openMode, int preselectChannel, CDBChannelSet* channelSet,
                         bool onlyComparators)
    : CDialog(IDD, parent),
      m_nOpenMode(openMode),
      m_nPreselectChannel(preselectChannel),
      m_pChannelSet(channelSet),
      m_bOnlyComparators(onlyComparators) {
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
}

// A save into the channel-set file is finished here, after the caller has
// read the results: the file is stamped, compacted and given its trailer.
CVCSettings::~CVCSettings() {
  // The recordsets on the channel-set file go first, because FinishOriginal closes the database
  // they are open on.
  m_pOriginalVirtualChannels.reset();
  m_pOriginalAlgorithmSettings.reset();
  if (m_bOriginalSaved) FinishOriginal();
  m_pVCSettings.reset();
  m_pGeneralConstants.reset();
}

void CVCSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_list);
  // The ids are paired with m_numEdits by index, so the order here decides which member stands for
  // which field.
  const int edits[] = {kConstantEdit, kEdit1, kEdit2, kEdit3, kEdit4, kEdit5};
  for (size_t i = 0; i < m_numEdits.size(); ++i) DDX_Control(pDX, edits[i], m_numEdits[i]);
}

// Every mode other than live counts as review here, stored sets included.
bool CVCSettings::IsReviewing() const { return m_pChannelSet->mode != acq::kModeLive; }
bool CVCSettings::IsLive() const { return m_pChannelSet->mode == acq::kModeLive; }

BOOL CVCSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  WaitCursor wait;
  ResetPage();
  ClearPageValues();
  // The working file must be open before the list is filled, since FillList walks its settings
  // rows. A failure in either step ends the dialog as cancelled before the user can work in it.
  if (!OpenWorkingSettings()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP);
  m_list.ModifyStyle(0, LVS_SINGLESEL);
  m_list.InsertColumn(0, LoadLangString(297), LVCFMT_LEFT, 66);
  m_list.InsertColumn(1, LoadLangString(1025), LVCFMT_LEFT, 193);
  SubclassListForRepaint(m_list, *this);
  if (!FillList()) {
    CloseOriginalChannelSet();
    EndDialog(IDCANCEL);
    return TRUE;
  }
  SetWindowText(LoadLangString(258));
  SetDialogTexts(*this, {{kListTitle, 2075}, {IDOK, 1004}, {kEditConstants, 2015}, {kSaveOriginal, 748},
                         {kApply, 225}, {kAlgorithmSettings, 657}, {kNonEditable, 2513}});
  SetDlgItemText(kNote, g_bSettingsInstrumentPresent && m_nOpenMode > kFromReview ? LoadLangString(834) : CString());
  // Set last: a row preselected by FillList already reaches OnListChanged, and while the flag is
  // false no save prompt can appear there.
  m_bInitDone = true;
  return TRUE;
}

// The whole editor is drawn anew at once whenever its list scrolls.
void CVCSettings::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(*this); }

bool CVCSettings::OpenWorkingSettings() {
  if (!OpenDataFile(m_database, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  m_pVCSettings = std::make_unique<CRecVCSettings>(&m_database);
  m_pGeneralConstants = std::make_unique<CRecGeneralConstant>(&m_database);
  // The band table is opened here only to find out whether it exists; this recordset closes again
  // on return.
  CRecChannelBands bands(&m_database);
  // A missing table means the file is older than this program.
  if (!OpenRecordTables({m_pVCSettings.get(), &bands}, false) ||
      !OpenRecordQuery(*m_pGeneralConstants, _T("SELECT * FROM GeneralConstants ORDER BY ConstantNumber ASC"),
                       false)) {
    ReportOutdatedDataFile(m_hWnd, _T("SettingsTemp.dat"));
    return false;
  }
  g_bHasGeneralConstants = m_pGeneralConstants->GetRecordCount() > 0;
  // The constants can be edited only if the file has any, and not while a review replays recorded
  // changes.
  GetDlgItem(kEditConstants)
      ->EnableWindow(g_bHasGeneralConstants && !(g_bODMultiSetting && IsReviewing()) ? TRUE : FALSE);
  return true;
}

bool CVCSettings::OpenOriginalChannelSet() {
  // Safe to call repeatedly in the sense that a second call changes nothing: the members are set
  // only after both tables have opened, so they are either both present or both null.
  if (m_pOriginalVirtualChannels) return true;
  if (!m_originalDatabase.IsOpen() && !OpenDataFile(m_originalDatabase, OriginalChannelSetPath())) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + Program().m_strCurrentChannelSetFile,
                   MB_OK | MB_ICONWARNING);
    return false;
  }
  auto channels = std::make_unique<CRecVirtChan>(&m_originalDatabase);
  auto settings = std::make_unique<CRecAlgSettings>(&m_originalDatabase);
  if (!OpenRecordTables({channels.get(), settings.get()}, false)) {
    ReportOutdatedDataFile(m_hWnd, OriginalChannelSetPath());
    m_originalDatabase.Close();
    return false;
  }
  m_pOriginalVirtualChannels = std::move(channels);
  m_pOriginalAlgorithmSettings = std::move(settings);
  return true;
}

void CVCSettings::CloseOriginalChannelSet() {
  // The recordsets are released before the database they belong to is closed.
  m_pOriginalVirtualChannels.reset();
  m_pOriginalAlgorithmSettings.reset();
  if (m_originalDatabase.IsOpen()) m_originalDatabase.Close();
}

// Works out how a channel is tied to settings instruments. Later tests override earlier ones.
// Algorithm 82 with second input 0 starts as 2, becomes 5 with a type 0 or 2 row, 4 with a type 3
// row, and 1 if a type 1 row meets a second input taken from the settings.
int CVCSettings::ConnectionCode(int algorithm, int originalInput2, bool settingsInput2, bool reviewing,
                                bool typeSettingsRow, bool type1Row, bool type3Row) {
  int code = 0;
  const bool constantSecondInput = originalInput2 < 100;
  if (constantSecondInput && (algorithm == 78 || algorithm == 82 || algorithm == 89 || algorithm == 96)) code = 2;
  if (constantSecondInput && ((algorithm >= 23 && algorithm <= 27) || algorithm == 46)) code = 8;
  if (typeSettingsRow) {
    if (algorithm == 50 || algorithm == 81) {
      code = 3;
    } else if (algorithm == 19 || algorithm == 20 || algorithm == 99) {
      code = 6;
    } else {
      code = 5;
    }
  }
  if (type3Row) code = 4;
  if (settingsInput2 && type1Row) {
    if (algorithm != 5 && algorithm != 12) {
      // Algorithms 5 and 12 get 9 instead of 1, except in a review with recorded changes, where
      // the code found above stands.
      code = 1;
    } else if (!(g_bODMultiSetting && reviewing)) {
      code = 9;
    }
  }
  return code;
}

// The program offers the editor again only while it has channels to list,
// so the answer is worked out anew on every fill.
bool CVCSettings::FillList() {
  // Cleared first and set again by the first channel that is listed, so an early failure leaves it
  // false.
  g_bHasEditableSettings = false;
  std::vector<int> typeSettingsRows, type1Rows, type3Rows;
  // Without a screen file, or with a stored set, the three lists stay empty and the codes depend
  // on algorithm and second input alone.
  if (!m_strScreenFile.IsEmpty() && m_pChannelSet->mode != acq::kModeStored) {
    const CString& setName = Program().m_strCurrentChannelSetFile;
    // The folder is the set's file name without its last four characters: "Alpha.dat" gives
    // "Alpha". An extension of another length would give a wrong folder.
    const CString path = g_strDataRoot + _T("\\Screens\\") + setName.Left(setName.GetLength() - 4) + _T("\\") +
                         m_strScreenFile;
    CADODatabase screen;
    if (!OpenDataFile(screen, path)) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + m_strScreenFile, MB_OK | MB_ICONWARNING);
      return false;
    }
    if (!ReadScreenRows(screen,
                        _T("SELECT * FROM SettingsInstr WHERE SettingsType = 0 OR SettingsType = 2 ORDER BY ")
                        _T("ChannelNumber ASC"),
                        typeSettingsRows) ||
        !ReadScreenRows(screen, _T("SELECT * FROM SettingsInstr WHERE SettingsType = 1 ORDER BY ChannelNumber ASC"),
                        type1Rows) ||
        !ReadScreenRows(screen, _T("SELECT * FROM SettingsInstr WHERE SettingsType = 3 ORDER BY ChannelNumber ASC"),
                        type3Rows)) {
      ReportOutdatedDataFile(m_hWnd, path);
      return false;
    }
  }
  // The old rows go only after the screen has been read, so a screen that fails to open leaves the
  // list as it was.
  m_list.DeleteAllItems();
  int preselected = -1;
  CRecVCSettings& settings = *m_pVCSettings;
  if (settings.GetRecordCount() > 0) {
    if (!OpenOriginalChannelSet()) return false;
    const bool filled = ForEachRow(settings, [&] {
      const int number = settings.VChannelNumber;
      // A channel of the working file that the channel-set file does not have is passed over;
      // returning true moves on to the next row.
      if (!m_pOriginalVirtualChannels->Find(Criterion(_T("VChannelNumber = %d"), number))) return true;
      const int algorithm = settings.AlgorithmID;
      if (m_bOnlyComparators && algorithm != 5) return true;
      const int originalAlgorithm = m_pOriginalVirtualChannels->AlgorithmID;
      // The algorithm in the channel-set file decides about the repair, not the one in the working
      // copy.
      if (originalAlgorithm == 50 || originalAlgorithm == 81) RepairSpectralRanges(number);
      const int code = ConnectionCode(algorithm, m_pOriginalVirtualChannels->Input2, settings.Input2 != FALSE,
                                      IsReviewing(), Contains(typeSettingsRows, number),
                                      Contains(type1Rows, number), Contains(type3Rows, number));
      CString label;
      // Channel numbers start above 100, so channel 101 is shown as "V 1".
      label.Format(_T("V %d"), number - 100);
      const int item = m_list.InsertItem(m_list.GetItemCount(), label);
      m_list.SetItemText(item, 1, m_pOriginalVirtualChannels->Description);
      // The connection code goes into the upper 16 bits and the channel number into the lower:
      // code 5 and channel 103 give 327783. OnListChanged takes them apart again, so both must fit
      // into 16 bits.
      m_list.SetItemData(item, DWORD_PTR((code << 16) | number));
      g_bHasEditableSettings = true;
      const bool fromSession = m_nOpenMode == kFromSession || m_nOpenMode == kFromPausedSession;
      if (fromSession && m_nPreselectChannel > 100 && m_nPreselectChannel == number) preselected = item;
      return true;
    });
    if (!filled) return false;
  }
  // The row is selected after the loop, because the selection calls OnListChanged, which loads a
  // page while the recordsets would still be in use by the loop.
  if (preselected >= 0) {
    m_list.SetItemState(preselected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(preselected, FALSE);
  }
  // With neither channels nor constants there is nothing to edit and the dialog does not open.
  // With constants alone it opens with the list disabled.
  if (!g_bHasEditableSettings && !g_bHasGeneralConstants) return false;
  m_list.EnableWindow(g_bHasEditableSettings ? TRUE : FALSE);
  return true;
}

// A band share whose edges lie outside the spectrum of its input (another
// resolution, another rate) is brought inside it, in the working copy, the
// channel-set file, the running set and, in review, the session's own
// settings.
void CVCSettings::RepairSpectralRanges(int number) {
  // The caller's loop must stand on this channel's row of m_pVCSettings, because the row is
  // changed in place without a search.
  double width = 1.0;
  const int bins = m_pChannelSet->GetSpectrumBins(number, width);
  if (bins == 0) return;
  // The upper limit is bins times width, so 30 bins of width 1 allow 1 to 30. For widths of 0.1 or
  // less it is 0.5.
  const double top = width > 0.1 ? bins * width : 0.5;
  CRecVCSettings& row = *m_pVCSettings;
  const auto within = [&](double value) { return value >= width && value <= top; };
  if (within(row.Damping) && within(row.Ripple) && row.LowCutoffFrequency >= width &&
      row.HighCutoffFrequency <= top) {
    return;
  }
  // The outer edges, Damping above and Ripple below, are set first, since the cutoffs are then
  // drawn to them. With limits 1 and 30, a Ripple and low cutoff of 0.5 become 1, and a high
  // cutoff of 35 and Damping of 40 become 30.
  if (!within(row.Damping)) row.Damping = float(top);
  if (!within(row.Ripple)) row.Ripple = float(width);
  if (row.LowCutoffFrequency < width || row.LowCutoffFrequency < row.Ripple) row.LowCutoffFrequency = row.Ripple;
  if (row.HighCutoffFrequency > top || row.HighCutoffFrequency > row.Damping) row.HighCutoffFrequency = row.Damping;
  row.Update();
  CRecAlgSettings& original = *m_pOriginalAlgorithmSettings;
  // This write reaches the channel-set file at once, outside the transaction of OnSaveOriginal.
  if (original.Find(Criterion(_T("VChannelNumber = %d"), number))) {
    original.Damping = row.Damping;
    original.Ripple = row.Ripple;
    original.LowCutoffFrequency = row.LowCutoffFrequency;
    original.HighCutoffFrequency = row.HighCutoffFrequency;
    original.Update();
  }
  TVirtChannelSettings block = NewVirtChannelSettings();
  CopyNumericSettingsColumns(row, block);
  m_pChannelSet->SetVirtChannelSettings(number, &block, false, 0.0f);
  if (IsReviewing()) RepairStoredSession(number);
}

void CVCSettings::RepairStoredSession(int number) {
  CString path;
  // The session number is padded to four digits, so session 7 is read from Sess0007. A file that
  // cannot be opened is reported, but the list goes on filling.
  path.Format(_T("%s\\Clients\\%d\\Sess%04d\\Settings.dat"), g_strDataRoot.GetString(), g_nCurrentClientID,
              g_nCurrentSessionID);
  CADODatabase stored;
  if (!OpenDataFile(stored, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + path, MB_OK | MB_ICONWARNING);
    return;
  }
  CRecVCSettings row(&stored);
  if (!OpenRecordQuery(row, Criterion(_T("SELECT * FROM VCSettings WHERE VChannelNumber = %d"), number), false)) {
    ReportOutdatedDataFile(m_hWnd, path);
    return;
  }
  // A session without a row for this channel is left alone; no row is added.
  if (row.IsEOF()) return;
  row.Damping = m_pVCSettings->Damping;
  row.Ripple = m_pVCSettings->Ripple;
  row.LowCutoffFrequency = m_pVCSettings->LowCutoffFrequency;
  row.HighCutoffFrequency = m_pVCSettings->HighCutoffFrequency;
  row.Update();
}

// Unsaved page edits are saved on the way out of a channel: after asking
// in a live session, silently in review unless recorded changes drive it.
void CVCSettings::OfferToSave() {
  if (IsLive()) {
    // No is the default button, so pressing Enter leaves the edits unapplied.
    if (ShowAppMessage(m_hWnd, LoadLangString(kTextSaveChanges), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
        IDYES) {
      ApplySettingsPage();
    }
  } else if (!g_bODMultiSetting) {
    ApplySettingsPage();
  }
}

// Handles every state change of a row, so one click can arrive several times: for the row losing
// the selection and for the row gaining it. m_bSelectionGuard is normally true; finding it false
// after the save offer means that a value was refused and the channel must not be left.
void CVCSettings::OnListChanged(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<NMLISTVIEW*>(notice);
  if ((change->uChanged & LVIF_STATE) == 0) return;
  const int item = change->iItem;
  if ((m_bPendingChanges || ControlsDiffer()) && item != m_nCurrentItem) {
    // After a refusal, one further notice is swallowed here and the guard is raised again, so that
    // the user is not asked twice for the same click.
    if (!m_bSelectionGuard) {
      m_bSelectionGuard = true;
      return;
    }
    if (m_bInitDone && !m_bSuppressPromptOnce) OfferToSave();
  }
  m_bSuppressPromptOnce = false;
  // The old row is selected again from a timer, after the list has finished the change it is
  // reporting now.
  if (!m_bSelectionGuard) {
    // A refused value keeps the user on the channel being edited.
    SetTimer(kReselectTimer, 100);
    return;
  }
  if (item == m_nCurrentItem) return;
  POSITION position = m_list.GetFirstSelectedItemPosition();
  // The list is asked for its selected row, because the notice may concern a row that has just
  // lost the selection. With nothing selected, the current page stays.
  const int selected = position ? m_list.GetNextSelectedItem(position) : -1;
  if (selected < 0) return;
  m_nCurrentItem = selected;
  const DWORD_PTR data = m_list.GetItemData(selected);
  m_nCurrentChannel = int(data & 0xFFFF);
  m_nCurrentConnection = int((data >> 16) & 0xFFFF);
  ResetPage();
  GetDlgItem(kApply)->EnableWindow(g_bODMultiSetting && IsReviewing() ? FALSE : TRUE);
  // Cleared before the new page is loaded, so that edits of the previous channel are not counted
  // against this one.
  m_bPendingChanges = false;
  ClearPageValues();
  LoadSettingsPage();
}

void CVCSettings::SelectItem(int item) {
  if (item < 0) return;
  m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CVCSettings::OnTimer(UINT_PTR id) {
  if (id != kReselectTimer) return;
  KillTimer(kReselectTimer);
  // Raised before the selection, which calls OnListChanged at once; with the guard still down,
  // that call would start the timer again.
  m_bSelectionGuard = true;
  SelectItem(m_nCurrentItem);
}

void CVCSettings::OnApply() { ApplySettingsPage(); }

void CVCSettings::OnOK() {
  // Unsaved edits are offered for saving before closing. If a value is refused, the guard comes
  // back false: it is raised again and the dialog stays open.
  if (m_bPendingChanges || ControlsDiffer()) OfferToSave();
  if (!m_bSelectionGuard) {
    m_bSelectionGuard = true;
    return;
  }
  // Channels whose second input is a general constant take its new value.
  if (m_bConstantsChanged && m_pVCSettings->GetRecordCount() > 0 && m_pOriginalVirtualChannels) {
    ForEachRow(*m_pOriginalVirtualChannels, [&] {
      const int input2 = m_pOriginalVirtualChannels->Input2;
      if (input2 > kFirstVCConstant && m_pGeneralConstants->Find(Criterion(_T("ConstantNumber = %d"), input2))) {
        m_pChannelSet->SetVirtChannelSettings(m_pOriginalVirtualChannels->VChannelNumber, nullptr, true,
                                              m_pGeneralConstants->Value);
      }
      return true;
    });
  }
  EndDialog(IDOK);
}

// The window's close box acts like the OK button, so unsaved edits are offered for saving there
// too.
void CVCSettings::OnClose() { OnOK(); }

// Escape leaves at once: no prompt and no constants passed on.
void CVCSettings::OnCancel() { EndDialog(IDCANCEL); }

void CVCSettings::OnEditConstants() {
  CEditGC editor(m_pGeneralConstants.get(), this);
  editor.m_strScreenName = m_strScreenFile;
  editor.m_pChannelSet = m_pChannelSet;
  // Changes are recorded only in a live session, and only if the editor was opened in a mode above
  // kFromReview.
  editor.m_bRecordChanges = m_nOpenMode > kFromReview && IsLive();
  // Any result other than cancel counts as a change, even if no value was altered.
  if (editor.DoModal() == IDCANCEL) return;
  m_bConstantsChanged = true;
  m_bSettingsChanged = true;
  GetDlgItem(kSaveOriginal)->EnableWindow(TRUE);
}

// A channel a settings instrument drives is checked on the instrument; the
// others list what their page cannot change.
void CVCSettings::OnNonEditable() {
  const int c = m_nCurrentConnection;
  if (c == 1 || c == 3 || c == 4 || c == 5) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextVCUseSettingsInstrument), MB_OK | MB_ICONWARNING);
    return;
  }
  // Setting group 0 has no settings to list.
  if (m_nCurrentSettingGroup == 0) return;
  TVirtChannelSettings block = NewVirtChannelSettings();
  int algorithm = 0;
  if (!m_pChannelSet->GetVirtChannelSettings(m_nCurrentChannel, block, algorithm)) return;
  CNonEditableSettings list(this);
  list.m_settings = block;
  list.m_nAlgorithm = m_nCurrentAlgorithm;
  // These pages use the seconds display in place of their connection code, which otherwise serves
  // as the display mode.
  const bool inSeconds = m_nCurrentAlgorithm == kCoherenceAlgorithm || m_nCurrentSettingGroup == kFourBandGroup;
  list.m_nDisplayMode = short(inSeconds ? CNonEditableSettings::kSeconds : m_nCurrentConnection);
  list.DoModal();
}

// The band table and the Z-score measures are edited in dialogs of their
// own; what they return waits for "Save changes" like any page edit.
void CVCSettings::OnAlgorithmSettings() {
  const bool edited = m_nCurrentAlgorithm == kVCMultiBandAlgorithm ? EditBandTable()
                      : m_nCurrentAlgorithm == kZScoreAlgorithm  ? EditZScoreMeasures()
                                                                 : true;
  // A cancelled dialog leaves the flags and the save button as they were.
  if (!edited) return;
  m_bBandsChanged = true;
  m_bSettingsChanged = true;
  GetDlgItem(kSaveOriginal)->EnableWindow(TRUE);
}

bool CVCSettings::EditBandTable() {
  CMultiBandSettings bands(this);
  int count = 1;
  if (m_pVCSettings->Find(Criterion(_T("VChannelNumber = %d"), m_nCurrentChannel))) {
    // The number of bands is kept in AveragingFactor and held to the range from 1 to kMaxBands: a
    // stored 0 gives 1 band. A channel without a row gets 1 as well.
    count = std::clamp(int(m_pVCSettings->AveragingFactor), 1, CMultiBandSettings::kMaxBands);
  }
  bands.m_nBandCount = count;
  std::copy_n(m_bandLow.begin(), count, bands.m_bandLow.begin());
  std::copy_n(m_bandHigh.begin(), count, bands.m_bandHigh.begin());
  std::copy_n(m_bandGain.begin(), count, bands.m_bandGain.begin());
  bands.m_bReadOnly = g_bODMultiSetting && IsReviewing();
  if (bands.DoModal() != IDOK) return false;
  m_bPendingChanges = true;
  // Only the bands that were handed over come back; entries beyond the count keep their old
  // values.
  std::copy_n(bands.m_bandLow.begin(), count, m_bandLow.begin());
  std::copy_n(bands.m_bandHigh.begin(), count, m_bandHigh.begin());
  std::copy_n(bands.m_bandGain.begin(), count, m_bandGain.begin());
  return true;
}

bool CVCSettings::EditZScoreMeasures() {
  CNeuroGuideProcessingSettings measures(this, m_nCurrentChannel);
  measures.m_zscoreSelected = m_zscoreSelected;
  measures.m_bReadOnly = g_bODMultiSetting && IsReviewing();
  if (measures.DoModal() != IDOK) return false;
  // Marks the page as edited, so that leaving the channel or closing the dialog offers to save the
  // selection.
  m_bPendingChanges = true;
  m_zscoreSelected = measures.m_zscoreSelected;
  return true;
}

// Everything goes into the channel-set file as one transaction: a table
// that cannot be opened or a row it refuses leaves the file as it was and
// the changes still flagged, so that the save can be tried again.
void CVCSettings::OnSaveOriginal() {
  if (!OpenOriginalChannelSet()) return;
  bool refused = false;
  bool written = false;
  try {
    m_originalDatabase.BeginTrans();
    // The constants go first; if their table cannot be opened, the settings are not tried at all.
    written = SaveConstantsToOriginal() && SaveSettingsToOriginal();
  } catch (CADOException* e) {
    e->Delete();
    refused = true;
  } catch (const _com_error&) {
    refused = true;
  }
  if (written && !refused) {
    try {
      // A commit that fails is treated like a refused row and goes through the same undoing below.
      m_originalDatabase.CommitTrans();
    } catch (CADOException* e) {
      e->Delete();
      refused = true;
    }
  }
  if (!written || refused) {
    DropOriginalEdits();
    // The message appears only when an exception stopped the save. A table that did not open ends
    // here without one.
    if (refused) ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentChannelSetFile);
    return;
  }
  // Worked out before the flags are cleared. Saving constants alone does not set m_bOriginalSaved,
  // so the destructor then does no finishing.
  const bool settingsSaved = m_bOriginalSettingsChanged || m_bBandsChanged;
  m_bConstantsChanged = false;
  m_bOriginalSettingsChanged = false;
  m_bBandsChanged = false;
  if (settingsSaved) m_bOriginalSaved = true;
}

// A refused save leaves no pending row behind and undoes what it wrote.
void CVCSettings::DropOriginalEdits() {
  // Pending rows are cancelled before the rollback, so that none is left to be written after the
  // transaction has ended.
  CancelPendingRow(m_pOriginalVirtualChannels.get());
  CancelPendingRow(m_pOriginalAlgorithmSettings.get());
  try {
    m_originalDatabase.RollbackTrans();
  } catch (CADOException* e) {
    e->Delete();
  }
}

// False when [GeneralConstants] cannot be opened: nothing is saved then.
bool CVCSettings::SaveConstantsToOriginal() {
  // Nothing to save counts as success, so that the settings still get their turn.
  if (!m_bConstantsChanged) return true;
  CRecGeneralConstant constants(&m_originalDatabase);
  if (!CADORecordset::OpenTableChecked(&constants, false)) return false;
  const PendingRows pending(&constants);
  ForEachRow(constants, [&] {
    float value = 0.0f;
    // A constant the running set does not know keeps the value in the file.
    if (m_pChannelSet->GetConstantValue(constants.ConstantNumber, value)) {
      constants.Value = value;
      constants.Update();
    }
    return true;
  });
  return true;
}

// The second-input constants, the settings blocks, the band tables and the
// Z-score measures of the running set go into the channel-set file's own
// rows. False when [ChannelBands] cannot be opened.
bool CVCSettings::SaveSettingsToOriginal() {
  if (!m_bOriginalSettingsChanged && !m_bBandsChanged) return true;
  std::unique_ptr<CRecChannelBands> bands;
  if (m_bBandsChanged) {
    bands = std::make_unique<CRecChannelBands>(&m_originalDatabase);
    if (!CADORecordset::OpenTableChecked(bands.get(), false)) return false;
  }
  // Accepts null: when no bands changed there is no band recordset to guard.
  const PendingRows pendingBands(bands.get());
  CRecVirtChan& channels = *m_pOriginalVirtualChannels;
  CRecAlgSettings& rows = *m_pOriginalAlgorithmSettings;
  ForEachRow(channels, [&] {
    const int number = channels.VChannelNumber;
    float value = 0.0f;
    // A second input of 0 means the channel uses its own constant, so the current value is stored.
    // This happens before the test below, so channels without settings get it too.
    if (channels.Input2 == 0 && m_pChannelSet->GetVirtChannelValue(number, value)) {
      channels.Constant2 = value;
      channels.Update();
    }
    TVirtChannelSettings block = NewVirtChannelSettings();
    int algorithm = 0;
    // The search must come first, because it puts the recordset on the row whose SettingGroup is
    // read next. A group of 0 or less has no block to save.
    if (!rows.Find(Criterion(_T("VChannelNumber = %d"), number)) || rows.SettingGroup <= 0 ||
        !m_pChannelSet->GetVirtChannelSettings(number, block, algorithm)) {
      return true;
    }
    if (m_bOriginalSettingsChanged) {
      CopyNumericSettingsColumns(block, rows);
      // The set answers blocks without their unit: the unit comes from the
      // block edited here, and an unedited channel keeps the file's.
      TVirtChannelView edited;
      if (m_pChannelSet->FindVirtChannel(number, edited) && edited.bSettingsEdited && edited.pEditedSettings) {
        rows.OutputUnit = CString(edited.pEditedSettings->OutputUnit);
      }
      rows.Update();
    }
    // The algorithm comes from the running set and decides which of the two layouts the band rows
    // follow.
    if (bands && algorithm == kVCMultiBandAlgorithm) SaveBandTable(*bands, number, block);
    if (bands && algorithm == kZScoreAlgorithm) SaveZScoreMeasures(*bands, number, block);
    return true;
  });
  // The date is written inside the caller's transaction, so a rollback takes it back together with
  // the rows.
  StampOriginal();
  return true;
}

// The bands the file has take the edges and gains of the running set; a
// band the file lacks is not added.
void CVCSettings::SaveBandTable(CRecChannelBands& bands, int number, const TVirtChannelSettings& block) {
  for (int band = 1; band <= CMultiBandSettings::kMaxBands; ++band) {
    CString criteria;
    criteria.Format(_T("VChannelNumber = %d AND BandNumber = %d"), number, band);
    // Band numbers in the file start at 1 and the arrays at 0: band 3 takes its edges and gain
    // from index 2.
    if (!bands.Find(criteria)) continue;
    bands.BandLCF = block.BandLCF[band - 1];
    bands.BandHCF = block.BandHCF[band - 1];
    bands.BandGain = block.BandGain[band - 1];
    bands.Update();
  }
}

// One row per selected measure: rows of measures no longer selected (or
// beyond the two-site layout's 76) go, rows of newly selected ones come.
void CVCSettings::SaveZScoreMeasures(CRecChannelBands& bands, int number, const TVirtChannelSettings& block) {
  const int count = ZScoreTwoSiteMode ? CNeuroGuideProcessingSettings::kTwoSiteMeasures
                                      : CNeuroGuideProcessingSettings::kMeasures;
  // The loop covers the full layout even in two-site mode, because rows beyond the shorter count
  // must be found to be deleted. Measure 80 counts as unselected there, even if its option is set.
  for (int band = 1; band <= CNeuroGuideProcessingSettings::kMeasures; ++band) {
    const bool selected = band <= count && block.OptionSelection[band - 1] != 0;
    CString criteria;
    criteria.Format(_T("VChannelNumber = %d AND BandNumber = %d"), number, band);
    const bool found = bands.Find(criteria);
    if (found && !selected) {
      bands.Delete();
      continue;
    }
    if (!selected) continue;
    // Only a new row needs its keys; a row that was found gets just the common fields below.
    if (!found) {
      bands.AddNew();
      bands.VChannelNumber = short(number);
      bands.BandNumber = short(band);
    }
    bands.AlgorithmID = BYTE(kZScoreAlgorithm);
    bands.BandGain = 1.0f;
    bands.OptionSelection = TRUE;
    bands.Update();
  }
}

void CVCSettings::StampOriginal() {
  CRecChannelSetInfo info(&m_originalDatabase, true);
  if (!CADORecordset::OpenTableChecked(&info, false)) return;
  // The date is set only if the table holds exactly one row; otherwise the stamp is left out and
  // the save goes on.
  if (info.GetRecordCount() == 1) {
    info.MoveFirst();
    info.DateModified = COleDateTime::GetCurrentTime();
    info.Update();
  }
}

void CVCSettings::FinishOriginal() {
  const CString path = OriginalChannelSetPath();
  TChannelSetFileInfo info;
  {
    // The database is stamped and closed before compaction, which needs the file to itself.
    if (!m_originalDatabase.IsOpen()) return;
    StampOriginal();
    m_originalDatabase.Close();
  }
  if (!ReadChannelSetInfoFromDatabase(info, path)) return;
  // The file information and the format are both read before compaction and passed to the trailer,
  // which is written last.
  const bool jet4 = IsJet4DatabaseFile(path);
  // A failed compaction leaves the file whole, only larger.
  CompactDatabaseFile(path, g_strDataRoot, kChannelSetCompactionKind);
  WriteChannelSetTrailer(info, path, jet4);
}

LRESULT CVCSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 13); }
