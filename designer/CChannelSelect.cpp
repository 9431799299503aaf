#include "designer/CChannelSelect.h"

#include <algorithm>
#include <map>
#include <vector>

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "designer/PanelsmithTexts.h"
#include "dialogs/CSelectArrayItem.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "mfc/CDataExchange.h"
#include "mfc/CScrollBar.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"
#include "win32/Window.h"

namespace {

constexpr int kChannelHelpTopic = 27;
constexpr int kFirstVirtual = 101;
constexpr int kFirstConstant = 501;
constexpr int kArrayOutput = 5;
constexpr int kLookUpChannel = 96;
constexpr int kZScoreChannel = 57;
constexpr int kAnalogOrArrayKind = 30;
constexpr int kFftType = 9, kSpectrumType = 10, kStftType = 29, kMultiBandInstrument = 37, kZScoreType = 40;
enum SelectTexts : int {
  kSelectTitleText = 165,
  kSetUnreadableText = 166,
  kUpToFourText = 167,
  kSelectChannelText = 168,
  kSameBandsText = 192,
  kSameWindowText = 548,
  kArrayOrAnalogText = 693,
};

void RegisterChannelSelectTemplate() {
  win32::DialogTemplate dialog;
  dialog.cx = 250;
  dialog.cy = 200;
  dialog.items = {
      {CChannelSelect::kPromptId, u"Static", u"", WS_VISIBLE, 0, 7, 7, 236, 10},
      {CChannelSelect::kListId, u"SysListView32", u"",
       WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, 7, 20, 236, 150},
      {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 133, 178, 52, 14},
      {IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP, 0, 191, 178, 52, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CChannelSelect::IDD), std::move(dialog));
}

CString AnyOf(const char16_t* column, std::initializer_list<int> values) {
  CString condition;
  for (int value : values) {
    CString part;
    part.Format(u"%s%s = %d", condition.IsEmpty() ? u"" : u" Or ", column, value);
    condition += part;
  }
  return condition;
}

// Every scroll of the list repaints it whole: its rows are drawn from the
// top down, and a partly scrolled row would keep stale grid lines.
LRESULT CALLBACK RepaintingListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto saved = reinterpret_cast<WNDPROC>(::GetProp(list, u"AurelonListProc"));
  if (message == WM_VSCROLL)
    ::SendMessage(::GetParent(list), WM_VSCROLL, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(list));
  return ::CallWindowProc(saved, list, message, wParam, lParam);
}

}  // namespace

BEGIN_MESSAGE_MAP(CChannelSelect, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CChannelSelect::kListId, &CChannelSelect::OnItemChanged)
  ON_NOTIFY(NM_DBLCLK, CChannelSelect::kListId, &CChannelSelect::OnDoubleClick)
  ON_MESSAGE(WM_HELP, &CChannelSelect::OnHelpRequest)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CChannelSelect::CChannelSelect(CInstrument* instrument, int kind, bool multiple)
    : CDialog(IDD, instrument->GetDialogOwner()),
      m_instrument(instrument),
      m_screen(instrument->m_screen),
      m_kind(kind),
      m_multiple(multiple) {
  static const bool registered = (RegisterChannelSelectTemplate(), true);
  (void)registered;
}

CString CChannelSelect::RowLabel(int channel) {
  CString label;
  if (channel < kFirstVirtual) return FormatChannelLabel(channel).TrimRight();
  if (channel < kFirstConstant)
    label.Format(u"V %d", channel - 100);
  else
    label.Format(u"K %d", channel - 500);
  return label;
}

