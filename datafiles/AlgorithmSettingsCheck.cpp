/*
 * Judges stored algorithm settings by reading channel and settings rows into memory and passing
 * them, pair by pair, to PassesAlgorithmRule. A channel set is checked against itself. A session
 * file is first traced through its folder names to its session row and favourite, may get
 * rejection rules written into it, and is then checked against the channel set it names. Database
 * errors raised during the checks are caught in the two public functions and answered with false.
 */
#include "datafiles/AlgorithmSettingsCheck.h"

#include <vector>

#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SettingsRowCopies.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/SettingsRecords.h"

namespace {

// Not owned here. While it is null, no session can be found, so session files fail the check
// unless they are named SettingsTemp.dat.
CADODatabase* g_pClientsDatabase = nullptr;

template <class Record>
TVirtualChannelRow ChannelOf(const Record& r) {
  return TVirtualChannelRow{r.VChannelNumber, static_cast<uint8_t>(r.AlgorithmID), r.Input1};
}

// Serves both the channel set's and the session's settings records, which share these field names.
// The values are given by position and must follow the member order of TAlgorithmSettingsRow.
template <class Record>
TAlgorithmSettingsRow SettingsOf(const Record& r) {
  return TAlgorithmSettingsRow{r.VChannelNumber, r.SettingGroup,    r.Order,  r.Coefficient1,
                               r.Coefficient2,   r.AveragingFactor, r.Option, r.Type,
                               r.Ripple,         r.Damping,         r.NumberOfFilterCoefficients};
}

// Every row of a query through a record class, converted by make.
template <class Record, class Make>
auto ReadRows(CADODatabase& database, LPCTSTR sql, Make make) {
  Record record(&database);
  std::vector<decltype(make(record))> rows;
  record.Open(CADORecordset::openQuery, sql, true);
  // MoveFirst on an empty ADO recordset is an error, hence the test before the loop.
  if (!record.IsEOF()) {
    for (record.MoveFirst(); !record.IsEOF(); record.MoveNext()) rows.push_back(make(record));
  }
  record.Close();
  return rows;
}

// A number that occurs twice counts as not found: with channels 3, 5, 5, asking for 3 gives its
// row, while 5 and 9 give nothing.
template <class Row>
std::optional<Row> OnlyRowOf(const std::vector<Row>& rows, short vChannelNumber) {
  std::optional<Row> found;
  for (const Row& row : rows) {
    if (row.VChannelNumber != vChannelNumber) continue;
    if (found) return std::nullopt;
    found = row;
  }
  return found;
}

// Unlike OnlyRowOf, takes the first of several rows with the number. The pointer is into the
// vector and holds only while that is alive and unchanged.
template <class Row>
const Row* FirstRowOf(const std::vector<Row>& rows, short vChannelNumber) {
  for (const Row& row : rows) {
    if (row.VChannelNumber == vChannelNumber) return &row;
  }
  return nullptr;
}

// Lookups over rows read once: the channels of the channel set and the
// settings rows of the file being checked.
class RowLookup : public IAlgorithmRowLookup {
 public:
  // Keeps references, not copies, so both vectors must outlive the lookup.
  RowLookup(const std::vector<TVirtualChannelRow>& channels, const std::vector<TAlgorithmSettingsRow>& settings)
      : m_channels(channels), m_settings(settings) {}
  std::optional<TVirtualChannelRow> Channel(short number) override { return OnlyRowOf(m_channels, number); }
  std::optional<TAlgorithmSettingsRow> Settings(short number) override { return OnlyRowOf(m_settings, number); }

