// The export text writer: bytes in each code page, quoting, and the choice
// of the target file.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "NumericLocale.h"
#include "QueryFixtures.h"
#include "ScopedEnvironment.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "mfc/CFile.h"
#include "win32/FileApi.h"

using namespace testenv;

namespace {

// Writes the pieces into a fresh export file in the code page and answers
// the file's bytes.
std::string Export(int codePage, std::initializer_list<CString> pieces, bool byteOrderMark = true) {
  // The code page is set before the file is opened and the mark comes before the text, the order
  // an export has to keep. The checks are EXPECT because a fatal ASSERT can't be used in a
  // function that returns a value.
  const auto path = FreshFolder("export") / "out.txt";
  g_nExportCodePage = codePage;
  EXPECT_TRUE(OpenExportFile(nullptr, SuitePath(path)));
  if (byteOrderMark) WriteExportByteOrderMark();
  for (const CString& piece : pieces) WriteExportText(piece);
  // The export file is shared by the whole program: it is closed so that its bytes are on disk for
  // ReadFile and the next call can open it again.
  ExportFile().Close();
  return ReadFile(path);
}

// The expected bytes include the byte order mark, where the code page has one.
struct CodePageCase {
  int codePage;
  std::string expected;
};

class ExportCodePageTest : public ::testing::TestWithParam<CodePageCase> {};

// One line of two quoted fields, an inner quote, a non-ASCII letter, the
// list separator and a line feed.
TEST_P(ExportCodePageTest, WritesMarkSeparatorsAndQuotesByteForByte) {
  // The text is "a""b";"ñ" and a line feed. The letter U+00F1 is one byte, F1, in code page 0, two
  // in UTF-8 and one 16-bit unit in the others; the line feed comes out as carriage return and
  // line feed.
  const CString line = QuoteCsvField(_T("a\"b")) + _T(";") + QuoteCsvField(_T("\x00F1")) + _T("\n");
  EXPECT_EQ(Export(GetParam().codePage, {line}), GetParam().expected);
}

// Code page 0 gets no mark. The 16-bit cases are built from byte lists because their zero bytes
// would end a plain string literal early.
INSTANTIATE_TEST_SUITE_P(
    CodePages, ExportCodePageTest,
    ::testing::Values(
        CodePageCase{0, "\"a\"\"b\";\"\xF1\"\r\n"},
        CodePageCase{65001, "\xEF\xBB\xBF\"a\"\"b\";\"\xC3\xB1\"\r\n"},
        CodePageCase{1200, Bytes({0xFF, 0xFE, '"', 0, 'a', 0, '"', 0, '"', 0, 'b', 0, '"', 0, ';', 0, '"', 0, 0xF1, 0,
                                  '"', 0, '\r', 0, '\n', 0})},
        CodePageCase{1201, Bytes({0xFE, 0xFF, 0, '"', 0, 'a', 0, '"', 0, '"', 0, 'b', 0, '"', 0, ';', 0, '"', 0, 0xF1,
                                  0, '"', 0, '\r', 0, '\n'})}));

TEST(ExportTextWriterTest, LineFeedsGetCarriageReturnsAndEmptyTextsWriteNothing) {
  for (int codePage : {0, 65001, 1200, 1201}) {
    EXPECT_EQ(Export(codePage, {CString()}, false), "") << codePage;
  }
  // A carriage return is put before every line feed without a look at what precedes it, so "\r\n"
  // in the text becomes "\r\r\n". Callers have to pass bare line feeds.
  EXPECT_EQ(Export(0, {_T("x\r\ny\n")}, false), "x\r\r\ny\r\n");
  // The added carriage return is a full 16-bit unit, high byte first, like the letters around it.
  EXPECT_EQ(Export(1201, {_T("A\n")}, false), Bytes({0, 'A', 0, '\r', 0, '\n'}));
}

TEST(ExportTextWriterTest, UnknownCodePageWritesNothingRatherThanGarbage) {
  // The mark is asked for as well and must not appear either. Opening still succeeds, so the
  // result is an empty file and not an error.
  EXPECT_EQ(Export(12345, {_T("abc")}), "");
}

TEST(ExportTextWriterTest, QuotesFieldsForSpreadsheets) {
  EXPECT_EQ(QuoteCsvField(_T("a\"b")), CString(_T("\"a\"\"b\"")));
  // Two quotes enclose the field and the inner one is doubled, which makes four. An empty text
  // still gives its two enclosing quotes, so the column stays in place.
  EXPECT_EQ(QuoteCsvField(_T("\"")), CString(_T("\"\"\"\"")));
  EXPECT_EQ(QuoteCsvField(CString()), CString(_T("\"\"")));
}

TEST(ExportTextWriterTest, UnopenableTargetIsReported) {
  MessageLog log(IDOK);
  // The parent folder is missing and opening doesn't create it. The user is told once, with the
  // full path after the text.
  EXPECT_FALSE(OpenExportFile(nullptr, DataPath("no such folder\\out.txt")));
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], LoadLangString(189) + DataPath("no such folder\\out.txt"));
}