CString CChannelSelect::VirtualChannelCondition(int kind, bool& physicalFirst, bool& constants) {
  physicalFirst = kind <= 0 || kind == kAnalogOrArrayKind;
  constants = kind == 27;
  CString condition;
  switch (kind) {
    case 0: return u"OutputType = 0";
    case 1: case 2: case 3: case 4: case 6: case 7:
      condition.Format(u"OutputType = %d", kind);
      return condition;
    case 8: return AnyOf(u"AlgorithmID", {57, 96});
    case 20: return AnyOf(u"AlgorithmID", {19, 20, 99});
    case 21: return u"Input2 = 0";
    case 22: return AnyOf(u"AlgorithmID", {30, 31, 32, 33, 50, 51, 52, 66, 75, 81});
    case 23: return u"AlgorithmID = 82";
    case 24: return u"AlgorithmID = 87";
    case 25: return AnyOf(u"AlgorithmID", {37, 38, 39, 49, 58, 84, 90, 91, 93, 102, 105});
    case kAnalogOrArrayKind: return u"OutputType = 0 Or OutputType = 5";
    default: return CString();
  }
}

CString CChannelSelect::ChannelSetPath() const {
  return g_strDataRoot + u"\\Channels\\" + m_screen->GetChannelSetName();
}

void CChannelSelect::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CChannelSelect::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(PanelsmithText(kSelectTitleText));
  SetDlgItemText(IDOK, PanelsmithText(1002));
  SetDlgItemText(IDCANCEL, PanelsmithText(1003));
  SetDlgItemText(kPromptId, m_prompt);
  m_list.InsertColumn(0, PanelsmithText(587), LVCFMT_LEFT, 63);
  m_list.InsertColumn(1, PanelsmithText(115), LVCFMT_LEFT, 270);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_LABELTIP);
  ::SetProp(m_list.m_hWnd, u"AurelonListProc",
            reinterpret_cast<HANDLE>(::SetWindowLongPtr(m_list.m_hWnd, GWLP_WNDPROC,
                                                        reinterpret_cast<LONG_PTR>(&RepaintingListProc))));
  if (!m_multiple) m_list.ModifyStyle(0, LVS_SINGLESEL);
  FillList();
  Preselect();
  return TRUE;
}

void CChannelSelect::AddRow(int channel, const CString& description, DWORD_PTR data) {
  const int row = m_list.InsertItem(m_rowCount++, RowLabel(channel));
  m_list.SetItemText(row, 1, description);
  m_list.SetItemData(row, data);
}

bool CChannelSelect::OffersSensor(int sensorType) const {
  return !m_connections || m_connections->TakesAnySensor() || m_connections->NamesSensor(sensorType);
}

bool CChannelSelect::OffersComputation(int algorithm) const {
  return !m_connections || m_connections->TakesAnyComputation() || m_connections->NamesComputation(algorithm);
}

void CChannelSelect::FillList() {
  if (m_connectionControlId != 0)
    m_connections.emplace(m_screen->ScreenDatabase(), m_connectionControlId, m_connectionGroup);
  CADODatabase set;
  if (!set.Open(ChannelSetPath())) return Warn(kSetUnreadableText);
  bool physicalFirst = false, constants = false;
  const CString condition = VirtualChannelCondition(m_kind, physicalFirst, constants);
  try {
    if (physicalFirst) {
      CRecPhysChan rows(&set);
      if (rows.Open(CADORecordset::openQuery, u"SELECT * FROM PhysicalChannels ORDER BY PChannelNumber ASC ", true))
        for (; !rows.IsEOF(); rows.MoveNext())
          if (OffersSensor(rows.SensorType)) AddRow(rows.PChannelNumber, rows.Description, DWORD_PTR(rows.PChannelNumber));
    }
    if (constants) {
      CRecGeneralConstant rows(&set);
      if (rows.Open(CADORecordset::openQuery, u"SELECT * FROM GeneralConstants ORDER BY ConstantNumber ASC ", true))
        for (; !rows.IsEOF(); rows.MoveNext())
          AddRow(rows.ConstantNumber, rows.Description, DWORD_PTR(rows.ConstantNumber));
      return;
    }
    CRecVirtChan rows(&set);
    const CString sql = u"SELECT * FROM VirtualChannels " + (condition.IsEmpty() ? CString() : u"WHERE " + condition + u" ") +
                        u"ORDER BY VChannelNumber ASC ";
    if (!rows.Open(CADORecordset::openQuery, sql, true)) return;
    struct Row {
      int number, algorithm, input1, outputType;
      CString description;
    };
    std::vector<Row> found;
    for (; !rows.IsEOF(); rows.MoveNext())
      found.push_back({rows.VChannelNumber, rows.AlgorithmID, rows.Input1, rows.OutputType, rows.Description});
    for (const Row& row : found) {
      if (!OffersComputation(row.algorithm)) continue;
      // A look-up channel serves the z-score instruments only over a
      // z-score channel, which the same query has listed.
      if (m_kind == 8 && row.algorithm == kLookUpChannel &&
          std::none_of(found.begin(), found.end(),
                       [&](const Row& other) { return other.number == row.input1 && other.algorithm == kZScoreChannel; }))
        continue;
      DWORD_PTR data = DWORD_PTR(row.number);
      if (row.outputType == kArrayOutput) data |= DWORD_PTR(row.algorithm & 0xFF) << 16;
      AddRow(row.number, row.description, data);
    }
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, ChannelSetPath());
  }
}

