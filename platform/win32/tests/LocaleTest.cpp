#include <gtest/gtest.h>

#include <locale.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "NumericLocale.h"
#include "win32/ClassicLocale.h"
#include "win32/Locale.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

using win32::LocaleInfo;

namespace {

// Clears the locale environment for each test and puts it back afterwards.
class LocaleTest : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"AURELON_LOCALE", "LC_ALL",   "LC_NUMERIC", "LC_TIME",
                                               "LC_MONETARY",    "LC_PAPER", "LANG"};

  void SetUp() override {
    for (const char* variable : kVariables) {
      if (const char* value = std::getenv(variable)) saved_[variable] = value;
      unsetenv(variable);
    }
  }
  void TearDown() override {
    for (const char* variable : kVariables) {
      const auto found = saved_.find(variable);
      if (found == saved_.end()) {
        unsetenv(variable);
      } else {
        setenv(variable, found->second.c_str(), 1);
      }
    }
  }

  std::map<std::string, std::string> saved_;
};

struct ItemCase {
  LCTYPE type;
  const char16_t* expected;
};

void ExpectItems(std::initializer_list<ItemCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleInfo(c.type), c.expected) << "item 0x" << std::hex << c.type;
  }
}

TEST_F(LocaleTest, SpanishFromTheTable) {
  setenv("AURELON_LOCALE", "es_ES.UTF-8", 1);
  ExpectItems({
      {LOCALE_SDECIMAL, u","},
      {LOCALE_STHOUSAND, u"."},
      {LOCALE_SLIST, u";"},
      {LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
      {LOCALE_SLONGDATE, u"dddd, d' de 'MMMM' de 'yyyy"},
      {LOCALE_STIMEFORMAT, u"H:mm:ss"},
      {LOCALE_SDATE, u"/"},
      {LOCALE_STIME, u":"},
      {LOCALE_IDATE, u"1"},
      {LOCALE_ICOUNTRY, u"34"},
  });
  EXPECT_EQ(GetUserDefaultLCID(), 0x0C0Au);
  EXPECT_EQ(GetUserDefaultLangID(), 0x0C0A);
}

TEST_F(LocaleTest, OtherTableLocales) {
  setenv("AURELON_LOCALE", "de_DE", 1);
  ExpectItems({{LOCALE_SSHORTDATE, u"dd.MM.yyyy"}, {LOCALE_SDATE, u"."}, {LOCALE_ICOUNTRY, u"49"}});
  setenv("AURELON_LOCALE", "en_GB.UTF-8", 1);
  ExpectItems({{LOCALE_SLIST, u","}, {LOCALE_IDATE, u"1"}, {LOCALE_ICOUNTRY, u"44"}});
  setenv("AURELON_LOCALE", "fr_FR.UTF-8@euro", 1);
  ExpectItems({{LOCALE_STHOUSAND, u"\u00a0"}, {LOCALE_SLIST, u";"}, {LOCALE_ICOUNTRY, u"33"}});
}

TEST_F(LocaleTest, CLocaleAndUnknownLocalesFallBackToUsValues) {
  for (const char* name : {static_cast<const char*>(nullptr), "C", "POSIX", "C.UTF-8", "xx_CH.UTF-8"}) {
    SCOPED_TRACE(name ? name : "unset");
    if (name) setenv("LANG", name, 1);
    ExpectItems({
        {LOCALE_SDECIMAL, u"."},
        {LOCALE_STHOUSAND, u","},
        {LOCALE_SLIST, u","},
        {LOCALE_SSHORTDATE, u"M/d/yyyy"},
        {LOCALE_STIMEFORMAT, u"h:mm:ss tt"},
        {LOCALE_IDATE, u"0"},
    });
  }
  EXPECT_EQ(LocaleInfo(LOCALE_ICOUNTRY), u"41");  // the territory of xx_CH
  unsetenv("LANG");
  EXPECT_EQ(LocaleInfo(LOCALE_ICOUNTRY), u"1");
  EXPECT_EQ(GetSystemDefaultLCID(), 0x0409u);
}

TEST_F(LocaleTest, EachItemFollowsTheLocaleOfItsCategory) {
  setenv("LANG", "en_US.UTF-8", 1);
  setenv("LC_NUMERIC", "es_ES.UTF-8", 1);
  setenv("LC_MONETARY", "de_DE.UTF-8", 1);
  ExpectItems({{LOCALE_SDECIMAL, u","}, {LOCALE_SLIST, u";"}, {LOCALE_SSHORTDATE, u"M/d/yyyy"},
               {LOCALE_ICOUNTRY, u"49"}});
  setenv("LC_ALL", "en_GB.UTF-8", 1);
  ExpectItems({{LOCALE_SDECIMAL, u"."}, {LOCALE_SSHORTDATE, u"dd/MM/yyyy"}, {LOCALE_ICOUNTRY, u"44"}});
  setenv("AURELON_LOCALE", "es_ES.UTF-8", 1);
  ExpectItems({{LOCALE_SDECIMAL, u","}, {LOCALE_ICOUNTRY, u"34"}});
}

TEST_F(LocaleTest, BufferRulesAndLocaleIds) {
  setenv("AURELON_LOCALE", "es_ES.UTF-8", 1);
  char16_t buffer[4];
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 4), 2);
  EXPECT_EQ(std::u16string(buffer), u",");
  EXPECT_EQ(GetLocaleInfo(LOCALE_SYSTEM_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 11);

  SetLastError(0);
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  EXPECT_EQ(GetLocaleInfo(0x0409, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE, buffer, 4), 2);
  EXPECT_EQ(std::u16string(buffer), u".");

  SetLastError(0);
  EXPECT_EQ(GetLocaleInfo(0x0411, LOCALE_SDECIMAL, buffer, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x9999, buffer, 4), 0);
}

