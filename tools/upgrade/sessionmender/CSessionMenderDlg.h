// SessionMender: brings the settings copies of recorded sessions
// ("Settings.dat" in each session folder below the data root's Clients
// folder) up to the current layout and stamps each with the current session
// trailer; in an all-files run it also turns a session folder's old
// "Segments.dat" into "ChannelSegments.dat".
//
// A run opens the unit database "QZRUnit.dat" of the program folder (its
// Algorithm table must open; the sensors' criteria) and the clients
// database "csdb.qzr" of the data root (the session's Sessions row, found
// by the client id and session number of the copy's path). Each copy's
// virtual-channel settings are matched to the channel set it names, opened
// on a connection of its own.
#pragma once

#include <optional>
#include <span>

#include "../frame/AlgorithmSettingsMigration.h"
#include "../frame/CUpgradeDlg.h"
#include "SessionCopyPath.h"

class CADORecordset;

class CSessionMenderDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;
  // The walk's entries that are segment files (their path is the folder).
  static constexpr int kSegmentsEntry = 1;

  explicit CSessionMenderDlg(const CString& commandLine, CWnd* owner = nullptr);

  // The per-file upgrade of a copy of the session the ids name.
  void UpgradeSessionSettingsFile(const CString& path, const SessionCopyIds& ids);
  // "Segments.dat" of a session folder into "ChannelSegments.dat"; the line
  // to log when the old file could not be read (it is kept aside then), ""
  // otherwise.
  static CString ConvertSessionSegments(const CString& folder);

  // The run's databases; false after logging when one cannot be opened.
  bool OpenRunDatabases() override;
  void CloseRunDatabases() override;
  bool FileFailed() const { return m_bFileFailed; }

  // The steps, in their order.
  void OpenSessionChannelSet();
  bool CreateGeneralConstantsTable();
  bool CreateRejectionTable();
  void ConvertOldRejectionTable();
  void CopyRejectionFromFavourite();
  void UpgradeFilterCoefficientColumn();
  void MergeAlgorithm84Settings();
  void UpdateAlgorithm102Settings();
  void DeleteObsoleteChannelSettings();
  void AddMissingChannelSettings();
  void RepairChannelSettingsFromChannelSet();
  void AssignSettingGroups();
  void UpgradeODStatisticsColumns();
  void WidenODStatisticsDescription();
  bool CreateSessionSettingsTable();
  void UpgradeSessionSettingsRow();
  bool CreateChannelBandsTable();
  bool CreatePhysChCriterionsTable();
  void FillSensorCriteria();
  bool CreateScreenSeedsTable();
  bool CreateVCSeedsTable();
  bool CreateSensorLocationsTable();
  void DropOldKeyConstraints();
  void AddPrimaryKeys();

 protected:
  bool AcceptsFile(const CString& path) const override { return IsSessionSettingsCopyPath(path); }
  std::vector<UpgradeWalkFile> WalkFiles() override;
  void UpgradeFile(const UpgradeWalkFile& file) override;

 private:
  // The Sessions row of the current copy's session.
  struct SessionRow {
    bool openSession = false;
    CString fileName;
    CString screens[5];
    CString favourite;
  };
  std::optional<SessionRow> FindSessionRow();
  void RunSteps();
  // A table made whole when missing; true when it was missing.
  bool CreateListedTable(LPCTSTR table, LPCTSTR key, int keyType, long keySize, LPCTSTR keyDefault, bool identity,
                         std::span<const TADOFieldInfo> columns);
  // The copy's VCSettings walked for the algorithms' rows, the rule
  // getting each row and its algorithm.
  using VCSettingsRule = std::function<void(CADORecordset& row, int algorithm)>;
  void ForVCSettingsRows(std::span<const int> algorithms, const VCSettingsRule& rule);
  // The channel set's virtual channels of the algorithms; nullopt after
  // logging (with `where`) when they cannot be read.
  std::optional<std::vector<TMigratedChannel>> ChannelSetChannels(std::span<const int> algorithms,
                                                                  const CString& where);

  SessionCopyIds ids_;
  bool oldRejectionRows_ = false;
  bool firstEnabled_ = false;
  bool channelSetOpen_ = false;
  CString channelSetName_;
  CADODatabase m_channelSet;
  CADODatabase m_unitDatabase;
  CADODatabase m_clients;
  CString m_strUnitPath;
  CString m_strClientsPath;
};
