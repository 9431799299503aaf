/*
 * Writes one client's registration row as two lines of separated text, labels above values. One
 * table of text numbers and reader functions drives both lines, so the label and the value of a
 * column stay in step. The client is the one in g_nCurrentClientID, which serves both the query
 * and the first value of the second line. The row is read first, then the output file is opened,
 * and the byte order mark, header and values follow in that order.
 */
#include "datafiles/ClientInfoExport.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "mfc/CFile.h"

namespace {

constexpr int kInsurancePrefix = 153;

// One column of the file: its label (an insurance field's label is text
// 153, a blank and the field's text) and its value; every value but the
// client id is quoted.
struct ClientField {
  int text;
  bool insurance;
  CString (*value)(const CRecClients&);
};

// A null date becomes an empty text, so its column stays in place and the later values do not
// shift under the wrong labels.
CString DateOnly(const COleDateTime& date) {
  if (date.GetStatus() == COleDateTime::null) return CString();
  return date.Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT);
}

// The lambdas capture nothing and so convert to the plain function pointer that ClientField holds.
#define CLIENT_TEXT(member) [](const CRecClients& c) -> CString { return c.member; }
#define CLIENT_DATE(member) [](const CRecClients& c) -> CString { return DateOnly(c.member); }

// The order of the entries is the column order of both lines. Texts 130 to 134 occur twice, for
// the client's own address and for the insurer's; the flag is what tells the two apart in the
// header.
const ClientField kFields[] = {
    {124, false, CLIENT_TEXT(FirstName)},
    {125, false, CLIENT_TEXT(LastName)},
    {126, false, CLIENT_TEXT(Sex)},
    {129, false, CLIENT_DATE(BirthDate)},
    {135, false, CLIENT_TEXT(HomePhone)},
    {136, false, CLIENT_TEXT(WorkPhone)},
    {130, false, CLIENT_TEXT(Address)},
    {131, false, CLIENT_TEXT(City)},
    {132, false, CLIENT_TEXT(State)},
    {134, false, CLIENT_TEXT(Country)},
    {133, false, CLIENT_TEXT(PostalCode)},
    {138, false, CLIENT_TEXT(ReferredBy)},
    {139, false, CLIENT_TEXT(Diagnosis)},
    {146, true, CLIENT_TEXT(InsuranceGroupClaimNum)},
    {142, true, CLIENT_TEXT(InsuranceType)},
    {144, true, CLIENT_TEXT(InsuranceCompany)},
    {145, true, CLIENT_TEXT(InsuranceContact)},
    {143, true, CLIENT_TEXT(InsurancePhone)},
    {130, true, CLIENT_TEXT(InsuranceAddress)},
    {131, true, CLIENT_TEXT(InsuranceCity)},
    {132, true, CLIENT_TEXT(InsuranceState)},
    {134, true, CLIENT_TEXT(InsuranceCountry)},
    {133, true, CLIENT_TEXT(InsuranceZIP)},
    {147, false, CLIENT_TEXT(MedicalHistory)},
    {148, false, CLIENT_TEXT(SurgicalHistory)},
    {149, false, CLIENT_TEXT(Medications)},
    {150, false, CLIENT_TEXT(Allergies)},
    {151, false, CLIENT_DATE(DateofOnset)},
    {152, false, CLIENT_TEXT(CourseSinceOnset)},
    {377, false, CLIENT_TEXT(Notes)},
};

#undef CLIENT_TEXT
#undef CLIENT_DATE

CString Label(const ClientField& field) {
  const CString text = LoadLangString(field.text);
  return field.insurance ? LoadLangString(kInsurancePrefix) + _T(" ") + text : text;
}

// Text 123 labels the client id, which has no entry in kFields: 1 label and the 30 entries make 31
// columns. ClientLine puts the id first for the same reason.
CString HeaderLine(const CString& separator) {
  CString line = LoadLangString(123);
  for (const ClientField& field : kFields) line += separator + Label(field);
  return line + _T("\n");
}

CString ClientLine(const CRecClients& client, const CString& separator) {
  CString line;
  line.Format(_T("%d"), g_nCurrentClientID);
  for (const ClientField& field : kFields) line += separator + QuoteCsvField(field.value(client));
  return line + _T("\n");
}

bool OpenClient(CRecClients& client, HWND owner) {
  CString query;
  query.Format(_T("SELECT * FROM Clients WHERE ClientID = %d"), g_nCurrentClientID);
  try {
    client.Open(CADORecordset::openQuery, query, true);
    return true;
  } catch (CADOException* error) {
    // The exception is caught by pointer, so this handler has to free it.
    delete error;
    ReportOutdatedDataFile(owner, _T("csdb.qzr"));
    return false;
  }
}

}  // namespace

CString ClientInfoTempPath() { return g_strDataRoot + _T("\\VovuvererReport\\ClientInfoTemp.txt"); }

bool ExportClientsText(HWND owner, int mode, LPCTSTR) {
  if (mode != 1) return true;
  CRecClients client(&Program().m_dbClients, false);
  // Reading the row before the file is opened means that a failed query leaves no half-written
  // export behind.
  if (!OpenClient(client, owner)) return false;
  const CString path = ClientInfoTempPath();
  // The client's health data is for the report generator alone.
  if (!OpenOwnerOnlyExportFile(owner, path)) return false;
  ExportFileCloser closer;
  const CString separator(g_chListSeparator);
  // A byte order mark counts only at the very start of a file, so it goes ahead of the header.
  WriteExportByteOrderMark();
  WriteExportText(HeaderLine(separator));
  WriteExportText(ClientLine(client, separator));
  ExportFile().Close();
  client.Close();
  return true;
}
