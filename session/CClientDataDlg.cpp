/*
 * Edits one client record in a dialog built in memory and saves it to the shared client table and
 * then to the client's own database file. The table from TextFields drives the layout, the
 * captions, the data exchange, loading and writing, with m_strFields running parallel to it by
 * index. OnInitDialog fills the members from the stored row and then the controls from the
 * members. OnOK goes the other way: it reads and checks the input, writes the row, settles the
 * client number, creates the folder and mirrors the row. Its early returns skip EndDialog, so the
 * dialog stays open.
 */
#include "session/CClientDataDlg.h"

#include "datafiles/ClientSessionDatabases.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kClientDataDlgHelpContext = 7;

// The history texts' Clients columns; the date of onset is a date column.
constexpr std::array<CString CRecClients::*, CClientHistory::kFieldCount> kHistoryColumns = {
    &CRecClients::MedicalHistory, &CRecClients::SurgicalHistory, &CRecClients::Medications, &CRecClients::Allergies,
    nullptr, &CRecClients::CourseSinceOnset, &CRecClients::Notes};

// Builds the template from fixed controls plus a label and edit box for each TextFields entry, and
// registers it under IDD, where the dialog looks for it.
void RegisterClientDataDlgTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  win32::DialogTemplate dialog;
  dialog.cx = 420;
  dialog.cy = 300;
  // Captions stay empty here because ApplyLanguageTexts sets them once the window exists. WS_GROUP
  // on the male button but not the female one puts both in one radio group, which DDX_Radio
  // numbers in template order: 0 male, 1 female.
  dialog.items = {
      DialogItemTemplate{CClientDataDlg::kPersonalGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 5, 4, 205, 270},
      DialogItemTemplate{CClientDataDlg::kInsuranceGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 212, 4, 203,
                         270},
      DialogItemTemplate{CClientDataDlg::kSexLabel, u"Static", u"", kLabel, 0, 10, 58, 80, 9},
      DialogItemTemplate{CClientDataDlg::kMaleRadio, u"Button", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 95, 57, 50, 10},
      DialogItemTemplate{CClientDataDlg::kFemaleRadio, u"Button", u"", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 150, 57, 50,
                         10},
      DialogItemTemplate{CClientDataDlg::kBirthDateLabel, u"Static", u"", kLabel, 0, 10, 72, 110, 9},
      DialogItemTemplate{CClientDataDlg::kBirthDateEdit, u"Edit", u"", kEdit, 0, 125, 70, 80, 12},
      DialogItemTemplate{CClientDataDlg::kHistoryButton, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                         10, 280, 60, 14},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 300, 280, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 360, 280, 55, 14},
  };
  // Personal fields down the left group (the birth date and sex rows sit
  // among them), insurance fields down the right one.
  short personalY = 16;
  short insuranceY = 16;
  for (const auto& field : CClientDataDlg::TextFields()) {
    // The column is chosen by edit box id alone. 1081, the personal country, lies inside the
    // insurance range and has to be excluded by name; a new field's id decides its side in the
    // same way.
    const bool insurance = field.edit >= 1060 && field.edit <= 1083 && field.edit != 1081;
    // A reference, so that the step at the end of the loop advances only the column this field
    // went into.
    short& y = insurance ? insuranceY : personalY;
    // Rows start at 16 and step by 14, so the fourth personal field would land on 58, where the
    // sex row is; it moves to 86 instead. The equality test relies on that start and step.
    if (!insurance && y == 58) y = 86;  // below sex and birth date
    const short x = insurance ? 217 : 10;
    dialog.items.push_back(DialogItemTemplate{field.label, u"Static", u"", kLabel, 0, x, short(y + 2), 110, 9});
    dialog.items.push_back(DialogItemTemplate{field.edit, u"Edit", u"", kEdit, 0, short(x + 115), y, 80, 12});
    y = short(y + 14);
  }
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CClientDataDlg::IDD), std::move(dialog));
}

