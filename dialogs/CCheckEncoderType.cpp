#include "dialogs/CCheckEncoderType.h"

#include <algorithm>

#include "datafiles/Formatting.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionValues.h"
#include "db/CADORecordset.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/DialogParts.h"
#include "gdi/Gdi.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

struct ModelChoice {
  int code;
  UINT picture;
};
// The models, in the order of the choices.
constexpr ModelChoice kModels[4] = {{0, 3142}, {1, 3145}, {2, 3147}, {4, 3146}};
constexpr short kFirstRowTop = 50;
constexpr short kRowPitch = 88;

void RegisterCheckEncoderTypeTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 600;
  dialog.cy = 430;
  dialog.items = {
      DialogItemTemplate{CCheckEncoderType::kExplanationId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 10, 8, 580, 22},
      DialogItemTemplate{CCheckEncoderType::kDoNotShowId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                         10, 34, 400, 10},
  };
  for (short i = 0; i < 4; ++i) {
    const short top = short(kFirstRowTop + i * kRowPitch);
    dialog.items.push_back(DialogItemTemplate{CCheckEncoderType::kLabelIds[i], u"Static", u"", WS_VISIBLE | SS_LEFT, 0,
                                              10, short(top + 2), 120, 10});
    dialog.items.push_back(DialogItemTemplate{CCheckEncoderType::kSerialIds[i], u"Static", u"", WS_VISIBLE | SS_LEFT, 0,
                                              10, short(top + 16), 120, 10});
    dialog.items.push_back(DialogItemTemplate{CCheckEncoderType::kModelIds[i], u"ComboBox", u"",
                                              WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 140, top, 160,
                                              80});
    dialog.items.push_back(DialogItemTemplate{CCheckEncoderType::kPictureIds[i], u"Static", u"", WS_VISIBLE | SS_BITMAP,
                                              0, 320, top, 160, 80});
  }
  dialog.items.push_back(
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 476, 405, 54, 15});
  dialog.items.push_back(
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 536, 405, 54, 15});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CCheckEncoderType::IDD), std::move(dialog));
}

// The top-left of a control in the dialog's client coordinates.
RECT ItemRect(CWnd& dialog, int id) {
  RECT rect{};
  dialog.GetDlgItem(id)->GetWindowRect(&rect);
  dialog.ScreenToClient(&rect);
  return rect;
}

// A model's picture where the program's resources hold none: the
// encoder's case, in a colour of its own, with the model's name on it.
HBITMAP DrawModelPicture(int position) {
  constexpr COLORREF kCaseColours[4] = {RGB(38, 70, 120), RGB(30, 110, 90), RGB(120, 60, 40), RGB(90, 90, 100)};
  constexpr int kWidth = 220, kHeight = 110;
  HBITMAP picture = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, picture);
  RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  HBRUSH body = CreateSolidBrush(kCaseColours[position]);
  HGDIOBJ oldBrush = SelectObject(dc, body);
  RoundRect(dc, 10, 10, kWidth - 10, kHeight - 10, 24, 24);
  SelectObject(dc, oldBrush);
  DeleteObject(body);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const CString name = GetEncoderTypeName(uint8_t(kModels[position].code));
  DrawText(dc, name, name.GetLength(), &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return picture;
}

short& EncoderIdColumn(CRecSettings& row, int index) {
  short* columns[4] = {&row.EncoderID1, &row.EncoderID2, &row.EncoderID3, &row.EncoderID4};
  return *columns[index];
}

}  // namespace

BEGIN_MESSAGE_MAP(CCheckEncoderType, CDialog)
  ON_WM_SIZE()
  ON_CONTROL_RANGE(CBN_SELCHANGE, 4010, 4016, &CCheckEncoderType::OnModelChange)
  ON_MESSAGE(WM_HELP, &CCheckEncoderType::OnHelpRequest)
END_MESSAGE_MAP()

CCheckEncoderType::CCheckEncoderType(int mode, CWnd* pParent) : CDialog(IDD, pParent), mode_(mode) {
  static const bool registered = (RegisterCheckEncoderTypeTemplate(), true);
  (void)registered;
}

void CCheckEncoderType::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kDoNotShowId, doNotShow_);
  for (int i = 0; i < 4; ++i) {
    DDX_Control(pDX, kModelIds[i], models_[i]);
    DDX_Control(pDX, kPictureIds[i], pictureStatics_[i]);
  }
}

BOOL CCheckEncoderType::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTexts();
  for (int i = 0; i < 4; ++i)
    if (!pictures_[i].LoadBitmap(kModels[i].picture)) pictures_[i].Attach(DrawModelPicture(i));
  for (CComboBox& combo : models_) {
    for (const ModelChoice& model : kModels) {
      const int item = combo.AddString(GetEncoderTypeName(uint8_t(model.code)));
      combo.SetItemData(item, DWORD_PTR(model.code));
    }
  }
  const std::array<int, 4> stored = TakeSettingsRow();
  const int encoders = acq::Acquisition().m_values.sessionEncoderCount;
  for (int i = 0; i < encoders && i < 4; ++i) {
    const auto* found = std::ranges::find(kModels, stored[i], &ModelChoice::code);
    if (found == std::end(kModels)) continue;
    models_[i].SetCurSel(int(found - std::begin(kModels)));
    ShowPicture(i);
  }
  initialised_ = true;
  RECT client{};
  GetClientRect(&client);
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  return TRUE;
}

