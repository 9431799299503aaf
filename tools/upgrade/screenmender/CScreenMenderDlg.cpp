/*
 * Lists the screens and templates, then takes each through one sequence: open, run the table
 * steps, commit, read ScreenInfo back, close, compact and stamp. The steps take no file argument:
 * they work on whatever m_database has open and name it in the log by m_strDisplayName, so both
 * must be set before RunSteps. A failure is reported through FailWith and not by a return value.
 */
#include "CScreenMenderDlg.h"

#include "datafiles/DataFileTrailers.h"
#include "db/CADORecordset.h"
#include "mfc/CFileFind.h"

const UpgradeValues CScreenMenderDlg::kValues = {
    _T("screens.log"), 10002, 10003, 32781, _T("Screens are being modified. Please wait..."), 1002, 1001,
    1000, 10029, nullptr, UpgradeValues::kFrameThreadFailureLine, false,
};

namespace {

// Compaction through "ScreenTemp.mdb" in the data root.
constexpr int kScreenCompaction = 3;

// Compares the last three letters without regard to case and without asking for the dot:
// "Main.SCR" passes.
bool EndsWithScr(const CString& name) { return name.GetLength() >= 3 && name.Right(3).CompareNoCase(_T("scr")) == 0; }

}  // namespace

CScreenMenderDlg::CScreenMenderDlg(const CString& commandLine, CWnd* owner)
    : CUpgradeDlg(kValues, commandLine, owner) {}

// Screens one folder deep, then the templates; every path is absolute, so
// the walk never needs a current folder.
std::vector<UpgradeWalkFile> CScreenMenderDlg::WalkFiles() {
  std::vector<UpgradeWalkFile> files;
  const CString screens = m_strDataRoot + _T("\\Screens");
  CFileFind finder;
  // The pattern takes in everything because folders are wanted as well as files; the ending of a
  // file is therefore tested by hand below.
  for (BOOL more = finder.FindFile(screens + _T("\\*.*")); more;) {
    more = finder.FindNextFile();
    // Entering "." would list the top-level screens a second time, and ".." would search the data
    // root.
    if (finder.IsDots()) continue;
    const CString name = finder.GetFileName();
    if (!finder.IsDirectory()) {
      if (EndsWithScr(name)) files.push_back({name, screens + _T("\\") + name});
      continue;
    }
    const CString folder = screens + _T("\\") + name;
    CFileFind inner;
    for (BOOL next = inner.FindFile(folder + _T("\\*.scr")); next;) {
      next = inner.FindNextFile();
      // A folder may itself have a name ending in ".scr"; it is not a screen and is not searched
      // further.
      if (inner.IsDirectory()) continue;
      CString display;
      // The log tells apart screens of the same name by their folder: "Main.scr" in "Demo" is
      // shown as "Demo\Main.scr".
      display.Format(_T("%s\\%s"), name.GetString(), inner.GetFileName().GetString());
      files.push_back({display, folder + _T("\\") + inner.GetFileName()});
    }
  }
  const CString templates = m_strDataRoot + _T("\\ScreenTemplates");
  for (BOOL more = finder.FindFile(templates + _T("\\*.stl")); more;) {
    more = finder.FindNextFile();
    if (!finder.IsDirectory()) files.push_back({finder.GetFileName(), templates + _T("\\") + finder.GetFileName()});
  }
  return files;
}

// A walk's file carries its display name; a one-file run has the command
// line as display name and no current file name.
void CScreenMenderDlg::UpgradeFile(const UpgradeWalkFile& file) {
  if (!file.name.IsEmpty()) {
    m_strDisplayName = file.name;
    // Takes what follows the last backslash, so "Demo\Main.scr" gives "Main.scr". Without a
    // backslash ReverseFind answers -1 and Mid(0) keeps the whole path.
    m_strCurrentFileName = file.path.Mid(file.path.ReverseFind(_T('\\')) + 1);
  } else {
    m_strCurrentFileName.Empty();
  }
  UpgradeScreenFile(file.path);
}