void CChannelSelect::Preselect() {
  const int slots = m_multiple ? kSlots : 1;
  for (int slot = 0; slot < slots; ++slot) {
    const int channel = m_channelNumber[size_t(slot)];
    if (channel == 0) continue;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
      if (int(m_list.GetItemData(row) & 0xFFFF) != channel) continue;
      m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
      m_list.EnsureVisible(row, FALSE);
    }
  }
}

void CChannelSelect::Warn(int text) {
  ::MessageBox(m_hWnd, PanelsmithText(text), g_strAppTitle, MB_OK | MB_ICONWARNING);
}

int CChannelSelect::TooManyText() const { return m_kind == kAnalogOrArrayKind ? kArrayOrAnalogText : kUpToFourText; }

void CChannelSelect::OnItemChanged(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notice);
  const bool selectedNow = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
  if (!m_multiple || !selectedNow || m_list.GetSelectedCount() <= UINT(kSlots)) return;
  Warn(TooManyText());
  m_list.SetItemState(change->iItem, 0, LVIS_SELECTED);
}

void CChannelSelect::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!m_multiple) OnOK();
}

void CChannelSelect::OnVScroll(UINT, UINT, CScrollBar* bar) {
  if (!bar || bar->m_hWnd != m_list.m_hWnd) return;
  m_list.Invalidate();
  m_list.UpdateWindow();
}

void CChannelSelect::Clear() {
  for (int slot = 0; slot < kSlots; ++slot) {
    m_channelNumber[size_t(slot)] = 0;
    m_channelText[size_t(slot)].Empty();
  }
}

void CChannelSelect::OnOK() {
  if (!(m_multiple ? ConfirmMultiple() : ConfirmSingle())) return;
  m_instrument->MarkModified();
  EndDialog(IDOK);
}

bool CChannelSelect::ConfirmMultiple() {
  m_arrayItem = {-1, -1, -1, -1};
  m_arrayAlgorithm = 0;
  const UINT selected = m_list.GetSelectedCount();
  if (selected == 0) {
    if (m_allowEmpty == 0) return Warn(kSelectChannelText), false;
    Clear();
    return true;
  }
  if (selected > UINT(kSlots)) return Warn(TooManyText()), false;
  std::vector<int> rows;
  for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
    rows.push_back(row);
  const bool anyArray = std::any_of(rows.begin(), rows.end(), [&](int row) { return m_list.GetItemData(row) > 0xFFFF; });
  if (m_kind == kAnalogOrArrayKind && rows.size() > 1 && anyArray) return Warn(kArrayOrAnalogText), false;
  Clear();
  for (size_t slot = 0; slot < rows.size(); ++slot) {
    const DWORD_PTR data = m_list.GetItemData(rows[slot]);
    m_channelNumber[slot] = int(data & 0xFFFF);
    m_channelText[slot] = m_list.GetItemText(rows[slot], 1);
    m_arrayAlgorithm = BYTE((data >> 16) & 0xFF);
    if (data > 0xFFFF && !ChooseArrayItems(m_channelNumber[slot])) return false;
  }
  return true;
}