void CCheckEncoderType::SetTexts() {
  SetWindowText(LoadLangString(2168));
  const bool fromMenu = mode_ == kSessionMenu;
  SetDlgItemText(kExplanationId, LoadLangString(fromMenu ? 2171 : 2169));
  SetDlgItemText(kDoNotShowId, LoadLangString(fromMenu ? 2172 : 2170));
  for (int i = 0; i < 4; ++i) {
    CString label;
    label.Format(_T("%s %d"), LoadLangString(287).GetString(), i + 1);
    SetDlgItemText(kLabelIds[i], label);
    // The serials the Settings row keeps (or the serial number dialog chose
    // since), the ones the session's devices are bound to.
    SetDlgItemText(kSerialIds[i], g_strEncoderSerialNumbers[i]);
  }
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
}

std::array<int, 4> CCheckEncoderType::TakeSettingsRow() {
  acq::AcquisitionValues& session = acq::Acquisition().m_values;
  std::array<int, 4> stored{-1, -1, -1, -1};
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return stored;
  doNotShow_.SetCheck(mode_ != kSessionOpening && !row.ShowVerificationOnStart ? BST_CHECKED : BST_UNCHECKED);
  if (mode_ == kSessionOpening) {
    const auto model = short(g_nCurrentEncoderID);
    row.NumberOfEncoders = session.sessionEncoderCount;
    row.EncoderProtocolID = g_nCurrentEncoderProtocol;
    row.ChannelSetEncoderID = model;
    for (int i = 0; i < session.sessionEncoderCount && i < 4; ++i) EncoderIdColumn(row, i) = model;
    row.Update();
  } else if (mode_ == kPreview && row.NumberOfEncoders >= 1 && row.NumberOfEncoders <= 4) {
    session.sessionEncoderCount = uint8_t(row.NumberOfEncoders);
  }
  for (int i = 0; i < 4; ++i) stored[i] = EncoderIdColumn(row, i);
  row.Close();
  return stored;
}

void CCheckEncoderType::ShowPicture(int row) {
  const int position = models_[row].GetCurSel();
  if (position < 0 || !pictures_[position].m_hObject) return;
  pictureStatics_[row].SetBitmap(static_cast<HBITMAP>(pictures_[position].m_hObject));
}

void CCheckEncoderType::OnModelChange(UINT id) {
  for (int i = 0; i < 4; ++i)
    if (kModelIds[i] == int(id)) ShowPicture(i);
}

void CCheckEncoderType::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!initialised_) return;
  initialised_ = false;
  LayOutRows();
}

// The rows of absent encoders go, the dialog shrinks by their pitch and the
// buttons move up under the last row, keeping the template's bottom margin.
void CCheckEncoderType::LayOutRows() {
  const int encoders = std::clamp<int>(acq::Acquisition().m_values.sessionEncoderCount, 1, 4);
  const RECT firstPicture = ItemRect(*this, kPictureIds[0]);
  const int pitch = ItemRect(*this, kPictureIds[1]).top - firstPicture.top;
  for (int i = encoders; i < 4; ++i)
    for (int id : {kLabelIds[i], kSerialIds[i], kModelIds[i], kPictureIds[i]}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  RECT window{}, client{};
  GetWindowRect(&window);
  GetClientRect(&client);
  const RECT ok = ItemRect(*this, IDOK);
  const RECT cancel = ItemRect(*this, IDCANCEL);
  const int bottomMargin = client.bottom - ok.bottom;
  const int buttonTop = firstPicture.top + encoders * pitch + bottomMargin - 2;
  GetDlgItem(IDOK)->MoveWindow(ok.left, buttonTop, ok.right - ok.left, ok.bottom - ok.top);
  GetDlgItem(IDCANCEL)->MoveWindow(cancel.left, buttonTop, cancel.right - cancel.left, cancel.bottom - cancel.top);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top - (4 - encoders) * pitch;
  int left = 0, top = 0;
  if (CWnd* parent = GetParent()) {
    RECT over{};
    parent->GetWindowRect(&over);
    left = std::max<int>(0, over.left + (over.right - over.left - width) / 2);
    top = std::max<int>(0, over.top + (over.bottom - over.top - height) / 2);
  }
  MoveWindow(left, top, width, height);
}

int CCheckEncoderType::SelectedModel(int row) {
  const int position = models_[row].GetCurSel();
  return position < 0 ? CB_ERR : int(models_[row].GetItemData(position));
}

void CCheckEncoderType::OnOK() {
  if (mode_ == kPreview) {
    EndDialog(IDOK);
    return;
  }
  acq::AcquisitionValues& session = acq::Acquisition().m_values;
  CRecSettings row(&Program().m_dbClients);
  if (CADORecordset::OpenTableChecked(&row, false)) {
    const bool ask = doNotShow_.GetCheck() != BST_CHECKED;
    row.ShowVerificationOnStart = ask;
    // The preferences show (and store again) the same choice.
    GlobalOptions.ShowVerificationOnStart = ask ? 1 : 0;
    session.confirmEncoderTypes = ask;
    row.NumberOfEncoders = session.sessionEncoderCount;
    row.EncoderProtocolID = g_nCurrentEncoderProtocol;
    row.ChannelSetEncoderID = g_nCurrentEncoderID;
    for (int i = 0; i < 4; ++i) {
      const int model = i == 0 || i < session.sessionEncoderCount ? SelectedModel(i) : -1;
      EncoderIdColumn(row, i) = short(model);
      session.encoderModelIds[size_t(i)] = model;
    }
    row.Update();
    row.Close();
  }
  EndDialog(IDOK);
}

LRESULT CCheckEncoderType::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 124); }