// Gives each test a client database whose settings row names an existing export folder. The dialog
// starts from that row, and a confirmed name writes its folder back there.
class AskTextExportFileNameTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    exports_ = FreshFolder("exports");
    const CString insert = _T("INSERT INTO Settings (ExportPath) VALUES ('") + SuitePath(exports_) + _T("')");
    OpenFreshClientDatabase({insert});
  }
  void TearDown() override { Program().m_dbClients.Close(); }

  CString StoredExportPath() {
    // A recordset is opened anew on every call, so the tests compare what the database holds and
    // not a value left in memory.
    CRecSettings settings(&Program().m_dbClients);
    EXPECT_TRUE(settings.OpenTable(CADORecordset::openTable, true));
    return settings.ExportPath;
  }
  CString InExports(const char* name) { return SuitePath(exports_ / name); }

  std::filesystem::path exports_;
};

TEST_F(AskTextExportFileNameTest, ChosenNameEndsInTxtAndItsFolderIsRemembered) {
  const auto other = FreshFolder("elsewhere");
  ModalScript script;
  // The name is cut at its first dot, not its last: "stats.v2.csv" becomes "stats" and then
  // "stats.txt".
  script.Save(SuitePath(other / "stats.v2.csv"));
  CString path;
  ASSERT_TRUE(AskTextExportFileName(nullptr, path));
  EXPECT_EQ(path, SuitePath(other / "stats.txt"));
  EXPECT_EQ(StoredExportPath(), SuitePath(other));
  EXPECT_EQ(CString(std::u16string_view(script.seen[0].templateName)), CString(_T("Save As")));
  char16_t current[MAX_PATH] = {};
  // Browsing to another folder must not move the current one, which has to be the program's folder
  // afterwards.
  GetCurrentDirectory(MAX_PATH, current);
  EXPECT_EQ(CString(current), g_strAppFolder);
}

TEST_F(AskTextExportFileNameTest, DialogStartsInTheLastFolderAndComesBackForADotNameOrAReplaceRefused) {
  WriteFile(exports_ / "taken.txt", "old");
  ModalScript script;
  script.Add(win32::ModalKind::CommonDialog, [&](const win32::ModalRequest&) -> INT_PTR {
    EXPECT_EQ(CSaveFileDialog::Active()->GetInitialFileName(), SuitePath(exports_) + _T("\\"));
    EXPECT_EQ(CSaveFileDialog::Active()->GetDefaultExtension(), CString(_T("txt")));
    // Nothing is left before the first dot, so there is no name to use. The dialog returns without
    // a message: the single box counted below is the replace question.
    CSaveFileDialog::Active()->SetTypedFileName(_T(".hidden"));
    return IDOK;
  });
  // "taken.csv" doesn't exist, so the dialog itself asks nothing. The name then becomes
  // "taken.txt", which does exist, and the program asks. After No the dialog comes back and takes
  // "fresh".
  script.Save(_T("taken.csv")).Box(IDNO).Save(_T("fresh"));
  CString path;
  ASSERT_TRUE(AskTextExportFileName(nullptr, path));
  EXPECT_EQ(path, InExports("fresh.txt"));
  const auto texts = script.BoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  CString question;
  question.Format(LoadLangString(768).GetString(), InExports("taken.txt").GetString());
  EXPECT_EQ(texts[0], question);
  // Every scripted answer was used, so the dialog really did come up three times.
  EXPECT_TRUE(script.Finished());
}

TEST_F(AskTextExportFileNameTest, CancelKeepsTheStoredFolder) {
  ModalScript script;
  script.CancelSave();
  CString path;
  EXPECT_FALSE(AskTextExportFileName(nullptr, path));
  EXPECT_EQ(StoredExportPath(), SuitePath(exports_));
}

