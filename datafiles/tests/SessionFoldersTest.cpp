/*
 * Runs the session folder helpers against real files: building and parsing names, finding the
 * highest session number, copying a folder, the clean-up at exit and the deletion of unpacked
 * files. The fixture sets up the Clients folder, each test lays out its files below it with Touch,
 * calls the helper and checks what is on disk afterwards. Where a helper can report a problem,
 * MessageLog collects the texts, so that silence is checked as well as the result.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentFixtures.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionFolders.h"

namespace fs = std::filesystem;
using namespace testenv;

namespace {

class SessionFolders : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    clients_ = FreshFolder("Clients");
  }
  // Creates the parent folders first, so a test can name a file in a folder that does not exist
  // yet. The one-byte default is enough where only existence matters.
  fs::path Touch(const fs::path& file, const std::string& bytes = "x") {
    fs::create_directories(file.parent_path());
    WriteFile(file, bytes);
    return file;
  }
  fs::path clients_;
};

TEST_F(SessionFolders, Names) {
  // Both names start with a backslash, ready to be appended to a path. Client numbers are not
  // padded; session numbers are padded to four digits but never cut, so 10000 takes five.
  EXPECT_EQ(ClientFolderName(0), CString(_T("\\0")));
  EXPECT_EQ(ClientFolderName(7), CString(_T("\\7")));
  EXPECT_EQ(SessionFolderName(5), CString(_T("\\Sess0005")));
  EXPECT_EQ(SessionFolderName(10000), CString(_T("\\Sess10000")));
  struct Case {
    const TCHAR* name;
    int number;
  };
  // The prefix matches in either case and only digits may follow it. 0 means "no session number":
  // no digits, a sign, a trailing letter, or a number too large for an int such as 99999999999.
  const Case cases[] = {{_T("Sess0012"), 12}, {_T("Sess12345"), 12345}, {_T("Sess10000"), 10000},
                        {_T("sess12"), 12},    {_T("SessTemp"), 0},       {_T("Sess"), 0},
                        {_T("Sess-001"), 0},   {_T("Sess0012a"), 0},      {_T("Sess99999999999"), 0},
                        {_T("Session"), 0}};
  for (const Case& c : cases) EXPECT_EQ(SessionNumberOfFolderName(c.name), c.number) << CString(c.name);
  EXPECT_EQ(SessionCabName(_T("C:\\Data\\Clients\\7\\Sess0042")), CString(_T("Sess0042.cab")));
  EXPECT_EQ(SessionCabName(_T("C:\\Data\\Clients\\7\\Sess12345")), CString(_T("Sess12345.cab")));
}

TEST_F(SessionFolders, LastSessionNumberCountsPastNineThousandNineHundredNinetyNine) {
  EXPECT_EQ(GetLastSessionNumber(7), 0);  // no client folder
  for (const char* folder : {"Sess0003", "Sess0010", "SessTemp"}) fs::create_directories(clients_ / "7" / folder);
  // The result is 10: SessTemp has no number, and 500 must not count because only folders do.
  Touch(clients_ / "7" / "Sess0500");  // a file, not a folder
  EXPECT_EQ(GetLastSessionNumber(7), 10);

  // Numbers have to be compared as values: as text, Sess9999 sorts after Sess10000.
  fs::create_directories(clients_ / "8" / "Sess9999");
  fs::create_directories(clients_ / "8" / "Sess10000");
  EXPECT_EQ(GetLastSessionNumber(8), 10000);
  // The next session gets a folder of its own instead of reusing Sess0000.
  const int next = GetLastSessionNumber(8) + 1;
  EXPECT_EQ(SessionFolderName(next), CString(_T("\\Sess10001")));
  EXPECT_FALSE(fs::exists(clients_ / "8" / "Sess10001"));
}

TEST_F(SessionFolders, CopyRenamesOnlyTheLowerCaseArchive) {
  const fs::path source = clients_ / "7" / "Sess0003";
  Touch(source / "Session.dat", "recording");
  Touch(source / "Sess0003.cab", "archive");
  Touch(source / "Notes.CAB", "upper");
  // The dot makes the folder's name look like a file with an extension; it must still be left out
  // of the copy.
  fs::create_directories(source / "sub.folder");
  const fs::path target = clients_ / "9" / "Sess0007";
  // Only the target's parent is made here; the copy has to create Sess0007 itself.
  fs::create_directories(target.parent_path());
  MessageLog messages;
  EXPECT_TRUE(CopySessionFolderFiles(SuitePath(source), SuitePath(target), nullptr));
  EXPECT_EQ(ReadFile(target / "Session.dat"), "recording");
  EXPECT_EQ(ReadFile(target / "Sess0007.cab"), "archive");
  EXPECT_EQ(ReadFile(target / "Notes.CAB"), "upper");
  EXPECT_FALSE(fs::exists(target / "sub.folder"));
  EXPECT_TRUE(messages.texts.empty());

  // The same source copied without trouble above. Adding a file whose name has no dot turns the
  // result to false, and the failure is told by the return value alone.
  Touch(source / "README");
  EXPECT_FALSE(CopySessionFolderFiles(SuitePath(source), SuitePath(clients_ / "9" / "Sess0008"), nullptr));
  EXPECT_TRUE(messages.texts.empty());
  // A missing source copies nothing and succeeds.
  EXPECT_TRUE(CopySessionFolderFiles(SuitePath(clients_ / "none"), SuitePath(clients_ / "9" / "Sess0009"), nullptr));
}

TEST_F(SessionFolders, ExitCleanUpKeepsRecordingsAndForeignFolders) {
  const fs::path client = clients_ / "7";
  Touch(client / "Sess0001" / "Settings.dat");
  Touch(client / "Sess0001" / "Session.dat");
  // An archive keeps its folder whatever the case of its extension.
  Touch(client / "Sess0002" / "x.Cab");
  Touch(client / "Sess0003" / "Session.dat");  // recorded but never saved
  Touch(client / "Sess0003" / "Events.dat");
  Touch(client / "Sess0004" / "Session2.dat");  // only a continuation piece
  Touch(client / "Sess0005" / "Events.dat");    // a leftover without a recording
  Touch(client / "Sess0005" / "Markers.dat");
  fs::create_directories(client / "Sess0006");  // empty leftover
  Touch(client / "Exports" / "report.txt");     // not a session folder
  // The extension alone does not condemn a file in the data root: vtmp12.tmp goes, keep.tmp stays.
  Touch(DataRoot() / "vtmp12.tmp");
  Touch(DataRoot() / "keep.tmp");
  MessageLog messages;
  CleanIncompleteSessionFolders(nullptr);
  EXPECT_TRUE(messages.texts.empty());
  for (const char* kept : {"Sess0001/Settings.dat", "Sess0002/x.Cab", "Sess0003/Session.dat", "Sess0003/Events.dat",
                           "Sess0004/Session2.dat", "Exports/report.txt"}) {
    EXPECT_TRUE(fs::exists(client / kept)) << kept;
  }
  EXPECT_FALSE(fs::exists(client / "Sess0005"));
  EXPECT_FALSE(fs::exists(client / "Sess0006"));
  EXPECT_FALSE(fs::exists(DataRoot() / "vtmp12.tmp"));
  EXPECT_TRUE(fs::exists(DataRoot() / "keep.tmp"));
  fs::remove(DataRoot() / "keep.tmp");
}

TEST_F(SessionFolders, ExitCleanUpStopsAtAnEntryItCannotDelete) {
  const fs::path stuck = clients_ / "7" / "Sess0001";
  // Without a recording or an archive Sess0001 is due for deletion, but it holds a subfolder,
  // which the clean-up cannot delete as an entry.
  fs::create_directories(stuck / "inner");
  Touch(DataRoot() / "vtmp1.tmp");
  MessageLog messages;
  CleanIncompleteSessionFolders(nullptr);
  ASSERT_EQ(messages.texts.size(), 1u);
  CString expected;
  expected.Format(LoadLangString(595), (SuitePath(stuck) + _T("\\inner")).GetString());
  EXPECT_EQ(messages.texts[0], expected);
  EXPECT_TRUE(fs::exists(stuck / "inner"));
  // The temporary files come after the session folders, so stopping at the failure leaves this one
  // in place.
  EXPECT_TRUE(fs::exists(DataRoot() / "vtmp1.tmp"));
  fs::remove(DataRoot() / "vtmp1.tmp");
}

TEST_F(SessionFolders, DeleteNonCabFilesLeavesTheArchive) {
  const fs::path folder = clients_ / "7" / "Sess0001";
  Touch(folder / "Sess0001.cab");
  Touch(folder / "Session.dat");
  // A name without a dot is spared like the archive; of the three files only Session.dat goes.
  Touch(folder / "NODOT");
  DeleteNonCabFiles(SuitePath(folder));
  EXPECT_TRUE(fs::exists(folder / "Sess0001.cab"));
  EXPECT_TRUE(fs::exists(folder / "NODOT"));
  EXPECT_FALSE(fs::exists(folder / "Session.dat"));
}

}  // namespace