// Gives an empty text for a date that is not valid and also for the value 0, so an unset date
// shows as a blank box and not as the OLE base day.
CString DateOnlyText(const COleDateTime& date) {
  if (date.GetStatus() != COleDateTime::valid || static_cast<DATE>(date) == 0) return CString();
  return date.Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT);
}

// Today's local date, as the user's short date and back.
COleDateTime TodayDateOnly() {
  // Formatting and parsing with the same flag and locale drops the time of day, leaving a
  // whole-day value.
  COleDateTime today;
  today.ParseDateTime(COleDateTime::GetCurrentTime().Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT),
                      VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT);
  return today;
}

}  // namespace

const std::array<CClientDataDlg::TextField, 24>& CClientDataDlg::TextFields() {
  using R = CRecClients;
  // Each row holds edit id, label id, caption text id, colon flag, character limit and column. The
  // order matters: the first three rows must match kClinicIdField, kFirstNameField and
  // kLastNameField, and the order within each group is the order on screen. The array size here
  // must agree with that of m_strFields.
  static const std::array<TextField, 24> fields = {{
      {1089, 1088, 109, false, 25, &R::ClinicID},
      {1028, 1026, 124, true, 25, &R::FirstName},
      {1035, 1033, 125, true, 25, &R::LastName},
      {1059, 1058, 137, false, 12, &R::SSN},
      {1053, 1052, 135, true, 20, &R::HomePhone},
      {1055, 1054, 136, true, 20, &R::WorkPhone},
      {1045, 1044, 130, true, 50, &R::Address},
      {1047, 1046, 131, true, 20, &R::City},
      {1049, 1048, 132, true, 20, &R::State},
      {1051, 1050, 133, true, 10, &R::PostalCode},
      {1081, 1080, 134, true, 20, &R::Country},
      {1056, 1084, 138, true, 30, &R::ReferredBy},
      {1085, 1086, 139, true, 30, &R::Diagnosis},
      {1063, 1062, 146, true, 30, &R::InsuranceGroupClaimNum},
      {1065, 1064, 142, true, 30, &R::InsuranceType},
      {1075, 1074, 144, true, 40, &R::InsuranceCompany},
      {1061, 1060, 141, false, 12, &R::InsuredSSN},
      {1079, 1078, 145, true, 40, &R::InsuranceContact},
      {1067, 1066, 143, true, 20, &R::InsurancePhone},
      {1069, 1068, 130, true, 50, &R::InsuranceAddress},
      {1071, 1070, 131, true, 20, &R::InsuranceCity},
      {1073, 1072, 132, true, 20, &R::InsuranceState},
      {1077, 1076, 133, true, 10, &R::InsuranceZIP},
      {1083, 1082, 134, true, 20, &R::InsuranceCountry},
  }};
  return fields;
}

BEGIN_MESSAGE_MAP(CClientDataDlg, CDialog)
  ON_BN_CLICKED(CClientDataDlg::kHistoryButton, &CClientDataDlg::OnHistory)
  ON_MESSAGE(WM_HELP, &CClientDataDlg::OnHelpRequest)
END_MESSAGE_MAP()

CClientDataDlg::CClientDataDlg(bool newClient, int clientId, CWnd* parent)
    : CDialog(IDD, parent), m_bNewClient(newClient), m_nClientID(clientId) {
  // The static initialiser runs on the first construction only, so the template is registered once
  // and before any instance can create its window.
  static const bool registered = (RegisterClientDataDlgTemplate(), true);
  (void)registered;
}

// Runs in both directions: UpdateData(FALSE) fills the controls, UpdateData(TRUE) reads them back
// and checks the lengths. Each DDV call directly follows the DDX call for its control, because a
// failed check returns the focus to the control exchanged last.
void CClientDataDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (size_t i = 0; i < m_strFields.size(); ++i) {
    DDX_Text(pDX, TextFields()[i].edit, m_strFields[i]);
    DDV_MaxChars(pDX, m_strFields[i], TextFields()[i].limit);
  }
  DDX_Text(pDX, kBirthDateEdit, m_strBirthDate);
  DDV_MaxChars(pDX, m_strBirthDate, 10);
  DDX_Radio(pDX, kMaleRadio, m_nSex);
}

