#include "datafiles/SchemaVerification.h"

#include <memory>

#include "datafiles/AlgorithmSettingsCheck.h"
#include "datafiles/Folders.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADORecordset.h"
#include "win32/FileApi.h"

namespace {

constexpr int kSmallInteger = 2;
constexpr int kInteger = 3;
constexpr int kText = 202;

struct TemplateEntry {
  int kind;
  const TCHAR* templateName;
  const TCHAR* workCopy;
};

const TemplateEntry kTemplates[] = {
    {templateChannelSet, _T("ChannelSets.emp"), _T("Channels\\TempChSet.mdb")},
    {templateScript, _T("Protocols.emp"), _T("Scripts\\TempScript.mdb")},
    {templateFavourite, _T("Presets.emp"), _T("Presets\\TempPreset.mdb")},
    {templateScreen, _T("Screens.emp"), _T("Screens\\TempScreen.mdb")},
    {templateSessionSettings, _T("Settings.emp"), _T("Clients\\TempSessionSettings.mdb")},
    {templateSessionScript, _T("Protocol.emp"), _T("Clients\\TempSessionProtocol.mdb")},
    {templateLabels, _T("Labels.emp"), _T("TempLabels.mdb")},
    {templateClients, _T("Main.emp"), _T("TempMain.mdb")},
    {templateHomeTrainer, _T("HomeTrainer.emp"), _T("TempHomeTrainer.mdb")},
    {templateHrvModule, _T("HRVModule.emp"), _T("TempHRVModule.mdb")},
};

const TCHAR* const kToleratedSessionColumns[] = {_T("TemporaryMarkerVChannel"), _T("TemporaryMarkerCondition")};

const TCHAR* const kToleratedSettingsColumns[] = {
    _T("UserEventStyle"),        _T("UserEventThickness"),        _T("ActivityEventStyle"),
    _T("ActivityEventThickness"), _T("StepEventStyle"),            _T("StepEventThickness"),
    _T("PhaseEventStyle"),        _T("PhaseEventThickness"),       _T("PauseEventStyle"),
    _T("PauseEventThickness"),    _T("ScreenChangeEventStyle"),    _T("ScreenChangeEventThickness"),
    _T("TempONEventStyle"),       _T("TempONEventThickness"),      _T("TempOFFEventStyle"),
    _T("TempOFFEventThickness"),  _T("AreaINEventStyle"),          _T("AreaINEventThickness"),
    _T("AreaOUTEventStyle"),      _T("AreaOUTEventThickness"),     _T("NewSettingEventStyle"),
    _T("NewSettingEventThickness"), _T("AVSyncEventStyle"),        _T("AVSyncEventThickness"),
};

template <size_t N>
bool ListHolds(const TCHAR* const (&list)[N], const CString& column) {
  for (const TCHAR* name : list) {
    if (column.CompareNoCase(name) == 0) return true;
  }
  return false;
}

bool IsIntegerType(int type) { return type == kSmallInteger || type == kInteger; }

// The two databases of one comparison: the file and the work copy of its
// template, closed and the work copy deleted on every way out.
class Comparison {
 public:
  explicit Comparison(const CString& workCopy) : m_workCopy(workCopy) {}
  ~Comparison() {
    m_file.Close();
    m_template.Close();
    DeleteFile(m_workCopy);
  }
  Comparison(const Comparison&) = delete;
  Comparison& operator=(const Comparison&) = delete;

  CADODatabase m_file;
  CADODatabase m_template;