void CScreenMenderDlg::UpgradeScreenFile(const CString& path) {
  // The check uses the same version constant as the stamp written at the end, which lets a later
  // run recognise a file this one has finished.
  if (SkipsCurrent(path, CheckScreenTrailer(path, kUpgradedScreenVersion))) return;
  m_bFileFailed = false;
  if (!OpenScreenDatabase(path)) {
    FailWith(_T("Cannot open file %s\n"), path);
    return;
  }
  // The steps change the file in one transaction: the file is written
  // once, and a run that is stopped half-way leaves it as it was. A step
  // whose statement fails goes on after that statement alone is undone.
  const bool begun = Guarded([&] { m_database.BeginTrans(); });
  // The steps run even when no transaction could be begun; the commit below is then left out.
  RunSteps();
  if (begun && !Guarded([&] { m_database.CommitTrans(); }))
    FailWith(_T("Cannot open database %s\n"), m_strDisplayName);
  // Read only after the steps, so that the trailer carries the values they left in ScreenInfo. An
  // empty table is no failure: info then keeps its initial values.
  TScreenFileInfo info;
  const bool read = Guarded([&] {
    CADORecordset screen(&m_database);
    screen.Open(CADORecordset::openTable, _T("[ScreenInfo]"), true);
    if (!screen.IsEOF()) info.FromRecord(screen);
    screen.Close();
  });
  if (!read) FailWith(_T("Cannot open screen info recordset in database %s\n"), path);
  // The connection is closed before the compaction works on the file; what the trailer needs has
  // already been copied into info.
  m_database.Close();
  CompactAndStamp(
      path, kScreenCompaction,
      [&](bool currentEngine) { return WriteScreenTrailer(info, path, currentEngine, kUpgradedScreenVersion); },
      _T("Cannot write screen info chunk into file %s\n"));
}

// No answer ends the sequence. The Create answers merely decide whether the matching update runs,
// and every later step still gets its turn.
void CScreenMenderDlg::RunSteps() {
  UpdateScreenInfoTable();
  FixScreenDescriptionAndWidth();
  WidenComponentFileName();
  UpdateAVIAnimationTable();
  ConvertFlashInstruments();
  // The answers of these five are ignored because no update step goes with them.
  CreateNumericChildTable();
  CreatePacerChildTable();
  CreateMultiBandSubsetsTable();
  CreateEPGroupImagesTable();
  CreateSignalAsThresholdTable();
  // From here on, a Create step that answers true has found its table missing and made it, so the
  // update is passed over; only a table that was already there goes through it.
  if (!CreateZScoreTable()) UpdateZScoreTable();
  if (!CreateSTFTInstrumentTable()) UpdateSTFTInstrumentTable();
  if (!CreateEPInstrumentTable()) UpdateEPInstrumentTable();
  if (!CreateConnectionInstrumentTable()) UpdateConnectionInstrumentTable();
  if (!CreatePictureInstrumentTable()) UpdatePictureInstrumentTable();
  if (!CreateSettingsInstrTable()) UpdateSettingsInstrTable();
  if (!CreateLissajousTable()) UpdateLissajousTable();
  if (!CreateSEAInstrTable()) UpdateSEAInstrTable();
  if (!CreatePercentageInstrumentTable()) UpdatePercentageInstrumentTable();
  if (!CreateFilledGraphTable()) UpdateFilledGraphTable();
  if (!CreateDVDTable()) UpdateDVDTable();
  if (!CreatePacerTable()) UpdatePacerTable();
  if (!CreateTemplatedLinegraphTable()) UpdateTemplatedLinegraphTable();
  if (!CreateMultiBandInstrumentTable()) UpdateMultiBandInstrumentTable();
  if (!CreateBarChildTable()) UpdateBarChildTable();
  if (!CreateBBPacerTable()) UpdateBBPacerTable();
  if (!CreatePeriodicInstrumentTable()) UpdatePeriodicInstrumentTable();
  if (!CreateTargetCounterTable()) UpdateTargetCounterTable();
  if (!CreateTimeAboveCounterTable()) UpdateTimeAboveCounterTable();
  if (!CreateVideoTable()) RemoveOldVideoColumns();
  UpdateBandTable();
  UpdateCorrelationTable();
  UpdateBargraphTable();
  UpdateLinegraphTable();
  UpdateMultiLineTable();
  UpdateTextInstrTable();
  UpdateSoundTable();
  UpdateCounterTable();
  UpdateHistoryTable();
  UpdateSpectrumTable();
  UpdateHistogramTable();
  UpdatePaletteAnimationTable();
  UpdateGrowingShapeTable();
  UpdateScaleTable();
  UpdateSwitchTable();
  UpdateNumericTable();
  UpdateMovieTable();
  // The repairs across tables come after the steps that make tables, so they also reach the
  // instrument tables made in this run.
  WidenInstrumentNames();
  WidenInstrumentReferenceNames();
  WidenInhibitByNames();
  WidenChannelDescriptions();
  WidenDescriptionsAndParentNames();
  CopyInstrumentNamesToControlInfo();
  // These three keep their order: a table can have only one primary key, so old constraints go
  // before new keys are added, and the key columns become NOT NULL in between because a primary
  // key admits no nulls.
  DropKeyConstraints();
  SetKeyColumnsNotNull();
  AddPrimaryKeys();
}