// A language alone (the low ten bits of an LCID) stands for its main
// variant; its ISO 639 name is what the version of a language library shows.
TEST_F(LocaleTest, LanguageNamesOfLanguageOnlyIds) {
  const struct {
    LCID lcid;
    const char16_t* name;
  } cases[] = {{0x000A, u"es"}, {0x0C0A, u"es"}, {0x0009, u"en"}, {0x0007, u"de"}, {0x0010, u"it"}, {0x0004, u"zh"}};
  char16_t buffer[16];
  for (const auto& c : cases) {
    ASSERT_GT(GetLocaleInfo(c.lcid, LOCALE_SISO639LANGNAME, buffer, 16), 0) << std::hex << c.lcid;
    EXPECT_EQ(std::u16string(buffer), c.name) << std::hex << c.lcid;
  }
  EXPECT_EQ(GetLocaleInfo(0x000A, LOCALE_SDECIMAL, buffer, 16), 2);  // Spanish of Spain
  EXPECT_EQ(std::u16string(buffer), u",");
  EXPECT_EQ(GetLocaleInfo(0x0077, LOCALE_SISO639LANGNAME, buffer, 16), 0);  // no such language
  setenv("AURELON_LOCALE", "de_DE.UTF-8", 1);
  EXPECT_EQ(LocaleInfo(LOCALE_SISO639LANGNAME), u"de");
}