bool CChannelSelect::ConfirmSingle() {
  const int type = m_instrument->GetInstrumentType();
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    if (m_allowEmpty == 0 || (type != kFftType && type != kMultiBandInstrument)) return Warn(kSelectChannelText), false;
    m_channelNumber[0] = 0;
    m_channelText[0].Empty();
    return true;
  }
  const DWORD_PTR data = m_list.GetItemData(row);
  const int channel = int(data & 0xFFFF);
  const bool spectral = type == kFftType || type == kSpectrumType || type == kStftType || type == kMultiBandInstrument;
  if (spectral && !CheckSpectralChannel(channel)) return false;
  m_channelNumber[0] = channel;
  m_channelText[0] = m_list.GetItemText(row, 1);
  m_arrayAlgorithm = BYTE((data >> 16) & 0xFF);
  if (data > 0xFFFF && type != kMultiBandInstrument && type != kZScoreType) return ChooseArrayItems(channel);
  return true;
}

bool CChannelSelect::CheckSpectralChannel(int channel) {
  const int type = m_instrument->GetInstrumentType();
  CADODatabase set;
  if (!set.Open(ChannelSetPath())) return Warn(kSetUnreadableText), false;
  try {
    CRecAlgSettings settings(&set);
    CString sql;
    sql.Format(u"SELECT * FROM AlgorithmSettings WHERE VChannelNumber = %d", channel);
    const bool haveSettings = settings.Open(CADORecordset::openQuery, sql, true) && !settings.IsEOF();
    if (type == kMultiBandInstrument) {
      const int bands = haveSettings ? settings.AveragingFactor : 0;
      if (m_referenceOption == -1) {
        m_resultOption = BYTE(bands);
        return true;
      }
      if (m_referenceOption != bands) return Warn(kSameBandsText), false;
      return true;
    }
    CRecVirtChan computed(&set);
    sql.Format(u"SELECT * FROM VirtualChannels WHERE VChannelNumber = %d", channel);
    const bool haveChannel = computed.Open(CADORecordset::openQuery, sql, true) && !computed.IsEOF();
    const int option = haveSettings ? settings.Option : 0;
    const int rate = haveChannel ? computed.InputSamplingRate : 0;
    if (type == kSpectrumType || type == kStftType) {
      m_resultRate = rate;
      if (type == kSpectrumType) m_resultOption = BYTE(option);
      return true;
    }
    if (m_referenceOption == -1) {
      m_resultRate = rate;
      m_resultOption = BYTE(option);
      return true;
    }
    if (m_referenceOption != option || m_referenceRate != rate) return Warn(kSameWindowText), false;
    return true;
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, ChannelSetPath());
    return false;
  }
}

bool CChannelSelect::ChooseArrayItems(int channel) {
  CSelectArrayItem choice(this, m_arrayAlgorithm, m_multiple ? 1 : 0);
  choice.Items = m_arrayItem;
  choice.Channel = channel;
  choice.ChannelSetName = m_screen->GetChannelSetName();
  choice.ChoiceMode = m_allowEmpty != 0 ? CSelectArrayItem::kEmptyAllowed : CSelectArrayItem::kItemRequired;
  // A look-up channel's items are those of the channel it reads.
  if (m_arrayAlgorithm == kLookUpChannel)
    choice.InputAlgorithm = GetVirtChannelInputAlgorithm(m_hWnd, m_screen->GetChannelSetName(), channel, 1);
  if (choice.DoModal() != IDOK) return false;
  m_arrayItem = choice.Items;
  if (m_arrayItem[0] == -1) return false;
  m_arrayItemChosen = 1;
  return true;
}

LRESULT CChannelSelect::OnHelpRequest(WPARAM, LPARAM lParam) {
  if (reinterpret_cast<const HELPINFO*>(lParam)->iContextType == HELPINFO_WINDOW)
    HtmlHelp(nullptr, g_strAppFolder + u"\\PanelsmithHelp.chm", HH_HELP_CONTEXT, kChannelHelpTopic);
  return TRUE;
}
