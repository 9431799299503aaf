// ScreenMender: brings the screens (".scr") of the data root's Screens
// folder and its subfolders, and the screen templates (".stl") of
// ScreenTemplates, up to the current screen layout, and stamps each
// upgraded file with the screen trailer of version 680200. Its 56 steps
// run in a fixed order on the shared connection: tables made when missing,
// columns added with their values for the rows already there, old column
// types replaced with their values kept, names widened and copied, keys
// repaired.
#pragma once

#include <map>
#include <vector>

#include "../frame/CUpgradeDlg.h"
#include "ScreenColumns.h"

class CScreenMenderDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;

  explicit CScreenMenderDlg(const CString& commandLine, CWnd* owner = nullptr);

  // The per-file upgrade.
  void UpgradeScreenFile(const CString& path);

  // The steps, public for the tests that run one on an open file.
  // A failure to open names the file as the run's other lines do.
  bool OpenScreenDatabase(const CString& path) { return OpenUpgradeDatabase(m_database, path, m_strDisplayName); }
  void SetCurrentFile(const CString& fileName, const CString& displayName) {
    m_strCurrentFileName = fileName;
    m_strDisplayName = displayName;
  }
  void CloseScreenDatabase() { m_database.Close(); }
  bool FileFailed() const { return m_bFileFailed; }

  // A table made whole or not at all: true when it was missing.
  bool ScreenTableExists(const CString& table) { return m_database.TableExists(table); }
  bool CreateScreenTable(const ScreenTableDef& table);
  // The standard table update.
  void UpdateScreenTable(const ScreenTableUpdate& update);

  // Tables made when missing.
  bool CreateMultiBandSubsetsTable();
  bool CreateSignalAsThresholdTable();
  bool CreateLissajousTable();
  bool CreatePercentageInstrumentTable();
  bool CreateFilledGraphTable();
  bool CreateMultiBandInstrumentTable();
  bool CreateBarChildTable();
  bool CreatePeriodicInstrumentTable();
  bool CreateNumericChildTable();
  bool CreateZScoreTable();
  bool CreateSTFTInstrumentTable();
  bool CreateSettingsInstrTable();
  bool CreateSEAInstrTable();
  bool CreateTemplatedLinegraphTable();
  bool CreateTargetCounterTable();
  bool CreateTimeAboveCounterTable();
  bool CreatePacerChildTable();
  bool CreateEPGroupImagesTable();
  bool CreateEPInstrumentTable();
  bool CreateConnectionInstrumentTable();
  bool CreatePictureInstrumentTable();
  bool CreateDVDTable();
  bool CreatePacerTable();
  bool CreateBBPacerTable();
  bool CreateVideoTable();

  // Table updates that are the standard one.
  void UpdatePercentageInstrumentTable();
  void UpdateFilledGraphTable();
  void UpdateBarChildTable();
  void UpdateLinegraphTable();
  void UpdateMultiLineTable();
  void UpdateGrowingShapeTable();
  void UpdateLissajousTable();
  void UpdateMultiBandInstrumentTable();
  void UpdatePeriodicInstrumentTable();
  void UpdateCorrelationTable();
  void UpdateZScoreTable();
  void UpdateSTFTInstrumentTable();
  void UpdateSettingsInstrTable();
  void UpdateSEAInstrTable();
  void UpdateTemplatedLinegraphTable();
  void UpdateTargetCounterTable();
  void UpdateTimeAboveCounterTable();
  void UpdateBandTable();
  void UpdateTextInstrTable();
  void UpdateCounterTable();
  void UpdateSwitchTable();
  void UpdatePictureInstrumentTable();
  void UpdateDVDTable();
  void UpdateBBPacerTable();
  void UpdateMovieTable();

  // Steps that do more.
  void UpdateScreenInfoTable();
  void FixScreenDescriptionAndWidth();
  void UpdateAVIAnimationTable();
  void UpdatePaletteAnimationTable();
  CString ConvertAnimationFileName(short controlId);
  void UpdateBargraphTable();
  void UpdateScaleTable();
  void UpdateHistoryTable();
  void UpdateSpectrumTable();
  void UpdateHistogramTable();
  void UpdateNumericTable();
  void UpdateEPInstrumentTable();
  void UpdateConnectionInstrumentTable();
  void UpdatePacerTable();
  void UpdateSoundTable();
  void RemoveOldVideoColumns();

  // Repairs across tables.
  void WidenComponentFileName();
  void ConvertFlashInstruments();
  void RenameComponentToAvi(const CString& oldName);
  void WidenInstrumentNames();
  void WidenInstrumentReferenceNames();
  void WidenInhibitByNames();
  void WidenChannelDescriptions();
  void WidenDescriptionsAndParentNames();
  void CopyInstrumentNamesToControlInfo();
  void DropKeyConstraints();
  void SetKeyColumnsNotNull();
  void AddPrimaryKeys();

 protected:
  bool AcceptsFile(const CString& path) const override { return HasEnding(path, _T(".scr"), 5); }
  std::vector<UpgradeWalkFile> WalkFiles() override;
  void UpgradeFile(const UpgradeWalkFile& file) override;

 private:
  void RunSteps();
  // Adds the columns a table misses; one flag per column, true when added.
  std::vector<bool> AddScreenColumns(LPCTSTR table, std::span<const ScreenColumn> columns);
  // Sets the added columns in every row of the table (or of the query);
  // false after logging `openFailure` when it could not.
  bool SetAddedColumns(const ScreenTableUpdate& update, const std::vector<bool>& added);
  // Sets the added columns of the current row.
  static void SetAddedColumnsOfRow(CADORecordset& row, const ScreenTableUpdate& update, const std::vector<bool>& added);
  // Opens [ScreenInfo] for writing and brings its first row up to date;
  // false when it could not be opened or stored.
  bool CompleteScreenInfoRow(const ScreenTableUpdate& update, const std::vector<bool>& added, bool valid);
  // Whether a column is there with another type than the retype's: -1
  // after logging the check's failure.
  int RetypeDue(const ScreenRetype& retype);
  // Gives the column its new type, every row keeping its value.
  void Retype(const ScreenRetype& retype);
  // The standard update of a table one of whose columns may be retyped.
  void UpdateRetypedTable(const ScreenTableUpdate& update, const ScreenRetype& retype);
  // Drops a column when the table has it; logs `failure` (with the column
  // and the display name, or the display name alone) when the drop fails.
  bool DropColumnIfThere(LPCTSTR table, LPCTSTR column, LPCTSTR failure);
  // Gives the [ControlInfo] rows the names one instrument table holds;
  // false after logging what failed.
  bool CopyNamesOf(CADORecordset& info, LPCTSTR table, LPCTSTR column);
  // The widening statements of a list; each failure logged and marking the
  // file failed.
};
