/*
 * Lists a channel set's general constants and virtual channels below the physical channels that
 * the base class shows. The overrides FillMore, KeepListsRepainted and DoDataExchange extend the
 * base's own steps to the two further lists, which DoDataExchange must have attached before the
 * others use them. The numbers in the database share one range, split at 100 and 500, and the
 * lists turn them into short names such as "V 12" or "K 3". A table that cannot be read is
 * reported and makes the fill return false.
 */
#include "dialogs/CSetConfiguration.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/RecordLoops.h"
#include "db/ChannelSetRecords.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"
#include "mfc/CScrollBar.h"

namespace {

constexpr DWORD kSetConfigurationHelpContext = 86;
constexpr int kSetConfigurationCaptionText = 757;
constexpr int kNumberColumnText = 297;
constexpr int kDescriptionColumnText = 1025;
constexpr int kSourceColumnText = 2073;
// These two are offsets, not first numbers: virtual channel 1 is stored as 101 and constant 1 as
// 501, while 100 is still a physical channel and 500 still a virtual one.
constexpr int kSourceFirstVirtualChannel = 100;
constexpr int kSourceFirstConstant = 500;

void RegisterSetConfigurationTemplate() {
  using win32::DialogItemTemplate;
  constexpr short kSetConfigurationWidth = 400;
  constexpr DWORD kSetConfigurationLabel = WS_VISIBLE | SS_LEFT;
  win32::DialogTemplate dialog;
  dialog.cx = kSetConfigurationWidth;
  dialog.cy = 382;
  // One physical channel at a time is picked out, and it stays marked while
  // the user reads the other lists; the constants keep their marks shown
  // too, the virtual channels only while their list has the focus.
  dialog.items =
      CSetConfiguration::HeaderAndChannelItems(kSetConfigurationWidth, 100, LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  // These items go below those of the base class. The width of 386 leaves a margin of 7 on both
  // sides of the 400 units. The button's left edge of 7 is provisional, since CentreCloseButton
  // moves it.
  const DialogItemTemplate more[] = {
      {CSetConfiguration::kConstantsTitleId, u"Static", u"", kSetConfigurationLabel, 0, 7, 180, 386, 10},
      ReportListItem(CSetConfiguration::kConstantsId, 7, 192, 386, 70, LVS_SHOWSELALWAYS),
      {CSetConfiguration::kVirtualTitleId, u"Static", u"", kSetConfigurationLabel, 0, 7, 268, 386, 10},
      ReportListItem(CSetConfiguration::kVirtualId, 7, 280, 386, 76, 0),
      {IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 7, 362, 57, 15},
  };
  dialog.items.insert(dialog.items.end(), std::begin(more), std::end(more));
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSetConfiguration::IDD), std::move(dialog));
}

// One list heading: the language text's number, a suffix put after it so that two columns can
// share a text, the LVCFMT alignment and the width.
struct TSetConfigurationColumn {
  int text;
  const TCHAR* suffix;
  int format;
  int width;
};

void InsertSetConfigurationColumns(CListCtrl& list, std::initializer_list<TSetConfigurationColumn> columns) {
  list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_GRIDLINES);
  int index = 0;
  for (const TSetConfigurationColumn& column : columns)
    list.InsertColumn(index++, LoadLangString(column.text) + column.suffix, column.format, column.width);
}

