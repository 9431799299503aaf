/*
 * Compares the sensors the channel set expects with those the encoders report, lists the outcome,
 * and turns the user's answers into the table of replaced inputs. FillChannelList drives the
 * check: FillChannelRows lists the set's channels, AddExtraRows appends the inputs in use outside
 * the set, and the result tells OnInitDialog whether to stay open, accept or cancel. The list
 * itself is the working state: each row's item data packs its state and sensor type, and the
 * handlers read encoder and input back out of the row's text. The format of that text and the
 * packing must therefore stay in step with the methods that read them.
 */
#include "dialogs/CPhysChannelConfig.h"

#include <algorithm>

#include "acquisition/AcquisitionValues.h"
#include "datafiles/BusyCursor.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingTexts.h"
#include "datafiles/TextNumbers.h"
#include "datafiles/UnitDatabase.h"
#include "db/CADOException.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/UnitRecords.h"
#include "dialogs/CInputString.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"
#include "mfc/COleDateTime.h"

namespace {

constexpr int kTextCaption = 576;
constexpr int kTextHeader = 571;
constexpr int kTextUnusedInputs = 2048;
constexpr int kTextNotInChannelSet = 2049;
constexpr int kTextNotDetected = 2051;
constexpr int kTextNotTessaly = 2693;
constexpr int kTextUnknown = 543;
constexpr int kTextUnrecognised = 929;
constexpr int kTextExtraSensors = 710;
constexpr int kTextNoSensor = 673;
constexpr int kTextIsolatorExpected = 2557;
constexpr int kTextWrongSensors = 575;
constexpr int kTextReplaceByTessaly = 597;
constexpr int kTextReplaceSensors = 578;
constexpr int kTextNotAllDetected = 574;
constexpr int kTextSelectSensor = 763;
constexpr int kTextSaveSensorTypes = 765;
constexpr int kTextPleaseWait = 1147;
constexpr DWORD kChannelCheckHelpContext = 44;
constexpr int kWearableProtocol = 7;
constexpr int kWirelessProtocol = 10;

// The protocols whose encoders tell which sensor is on an input.
constexpr int kIdentifyingProtocols[] = {0, 1, 4, 7, 10};
constexpr int kPlatformEncoder = 5;
constexpr int kAVSyncSensor = 14;
constexpr int kVoltageIsolator = 11;
// Also what SensorCode answers when the device offers no such function. The comparisons with an
// expected type skip it, so an input that cannot be identified is not called wrong.
constexpr int kUnknownCode = 254;
// AddExtraRows treats the codes from here up to 999 as having no sensor name.
constexpr int kUnrecognisedCode = 253;
constexpr int kPlatformSensorX = 256;
constexpr int kPlatformSensorY = 257;
// The EEG and EMG types whose expected sensor the user may change.
constexpr int kChangeableTypes[] = {0, 1, 2, 3, 12, 15, 19};

bool IsChangeable(int type) {
  return std::find(std::begin(kChangeableTypes), std::end(kChangeableTypes), type) != std::end(kChangeableTypes);
}

// The next expected type of the cycles 1 > 2 > 1, 3 > 12 > 15 > 3, 0 > 19 > 0.
int NextSensorType(int type) {
  switch (type) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 12;
    case 12: return 15;
    case 15: return 3;
    case 0: return 19;
    case 19: return 0;
    default: return type;
  }
}

// One bit per input, bit 0 for input A. Without the device function the answer is 0, so every
// input reads as not connected.
int32_t SensorStatus(int encoderIndex) {
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  return device.GetSensorStatus ? device.GetSensorStatus(encoderIndex) : 0;
}

// The index runs on across the encoders: the model's channel count times the encoder's zero-based
// number, plus the input's zero-based number.
int SensorCode(int channelIndex) {
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  return device.GetSensorCode ? device.GetSensorCode(channelIndex) : kUnknownCode;
}

CString ChannelSetName() { return Program().m_strCurrentChannelSetFile; }

void RegisterPhysChannelConfigTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 440;
  dialog.cy = 250;
  // The change button starts disabled, as no row is selected yet; OnItemChanged enables it.
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  dialog.items = {
      DialogItemTemplate{CPhysChannelConfig::kHeaderId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 426, 20},
      ReportListItem(CPhysChannelConfig::kListId, 7, 30, 426, 160,
                     LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER),
      DialogItemTemplate{CPhysChannelConfig::kNoticeId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 194, 426, 20},
      DialogItemTemplate{CPhysChannelConfig::kChangeId, u"Button", u"", button | WS_DISABLED, 0, 7, 226, 60, 15},
      DialogItemTemplate{CPhysChannelConfig::kRepeatId, u"Button", u"", button, 0, 73, 226, 60, 15},
      DialogItemTemplate{IDOK, u"Button", u"", button | BS_DEFPUSHBUTTON, 0, 313, 226, 57, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", button, 0, 376, 226, 57, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CPhysChannelConfig::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CPhysChannelConfig, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CPhysChannelConfig::kListId, &CPhysChannelConfig::OnItemChanged)
  ON_NOTIFY(NM_DBLCLK, CPhysChannelConfig::kListId, &CPhysChannelConfig::OnDoubleClick)
  ON_BN_CLICKED(CPhysChannelConfig::kRepeatId, &CPhysChannelConfig::OnRepeat)
  ON_BN_CLICKED(CPhysChannelConfig::kChangeId, &CPhysChannelConfig::OnChangeSensorType)
  ON_MESSAGE(WM_HELP, &CPhysChannelConfig::OnHelpRequest)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CPhysChannelConfig::CPhysChannelConfig(CWnd* pParent) : CDialog(IDD, pParent) {
  static const bool registered = (RegisterPhysChannelConfigTemplate(), true);
  (void)registered;
}

void CPhysChannelConfig::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Text(pDX, kHeaderId, m_strHeader);
}

BOOL CPhysChannelConfig::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextCaption));
  SetDialogTexts(*this, {{kNoticeId, kTextUnusedInputs}, {kChangeId, 120}, {kRepeatId, 346}, {IDOK, kTextOk},
                         {IDCANCEL, kTextCancel}});
  m_list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // The substitution value's column is wide enough to show its title whole.
  const std::pair<int, int> columns[] = {{349, 58}, {1025, 150}, {572, 150}, {573, 150}, {2050, 160}, {2654, 113}};
  // The pairs stand in the order of the Column enum, whose values the rest of the class uses as
  // column numbers.
  for (int i = 0; i < 6; ++i) m_list.InsertColumn(i, LoadLangString(columns[i].first), LVCFMT_LEFT, columns[i].second);
  SubclassListForRepaint(m_list, *this);
  // Must come before the fill: when all is right the base class's OnOK closes the dialog, and the
  // table is not rebuilt on that path.
  ClearReplacedInputs();
  int result = kStayOpen;
  {
    CBusyCursor busy;
    result = FillChannelList();
  }
  // Moves the header text composed by the fill from m_strHeader into its control.
  UpdateData(FALSE);
  // All right: the user never sees the dialog and the table stays empty.
  if (result == kAllRight) CDialog::OnOK();
  if (result == kCancelStart) EndDialog(IDCANCEL);
  return TRUE;
}

void CPhysChannelConfig::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(m_list); }

bool CPhysChannelConfig::IdentifiesSensors() const {
  return std::find(std::begin(kIdentifyingProtocols), std::end(kIdentifyingProtocols), g_nCurrentEncoderProtocol) !=
         std::end(kIdentifyingProtocols);
}

void CPhysChannelConfig::Warn(const CString& text) { ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING); }

