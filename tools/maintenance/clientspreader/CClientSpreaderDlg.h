// ClientSpreader: gives every client of the main client database a
// database of its own, "ClSn.dat" in the client's folder, made from the
// template "ClSn.emp" and holding the client's row and all its sessions. A
// client whose "ClSn.dat" exists only has the newer Sessions columns added,
// unless the command line holds anything, which asks for every client's
// database anew. The main database is "csdb.qzr", else the backup
// "Clients\BackupMain.qzr"; an existing client database is never rebuilt
// from the backup, which may be older than it.
//
// A client database is made under a temporary name beside its place and
// takes that place only when complete, so a failure half-way leaves the
// old one (or none) behind.
#pragma once

#include <map>
#include <vector>

#include "db/ClientRecords.h"
#include "tools/upgrade/frame/CUpgradeDlg.h"

// A row's values, apart from any connection: the members of the record
// class, under the same names.
struct ClientRow {
  REC_CLIENTS_COLUMNS(AURELON_REC_MEMBER_C, AURELON_REC_MEMBER_Q, AURELON_REC_MEMBER_A)
};
struct SessionRow {
  REC_SESSIONS_COLUMNS(AURELON_REC_MEMBER_C, AURELON_REC_MEMBER_Q, AURELON_REC_MEMBER_A)
};

class CClientSpreaderDlg : public CUpgradeDlg {
 public:
  static const UpgradeValues kValues;

  explicit CClientSpreaderDlg(const CString& commandLine, CWnd* owner = nullptr);

 protected:
  UpgradeRun Run() const override;
  bool AcceptsFile(const CString&) const override { return false; }
  bool OpenRunDatabases() override;
  std::vector<UpgradeWalkFile> WalkFiles() override;
  void UpgradeFile(const UpgradeWalkFile& file) override { DistributeClient(clients_[file.kind]); }

 private:
  // Opens the main database and reads its clients and their sessions;
  // false after logging why the run cannot go on.
  bool OpenMainDatabase(const CString& path);
  bool ReadMainDatabase();
  void DistributeClient(const ClientRow& client);
  // Fills a new client database; false after logging why it is not whole.
  bool FillClientDatabase(const CString& path, const ClientRow& client);
  void UpgradeClientDatabase(const CString& path, int clientId);
  // Opens a client database on its own connection, converting a file in
  // Jet's own format first; logs the failure with the client's id.
  bool OpenClientDatabase(CADODatabase& database, const CString& path, int clientId);
  void LogForClient(LPCTSTR format, int clientId);

  CADODatabase mainDatabase_;
  bool sourceIsBackup_ = false;
  bool sessionsRead_ = false;
  std::vector<ClientRow> clients_;
  std::map<int, std::vector<SessionRow>> sessions_;
};