CString FormattedSourceValue(const TCHAR* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

CString NumberedSourceName(const TCHAR* format, int number) {
  CString text;
  text.Format(format, number);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSetConfiguration, CShowPhysicalChannels)
  ON_MESSAGE(WM_HELP, &CSetConfiguration::OnHelpTopic)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSetConfiguration::CSetConfiguration(int /*mode*/, CWnd* parent)
    : CShowPhysicalChannels(IDD, kSetConfigurationCaptionText, parent) {
  static const bool registered = (RegisterSetConfigurationTemplate(), true);
  (void)registered;
}

// The ranges are tested in rising order. The physical channels come in groups of ten lettered A to
// J: 13 gives 12 / 10 + 1 = 2 and 12 % 10 = 2, hence "2C", and 100 gives "10J". 101 becomes "V 1",
// 500 "V 400" and 501 "K 1". The value matters for number 0 alone.
CString CSetConfiguration::FormatSource(int number, float value) {
  if (number == -1) return _T("--");
  if (number == 0) return FormattedSourceValue(_T("%.3f"), value);
  if (number >= 1 && number <= kSourceFirstVirtualChannel) {
    CString text;
    text.Format(_T("%d%c"), (number - 1) / 10 + 1, TCHAR(_T('A') + (number - 1) % 10));
    return text;
  }
  if (number > kSourceFirstVirtualChannel && number <= kSourceFirstConstant)
    return NumberedSourceName(_T("V %d"), number - kSourceFirstVirtualChannel);
  return NumberedSourceName(_T("K %d"), number - kSourceFirstConstant);
}

void CSetConfiguration::DoDataExchange(CDataExchange* pDX) {
  CShowPhysicalChannels::DoDataExchange(pDX);
  DDX_Control(pDX, kConstantsId, m_constants);
  DDX_Control(pDX, kVirtualId, m_virtual);
}

BOOL CSetConfiguration::OnInitDialog() {
  // This title gets a colon after its language text, so it is set apart from the one below.
  SetDlgItemText(kConstantsTitleId, LoadLangString(562) + _T(":"));
  SetDialogTexts(*this, {{kVirtualTitleId, 2075}});
  // This works through GetDlgItem, so it can run before the base's OnInitDialog has attached the
  // list members.
  CentreCloseButton();
  return CShowPhysicalChannels::OnInitDialog();
}

void CSetConfiguration::KeepListsRepainted() {
  CShowPhysicalChannels::KeepListsRepainted();
  SubclassListForRepaint(m_constants, *this);
  SubclassListForRepaint(m_virtual, *this);
}

// The list that scrolled is drawn anew.
void CSetConfiguration::OnVScroll(UINT, UINT, CScrollBar* bar) {
  // The message is matched to a list by window handle. A null bar matches neither of the first
  // two, so m_virtual is the one repainted then.
  const HWND from = bar ? bar->m_hWnd : nullptr;
  RepaintAtOnce(from == m_list.m_hWnd ? m_list : from == m_constants.m_hWnd ? m_constants : m_virtual);
}

void CSetConfiguration::CentreCloseButton() {
  CWnd* button = GetDlgItem(IDOK);
  CRect client, place;
  GetClientRect(&client);
  button->GetWindowRect(&place);
  // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
  // area. Only the left edge changes: in a client area 600 wide, a button 86 wide goes to 257.
  ScreenToClient(&place);
  button->MoveWindow((client.Width() - place.Width()) / 2, place.top, place.Width(), place.Height());
}

bool CSetConfiguration::FillMore(CADODatabase& channelSet, const CString& setName) {
  // The first physical channel starts out selected and focused; an empty list is left alone.
  if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The constants come first, and if they fail the virtual channels are not read at all.
  return FillConstants(channelSet, setName) && FillVirtualChannels(channelSet, setName);
}

bool CSetConfiguration::FillConstants(CADODatabase& channelSet, const CString& setName) {
  // The headings are inserted before the query, so they are there even when the table cannot be
  // read.
  InsertSetConfigurationColumns(m_constants, {{kNumberColumnText, _T(""), LVCFMT_LEFT, 82},
                              {kDescriptionColumnText, _T(""), LVCFMT_LEFT, 180},
                              {336, _T(""), LVCFMT_RIGHT, 100}});
  CRecGeneralConstant constants(&channelSet);
  if (!OpenRecordQuery(constants, _T("SELECT * FROM GeneralConstants ORDER BY ConstantNumber ASC "), true)) {
    ReportOutdatedDataFile(m_hWnd, setName);
    return false;
  }
  ForEachRow(constants, [&] {
    // Inserting at the current count appends, which keeps the query's order by number. A stored
    // 503 is shown as "K 3".
    const int row = m_constants.InsertItem(m_constants.GetItemCount(),
                                           NumberedSourceName(_T("K %d"), constants.ConstantNumber - kSourceFirstConstant));
    m_constants.SetItemText(row, 1, constants.Description);
    m_constants.SetItemText(row, 2, FormattedSourceValue(_T("%.3f"), constants.Value));
    return true;
  });
  return true;
}

bool CSetConfiguration::FillVirtualChannels(CADODatabase& channelSet, const CString& setName) {
  InsertSetConfigurationColumns(m_virtual, {{kNumberColumnText, _T(""), LVCFMT_LEFT, 69},
                            {kDescriptionColumnText, _T(""), LVCFMT_LEFT, 150},
                            {235, _T(""), LVCFMT_LEFT, 150},
                            {kSourceColumnText, _T(" 1"), LVCFMT_LEFT, 60},
                            {kSourceColumnText, _T(" 2"), LVCFMT_LEFT, 60}});
  CRecVirtChan channels(&channelSet);
  if (!OpenRecordQuery(channels, _T("SELECT * FROM VirtualChannels ORDER BY VChannelNumber ASC "), true)) {
    ReportOutdatedDataFile(m_hWnd, setName);
    return false;
  }
  ForEachRow(channels, [&] {
    const int row = m_virtual.InsertItem(m_virtual.GetItemCount(),
                                         NumberedSourceName(_T("V %d"), channels.VChannelNumber - kSourceFirstVirtualChannel));
    m_virtual.SetItemText(row, 1, channels.Description);
    m_virtual.SetItemText(row, 2, GetAlgorithmName(channels.AlgorithmID));
    // Only the second source has a constant of its own. With Input2 at 0 and Constant2 at 2.5 the
    // last column reads "2.500", while a first source of 0 would read "0.000".
    m_virtual.SetItemText(row, 3, FormatSource(channels.Input1, 0.0f));
    m_virtual.SetItemText(row, 4, FormatSource(channels.Input2, channels.Constant2));
    return true;
  });
  return true;
}

LRESULT CSetConfiguration::OnHelpTopic(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kSetConfigurationHelpContext); }
