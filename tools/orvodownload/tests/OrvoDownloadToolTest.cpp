// The download tool's own rules: session lengths, the names of downloaded
// files, the rows of the stored-session list, the download folder setting,
// the status line of each state and what the information dialog reads from a session file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "DownloadFileName.h"
#include "DownloadFolder.h"
#include "DownloadStatus.h"
#include "OrvoDownloadTestSupport.h"
#include "SessionDuration.h"
#include "ScopedEnvironment.h"
#include "SessionFileInfo.h"
#include "StoredSessionRow.h"
#include "TempDir.h"
#include "devices/wearable/api/OrvoApi.h"
#include "mfc/COleDateTime.h"
#include "mfc/CWinApp.h"
#include "win32/FileApi.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using orvotest::LocalPath;
using orvotest::PathText;

namespace {

std::string Utf8(const CString& text) { return win32::ToUtf8(text.GetString()); }

}  // namespace

TEST(OrvoDownloadTool, DurationSplitsTheRecordedKind) {
  struct Case {
    int32_t rate;
    uint32_t raw;
    uint32_t rms;
    const char* text;
  };
  // The rate decides which sample count is divided. At 2048 the raw count is used, so 7372800 /
  // 2048 is 3600 s and the 5 beside it plays no part. At 20 the RMS count is used: 20 * 61 + 5 is
  // 1225, and 1225 / 20 is 61.25 s, shown as 1m:1s:250ms. The rate 100 is neither kind and yields
  // a length of zero, not an error.
  const Case cases[] = {
      {2048, 7372800, 5, "1h:0m:0s:0ms"},
      {2048, 2048 * 3661, 0, "1h:1m:1s:0ms"},
      {2048, 2048 * 90 + 1024, 0, "0h:1m:30s:500ms"},
      {20, 999999, 20 * 61 + 5, "0h:1m:1s:250ms"},
      {100, 2048, 20, "0h:0m:0s:0ms"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(FormatSessionDuration(SessionSeconds(c.rate, c.raw, c.rms))), c.text) << c.rate << " " << c.raw;
  }
}

TEST(OrvoDownloadTool, HostileIdentifiersStayInsideTheFolder) {
  TempDir folder;
  // A fixed seed gives the engine the same sequence on each run, so a failing name can be
  // reproduced.
  std::mt19937 random(7);
  // The hex escape in the fourth entry ends before the n, which is no hex digit, so the character
  // is U+0001 followed by "name".
  const char16_t* identifiers[] = {u"../x", u"a/b", u"C:\\y", u"bad\x01name", u"..", u"a*b?c<d>e|f\"g"};
  for (const char16_t* id : identifiers) {
    const auto path = MakeDownloadPath(PathText(folder.path()), CString(id), CString(u"1/2/2020, 10:20:30"), random);
    ASSERT_TRUE(path.has_value());
    const fs::path file = LocalPath(*path);
    // LocalPath has turned backslashes into slashes, so a separator of either kind left in the
    // name would make the parent a deeper folder and fail here.
    EXPECT_EQ(file.parent_path(), folder.path()) << file;
    const std::string name = file.filename().string();
    EXPECT_EQ(name.find(".."), std::string::npos) << name;
    // The cast matters where char is signed: bytes of 0x80 and above would compare as negative and
    // look like control characters. The space is in the forbidden set because these identifiers
    // have none, so one could come only from the start time.
    for (char ch : name) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && !std::strchr("\\/:*?\"<>| ", ch)) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".ZSW");
  }
}

TEST(OrvoDownloadTool, FileNamesKeepTheirPartsAndFitTheLimit) {
  TempDir folder;
  std::mt19937 random(1);
  const auto path = MakeDownloadPath(PathText(folder.path()), CString(u"Ana Ruiz"), CString(u"1/2/2020, 10:20:30"), random);
  ASSERT_TRUE(path.has_value());
  const std::string name = LocalPath(*path).filename().string();
  // After the four digits come the identifier, the start time and the extension, joined by
  // underscores. The identifier keeps its space, while the slashes, the colons and the space of
  // the start time become underscores.
  EXPECT_EQ(name.substr(4), "_Ana Ruiz_1_2_2020,_10_20_30.ZSW");
  // The range checked below keeps the number at four digits, which is what lets the name be split
  // at position 4.
  const int number = std::stoi(name.substr(0, 4));
  EXPECT_GE(number, 1000);
  EXPECT_LE(number, 9999);

  // A long identifier of characters taking three bytes each is cut at whole
  // characters.
  const std::u16string longId(400, u'\u20AC');
  // 400 characters of three bytes make 1200 bytes of identifier, with a short start time that has
  // to survive the cut.
  const auto longPath = MakeDownloadPath(PathText(folder.path()), CString(longId.c_str()), CString(u"x"), random);
  ASSERT_TRUE(longPath.has_value());
  const std::string longName = LocalPath(*longPath).filename().string();
  EXPECT_LE(longName.size(), kMaxDownloadFileName);
  // The limit counts bytes. Cutting at whole three-byte characters can leave at most two bytes
  // unused, so a name shorter than that has lost more than it had to.
  EXPECT_GT(longName.size(), kMaxDownloadFileName - 3);
  // The cut is taken from the identifier alone; the start time and the extension stay.
  EXPECT_EQ(longName.substr(longName.size() - 6), "_x.ZSW");
}

