/*
 * Pins the text layer between Jet SQL and SQLite: queries go through TranslateQuery, table
 * definitions through ParseCreateTable and back out of CreateSql, and names and patterns through
 * the case-blind comparisons. Expected SQL is compared as exact text, so a change in spacing or
 * bracketing fails here as well. Definitions are also parsed a second time from their own output,
 * because the stored form has to be readable by the same parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "ado/JetSql.h"
#include "ado/TableDef.h"
#include "ado/TextCompare.h"
#include "com/ComUtil.h"

namespace ado {
namespace {

struct LiteralCase {
  const char16_t* jet;
  const char16_t* sqlite;
};

class LiteralTranslation : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(LiteralTranslation, RewritesOnlyOutsideStringConstants) {
  // No case below depends on a known table, so the schema stays empty.
  Schema empty;
  EXPECT_EQ(TranslateQuery(GetParam().jet, empty), GetParam().sqlite);
}

// Dates become day numbers counted from 30 December 1899: 2020-01-05 is 43835, and noon adds .5.
// The slashed form is read month first, so 1/5/2020 is that same day. Words taken out leave their
// blanks behind, which is why DELETE is followed by two spaces and SELECT by three.
INSTANTIATE_TEST_SUITE_P(
    Jet, LiteralTranslation,
    ::testing::Values(
        LiteralCase{u"SELECT * FROM ODStatistics WHERE Review = TRUE", u"SELECT * FROM ODStatistics WHERE Review = -1"},
        LiteralCase{u"SELECT * FROM Clients WHERE Archived = False", u"SELECT * FROM Clients WHERE Archived = 0"},
        LiteralCase{u"UPDATE t SET a = 'TRUE' WHERE b = true", u"UPDATE t SET a = 'TRUE' WHERE b = -1"},
        LiteralCase{u"SELECT * FROM [True] WHERE x = \"it's\"", u"SELECT * FROM [True] WHERE x = 'it''s'"},
        LiteralCase{u"SELECT * FROM t WHERE d = #2020-01-05#", u"SELECT * FROM t WHERE d = 43835"},
        LiteralCase{u"SELECT * FROM t WHERE d > #1/5/2020 12:00:00 PM#", u"SELECT * FROM t WHERE d > 43835.5"},
        LiteralCase{u"DELETE * FROM Sessions WHERE ClientID = 3", u"DELETE  FROM Sessions WHERE ClientID = 3"},
        LiteralCase{u"SELECT a & b FROM t", u"SELECT jet_concat(a,b) FROM t"},
        LiteralCase{u"SELECT TOP 5 * FROM t", u"SELECT   * FROM t LIMIT 5"}),
    [](const auto& info) { return std::to_string(info.index); });

// SQLite allows AUTOINCREMENT only on a column declared INTEGER PRIMARY KEY, so the table
// constraint moves into the column, keeping its name, and the constraint list ends up empty.
TEST(TableDefinition, IdentityKeyBecomesTheRowId) {
  TableDef t = ParseCreateTable(u"CREATE TABLE Clients (ClientID int identity, CONSTRAINT PrimaryKey PRIMARY KEY (ClientID))");
  ASSERT_EQ(t.columns.size(), 1u);
  EXPECT_TRUE(t.columns[0].type.identity);
  EXPECT_TRUE(t.constraints.empty());
  EXPECT_EQ(t.CreateSql(), u"CREATE TABLE [Clients] ([ClientID] INTEGER CONSTRAINT [PrimaryKey] PRIMARY KEY AUTOINCREMENT)");
  // The stored form reads back to the same definition.
  EXPECT_EQ(ParseCreateTable(t.CreateSql()).CreateSql(), t.CreateSql());
}

TEST(TableDefinition, JetTypesDefaultsAndConstraintsRoundTrip) {
  TableDef t = ParseCreateTable(
      u"CREATE TABLE [Scale] ([ID] LONG NOT NULL, [Name] TEXT(50), [Notes] MEMO, [On] YESNO NOT NULL DEFAULT False, "
      u"[Gain] SINGLE DEFAULT , [When] DATETIME, CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID]))");
  ASSERT_EQ(t.columns.size(), 6u);
  EXPECT_EQ(t.columns[1].type, (ColumnType{adVarWChar, 50}));
  EXPECT_EQ(t.columns[2].type.type, adLongVarWChar);
  EXPECT_EQ(t.columns[3].defaultSql, u"0");
  EXPECT_FALSE(t.columns[4].defaultSql.has_value());  // "DEFAULT " with an empty default text
  const std::u16string stored = t.CreateSql();
  EXPECT_NE(stored.find(u"[Name] VARCHAR(50) COLLATE NOCASE"), std::u16string::npos);
  // A key column that is not an identity keeps its key as a table constraint.
  EXPECT_NE(stored.find(u"CONSTRAINT [PrimaryKey] PRIMARY KEY ([ID])"), std::u16string::npos);
  EXPECT_EQ(ParseCreateTable(stored).CreateSql(), stored);
}

// Also a size no int holds, which a stored definition of a file from
// elsewhere may carry.
TEST(TableDefinition, UnknownTypeOrImpossibleSizeIsASyntaxError) {
  // The first size is above the int maximum of 2147483647, the second one below the minimum.
  for (const char16_t* sql : {u"CREATE TABLE t (a WIDGET)", u"CREATE TABLE t (a VARCHAR(99999999999))",
                              u"CREATE TABLE t (a DECIMAL(10, -2147483649))"}) {
    try {
      ParseCreateTable(sql);
      ADD_FAILURE() << std::string(sql, sql + std::char_traits<char16_t>::length(sql));
    } catch (const _com_error& e) {
      EXPECT_EQ(e.Error(), kErrSyntax);
    }
  }
  // Here a bad size gives an empty result instead of an exception, while the largest int is still
  // accepted.
  EXPECT_FALSE(ParseDeclaredType(u"VARCHAR(99999999999)").has_value());
  EXPECT_EQ(ParseDeclaredType(u"VARCHAR(2147483647)"), (ColumnType{adVarWChar, 2147483647}));
}

TEST(TextComparison, IgnoresCaseInEveryAlphabet) {
  EXPECT_TRUE(EqualNoCase(u"Relajación", u"RELAJACIÓN"));
  // Folding may change the length: ß has to match SS.
  EXPECT_TRUE(EqualNoCase(u"ÆSIR straße", u"æsir STRASSE"));
  EXPECT_LT(CompareNoCase(u"apple", u"Banana"), 0);
  EXPECT_TRUE(LikeNoCase(u"rel%ÓN", u"relajación"));
  EXPECT_TRUE(LikeNoCase(u"a_c", u"ABC"));
  // An underscore stands for exactly one character, and abbc has two between a and c.
  EXPECT_FALSE(LikeNoCase(u"a_c", u"abbc"));
  EXPECT_TRUE(LikeNoCase(u"100!%", u"100%", u'!'));
  // Without the escape the last percent sign would match any ending, 1000 included.
  EXPECT_FALSE(LikeNoCase(u"100!%", u"1000", u'!'));
}

}  // namespace
}  // namespace ado