TEST_F(AskTextExportFileNameTest, ExistingFileBringsTheDialogsOwnQuestionThenTheProgramsOne) {
  WriteFile(exports_ / "taken.txt", "old");
  ModalScript script;
  // Here the typed name exists as it stands, so the dialog asks first and the program asks again
  // about the final path. Both need a Yes.
  script.Save(_T("taken.txt")).Box(IDYES).Box(IDYES);
  CString path;
  ASSERT_TRUE(AskTextExportFileName(nullptr, path));
  EXPECT_EQ(path, InExports("taken.txt"));
  EXPECT_TRUE(script.Finished());
  ASSERT_EQ(script.BoxTexts().size(), 2u);
  EXPECT_NE(script.BoxTexts()[0].Find(_T("already exists")), -1);
}

}  // namespace

namespace {

// A value reads back from its text as the very value recorded: a small
// value in volts keeps its six and more significant digits, where three
// decimals kept one or two; never fewer than three decimals; the locale's
// decimal mark.
TEST(ExportTextWriterTest, ValuesKeepEveryDigitTheyHold) {
  struct Case {
    const char* locale;
    float value;
    const char16_t* text;
  };
  // The digits follow the value: -0.0192345 needs seven decimals, 250.5 is padded to three, and
  // 1.5e-7 is written out without an exponent.
  const Case cases[] = {
      {"C", -0.0192345f, u"-0.0192345"},        {"C", -6.1993213f, u"-6.1993213"},
      {"C", 12345.678f, u"12345.678"},          {"C", 250.5f, u"250.500"},
      {"C", 0.0f, u"0.000"},                    {"C", 1.5e-7f, u"0.00000015"},
      {"es_ES.UTF-8", -0.0192345f, u"-0,0192345"}, {"es_ES.UTF-8", 68.0f, u"68,000"},
  };
  for (const Case& c : cases) {
    NumericLocale locale(c.locale);
    const CString text = ExportValueText(c.value);
    EXPECT_EQ(std::u16string(text.GetString()), std::u16string(c.text)) << c.locale << " " << c.value;
    std::string read = win32::ToUtf8(text.GetString());
    // std::from_chars knows only the point, whatever the locale, so a decimal comma is replaced
    // before reading.
    std::replace(read.begin(), read.end(), ',', '.');
    float back = 0.0f;
    std::from_chars(read.data(), read.data() + read.size(), back);
    // The comparison is exact on purpose: a text one digit short could read back as a neighbouring
    // float.
    EXPECT_EQ(back, c.value) << read;
  }
}

// Before the first export (no folder) and once the folder of the last one
// is gone, the dialog starts in the user's documents folder; the name
// proposed is in it, and OK without typing takes it. A folder that is there
// is kept, the data root a new settings row holds too.
TEST_F(AskTextExportFileNameTest, WithoutTheLastFolderTheProposedNameIsInTheUsersDocuments) {
  const auto documents = FreshFolder("documents");
  ScopedEnvironment environment;
  environment.Set("AURELON_DOCUMENTS", documents.string());
  // The third case expects an existing folder to be kept, which proves nothing unless the data
  // root is there.
  ASSERT_NE(GetFileAttributes(g_strDataRoot), INVALID_FILE_ATTRIBUTES) << "the data root is a folder";
  struct Case {
    CString last;
    CString start;
  };
  // An empty path and a folder never created both lead to the documents; the data root is kept.
  const Case cases[] = {
      {CString(), SuitePath(documents)},
      {SuitePath(exports_ / "gone"), SuitePath(documents)},
      {g_strDataRoot, g_strDataRoot},
  };
  for (const auto& [last, start] : cases) {
    CRecSettings settings(&Program().m_dbClients);
    ASSERT_TRUE(settings.OpenTable(CADORecordset::openTable, false));
    // All rounds share one settings row. It is rewritten and closed before the dialog opens, so
    // the start folder comes from this round's value.
    settings.Edit();
    settings.ExportPath = last;
    settings.Update();
    settings.Close();
    ModalScript script;
    CString proposed;
    script.Add(win32::ModalKind::CommonDialog, [&](const win32::ModalRequest&) -> INT_PTR {
      // The proposal is read while the dialog is up, since the active dialog can be asked only
      // then.
      proposed = CSaveFileDialog::Active()->GetInitialFileName();
      return IDOK;
    });
    CString path;
    ASSERT_TRUE(AskTextExportFileName(nullptr, path, _T("Dormida 28_12_2026"))) << win32::ToUtf8(last.GetString());
    EXPECT_EQ(proposed, start + _T("\\Dormida 28_12_2026.txt"));
    EXPECT_EQ(path, start + _T("\\Dormida 28_12_2026.txt"));
    // The folder used is stored even when it was the fallback, so the next export starts there.
    EXPECT_EQ(StoredExportPath(), start);
  }
}

}  // namespace