// The name is the caller's once answered: the file is there at once, so a
// second download drawing the same number (here the same seed) takes
// another name instead of writing over the first.
TEST(OrvoDownloadTool, AnAnsweredNameIsTakenAtOnce) {
  TempDir folder;
  // Two engines with one seed draw the same first number, which forces the second call onto a name
  // that is already taken.
  std::mt19937 first(11), second(11);
  const auto taken = MakeDownloadPath(PathText(folder.path()), CString(u"p"), CString(u"s"), first);
  ASSERT_TRUE(taken.has_value());
  EXPECT_TRUE(fs::exists(LocalPath(*taken)));
  // The answered file is an empty placeholder that holds the name until the session's data is
  // written.
  EXPECT_EQ(fs::file_size(LocalPath(*taken)), 0u);
  const auto other = MakeDownloadPath(PathText(folder.path()), CString(u"p"), CString(u"s"), second);
  ASSERT_TRUE(other.has_value());
  EXPECT_NE(LocalPath(*other), LocalPath(*taken));
  // In a folder that does not exist no file can be created, so no name is answered.
  EXPECT_FALSE(MakeDownloadPath(PathText(folder.path() / "missing"), CString(u"p"), CString(u"s"), first).has_value());
}

TEST(OrvoDownloadTool, ExistingFilesAreNeverChosen) {
  TempDir folder;
  // Every number but one is taken: the free one is found, and once it is
  // taken too no name is offered.
  for (int n = 1000; n <= 9999; ++n) {
    // This leaves 8999 of the 9000 numbers taken. One draw hits the free one with a chance of 1 in
    // 9000, so finding it takes more than a few random tries.
    if (n == 4242) continue;
    std::ofstream(folder.path() / (std::to_string(n) + "_p_s.ZSW"));
  }
  std::mt19937 random(3);
  const auto path = MakeDownloadPath(PathText(folder.path()), CString(u"p"), CString(u"s"), random);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(LocalPath(*path).filename().string(), "4242_p_s.ZSW");
  // With this file in place all 9000 names exist, and the call has to give up instead of searching
  // on or reusing one.
  std::ofstream(folder.path() / "4242_p_s.ZSW");
  EXPECT_FALSE(MakeDownloadPath(PathText(folder.path()), CString(u"p"), CString(u"s"), random).has_value());
}

namespace {

// Writes the first `bytes` bytes of the header as it lies in memory, so a smaller count makes a
// truncated file. The count must not exceed the size of the header.
void WriteHeader(const fs::path& file, const OrvoSessionHeader& header, size_t bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&header), static_cast<std::streamsize>(bytes));
}

}  // namespace

TEST(OrvoDownloadTool, FileInformationReadsTheHeader) {
  TempDir folder;
  OrvoSessionHeader header{};
  header.sampleRate = 2048;
  // 3661 seconds of raw samples, which is one hour, one minute and one second.
  header.samplesCountRaw = 2048u * 3661u;
  std::strcpy(header.patientId, "Jos\xE9");  // the ANSI code page's e acute
  header.dateTime = 1577836800;              // 2020-01-01 00:00:00 UTC
  const fs::path file = folder.path() / "s.ZSW";
  WriteHeader(file, header, sizeof header);

  const auto info = ReadSessionFileInfo(PathText(file));
  ASSERT_TRUE(info.has_value());
  // The single byte E9 of the header comes back as the character's two UTF-8 bytes, C3 A9.
  EXPECT_EQ(Utf8(info->patient), "Jos\xC3\xA9");
  EXPECT_EQ(Utf8(info->duration), "1h:1m:1s:0ms");
  // The expected text is built by the same formatting class, so the check does not depend on the
  // date format in use. The second comparison shows that the text really carries the date.
  EXPECT_EQ(info->start, COleDateTime(2020, 1, 1, 0, 0, 0).Format());
  EXPECT_NE(info->start, COleDateTime(2020, 2, 1, 0, 0, 0).Format());
}

TEST(OrvoDownloadTool, ShortOrMissingFilesAreNotValid) {
  TempDir folder;
  const fs::path file = folder.path() / "short.ZSW";
  // One byte less than a whole header is the longest file that must still be refused.
  WriteHeader(file, OrvoSessionHeader{}, sizeof(OrvoSessionHeader) - 1);
  EXPECT_FALSE(ReadSessionFileInfo(PathText(file)).has_value());
  EXPECT_FALSE(ReadSessionFileInfo(PathText(folder.path() / "none")).has_value());
}