// Starts from an empty list each time, so a repeated scan also drops the constants entered in the
// old rows.
int CPhysChannelConfig::FillChannelList() {
  m_list.DeleteAllItems();
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, DialogChannelSetPath())) {
    WarnFileNotOpened(m_hWnd, ChannelSetName());
    return kStayOpen;
  }
  CRecChannelSetInfo info(&channelSet, false);
  CRecPhysChan channels(&channelSet);
  if (!OpenRecordTables({&info}, true) ||
      !OpenRecordQuery(channels, _T("SELECT * FROM PhysicalChannels ORDER BY PChannelNumber ASC "), true)) {
    ReportOutdatedDataFile(m_hWnd, ChannelSetName());
    return kStayOpen;
  }
  // Kept for later: the set's channels are the first rows of the list, so this count separates
  // them from the extra rows, and OkChecksPass compares it with the number of missing sensors.
  m_nChannelRows = int(channels.GetRecordCount());
  if (m_nChannelRows == 0) return kStayOpen;
  CADODatabase unit;
  if (!OpenUnitDatabase(m_hWnd, unit)) return kStayOpen;
  CRecSensor sensors(&unit);
  if (!OpenRecordTables({&sensors}, true)) {
    Warn(FormatMessageText(LoadLangString(kTextOutdatedUnitFile), {CString(_T("QZRUnit.dat"))}));
    return kStayOpen;
  }
  m_nProtocolId = info.ProtocolID;
  m_strHeader = FormatMessageText(LoadLangString(kTextHeader), {static_cast<long long>(g_nNumberOfEncoders),
                                                                 GetEncoderTypeName(info.EncoderID),
                                                                 GetEncoderProtocolName(info.ProtocolID)});
  // Entries without an encoder stay 0, which reads as nothing connected. The limit of four matches
  // the array's size.
  uint32_t detected[4] = {};
  for (int e = 0; e < std::min<int>(g_nNumberOfEncoders, 4); ++e) detected[e] = uint32_t(SensorStatus(e));
  // A sensor type the unit database does not know ends the check with the
  // rows listed so far: the inputs beyond the set are not looked at.
  if (!FillChannelRows(channels, sensors, detected)) return kStayOpen;
  // Judged before the extra rows are added, because those may carry a sensor name in the
  // wrong-sensor column and would otherwise count as errors.
  bool allRight = true;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    allRight &= StateOf(row) != kMissing && m_list.GetItemText(row, kWrongColumn).IsEmpty();
  CString lines;
  // The call has to run first in this condition, since it fills lines. With no extra sensors the
  // notice about unused inputs has nothing to refer to and is hidden.
  if (!AddExtraRows(detected, lines) || lines.IsEmpty()) {
    GetDlgItem(kNoticeId)->ShowWindow(SW_HIDE);
  } else if (allRight) {
    // Extra sensors alone do not make the set wrong, so the user is merely asked whether to go on.
    // No is the default button, and anything but Yes cancels the start.
    const CString question = LoadLangString(kTextExtraSensors) + lines + _T("\n") + LoadLangString(kTextContinue);
    if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return kCancelStart;
  } else {
    // An earlier fill may have hidden the notice, so it is shown again explicitly.
    GetDlgItem(kNoticeId)->ShowWindow(SW_SHOW);
  }
  return allRight ? kAllRight : kStayOpen;
}

