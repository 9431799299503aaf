#include "dialogs/CShowPhysicalChannels.h"

#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/UnitDatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/UnitRecords.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"
#include "mfc/CScrollBar.h"

namespace {

void RegisterShowPhysicalChannelsTemplate() {
  win32::DialogTemplate dialog;
  dialog.cx = 280;
  dialog.cy = 230;
  dialog.items = CShowPhysicalChannels::HeaderAndChannelItems(280, 128);
  dialog.items.push_back(win32::DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                                                   216, 208, 57, 15});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CShowPhysicalChannels::IDD), std::move(dialog));
}

void WarnCannotOpen(HWND owner, const CString& name) {
  ShowAppMessage(owner, LoadLangString(kTextCannotOpen) + name, MB_OK | MB_ICONWARNING);
}

}  // namespace

BEGIN_MESSAGE_MAP(CShowPhysicalChannels, CDialog)
  ON_MESSAGE(WM_HELP, &CShowPhysicalChannels::OnHelpRequest)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CShowPhysicalChannels::CShowPhysicalChannels(CWnd* parent) : CShowPhysicalChannels(IDD, 2616, parent) {
  static const bool registered = (RegisterShowPhysicalChannelsTemplate(), true);
  (void)registered;
}

CShowPhysicalChannels::CShowPhysicalChannels(UINT templateId, int captionText, CWnd* parent)
    : CDialog(templateId, parent), m_nCaptionText(captionText) {}

std::vector<win32::DialogItemTemplate> CShowPhysicalChannels::HeaderAndChannelItems(short width, short listHeight,
                                                                                    DWORD listSelection) {
  using win32::DialogItemTemplate;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  const short valueWidth = short(width - 169);
  const short listWidth = short(width - 14);
  std::vector<DialogItemTemplate> items;
  const std::pair<int, int> rows[] = {{kDescriptionLabelId, kDescriptionId},
                                      {kEncoderTypeLabelId, kEncoderTypeId},
                                      {kProtocolLabelId, kProtocolId},
                                      {kEncoderCountLabelId, kEncoderCountId}};
  short y = 7;
  for (const auto& [label, value] : rows) {
    items.push_back(DialogItemTemplate{label, u"Static", u"", kLabel, 0, 7, y, 152, 10});
    items.push_back(DialogItemTemplate{value, u"Static", u"", kLabel, 0, 162, y, valueWidth, 10});
    y = short(y + 13);
  }
  items.push_back(DialogItemTemplate{kListTitleId, u"Static", u"", kLabel, 0, 7, 62, listWidth, 10});
  items.push_back(ReportListItem(kListId, 7, 74, listWidth, listHeight, listSelection));
  return items;
}

void CShowPhysicalChannels::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CShowPhysicalChannels::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTexts();
  m_list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_GRIDLINES);
  // The columns line up with those of the general constants under them in
  // the configuration view. The input's cells ("1A") are short: its title
  // may end in an ellipsis, and the user can widen the column to read it.
  const std::pair<int, int> columns[] = {{761, 82}, {1025, 180}, {762, 100}};
  for (int i = 0; i < 3; ++i) m_list.InsertColumn(i, LoadLangString(columns[i].first), LVCFMT_LEFT, columns[i].second);
  if (!Fill()) {
    EndDialog(0);
    return TRUE;
  }
  KeepListsRepainted();
  return TRUE;
}

void CShowPhysicalChannels::KeepListsRepainted() { SubclassListForRepaint(m_list, *this); }

void CShowPhysicalChannels::OnVScroll(UINT, UINT, CScrollBar* bar) {
  if (bar && bar->m_hWnd == m_list.m_hWnd) RepaintAtOnce(m_list);
}

void CShowPhysicalChannels::SetTexts() {
  SetWindowText(LoadLangString(m_nCaptionText));
  const std::pair<int, int> labels[] = {
      {kDescriptionLabelId, 2029}, {kEncoderTypeLabelId, 758}, {kProtocolLabelId, 760}, {kEncoderCountLabelId, 759}};
  for (const auto& [id, text] : labels) SetDlgItemText(id, LoadLangString(text) + _T(":"));
  SetDialogTexts(*this, {{kListTitleId, 2074}, {IDOK, 1004}});
}

bool CShowPhysicalChannels::Fill() {
  const CString setName = Program().m_strCurrentChannelSetFile;
  CADODatabase channelSet;
  // The name came from a script or a database: it must name a file of the
  // Channels folder.
  if (!contentcopy::IsPlainName(setName) || !OpenDataFile(channelSet, g_strDataRoot + _T("\\Channels\\") + setName)) {
    WarnCannotOpen(m_hWnd, setName);
    return false;
  }
  CADODatabase unit;
  if (!OpenUnitDatabase(m_hWnd, unit)) return false;
  return FillFrom(channelSet, unit, setName);
}

bool CShowPhysicalChannels::FillFrom(CADODatabase& channelSet, CADODatabase& unit, const CString& setName) {
  CRecChannelSetInfo info(&channelSet, false);
  CRecPhysChan channels(&channelSet);
  if (!OpenRecordTables({&info}, true) ||
      !OpenRecordQuery(channels, _T("SELECT * FROM PhysicalChannels ORDER BY PChannelNumber ASC "), true)) {
    ReportOutdatedDataFile(m_hWnd, setName);
    return false;
  }
  // A set without its information row reads as no description and encoder
  // type and protocol 0, so its inputs still show.
  const CString encoderType = GetEncoderTypeName(info.EncoderID);
  const CString protocol = GetEncoderProtocolName(info.ProtocolID);
  CString encoders;
  encoders.Format(_T("%d"), int(info.NumberOfEncoders));
  SetDlgItemText(kDescriptionId, info.Description);
  SetDlgItemText(kEncoderTypeId, encoderType);
  SetDlgItemText(kProtocolId, protocol);
  SetDlgItemText(kEncoderCountId, encoders);
  // Hardware the program does not know cannot be described.
  if (encoderType.IsEmpty() || protocol.IsEmpty()) return false;
  if (!FillSensors(channels, unit)) return false;
  return FillMore(channelSet, setName);
}

bool CShowPhysicalChannels::FillSensors(CRecPhysChan& channels, CADODatabase& unit) {
  if (channels.IsEOF()) return true;
  CRecSensor sensors(&unit);
  if (!OpenRecordTables({&sensors}, true)) {
    ReportOutdatedDataFile(m_hWnd, _T("QZRUnit.dat"));
    return false;
  }
  ForEachRow(channels, [&] {
    CString input;
    input.Format(_T("%d%s"), int(channels.EncoderNumber), channels.EncoderChannel.GetString());
    const int row = m_list.InsertItem(m_list.GetItemCount(), input);
    m_list.SetItemText(row, 1, channels.Description);
    CString criteria;
    criteria.Format(_T("SensorID = %d"), int(channels.SensorType));
    m_list.SetItemText(row, 2, sensors.Find(criteria) ? sensors.SensorType : CString());
    return true;
  });
  return true;
}
