#include "dialogs/CDeviceInputsDialog.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "acquisition/SessionStartChecks.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "dialogs/ListScrollRepaint.h"
#include "acquisition/AcquisitionValues.h"

namespace {

constexpr int kTextChannel = 349;
constexpr int kTextDescription = 1025;
constexpr int kTextEmptyList = 817;

}  // namespace

BEGIN_MESSAGE_MAP(CDeviceInputsDialog, CDialog)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CDeviceInputsDialog::CDeviceInputsDialog(UINT templateId, CWnd* parent, int listId)
    : CDialog(templateId, parent), m_listId(listId) {}

void CDeviceInputsDialog::KeepListRepainted() { SubclassListForRepaint(m_list, *this); }

void CDeviceInputsDialog::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(m_list); }

const CString& CDeviceInputsDialog::ChannelSetName() { return Program().m_strCurrentChannelSetFile; }

CString CDeviceInputsDialog::OffsetText(float offset) {
  CString text;
  text.Format(u"%.2f", offset);
  return text;
}

bool CDeviceInputsDialog::OpenTestedChannels(LPCTSTR query) {
  m_list.SubclassDlgItem(static_cast<UINT>(m_listId), this);
  const CString& setName = ChannelSetName();
  if (!contentcopy::IsPlainName(setName) || !OpenDataFile(m_database, g_strDataRoot + u"\\Channels\\" + setName)) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, setName);
    return false;
  }
  try {
    m_tested.Open(CADORecordset::openQuery, query, true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, setName);
    CloseDatabase();
    return false;
  }
  if (m_tested.GetRecordCount() > 0) return true;
  CloseDatabase();
  return false;
}

// The device counts every input of the set that a sensor feeds, of any
// kind: inputs replaced by constants are not on its list.
bool CDeviceInputsDialog::FillChannelList(const ValueColumn& value, int lastChannel) {
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_LABELTIP);
  m_list.InsertColumn(0, LoadLangString(kTextChannel), LVCFMT_LEFT, 55);
  m_list.InsertColumn(1, LoadLangString(kTextDescription), LVCFMT_LEFT, value.descriptionWidth);
  m_list.InsertColumn(kValueColumn, LoadLangString(value.title), LVCFMT_RIGHT, value.width);
  m_list.DeleteAllItems();
  CRecPhysChan all(&m_database);
  bool opened = true;
  try {
    all.Open(CADORecordset::openQuery, u"SELECT * FROM PhysicalChannels ORDER BY PChannelNumber ASC ", true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, ChannelSetName());
    opened = false;
  }
  if (opened && all.GetRecordCount() > 0) {
    for (m_tested.MoveFirst(); !m_tested.IsEOF(); m_tested.MoveNext()) {
      const int channel = m_tested.PChannelNumber;
      if (IsReplacedInput(channel) || channel > lastChannel) continue;
      int deviceIndex = 0;
      for (all.MoveFirst(); !all.IsEOF() && all.PChannelNumber != channel; all.MoveNext())
        if (!IsReplacedInput(all.PChannelNumber)) ++deviceIndex;
      const int row = m_list.InsertItem(m_list.GetItemCount(), FormatChannelLabel(channel));
      m_list.SetItemText(row, 1, m_tested.Description);
      m_list.SetItemData(row, static_cast<DWORD_PTR>(deviceIndex) << 16 | static_cast<DWORD_PTR>(channel));
    }
  }
  if (all.IsOpen()) all.Close();
  if (m_list.GetItemCount() > 0) return true;
  ShowSessionWarning(m_hWnd, kTextEmptyList);
  CloseDatabase();
  return false;
}

int CDeviceInputsDialog::DeviceIndexOf(int row) const { return static_cast<int>(m_list.GetItemData(row) >> 16); }
int CDeviceInputsDialog::ChannelOf(int row) const { return static_cast<int>(m_list.GetItemData(row) & 0xFFFF); }

void CDeviceInputsDialog::SetAutoZeroAll(float seconds) {
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  if (!device.SetAutoZero) return;
  for (int row = 0; row < m_list.GetItemCount(); ++row) device.SetAutoZero(DeviceIndexOf(row), seconds);
}

bool CDeviceInputsDialog::CheckInputsAndClose(ISessionChannelSet* channels) {
  if (!CheckEncoderInputsConnected(m_hWnd, m_bReplacedInputsReported, channels)) return false;
  CloseDatabase();
  return true;
}

void CDeviceInputsDialog::CloseDatabase() {
  if (m_tested.IsOpen()) m_tested.Close();
  if (m_database.IsOpen()) m_database.Close();
}
