// The client and session browser: the clients of the client database that
// are not archived on the left, the sessions of the one selected client on
// the right, and the commands that work on the two selections. The launcher
// runs it modally; it ends with IDOK only after Replay (m_nReviewMode 1) or
// Review / Report (2) prepared the session, and the launcher then reads
// m_nReviewMode and m_bOpenDisplaySession.
#pragma once

#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "clients/BrowserItems.h"
#include "clients/EvaluationItem.h"
#include "datafiles/StatisticItems.h"
#include "datafiles/HomeTrainerPersonal.h"
#include "session/CClientSearch.h"
#include "export/IExportSessionSource.h"
#include "library/CCategoryEditor.h"
#include "review/CReviewSet.h"
#include "mfc/CArray.h"
#include "mfc/CButton.h"
#include "mfc/CListCtrl.h"
#include "dialogs/CReviewListDialog.h"
#include "session/IClientImportOwner.h"


class CWarningDlg;
class CDBChannelSet;
class CRecSessions;
class CRecClients;
class CADODatabase;
class CRecSessionSettings;

class CMainDatabaseDlg : public CReviewListDialog,
                         public IClientSearchOwner,
                         public CReviewSet::IProtocolRestorer,
                         public CCategoryEditor::IItemPackager,
                         public IExportSessionSource,
                         public IClientImportOwner {
 public:
  enum { IDD = 2002, kMenuId = 1008 };
  enum : int {
    kClientsLabel = 1016, kClientList = 1018, kSessionsLabel = 1020, kSessionList = 1022,
    kClientGroup = 1025, kSessionGroup = 1029, kClientSearch = 4629,
    kAddClient = 1023, kEditClient = 1024, kDeleteClients = 1027, kTrendReports = 4049,
    kRestoreClients = 1038, kArchiveClients = 1036, kImportClients = 1039, kExportClients = 1037,
    kDeleteSessions = 1034, kSessionNotes = 1035, kExportData = 4050, kReviewReport = 1032, kReplay = 1040,
    kDeleteVideo = 1041, kImportSessions = 1043, kExportSessions = 1044, kCompress = 4292, kSelectReport = 1042,
  };
  enum : UINT {
    kInactivityCommand = 33057, kConfidentialCommand = 32776, kClinicLabelCommand = 32956,
    kOverwriteCommand = 33051, kStartingIdCommand = 33117, kExcelOptionsCommand = 33052,
    kExcelReportCommand = 33090, kVovuvererCommand = 33259, kDevelopmentPackagerCommand = 33104,
    kPackageImporterCommand = 33244, kPrescriptionPackagerCommand = 33103, kCriterionsCommand = 33106,
    kHomeTrainerReportCommand = 33111, kHomeTrainerTrendCommand = 33112,
  };
  // Posted by a worker thread as its last act (wParam 0, lParam 1).
  static constexpr UINT kWorkerDoneMessage = 32792;

  explicit CMainDatabaseDlg(CWnd* parent);
  ~CMainDatabaseDlg() override;

  // The lists and the selections (other commands of the browser use them).
  bool FillClientList();
  bool FillSessionList();
  bool UpdateClientSelection();
  bool UpdateSessionSelection();
  void SortClientList(int column);
  void SortSessionList(int column);
  // Empties the folder, asking first (text 2103) unless silent; false only
  // when the user answers No. Failures to delete are passed over.
  bool CleanExportFolder(const CString& folder, bool silent);
  // Packs the item m_strPackItem of kind m_nItemKind (the content
  // library's packager sets both) into a folder the user chooses, on a
  // worker behind the wait dialog; false when no job ran.
  bool StartPackagingJob(int mode);
  // The development packager's one chosen item (screens lie in the current
  // channel set's folder, as the packager lists them).
  void PackItem(const CString& fileName, int fileType, const CString& screenFolder) override;
  // The client search box closes: it no longer needs to be activated.
  void ClientSearchClosed() override { m_pClientSearch = nullptr; }
  CListCtrl& ClientList() override { return m_listClients; }
  // Copies the current session's "Protocol.dat" over the data root's working
  // copy; with refresh the texts and screen names come from the current
  // script (durations stay as recorded). False after a message.
  bool PrepareWorkingProtocol(bool refresh) override;
  // Brings the sessions of the home trainer's client in its folder (a
  // number) into the client of the client database it stands for; false
  // when its record is unreadable, no client was found or chosen, or a step
  // failed.
  bool ImportHomeTrainerClient(const CString& trainerFolder, const CString& clientFolder);
  // The folder the user chose on a removable drive for the home trainer's
  // data, its drive remembered; false when cancelled or not removable.
  bool ChooseHomeTrainerDrive(CString& folder);
  // The export folder, in memory and in the Settings row (ExportClientPath).
  void SaveExportFolder(const CString& folder);
  // Modes of CopyClientSessionFolders.
  enum : int { kCopyPlain = 0, kCopyCollectingContent = 1, kCopyInstallingContent = 2 };
  // Copies a client folder: its files and each session folder's files
  // (never their subfolders), writable, replacing what is there; collecting
  // copies gather each session's content into its "\Dependences", installing
  // copies install each source session's "\Dependences" into the data root.
  // The current session number follows the session folders. False after
  // text 596 at the first file that could not be copied.
  bool CopyClientSessionFolders(const CString& source, const CString& target, int mode) override;
  // What the current client's current session needs of the data root's
  // content (its favourite, channel sets, screens, scripts and workbook)
  // copied into m_strDependencyRoot; failures are told and end the
  // collection, never the caller's work.
  void CollectSessionDependencies();
  // The content folders of a "Dependences" folder copied into the data root.
  void InstallDependencyFolder(const CString& folder) override;
  // Removes a client folder and the client's rows, reporting to the browser.
  bool DeleteClientAndSessions(const CString& clientsFolder, const CString& clientId, CRecClients* clients,
                               CRecSessions* sessions, bool keepClientRow, bool report) override;
  void CopyHtml5Folder(const CString& source);
  // Packs the selected full sessions into their cabinets, or unpacks the
  // selected compressed ones, after asking; the selection is cleared.
  // The current session's recording opened and its statistics computed for
  // a report of that session; false after text 725.
  bool LoadCurrentSessionForReport(CDBChannelSet& set, const CString& folder);
  void CompressSessions();
  void UncompressSessions();
  // The sessions of the last Export Data command, for the export dialog.
  int ExportSessionCount() const override;
  int ExportSessionNumber(int i) const override;
  CString ExportSessionDateText(int i) const override;
  CString ExportSessionDurationText(int i) const override;

  // The reply to the launcher.
  int m_nReviewMode = 0;
  bool m_bOpenDisplaySession = false;

  // What the commands of the browser work on.
  int m_nClientID = 0;
  int m_nSessionID = 0;
  double m_dSessionDuration = 0;
  bool m_bCompressedSession = false;
  bool m_bFavouriteBased = false;
  CString m_strFavouriteFile;
  CString m_strExportFolder;
  CString m_strClinicLabel;
  int m_nInactivityPeriod = 0;
  std::array<int, 100> m_aSelectedSessions{};
  int m_nSelectedSessionCount = 0;
  CString m_strVovuvererRoot;
  CString m_strDependencyRoot;
  CString m_strScreenFolder;  // the Screens subfolder of the channel set in use

  // The background job: its parameters and the wait dialog while it runs.
  CString m_strPackItem;
  int m_nJobMode = 0;
  int m_nItemKind = 0;
  CWarningDlg* m_pWaitDlg = nullptr;

  // The evaluation table of the current session (client m_nClientID) for
  // the statistics export; true when the whole file was written.
  bool ExportEvaluationTable(const CString& path, int activityCount, const std::vector<EvaluationItem>& items);

  // The statistics of the selected sessions (m_aSelectedSessions) computed
  // anew into each one's "Statistics.dat". Mode 0 uses the set as the
  // caller connected it; mode 1 connects it again for each session with the
  // session's own settings and setting changes; mode 2 connects it again
  // with the working settings the caller prepared. A session that cannot be
  // read is told and passed over.
  void LoadOpenDisplaySessions(CDBChannelSet& set, int mode);
  void LoadScriptSessions(CDBChannelSet& set, bool refreshProtocol, int mode);
  // The open-display statistics of the working settings marked for review,
  // as a new list the caller frees; false after a message.
  bool LoadOpenDisplayStatisticItems(CStatisticItemList*& items);
  // The whole recording replayed through the set without its consumers.
  void ProcessStoredSessionData(CDBChannelSet& set);
  // The length of the set's recording; the set is put back at its start.
  static double RecordingSeconds(CDBChannelSet& set);
  enum class LoaderStep { kReady, kNextSession, kStop };
  // Whether the first selected session is a script run laid out for the
  // evaluation table; its items are the table's columns. False after a
  // message.
  bool CheckEvaluationLayout(std::vector<EvaluationItem>& items, int& lastActivity);
  // The statistics of the current session cut at its recorded setting
  // changes, each span replayed through the set bound to its recording.
  void ExportSettingChangeStatistics(CDBChannelSet& set, const CString& path);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnClientListColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnSessionListColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnClientListKeyDown(NMHDR* notify, LRESULT* result);
  afx_msg void OnSessionListKeyDown(NMHDR* notify, LRESULT* result);
  afx_msg void OnClientListItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnSessionListItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnClientSearch();
  afx_msg void OnTimer(UINT_PTR id);
  // Deletions.
  afx_msg void OnDeleteClients();
  afx_msg void OnDeleteSessions();
  afx_msg void OnDeleteVideoData();
  // Settings, options and tools.
  afx_msg void OnSetInactivityPeriod();
  afx_msg void OnCriterions();
  afx_msg void OnConfidential();
  afx_msg void OnClinicLabel();
  afx_msg void OnChangeStartingClientId();
  afx_msg void OnStartPackagerProgram();
  afx_msg void OnPackageImporter();
  afx_msg void OnDevelopmentPackager();
  // Stored sessions.
  afx_msg void OnOverwriteSessionSettings();
  afx_msg void OnExcelExportOptions();
  afx_msg void OnReplaySession();
  afx_msg void OnReviewReport();
  afx_msg void OnSessionNotes();
  afx_msg void OnSelectReport();
  afx_msg void OnExportData();
  afx_msg void OnExcelReport();
  // The current session's statistics and the client's data handed to the
  // outside VovuVerer generator, waited for.
  afx_msg void OnVovuVererReport();
  afx_msg void OnCompressUncompress();
  afx_msg void OnArchiveClients();
  afx_msg void OnExportClients();
  afx_msg void OnExportSessions();
  afx_msg void OnImportClients();
  afx_msg void OnImportSessions();
  afx_msg void OnRestoreClients();
  afx_msg void OnShowHomeTrainerReport();
  // Trend reports over the client's sessions: all of them (button), or
  // those imported from the home trainer (menu).
  afx_msg void OnTrendReports();
  afx_msg void OnTrendHomeTrainerSessions();
  // Background jobs.
  afx_msg LRESULT OnWorkerDone(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRoutedMessageBox(WPARAM, LPARAM request);
  // F1 on one of its windows opens the browser's help topic (4).
  afx_msg LRESULT OnHelpInfo(WPARAM, LPARAM request);
  // Client records.
  afx_msg void OnAddClient();
  afx_msg void OnEditClient();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyLanguageTexts();
  void PrepareListColumns();
  void PrepareMenu();
  bool LoadSettingsRow();
  bool StoreLastClient();
  void EmptySessionList();
  void EmptyClientList();
  void EnableButtons(std::initializer_list<int> ids, bool enable);
  void ShowMissingComponents(const CStringArray& missing, const CStringArray& unreadable);
  void DeselectAll(CListCtrl& list);
  // Re-sorts the client list by its column and direction as they are.
  void ResortClientList();
  void AddClientItem(const ClientListItem& item, const CString& shownName);
  // Runs the job on a worker thread behind the wait dialog of the text;
  // false (text 2341) when no thread could be started.
  bool RunWorkerJob(std::thread& slot, void (CMainDatabaseDlg::*job)(), int waitText);
  void RunBrowserJob();
  void PackContentItem();
  void CheckComponentsForReplay();
  // The package folder, in memory and in "ZedorIred.ini".
  void SetPackageFolder(const CString& folder);
  // One openable session that is not compressed is selected; else text
  // 2254 or 919.
  bool SelectedSessionUsable();
  bool CopySessionSettingsToWorkingCopy();
  // The working "Protocol.dat" just copied from the session takes the texts,
  // step screen types and screen names of the current script; every row of
  // the script must have its row in the copy. False after a message.
  bool RefreshWorkingProtocolFromScript();
  void ConvertSelectedSessions(bool compress);
  bool ArchiveClient(int row, const CString& archive, CRecClients& clients);
  // A home trainer's client as its folder and record give it.
  struct HomeTrainerClient {
    int number = 0;
    THomeTrainerPersonal personal;
    CString birthDateText;
  };
  int MatchHomeTrainerClient(const HomeTrainerClient& client);
  bool OpenImportTarget(int target, CRecClients& clients, CRecSessions& sessions);
  bool ImportHomeTrainerSessions(const CString& trainerClientFolder, int target, CRecClients& clients,
                                 CRecSessions& sessions, CRecSessions& trainerSessions);
  CString PrepareExportFolder(CADODatabase& database, CRecClients& exported, CRecClients& clients, bool upgrade);
  bool ReplaceExportedClient(const CString& id, CRecClients& exported, CADODatabase& database);
  bool ExportClientRows(int clientId, const CString& sessionFilter, CRecClients& clients, CRecClients& exported,
                        CADODatabase& database);
  bool ExportClient(const CString& id, bool withContent, CRecClients& clients, CRecClients& exported,
                    CADODatabase& database);
  // The steps of CollectSessionDependencies.
  void CollectDependencies(const CString& fileName, const std::vector<CString>& sessionScreens);
  bool CollectOpenDisplay(const CRecSessionSettings& settings, const std::vector<CString>& sessionScreens);
  bool TakeSessionFile(const CString& fileName, bool withScriptChannelSet);
  bool UseScreenFolderOf(const CString& channelSet);
  void CollectScreen(const CString& screen);
  void ConvertSessionRow(int row, bool compress, CRecSessions& sessions, HWND progress);
  // The media the screens of the replayed session need.
  struct ReplayMediaNeeds {
    bool video = false;
    bool audioCd = false;
    bool dvd = false;
    bool evokedPotential = false;
    bool avSync = false;
  };
  // Asks the computer for them through the session start's probes; false
  // after a message or a refusal.
  bool RunReplayMediaChecks(const ReplayMediaNeeds& needs);
  // Stores the client as the last one and ends the browser with IDOK.
  bool FinishWithReviewMode(int mode);
  // Export Data: the steps of the command.
  void ExportSessionData();
  // The stimuli of the current session as a text table (one session only).
  void ExportVisualStimuli();
  void WriteVisualStimuliHeader();
  bool CheckExportSelection(CString& fileName);
  bool TakeExportComponents(const CString& fileName);
  bool PrepareFirstOfSeveral();
  void PrepareRecordedChanges(CDBChannelSet& set, bool channelSetReplaced);
  int SelectedSessionRow(int i) const;
  CString LoaderSessionFolder(int session) const;
  // What a statistics export writes: from the script's preset, or from the
  // export type dialog.
  struct StatisticsChoices {
    int kind = -1;
    int format = 0;
    CString exportPath;
    bool launch = false;
    CString workbook;
  };
  // False when the script cannot be read (the command ends).
  bool ReadScriptExportPreset(StatisticsChoices& preset);
  bool ComputeSelectedStatistics(CDBChannelSet& set, bool settingsChanged);
  // True when the export ran to its end and any workbook opened.
  bool RunStatisticsExport(CDBChannelSet& set, const StatisticsChoices& choices, bool settingsChanged);
  void ExportSessionSettingChanges(CDBChannelSet& set, int i, const CString& file);
  bool OpenStatisticsWorkbook(const CString& workbook);
  // The Excel report's export file and workbook names, from the session's
  // settings or its script; false after a message.
  bool GetExcelReportFiles(CString& exportName, CString& workbookName);
  bool ReadSessionExcelNames(CString& exportName, CString& workbookName, bool& named);
  bool ReadScriptExcelNames(CString& exportName, CString& workbookName, bool& named);
  bool ReadSessionVovuvererName(CString& stored);
  bool ReadScriptVovuvererName(CString& stored);
  // The trend launch: the command's cycles until the session choice is
  // cancelled, one cycle after the choice, and the trend window's loop.
  void RunTrendReports(bool homeTrainer);
  enum class TrendCycle { kNext, kEnd };
  TrendCycle RunTrendCycle(CDBChannelSet& set, bool& loaded, bool openDisplay, bool otherChannelSet);
  bool RunTrendLoop(CDBChannelSet& set, bool openDisplay, bool otherChannelSet, int32_t reportId);
  LoaderStep PrepareLoaderSession(CDBChannelSet& set, int mode, int i, const CString& folder, bool openDisplay);

  std::vector<ClientListItem> m_clientItems;
  std::vector<SessionListItem> m_sessionItems;
  CClientSearch* m_pClientSearch = nullptr;
  std::thread m_jobThread;
  std::thread m_checkThread;
  std::array<CButton, 18> m_buttons;
  CListCtrl m_listSessions;
  CListCtrl m_listClients;
  bool m_bSessionSortAscending = true;
  int m_nSessionSortColumn = -1;
  bool m_bClientSortAscending = true;
  int m_nClientSortColumn = -1;
  UINT_PTR m_nSelectionTimer = 0;
};
