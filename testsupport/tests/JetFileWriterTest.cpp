// The Jet fixtures are checked by a reader that is not ours: mdbtools'
// programs list, describe and export what the writer wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "JetFileWriter.h"
#include "TempDir.h"

namespace testsupport {
namespace {

// Runs a shell command and gives back what it printed. Standard error is merged in, so a tool that
// complains or is not installed changes the text, and an exact comparison fails with its words
// shown. The exit status is not looked at, and a pipe that cannot be opened yields an empty
// string.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The expected texts in the tests below are worked out from these columns and rows, so a change
// here has to be followed there.
JetTable Sessions() {
  JetTable t{u"Sessions"};
  t.columns = {{u"SessionID", JetType::Long, 0, true, true},
               {u"Title", JetType::Text, 60, true, false, true, u"\"untitled\""},
               {u"Started", JetType::DateTime},
               {u"Done", JetType::Boolean},
               {u"Notes", JetType::Memo},
               {u"Gain", JetType::Single},
               {u"Fee", JetType::Currency},
               {u"Channel", JetType::Byte},
               {u"Level", JetType::Integer, 0, false, false, true, u"0"},
               {u"Raw", JetType::Binary, 16},
               {u"Picture", JetType::OleObject},
               {u"Key", JetType::Guid}};
  t.indexes = {{u"PrimaryKey", {u"SessionID"}, true}, {u"TitleStarted", {u"Title", u"Started"}, false, true}};
  // Rows count from 1, so row 1 gets the letter B (1 % 26 = 1) and row 250 the letter Q (250 % 26
  // = 16). 250 stays below 256, so the Byte column does not wrap. Only row 7 has the long memo and
  // only row 9 a picture; Level stays empty in every row although the column has a default.
  for (int i = 1; i <= 250; ++i) {
    t.rows.push_back({int64_t{i}, std::u16string(u"S\u00e9ance ") + std::u16string(1, u'A' + i % 26),
                      36526.0 + i,  // from 2 January 2000
                      i % 3 == 0, i == 7 ? JetValue{std::u16string(5000, u'n')} : JetValue{std::u16string(u"ok")},
                      0.5 * i, int64_t{i * 10000}, int64_t{i % 256}, JetValue{},
                      std::vector<uint8_t>{1, 2, 3}, i == 9 ? JetValue{std::vector<uint8_t>(3000, 7)} : JetValue{},
                      std::vector<uint8_t>(16, static_cast<uint8_t>(i))});
  }
  return t;
}

class JetFileWriterCheck : public ::testing::TestWithParam<JetVersion> {
 protected:
  // Writes the fixture into the test's own folder and returns its path in single quotes, ready for
  // a shell command; the path itself must hold no single quote. The system table and the table
  // without rows are there for the listing and counting tests.
  std::string Written() {
    JetFileWriter writer(GetParam());
    writer.AddTable(Sessions());
    JetTable modules{u"MSysModules2"};
    modules.system = true;
    modules.columns = {{u"Id", JetType::Long}};
    writer.AddTable(modules);
    JetTable empty{u"Empty Table"};
    empty.columns = {{u"Only", JetType::Text, 10}};
    writer.AddTable(empty);
    const std::string path = (dir_.path() / "fixture.mdb").string();
    writer.Write(path, std::vector<uint8_t>(100, 0xAB));  // a trailer behind the pages
    return "'" + path + "'";
  }
  TempDir dir_;
};

TEST_P(JetFileWriterCheck, ListsOnlyTheUserTables) {
  const std::string file = Written();
  EXPECT_EQ(Output("mdb-ver " + file), GetParam() == JetVersion::Jet4 ? "JET4\n" : "JET3\n");
  EXPECT_EQ(Output("mdb-tables -1 " + file), "Sessions\nEmpty Table\n");
  // With -S the system tables are listed too. The output is searched, not compared whole, so other
  // system tables in it do no harm.
  EXPECT_NE(Output("mdb-tables -1 -S " + file).find("MSysModules2"), std::string::npos);
}

TEST_P(JetFileWriterCheck, DescribesColumnsKeysIndexesAndDefaults) {
  const std::string schema = Output("mdb-schema --default-values -T Sessions " + Written() + " postgres");
  // The names are expected in lower case and the default's double quotes as single ones, as the
  // postgres form has them. The tabs are part of the match.
  for (const char* part :
       {"\"sessionid\"\t\t\tSERIAL NOT NULL", "\"title\"\t\t\tVARCHAR (60) NOT NULL DEFAULT 'untitled'",
        "\"started\"\t\t\tTIMESTAMP WITHOUT TIME ZONE", "\"done\"\t\t\tBOOLEAN NOT NULL", "\"notes\"\t\t\tTEXT",
        "\"gain\"\t\t\tREAL", "\"fee\"\t\t\tNUMERIC(15,2)", "\"channel\"\t\t\tSMALLINT",
        "\"level\"\t\t\tINTEGER DEFAULT 0", "\"raw\"\t\t\tBYTEA", "\"picture\"\t\t\tBYTEA", "\"key\"\t\t\tUUID",
        "ADD CONSTRAINT \"sessions_pkey\" PRIMARY KEY (\"sessionid\")",
        "CREATE UNIQUE INDEX \"sessions_titlestarted_idx\" ON \"sessions\" (\"title\", \"started\")"})
    EXPECT_NE(schema.find(part), std::string::npos) << part << "\n" << schema;
}

TEST_P(JetFileWriterCheck, ExportsEveryRowOverSeveralPages) {
  const std::string file = Written();
  const std::string csv = Output("mdb-export -T '%Y-%m-%d' -b hex " + file + " Sessions");
  // 250 rows and the header make 251 line ends, which holds only while no value contains a line
  // break.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 251) << csv.substr(0, 400);
  // Row 1: Fee is held in ten-thousandths, so 10000 comes out as 1.0000, and Level and Picture are
  // empty between their commas. The match ends before Key.
  EXPECT_NE(csv.find("1,\"S\u00e9ance B\",\"2000-01-02\",0,\"ok\",0.5,1.0000,1,,\"010203\",,"), std::string::npos)
      << csv.substr(0, 400);
  EXPECT_NE(csv.find("\"" + std::string(5000, 'n') + "\""), std::string::npos);  // a memo over two pages
  // The line break in front ties the match to the start of a row. Gain is 0.5 * 250 = 125, and 250
  // days after 1 January 2000 is 7 September.
  EXPECT_NE(csv.find("\n250,\"S\u00e9ance Q\",\"2000-09-07\",0,\"ok\",125,250.0000,250,,\"010203\",,"),
            std::string::npos);
  EXPECT_EQ(Output("mdb-count " + file + " Sessions"), "250\n");
  EXPECT_EQ(Output("mdb-count " + file + " 'Empty Table'"), "0\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, JetFileWriterCheck, ::testing::Values(JetVersion::Jet4, JetVersion::Jet3),
                         [](const auto& info) { return info.param == JetVersion::Jet4 ? "Jet4" : "Jet3"; });

TEST(JetFileWriter, RefusesWhatItCannotWrite) {
  JetFileWriter jet3(JetVersion::Jet3);
  JetTable wide{u"Wide"};
  wide.columns = {{u"Text", JetType::Text, 255}};
  wide.rows = {{std::u16string(255, u'w')}};  // a Jet 3 row of 256 bytes or more needs a jump table
  jet3.AddTable(wide);
  // AddTable has to take the row without throwing; the refusal is expected only when the bytes are
  // built.
  EXPECT_THROW(jet3.Bytes(), std::runtime_error);
  JetFileWriter jet4(JetVersion::Jet4);
  wide.columns[0].name = u"W";
  // A Greek capital alpha: Jet 4 keeps text as Unicode, so a letter outside the Latin ones must be
  // accepted.
  wide.rows = {{std::u16string(u"\u0391")}};
  jet4.AddTable(wide);
  EXPECT_NO_THROW(jet4.Bytes());
}

}  // namespace
}  // namespace testsupport