// One row per channel of the set; false when a sensor type is missing from
// the unit database, which stops the fill where it is.
bool CPhysChannelConfig::FillChannelRows(CRecPhysChan& channels, CRecSensor& sensors, const uint32_t* detected) {
  const bool wearable = g_nCurrentEncoderProtocol == kWearableProtocol;
  return ForEachRow(channels, [&] {
    CString input;
    input.Format(_T("%d %s"), int(channels.EncoderNumber), channels.EncoderChannel.GetString());
    const int type = channels.SensorType;
    // The row is listed before its sensor type is looked up, so the user
    // sees which channel the fill stopped at.
    const int row = m_list.InsertItem(m_list.GetItemCount(), input);
    m_list.SetItemText(row, kDescriptionColumn, channels.Description);
    CString expectedName;
    // Channels 41 and 42 are the balance platform's two. Their names come from fixed codes,
    // without a lookup in the unit database.
    if (channels.PChannelNumber == 41 || channels.PChannelNumber == 42) {
      expectedName = GetSensorTypeName(channels.PChannelNumber == 41 ? kPlatformSensorX : kPlatformSensorY);
    } else {
      CString criteria;
      criteria.Format(_T("SensorID = %d"), type);
      if (!sensors.Find(criteria)) return false;
      expectedName = GetSensorTypeName(type);
    }
    m_list.SetItemText(row, kExpectedColumn, expectedName);
    // Rows of the platform encoder skip the tests below and keep this state; whether the platform
    // answered is considered in RebuildReplacedInputs.
    int state = kDetected;
    const int encoder = channels.EncoderNumber;
    if (encoder != kPlatformEncoder) {
      // The letter becomes a zero-based index: C gives 2, and so bit 4 in the masks. An empty
      // input counts as A.
      const int index = channels.EncoderChannel.IsEmpty() ? 0 : channels.EncoderChannel[0] - _T('A');
      // An input letter no encoder has (a damaged row) is never detected.
      const bool onEncoder = index >= 0 && index < 32;
      // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined, so an index
      // out of range gets an empty bit, which no mask can match.
      const uint32_t bit = onEncoder ? 1u << index : 0u;
      const bool known = encoder >= 1 && encoder <= 4;
      // The cast to 16 bits keeps a negative mask value from setting the upper half by sign
      // extension. An encoder number outside 1 to 4 gets empty masks, so its channel is listed as
      // missing.
      const uint32_t needed = known ? uint32_t(uint16_t(g_nNeededInputMask[encoder - 1])) : 0u;
      const uint32_t found = known ? detected[encoder - 1] : 0u;
      // The input must be both in the needed mask and reported by the encoder; either one alone
      // leaves the row missing.
      state = (needed & bit) && (found & bit) ? kDetected : kMissing;
      if (state == kDetected && IdentifiesSensors()) {
        // With ten channels per model, input C of encoder 2 has index 10 * 1 + 2 = 12.
        const int code = SensorCode(g_nEncoderModelChannelCount * (encoder - 1) + index);
        if (code != kUnknownCode) {
          // The wearable protocol accepts the codes 1000 and 1001 whatever type the set expects;
          // only the other protocols compare the code with the type.
          if (wearable && code != 1000 && code != 1001)
            m_list.SetItemText(row, kWrongColumn, LoadLangString(kTextNotTessaly));
          else if (code != type)
            m_list.SetItemText(row, kWrongColumn, GetSensorTypeName(code));
        }
      }
      // A missing sensor starts with the constant 1, so OK can go through without an entry; a
      // double click on the row replaces it.
      if (state == kMissing) {
        m_list.SetItemText(row, kWrongColumn, LoadLangString(kTextNotDetected));
        m_list.SetItemText(row, kValueColumn, _T("1"));
      }
    }
    // State in the low half, type in the high half: type 12 with state 1 is stored as 0xC0001.
    // StateOf and TypeOf take the two apart again.
    m_list.SetItemData(row, (DWORD_PTR(uint16_t(type)) << 16) | DWORD_PTR(state));
    if (type == kAVSyncSensor) m_bAVSyncDetected = state != kMissing;
    return true;
  });
}

// Sensors on inputs that the set does not use; answers whether any row was
// added and gathers one line per row.
bool CPhysChannelConfig::AddExtraRows(const uint32_t* detected, CString& lines) {
  bool added = false;
  for (int e = 0; e < std::min<int>(g_nNumberOfEncoders, 4); ++e) {
    const uint32_t expected = uint16_t(g_nNeededInputMask[e]);
    // Looks at the inputs A to J, the ten an encoder has in the channel numbering used below.
    for (int k = 0; k < 10; ++k) {
      const uint32_t bit = 1u << k;
      // Leaves only inputs that carry a sensor but are not needed by the set.
      if ((expected & bit) || !(detected[e] & bit)) continue;
      // Under the wireless protocol only the bits of inputs A to D are considered here.
      if (g_nCurrentEncoderProtocol == kWirelessProtocol && k >= 4) continue;
      CString input;
      // The same shape as the rows of the set, such as "2 C", so that EncoderOf and InputIndexOf
      // can read both kinds.
      input.Format(_T("%d %c"), e + 1, TCHAR(_T('A') + k));
      const int row = m_list.InsertItem(m_list.GetItemCount(), input);
      m_list.SetItemText(row, kExpectedColumn, LoadLangString(kTextNotInChannelSet));
      lines += input;
      int code = kUnknownCode;
      if (IdentifiesSensors()) {
        code = SensorCode(g_nEncoderModelChannelCount * e + k);
        // Codes below 253 and from 1000 up have a name to show; those between are listed as
        // unknown.
        if (code < kUnrecognisedCode || code >= 1000) {
          m_list.SetItemText(row, kWrongColumn, GetSensorTypeName(code));
          lines += _T(": ") + GetSensorTypeName(code);
        } else {
          lines += _T(": ") + LoadLangString(kTextUnknown);
        }
      }
      lines += _T("\n");
      // The high half holds the code that was found, not an expected type. The state kExtra keeps
      // the row out of the type change, the entry of constants and the OK checks.
      m_list.SetItemData(row, (DWORD_PTR(uint16_t(code)) << 16) | DWORD_PTR(kExtra));
      added = true;
    }
  }
  return added;
}