// Locales outside the table come from the C library (scripts/install-deps
// generates the Italian one).
TEST_F(LocaleTest, OtherLocalesComeFromTheCLibrary) {
  const locale_t italian = newlocale(LC_ALL_MASK, "it_IT.UTF-8", nullptr);
  ASSERT_NE(italian, nullptr) << "it_IT.UTF-8 is not installed: run scripts/install-deps";
  freelocale(italian);
  setenv("LANG", "it_IT.UTF-8", 1);
  ExpectItems({{LOCALE_SDECIMAL, u","}, {LOCALE_SLIST, u";"}, {LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
               {LOCALE_STIMEFORMAT, u"HH:mm:ss"}, {LOCALE_IDATE, u"1"}, {LOCALE_ICOUNTRY, u"39"}});
  EXPECT_EQ(GetUserDefaultLCID(), 0x0410u);
}

// The paper pages are printed on: A4 where the locale says so (and in the
// C library's own locale), Letter in the Americas' locales that use it; a
// locale outside the table as its C library has it (it_IT and en_US are
// installed), or by its territory where the machine lacks it.
TEST_F(LocaleTest, ThePaperIsTheLocales) {
  struct Case {
    const char* variable;
    const char* locale;
    const char16_t* paper;
  } cases[] = {
      {"AURELON_LOCALE", "es_ES.UTF-8", u"9"}, {"AURELON_LOCALE", "en_US.UTF-8", u"1"},
      {"LC_PAPER", "it_IT.UTF-8", u"9"},       {"LANG", "de_AT.UTF-8", u"9"},
      {"LANG", "es_MX.UTF-8", u"1"},           {"LANG", "C", u"9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    setenv(c.variable, c.locale, 1);
    EXPECT_EQ(LocaleInfo(LOCALE_IPAPERSIZE), c.paper);
    unsetenv(c.variable);
  }
}

// Sorted lists of the program compare with the user's locale, ignoring case
// but not accents, and keeping punctuation significant.
TEST_F(LocaleTest, CompareStringFollowsTheUserLocale) {
  struct Case {
    const char* locale;
    const char16_t* first;
    const char16_t* second;
    int expected;
  };
  const Case cases[] = {
      {"es_ES.UTF-8", u"relax", u"RELAX", CSTR_EQUAL},
      {"es_ES.UTF-8", u"Ñandú", u"nube", CSTR_GREATER_THAN},  // ñ is a letter of its own after n
      {"en_US.UTF-8", u"Ñandú", u"nube", CSTR_LESS_THAN},     // ... but an accented n in English
      {"es_ES.UTF-8", u"Árbol", u"barco", CSTR_LESS_THAN},   // accented letters sort with their base
      {"es_ES.UTF-8", u"peso", u"pesó", CSTR_LESS_THAN},     // accents still count
      {"en_US.UTF-8", u"a-c", u"ab", CSTR_LESS_THAN},        // the hyphen is a symbol, before letters
      {"en_US.UTF-8", u"Screen 10", u"screen 9", CSTR_LESS_THAN},
  };
  for (const Case& c : cases) {
    setenv("AURELON_LOCALE", c.locale, 1);
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, SORT_STRINGSORT | NORM_IGNORECASE, c.first, -1, c.second, -1),
              c.expected)
        << c.locale << " " << win32::ToUtf8(c.first) << " / " << win32::ToUtf8(c.second);
  }
  setenv("AURELON_LOCALE", "en_US.UTF-8", 1);
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, SORT_STRINGSORT, u"relax", -1, u"Relax", -1), CSTR_LESS_THAN);
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"ab", 1, u"AC", 1), CSTR_EQUAL);  // counted lengths
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0x10000000, u"a", -1, u"b", -1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, nullptr, -1, u"b", -1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Numbers in files and on wires keep their point under a user's decimal
// comma: the C locale reads the whole of "212.5", where the user's stops at
// the point.
TEST(ClassicLocale, ReadsThePointUnderADecimalCommaLocale) {
  NumericLocale user("es_ES.UTF-8");
  char* end = nullptr;
  EXPECT_EQ(std::strtod("212.5", &end), 212.0) << "the user's locale stops at the point";
  const struct Case {
    const char* text;
    double value;
  } cases[] = {{"212.5", 212.5}, {" -3.25e2", -325.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(strtod_l(c.text, &end, win32::ClassicLocale()), c.value);
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(strtof_l(c.text, &end, win32::ClassicLocale()), static_cast<float>(c.value));
  }
  EXPECT_EQ(strtoll_l("-0x1F", &end, 0, win32::ClassicLocale()), -31);
}

}  // namespace