 private:
  CString m_workCopy;
};

// Compares the columns of one table; 0 or the answer of the first mismatch.
int CompareColumns(int kind, const CString& table, CADODatabase& file, CADORecordset& templateTable,
                   CADORecordset& fileTable) {
  const long count = templateTable.GetFieldCount();
  for (long i = 0; i < count; ++i) {
    TADOFieldInfo wanted;
    templateTable.GetFieldInfoAt(static_cast<int>(i), &wanted);
    if (!file.FieldExists(table, wanted.m_strName)) return schemaColumnMissing;
    TADOFieldInfo found;
    fileTable.GetFieldInfo(wanted.m_strName, &found);
    if (wanted.m_nType != found.m_nType) {
      if (!IsToleratedTypeChange(kind, table, wanted.m_strName, wanted.m_nType, found.m_nType)) return schemaColumnType;
    } else if (wanted.m_nType == kText && wanted.m_lSize > found.m_lSize) {
      return schemaTextTooShort;
    }
  }
  return schemaMatches;
}

// Opens the table on both databases and compares it; the recordsets are
// closed on every way out.
int CompareTable(int kind, const CString& table, Comparison& databases) {
  CADORecordset templateTable(&databases.m_template);
  CADORecordset fileTable(&databases.m_file);
  const CString source = _T("[") + table + _T("]");
  try {
    templateTable.OpenSource(source, CADORecordset::openTable, false);
    fileTable.OpenSource(source, CADORecordset::openTable, false);
  } catch (CADOException* error) {
    error->Delete();
    int answer = 0;
    if (!templateTable.IsOpen()) answer = schemaTemplateTableError;
    else templateTable.Close();
    if (!fileTable.IsOpen()) answer = schemaFileTableError;
    else fileTable.Close();
    return answer;
  }
  const int answer = CompareColumns(kind, table, databases.m_file, templateTable, fileTable);
  templateTable.Close();
  fileTable.Close();
  return answer;
}

}  // namespace

bool GetTemplateNames(int kind, CString& templateName, CString& workCopy) {
  for (const TemplateEntry& entry : kTemplates) {
    if (entry.kind != kind) continue;
    templateName = entry.templateName;
    workCopy = entry.workCopy;
    return true;
  }
  return false;
}

int VerifyDatabaseSchema(int kind, const CString& path) {
  if (!FileExists(path)) return schemaNoFile;
  CString templateName;
  CString workCopyName;
  if (!GetTemplateNames(kind, templateName, workCopyName)) return schemaNoTemplateCopy;
  const CString templatePath = g_strAppFolder + _T("\\") + templateName;
  const CString workCopy = g_strDataRoot + _T("\\") + workCopyName;
  if (FileExists(workCopy)) DeleteFile(workCopy);
  if (!CopyFile(templatePath, workCopy, FALSE)) return schemaNoTemplateCopy;
  {
    Comparison databases(workCopy);
    if (!databases.m_file.Open(path)) return schemaFileNotOpened;
    if (!databases.m_template.Open(workCopy)) return schemaTemplateNotOpened;
    for (int i = 0; i < databases.m_template.GetTableCount(); ++i) {
      CString table;
      databases.m_template.GetTableNameAt(i, table);
      if (!databases.m_file.TableExists(table)) {
        if (IsOptionalTemplateTable(kind, table)) continue;
        return schemaTableMissing;
      }
      const int answer = CompareTable(kind, table, databases);
      if (answer != schemaMatches) return answer;
    }
  }
  if (kind == templateChannelSet && !VerifyChannelSetAlgorithmSettings(path)) return schemaSettingsOutdated;
  if (kind == templateSessionSettings && !VerifySessionAlgorithmSettings(path)) return schemaSettingsOutdated;
  return schemaMatches;
}

// The screen upgrade utility does not add the table, so a screen checked
// for it would stay outdated after every upgrade and never open again.
bool IsOptionalTemplateTable(int kind, const CString& table) {
  return kind == templateScreen && table.CompareNoCase(_T("InputConnections")) == 0;
}

bool IsToleratedTypeChange(int kind, const CString& table, const CString& column, int templateType, int fileType) {
  if (kind != templateClients || !IsIntegerType(templateType) || !IsIntegerType(fileType)) return false;
  if (table.CompareNoCase(_T("Sessions")) == 0) return ListHolds(kToleratedSessionColumns, column);
  if (table.CompareNoCase(_T("Settings")) == 0) return ListHolds(kToleratedSettingsColumns, column);
  return false;
}

void ReportSchemaCheckError(HWND owner, const CString& path, int answer) {
  CString file;
  file.Format(LoadLangString(1453).GetString(), path.GetString());
  CString code;
  code.Format(LoadLangString(1455).GetString(), answer);
  ShowAppMessage(owner, file + _T("\n\n") + code, MB_OK | MB_ICONWARNING);
}