// Reads one digit, counted from 1: "3 B" gives 3. An empty text gives 0.
int CPhysChannelConfig::EncoderOf(int row) const {
  const CString input = m_list.GetItemText(row, kInputColumn);
  return input.IsEmpty() ? 0 : input[0] - _T('0');
}

// Takes the letter after the space as a zero-based index: "3 B" gives 1. A text without a letter
// gives 0, the same as A.
int CPhysChannelConfig::InputIndexOf(int row) const {
  const CString input = m_list.GetItemText(row, kInputColumn);
  const int space = input.Find(_T(' '));
  return space < 0 || space + 1 >= input.GetLength() ? 0 : input[space + 1] - _T('A');
}

void CPhysChannelConfig::OnItemChanged(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notice);
  // A row's new type or text leaves its selection, and the button, as
  // they are.
  if (!(change->uChanged & LVIF_STATE)) return;
  // Stays false when the notice reports a row losing its selection, which disables the button
  // until another row is selected.
  bool enable = false;
  if (change->iItem >= 0 && (change->uNewState & LVIS_SELECTED)) {
    const int row = change->iItem;
    // The first input of the encoder model 4 always takes its own sensor.
    const bool fixedInput = g_nCurrentEncoderID == 4 && InputIndexOf(row) == 0;
    // Only a detected sensor of a type with a successor in NextSensorType can be changed, so
    // missing and extra rows leave the button disabled.
    enable = StateOf(row) == kDetected && IsChangeable(TypeOf(row)) && !fixedInput;
  }
  GetDlgItem(kChangeId)->EnableWindow(enable);
}

void CPhysChannelConfig::OnDoubleClick(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const int row = reinterpret_cast<const NMITEMACTIVATE*>(notice)->iItem;
  // Constants replace missing sensors alone. The row is -1 when the double click hits no item, and
  // must be refused before StateOf reads its data.
  if (row < 0 || row >= m_list.GetItemCount() || StateOf(row) != kMissing) return;
  CInputString input(this, CInputString::kDecimalMode, 0);
  if (input.DoModal() != IDOK) return;
  // Kept as the text entered; RebuildReplacedInputs converts it to a number on OK.
  m_list.SetItemText(row, kValueColumn, input.m_strText);
}

void CPhysChannelConfig::OnRepeat() {
  // Shown before the scan begins, as the device calls may take a while; FillChannelList then
  // composes the proper header, which the second UpdateData displays.
  m_strHeader = LoadLangString(kTextPleaseWait);
  UpdateData(FALSE);
  {
    CBusyCursor busy;
    const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
    // For protocol 4 the connections are reopened before the scan, so that the fill reads their
    // new state; the function is optional in the device table.
    if (g_nCurrentEncoderProtocol == 4 && device.ReopenConnections) device.ReopenConnections();
    FillChannelList();
  }
  UpdateData(FALSE);
}