void CClientDataDlg::ApplyLanguageTexts() {
  SetWindowText(LoadLangString(118));
  for (const TextField& field : TextFields())
    SetDlgItemText(field.label, LoadLangString(field.text) + (field.colon ? _T(":") : _T("")));
  SetDlgItemText(kSexLabel, LoadLangString(126) + _T(":"));
  SetDlgItemText(kMaleRadio, LoadLangString(127));
  SetDlgItemText(kFemaleRadio, LoadLangString(128));
  SetDlgItemText(kBirthDateLabel, LoadLangString(129) + _T(": (") + TodayAsExampleDate() + _T(")"));
  CString personal = LoadLangString(123) + _T(": ");
  // A new client has no number until OnOK has stored the row, so only an existing one shows it
  // after the caption.
  if (!m_bNewClient) personal.AppendFormat(_T("%d"), m_nClientID);
  SetDlgItemText(kPersonalGroup, personal);
  SetDlgItemText(kInsuranceGroup, LoadLangString(140));
  SetDlgItemText(kHistoryButton, LoadLangString(154));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
}

// Copies the stored row into the members only; OnInitDialog moves them to the controls. If the
// table does not open or the client is not found, the members keep their initial values.
void CClientDataDlg::LoadClientRow() {
  CRecClients row(&Program().m_dbClients, true);
  if (!CADORecordset::OpenTableChecked(&row, true)) return;
  CString criteria;
  criteria.Format(_T("ClientID = %d"), m_nClientID);
  if (row.Find(criteria)) {
    for (size_t i = 0; i < m_strFields.size(); ++i) m_strFields[i] = row.*(TextFields()[i].column);
    m_strBirthDate = DateOnlyText(row.BirthDate);
    // The null entry in kHistoryColumns marks the date of onset, which is turned into text here
    // because the history dialog works on texts.
    for (size_t i = 0; i < m_strHistory.size(); ++i)
      m_strHistory[i] = kHistoryColumns[i] ? row.*kHistoryColumns[i] : DateOnlyText(row.DateofOnset);
    // Any stored text other than "Male", an empty one included, selects the female button.
    m_nSex = row.Sex == _T("Male") ? 0 : 1;
  }
  row.Close();
}

BOOL CClientDataDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ApplyLanguageTexts();
  if (!m_bNewClient) LoadClientRow();
  // The members were filled after the base class set up the dialog, so they have to be sent to the
  // controls here.
  UpdateData(FALSE);
  // EM_LIMITTEXT restricts typing only. A longer text already stored still appears in full, and
  // the length check in DoDataExchange then refuses it on OK.
  for (const TextField& field : TextFields()) SendDlgItemMessage(field.edit, EM_LIMITTEXT, WPARAM(field.limit), 0);
  SendDlgItemMessage(kBirthDateEdit, EM_LIMITTEXT, 10, 0);
  return TRUE;
}

// The history dialog works on a copy that is taken back only on its OK. Nothing reaches a database
// until this dialog is confirmed too, so cancelling here also drops history changes.
void CClientDataDlg::OnHistory() {
  CClientHistory history(this);
  history.m_strTexts = m_strHistory;
  if (history.DoModal() == IDOK) m_strHistory = history.m_strTexts;
}

// Only sets the fields of the current record. The caller must first have called AddNew or found
// the row, and must call Update afterwards. The onset date comes in already parsed, so its text is
// skipped in the loop.
void CClientDataDlg::WriteRow(CRecClients& row, const COleDateTime& birthDate, const COleDateTime& onset) const {
  for (size_t i = 0; i < m_strFields.size(); ++i) row.*(TextFields()[i].column) = m_strFields[i];
  row.BirthDate = birthDate;
  for (size_t i = 0; i < m_strHistory.size(); ++i)
    if (kHistoryColumns[i]) row.*kHistoryColumns[i] = m_strHistory[i];
  row.DateofOnset = onset;
  // These words are stored data, not captions: LoadClientRow compares with "Male", so they must
  // not be translated.
  row.Sex = m_nSex == 1 ? _T("Female") : _T("Male");
}

void CClientDataDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Both dates are parsed before the table is opened, so a date that is refused leaves the
  // database untouched.
  COleDateTime birthDate;
  COleDateTime onset;
  if (!ParseDateField(m_hWnd, m_strBirthDate, birthDate)) return;
  if (!ParseDateField(m_hWnd, m_strHistory[CClientHistory::kDateOfOnset], onset)) return;
  CRecClients row(&Program().m_dbClients, true);
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  const COleDateTime today = TodayDateOnly();
  if (m_bNewClient) {
    row.AddNew();
    row.DateCreated = today;
  } else {
    CString criteria;
    criteria.Format(_T("ClientID = %d"), m_nClientID);
    if (!row.Find(criteria)) return;
  }
  row.DateModified = today;
  WriteRow(row, birthDate, onset);
  row.Update();
  // The number of a new client is read back only after Update. The folder name, the file path and
  // the search in MirrorIntoClientDatabase all depend on it.
  if (m_bNewClient) {
    row.MoveLast();
    m_nClientID = row.ClientID;
  }
  // CreateDirectory makes one level at a time, so the parent folder has to come first. For an
  // existing client the second call normally fails because the folder is already there, and its
  // result is ignored.
  const CString clientsFolder = g_strDataRoot + _T("\\Clients");
  if (!IsExistingFolder(clientsFolder)) CreateDirectory(clientsFolder, nullptr);
  CString folder;
  folder.Format(_T("%s\\Clients\\%d"), static_cast<LPCTSTR>(g_strDataRoot), m_nClientID);
  CreateDirectory(folder, nullptr);
  // `row` must still be open and on the written record, since the mirror copies from it; it is
  // closed only afterwards.
  if (!MirrorIntoClientDatabase(row)) return;
  row.Close();
  EndDialog(IDOK);
}

bool CClientDataDlg::MirrorIntoClientDatabase(CRecClients& written) {
  CString path;
  path.Format(_T("%s\\Clients\\%d\\ClSn.dat"), static_cast<LPCTSTR>(g_strDataRoot), m_nClientID);
  // A fresh file is copied from the empty template, replacing any file left under the same number.
  // Otherwise the existing file is opened as it is, which is what preserves its sessions.
  const bool fresh = m_bNewClient || !FileExists(path);
  // A template that cannot be copied leaves the client without its own
  // database; the client row is kept all the same.
  if (fresh && !CopyFile(g_strAppFolder + _T("\\ClSn.emp"), path, FALSE)) return true;
  // Declared before the recordset that uses it, so it is destroyed after it.
  CADODatabase database;
  if (!OpenDataFile(database, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + _T("ClSn.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecClients own(&database, false);
  try {
    own.OpenSource(nullptr, CADORecordset::openUnknown, false);
    CString criteria;
    criteria.Format(_T("ClientID = %d"), m_nClientID);
    // The client's row is replaced; the session rows of the file stay.
    if (!fresh && own.Find(criteria)) own.Delete();
    // Runs for fresh and existing files alike. In an existing file the old row was deleted just
    // before, so the client does not end up there twice.
    CopyClientRecord(own, written, false);
  } catch (CADOException* e) {
    CString text;
    text.Format(LoadLangString(1422), _T("ClSn.emp"));
    ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
    // The exception arrives as a pointer, so the handler has to release it, after its last use.
    e->Delete();
    return false;
  }
  own.Close();
  return true;
}

LRESULT CClientDataDlg::OnHelpRequest(WPARAM, LPARAM lParam) {
  // For WM_HELP, lParam points to a HELPINFO. Only requests for a window or control open the help
  // page, the same one for the whole dialog; other requests are answered as handled without
  // opening anything.
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_WINDOW)
    HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kClientDataDlgHelpContext);
  return TRUE;
}