 private:
  const std::vector<TVirtualChannelRow>& m_channels;
  const std::vector<TAlgorithmSettingsRow>& m_settings;
};

// The leading decimal digits of a text as a number (0 without any).
int LeadingNumber(const CString& text) {
  // "0012 ab" gives 12; a text that starts with anything but a digit gives 0.
  int value = 0;
  for (int i = 0; i < text.GetLength() && text[i] >= _T('0') && text[i] <= _T('9'); ++i) {
    value = value * 10 + (text[i] - _T('0'));
  }
  return value;
}

// Cuts at the last backslash, so "a\b\c.dat" gives "a\b". A path without one gives an empty text.
CString ParentFolderOf(const CString& path) {
  const int slash = path.ReverseFind(_T('\\'));
  return slash < 0 ? CString() : path.Left(slash);
}

// Starts from the channels: one whose algorithm has rules but which has no settings row is passed
// over, not failed.
bool ChannelSetSettingsPass(CADODatabase& database) {
  const auto channels = ReadRows<CRecVirtChan>(database, _T("SELECT * FROM VirtualChannels"),
                                               ChannelOf<CRecVirtChan>);
  std::vector<TVirtualChannelRow> checked;
  for (const auto& channel : channels) {
    if (IsCheckedAlgorithm(channel.AlgorithmID)) checked.push_back(channel);
  }
  // Without a channel to check, the settings table isn't read at all.
  if (checked.empty()) return true;
  const auto settings = ReadRows<CRecAlgSettings>(database, _T("SELECT * FROM AlgorithmSettings"),
                                                  SettingsOf<CRecAlgSettings>);
  // The lookup gets all channels, not just the checked ones, because a rule may follow a channel's
  // input to a channel of any algorithm.
  RowLookup lookup(channels, settings);
  for (const auto& channel : checked) {
    const TAlgorithmSettingsRow* row = FirstRowOf(settings, channel.VChannelNumber);
    if (row == nullptr) continue;
    if (!PassesAlgorithmRule(TAlgorithmRules::channelSet, channel.AlgorithmID, channel, *row, lookup)) return false;
  }
  return true;
}

// The session's [Sessions] row: its favourite's file name; false when the
// clients database has no such session.
bool FindSessionFavourite(int clientId, int sessionId, CString& favourite) {
  if (g_pClientsDatabase == nullptr) return false;
  CRecSessions sessions(g_pClientsDatabase);
  sessions.Open(CADORecordset::openTable, nullptr, true);
  CString criteria;
  criteria.Format(_T("ClientID = %d AND SessionID = %d"), clientId, sessionId);
  // When no row matches, the caller's favourite text is left as it was.
  const bool found = sessions.Find(criteria);
  if (found) favourite = sessions.FavouriteFileName;
  sessions.Close();
  return found;
}

// Copies the favourite's rejection rules into a session file that has none.
// Answers false when the favourite cannot be opened; done tells whether the
// session already had rules (then nothing more is checked).
bool CompleteRejectionRules(CADODatabase& session, const CString& favouritePath, bool& hadRules) {
  CRecRejection target(&session);
  target.Open(CADORecordset::openTable, nullptr, false);
  // Set before the favourite is opened, so it is valid on every return.
  hadRules = !target.IsEOF();
  if (hadRules) return true;
  CADODatabase favourite;
  if (!favourite.Open(favouritePath)) return false;
  CRecRejection source(&favourite);
  source.Open(CADORecordset::openTable, nullptr, true);
  // A favourite without rules adds nothing and still counts as success.
  if (!source.IsEOF()) {
    for (source.MoveFirst(); !source.IsEOF(); source.MoveNext()) AppendRejectionCopy(source, target);
  }
  source.Close();
  target.Close();
  return true;
}

// Takes the first row's name. Without a row the name is empty, and CheckSessionFile then passes
// the file.
CString SessionChannelSetName(CADODatabase& session) {
  CRecChannelSetName names(&session);
  names.Open(CADORecordset::openTable, nullptr, true);
  CString name;
  if (!names.IsEOF()) {
    names.MoveFirst();
    name = names.ChannelSetName;
  }
  names.Close();
  return name;
}

// Starts from the session's settings rows, so here a checked row whose channel isn't in the
// channel set fails the file.
bool SessionSettingsPass(CADODatabase& session, const CString& channelSetPath) {
  CADODatabase channelSet;
  if (!channelSet.Open(channelSetPath)) return false;
  const auto channels = ReadRows<CRecVirtChan>(channelSet, _T("SELECT * FROM VirtualChannels"),
                                               ChannelOf<CRecVirtChan>);
  // TAlgorithmSettingsRow has no algorithm number, so it is kept beside the settings. The rule is
  // chosen by the session row's number, not by the channel set's.
  struct Listed {
    int algorithm;
    TAlgorithmSettingsRow settings;
  };
  const auto rows = ReadRows<CRecVCSettings>(session, _T("SELECT * FROM VCSettings"), [](const CRecVCSettings& r) {
    return Listed{r.AlgorithmID, SettingsOf(r)};
  });
  std::vector<TAlgorithmSettingsRow> settings;
  for (const Listed& row : rows) settings.push_back(row.settings);
  RowLookup lookup(channels, settings);
  for (const Listed& row : rows) {
    if (!IsCheckedAlgorithm(row.algorithm)) continue;
    const TVirtualChannelRow* channel = FirstRowOf(channels, row.settings.VChannelNumber);
    if (channel == nullptr) return false;
    if (!PassesAlgorithmRule(TAlgorithmRules::sessionSettings, row.algorithm, *channel, row.settings, lookup)) {
      return false;
    }
  }
  return true;
}

bool CheckSessionFile(const CString& path) {
  // The two parent folders identify the session: for "7 ab\Sess0012\Settings.dat" the client is 7
  // and the session 12.
  const CString sessionFolder = ParentFolderOf(path);
  const CString clientFolder = ParentFolderOf(sessionFolder);
  // The whole number after "Sess", as the session folders are numbered, so
  // "Sess10001" finds session 10001 rather than 1 (or 10001 of "Sess0001").
  const int sessionId = SessionNumberOfFolderName(FileNameOfPath(sessionFolder));
  const int clientId = LeadingNumber(FileNameOfPath(clientFolder));
  CString favouriteName;
  // An unknown session fails, but a session with no favourite, or whose favourite file is gone,
  // passes with nothing checked or written.
  if (!FindSessionFavourite(clientId, sessionId, favouriteName)) return false;
  if (favouriteName.IsEmpty()) return true;
  const CString favouritePath = g_strDataRoot + _T("\\Presets\\") + favouriteName;
  if (!FileExists(favouritePath)) return true;
  CADODatabase session;
  if (!session.Open(path)) return false;
  bool hadRules = false;
  if (!CompleteRejectionRules(session, favouritePath, hadRules)) return false;
  if (hadRules) return true;
  const CString channelSetName = SessionChannelSetName(session);
  if (channelSetName.IsEmpty()) return true;
  return SessionSettingsPass(session, g_strDataRoot + _T("\\Channels\\") + channelSetName);
}

}  // namespace

bool VerifyChannelSetAlgorithmSettings(CString path) {
  CADODatabase database;
  if (!database.Open(path)) return false;
  try {
    return ChannelSetSettingsPass(database);
  } catch (CADOException* error) {
    // MFC exceptions are caught by pointer and must be released with Delete. Both handlers then
    // fall through to the false below.
    error->Delete();
  } catch (const _com_error&) {
  }
  return false;
}

bool VerifySessionAlgorithmSettings(CString path) {
  // Compared without regard to case and before anything is opened, so this name passes even
  // without a clients database.
  if (FileNameOfPath(path).CompareNoCase(_T("SettingsTemp.dat")) == 0) return true;
  try {
    return CheckSessionFile(path);
  } catch (CADOException* error) {
    error->Delete();
  } catch (const _com_error&) {
  }
  return false;
}

// The pointer is stored as it is, so the connection must stay alive for as long as session checks
// may run.
void SetClientsDatabaseForChecks(CADODatabase* database) { g_pClientsDatabase = database; }