void CPhysChannelConfig::OnChangeSensorType() {
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  if (pos == nullptr) {
    Warn(LoadLangString(kTextSelectSensor));
    return;
  }
  const int row = m_list.GetNextSelectedItem(pos);
  // Moves one step along the type's cycle; pressing the button again goes on from there, as the
  // new type is stored in the row at once.
  const int type = NextSensorType(TypeOf(row));
  m_list.SetItemData(row, (DWORD_PTR(uint16_t(type)) << 16) | DWORD_PTR(StateOf(row)));
  bool matches = true;
  // Under these protocols the new type is compared with the sensor's own code. Under the others,
  // or when the code is unknown, it is accepted as it is.
  if (g_nCurrentEncoderProtocol == 0 || g_nCurrentEncoderProtocol == 1 || g_nCurrentEncoderProtocol == 4 ||
      g_nCurrentEncoderProtocol == kWearableProtocol) {
    // EncoderOf counts from 1, the device's channel index from 0, hence the subtraction.
    const int code = SensorCode(g_nEncoderModelChannelCount * (EncoderOf(row) - 1) + InputIndexOf(row));
    if (code != kUnknownCode) {
      if (code == type) {
        // The new type now agrees with the sensor, so the complaint goes and the row passes the
        // check of OK.
        m_list.SetItemText(row, kWrongColumn, _T(""));
      } else {
        m_list.SetItemText(row, kWrongColumn, GetSensorTypeName(code));
        m_list.SetItemText(row, kExpectedColumn, GetSensorTypeName(type));
        matches = false;
      }
    }
  }
  if (matches) m_list.SetItemText(row, kExpectedColumn, GetSensorTypeName(type));
  m_bSensorTypesChanged = matches;
}

// The checks come first, so a refusal leaves the dialog open and the table untouched. Declining to
// save the types, or a failure in saving them, does not hold back the OK.
void CPhysChannelConfig::OnOK() {
  int rates[10] = {};
  if (!OkChecksPass(rates)) return;
  RebuildReplacedInputs(rates);
  if (m_bSensorTypesChanged) SaveSensorTypes();
  EndDialog(IDOK);
}

// The unit database's rates of the set's protocol, and every check of OK;
// false after the message that names the user's remedy.
bool CPhysChannelConfig::OkChecksPass(int rates[10]) {
  CADODatabase unit;
  if (!OpenUnitDatabase(m_hWnd, unit)) return false;
  CRecEncoderProtocol protocol(&unit);
  CString sql;
  sql.Format(_T("SELECT * FROM EncoderProtocol WHERE ProtocolID = %d"), int(m_nProtocolId));
  if (!OpenRecordQuery(protocol, sql, true)) {
    Warn(FormatMessageText(LoadLangString(kTextOutdatedUnitFile), {CString(_T("QZRUnit.dat"))}));
    return false;
  }
  // The record has a separate field per input; the array lets RebuildReplacedInputs fetch the rate
  // by the input's number.
  const short found[10] = {protocol.RateChannel1, protocol.RateChannel2, protocol.RateChannel3, protocol.RateChannel4,
                           protocol.RateChannel5, protocol.RateChannel6, protocol.RateChannel7, protocol.RateChannel8,
                           protocol.RateChannel9, protocol.RateChannel10};
  std::copy(std::begin(found), std::end(found), rates);
  int missing = 0;
  for (int row = 0; row < m_list.GetItemCount(); ++row) missing += StateOf(row) == kMissing ? 1 : 0;
  // Extra rows have a state of their own and are not counted, so equality means that no channel of
  // the set has a sensor. An empty list with no channels also stops here, as 0 equals 0.
  if (missing == m_nChannelRows) {
    Warn(LoadLangString(kTextNoSensor));
    return false;
  }
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const CString wrong = m_list.GetItemText(row, kWrongColumn);
    // A sensor reported as unrecognised is let through, since it cannot be shown to be the wrong
    // one.
    if (StateOf(row) == kDetected && !wrong.IsEmpty() && wrong != LoadLangString(kTextUnrecognised)) {
      // Each wrong sensor is put to the user in turn, and the first refusal ends the checks.
      if (!ConfirmWrongSensor(row)) return false;
    } else if (StateOf(row) == kMissing && m_list.GetItemText(row, kValueColumn).IsEmpty()) {
      Warn(LoadLangString(kTextNotAllDetected));
      return false;
    }
  }
  return true;
}

// A voltage isolator's input may knowingly carry another sensor; any other
// wrong sensor must be replaced.
bool CPhysChannelConfig::ConfirmWrongSensor(int row) {
  const CString wrong = m_list.GetItemText(row, kWrongColumn);
  if (TypeOf(row) == kVoltageIsolator) {
    const CString question =
        FormatMessageText(LoadLangString(kTextIsolatorExpected), {m_list.GetItemText(row, kInputColumn), wrong}) +
        LoadLangString(kTextContinue);
    return ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
  }
  // The remedy is chosen by comparing the cell with the text FillChannelRows put there, so both
  // places must load the same text.
  const int remedy = wrong == LoadLangString(kTextNotTessaly) ? kTextReplaceByTessaly : kTextReplaceSensors;
  Warn(LoadLangString(kTextWrongSensors) + LoadLangString(remedy));
  return false;
}