TEST(OrvoDownloadTool, ImpossibleDatesAreNamedSo) {
  EXPECT_EQ(Utf8(FormatCalendarTime(2020, 13, 1, 0, 0, 0)), "Invalid DateTime");
  // 2021 is no leap year and 2020 is, so the 29th of February is refused in one and accepted in
  // the other.
  EXPECT_EQ(Utf8(FormatCalendarTime(2021, 2, 29, 0, 0, 0)), "Invalid DateTime");
  EXPECT_NE(Utf8(FormatCalendarTime(2020, 2, 29, 0, 0, 0)), "Invalid DateTime");
}

TEST(OrvoDownloadTool, OnlyLiveBiofeedbackSessionsAreListed) {
  struct Case {
    int32_t type;
    uint8_t deleted;
    bool listed;
  };
  // A row needs both type 1 and a clear deleted mark; each of the other cases breaks one of the
  // two conditions.
  const Case cases[] = {{1, 0, true}, {1, 1, false}, {2, 0, false}, {0, 0, false}};
  for (const Case& c : cases) {
    OrvoStoredSessionInfo info{};
    info.header.sessionType = c.type;
    info.deleted = c.deleted;
    // The mark is a uint8_t, which a stream would print as a character, hence the int.
    EXPECT_EQ(MakeStoredSessionRow(3, info).has_value(), c.listed) << c.type << " " << int(c.deleted);
  }
}

TEST(OrvoDownloadTool, ListRowsShowStartPatientAndLength) {
  OrvoStoredSessionInfo info{};
  info.header.sessionType = 1;
  info.header.sampleRate = 2048;
  info.header.samplesCountRaw = 7372800;
  // 1577836800 is midnight of that day, and 10:20:30 adds 37230 seconds. The row shows this time
  // without shifting it to a local zone.
  info.header.dateTime = 1577874030;  // 2020-01-01 10:20:30 on the recorder's clock
  std::strcpy(info.header.patientId, "Ana");
  const auto row = MakeStoredSessionRow(5, info);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->index, 5);
  EXPECT_EQ(Utf8(row->patient), "Ana");
  EXPECT_EQ(Utf8(row->duration), "1h:0m:0s:0ms");
  EXPECT_EQ(Utf8(row->start), "1/1/2020, 10:20:30 AM");
}

TEST(OrvoDownloadTool, DownloadFolderIsAUserSettingWithTheDocumentsFolderAsDefault) {
  TempDir registry, documents;
  ScopedEnvironment environment;
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  environment.Set("AURELON_DOCUMENTS", documents.path().string());
  {
    CWinApp app(u"OrvoDownload");
    app.SetRegistryKey(u"QZ Download Tool");
    // Nothing is stored yet, so the documents folder is answered.
    EXPECT_EQ(orvotest::LocalPath(GetDownloadFolder(app)), documents.path());
    SetDownloadFolder(app, CString(u"C:\\Sessions"));
  }
  // The first application object is gone by now, so the folder can come only from the stored
  // setting, found under the same registry key.
  CWinApp again(u"OrvoDownload");
  again.SetRegistryKey(u"QZ Download Tool");
  EXPECT_EQ(Utf8(GetDownloadFolder(again)), "C:\\Sessions");
}

TEST(OrvoDownloadTool, StatusLineFollowsTheState) {
  // Stands in for the language texts: number 2023 becomes "T2023", so the cases show which text
  // was picked without loading a language.
  const auto text = [](int number) {
    CString t;
    t.Format(u"T%d", number);
    return t;
  };
  struct Case {
    DownloadState state;
    const char* line;  // nullptr: unchanged
  };
  const Case cases[] = {{Scanning, "T2023"},      {DevicesFound, "T2008"}, {NoDevice, "T2035"},
                        {Opening, "T2009"},       {ReadingSessions, "T2022"}, {Ready, "T2010"},
                        {Closing, nullptr},       {Exiting, nullptr}};
  for (const Case& c : cases) {
    int dots = 0;
    const auto line = StatusLineText(c.state, dots, false, CString(u"f"), text);
    // Fatal, so that a missing line ends the test instead of being read below.
    ASSERT_EQ(line.has_value(), c.line != nullptr) << c.state;
    if (line) EXPECT_EQ(Utf8(*line), c.line);
  }
  // Downloading: the path and a growing row of dots that starts again.
  int dots = 0;
  std::vector<std::string> lines;
  // The counter belongs to the caller and moves on with each call: 0, 1 and 2 dots, then 0 again
  // on the fourth.
  for (int k = 0; k < 4; ++k) lines.push_back(Utf8(*StatusLineText(Downloading, dots, false, CString(u"C:\\a.ZSW"), text)));
  EXPECT_EQ(lines, (std::vector<std::string>{"T2006 C:\\a.ZSW ", "T2006 C:\\a.ZSW .", "T2006 C:\\a.ZSW ..",
                                             "T2006 C:\\a.ZSW "}));
  // With the flag set the state has another text, and neither the path nor the dots are added.
  EXPECT_EQ(Utf8(*StatusLineText(Downloading, dots, true, CString(u"x"), text)), "T2007");
}