// One entry per missing sensor in list order, the balance platform's two
// channels at their constant when the set uses the platform and it did not
// answer, then always the end mark.
void CPhysChannelConfig::RebuildReplacedInputs(const int rates[10]) {
  int entry = 0;
  for (int row = 0; row < m_list.GetItemCount() && entry < kReplacedInputEntries - 1; ++row) {
    if (StateOf(row) != kMissing) continue;
    // From zero-based to one-based: input C of encoder 2 becomes 3, its channel (2 - 1) * 10 + 3 =
    // 13, and its rate is rates[2].
    const int input = InputIndexOf(row) + 1;
    g_ReplacedInputs[entry++] = {(EncoderOf(row) - 1) * 10 + input,
                                 float(StringToDouble(m_list.GetItemText(row, kValueColumn))), rates[input - 1]};
  }
  if (m_bBalancePlatformUsed && !m_bBalancePlatformPresent) {
    for (int channel : {41, 42}) g_ReplacedInputs[entry++] = {channel, kPlatformValue, kPlatformRate};
  }
  g_ReplacedInputs[entry].nChannel = -1;
}

// Cancelling the start does not discard changed types without asking; the user is still offered to
// save them.
void CPhysChannelConfig::OnCancel() {
  if (m_bSensorTypesChanged) SaveSensorTypes();
  EndDialog(IDCANCEL);
}

void CPhysChannelConfig::SaveSensorTypes() {
  if (ShowAppMessage(m_hWnd, LoadLangString(kTextSaveSensorTypes), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // The mark is cleared only after a successful store, so a failed one leaves the change recorded
  // as unsaved.
  if (StoreSensorTypes()) m_bSensorTypesChanged = false;
}

// The changed expected types into the channel-set file, stamped with the
// time of the change.
bool CPhysChannelConfig::StoreSensorTypes() {
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, DialogChannelSetPath())) {
    WarnFileNotOpened(m_hWnd, ChannelSetName());
    return false;
  }
  CRecPhysChan channels(&channelSet);
  CRecChannelSetInfo info(&channelSet, false);
  if (!OpenRecordTables({&channels, &info}, false)) {
    ReportOutdatedDataFile(m_hWnd, ChannelSetName());
    return false;
  }
  try {
    // Stops before the extra rows, which have no record in the set. The list can also be shorter
    // than the set when a fill ended early, hence the smaller of the two.
    for (int row = 0; row < std::min(m_nChannelRows, m_list.GetItemCount()); ++row) {
      const int type = TypeOf(row);
      if (!IsChangeable(type)) continue;
      CString criteria;
      // Gives the channel number back from the row: encoder 1, input A is 10 + 0 - 9 = 1, and
      // encoder 2, input C is 20 + 2 - 9 = 13, the same numbering as in the replaced inputs.
      criteria.Format(_T("PChannelNumber = %d"), EncoderOf(row) * 10 + InputIndexOf(row) - 9);
      if (!channels.Find(criteria)) {
        Warn(LoadLangString(kTextRecordNotFound));
        // A missing record is reported and passed over, so the remaining rows are still saved.
        continue;
      }
      // Types equal to the stored one are not written again.
      if (channels.SensorType == type) continue;
      channels.Edit();
      channels.SensorType = short(type);
      channels.Update();
    }
    // The time is stamped only when the file holds exactly one information record.
    if (info.GetRecordCount() == 1) {
      info.Edit();
      info.DateModified = COleDateTime::GetCurrentTime();
      info.Update();
    }
  } catch (CADOException* e) {
    // An MFC exception caught by pointer has to be released with Delete by whoever handles it.
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, ChannelSetName());
    return false;
  }
  return true;
}

LRESULT CPhysChannelConfig::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, kChannelCheckHelpContext);
}
