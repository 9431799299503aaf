/*
 * Pins down the text class and its T-named helpers by comparing results with literal expected
 * strings. The cases run from formatting through comparison, slicing, searching, editing, buffer
 * access and construction to number parsing and use as a container key. Cases build their own
 * strings, and several carry one string through a chain of edits, so their statements depend on
 * the order in which they stand. The load-string hook is the state that reaches beyond a single
 * string, and its case sets and clears it itself.
 */
#include "mfc/CString.h"

#include <gtest/gtest.h>

#include <map>

#include "com/Bstr.h"

namespace {

// Gives FormatV a real va_list: the arguments after format are collected, passed on and released
// with va_end before the text is returned.
CString FormatVaHelper(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  CString text;
  text.FormatV(format, args);
  va_end(args);
  return text;
}

TEST(CStringFormat, DirectivesFollowTheWindowsUnicodeRules) {
  CString text;
  const CString name(u"Peña");
  // In a wide format %S and %hs take narrow text while %s and %ls take wide text. The byte E9
  // becomes é through the ANSI code page.
  text.Format(u"%s|%S|%hs|%ls", name, "caf\xe9", "x", u"w");
  EXPECT_EQ(text, u"Peña|café|x|w");

  text.Format(u"%d %04d %-5s| %x %X %o %c %%", -12, 7, u"ab", 255, 255, 8, u'ñ');
  EXPECT_EQ(text, u"-12 0007 ab   | ff FF 10 ñ %");

  // 2.25 is exact in binary, so one decimal is a tie that goes to the even digit, 2.2. Width 5
  // then adds two blanks after the one in the format.
  text.Format(u"%.2f %e %g %5.1f", 3.14159, 1250.0, 0.5, 2.25f);
  EXPECT_EQ(text, u"3.14 1.250000e+03 0.5   2.2");

  // %ld and %lu read 32 bits here, which is why plain int arguments fit them; -1 read as unsigned
  // gives 4294967295.
  text.Format(u"%I64d %lld %ld %lu %u %i", int64_t{-9000000000}, 1LL << 40, 5, 7u, -1, 3);
  EXPECT_EQ(text, u"-9000000000 1099511627776 5 7 4294967295 3");

  // A star takes its width from the argument list ahead of the value, so 4 and 1 print as a 1
  // padded to four places.
  text.Format(u"[%*d] [%-*d] [%.3s] [%5c]", 4, 1, 3, 2, u"abcdef", u'x');
  EXPECT_EQ(text, u"[   1] [2  ] [abc] [    x]");

  // Pointers print at full width, in upper case and without a prefix: with 8-byte pointers that is
  // 12 zeros and then BEEF.
  text.Format(u"%p", reinterpret_cast<void*>(0xBEEF));
  EXPECT_EQ(text, CString(u'0', 2 * sizeof(void*) - 4) + u"BEEF");

  text.Format(u"%s", static_cast<LPCTSTR>(nullptr));
  EXPECT_EQ(text, u"(null)");
}

TEST(CStringFormat, VaListAndAppendAgree) {
  EXPECT_EQ(FormatVaHelper(u"%s=%d %I64d %.1f", u"n", 42, int64_t{1} << 33, 0.25), u"n=42 8589934592 0.2");

  CString text(u"a");
  text.AppendFormat(u"%d%s", 1, u"b");
  EXPECT_EQ(text, u"a1b");
}

TEST(CStringFormat, BufferFunctionsReportTruncation) {
  TCHAR buffer[8];
  EXPECT_EQ(_stprintf_s(buffer, u"%d-%d", 12, 34), 5);
  EXPECT_EQ(CString(buffer), u"12-34");
  // Text that does not fit gives -1 and leaves an empty string, not a cut one.
  EXPECT_EQ(_stprintf_s(buffer, u"%s", u"much too long"), -1);
  EXPECT_EQ(buffer[0], 0);

  // Unlike the call above, this one keeps the first four characters and writes no terminator, so
  // the array must be read with an explicit length.
  TCHAR raw[4] = {u'z', u'z', u'z', u'z'};
  EXPECT_EQ(_sntprintf(raw, 4, u"%s", u"abcdef"), -1);
  EXPECT_EQ(CString(raw, 4), u"abcd");
}

TEST(CStringCompare, NoCaseFoldsLatinLetters) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int expected;
  };
  // Ÿ and ÿ are not the usual 32 code points apart, so folding by a fixed offset would fail that
  // row.
  const Case cases[] = {
      {u"Ñandú", u"ñANDÚ", 0}, {u"ÀÉÎÕÜ", u"àéîõü", 0}, {u"Łódź", u"łÓDŹ", 0}, {u"Ÿ", u"ÿ", 0},
      {u"abc", u"ABD", -1},    {u"abc", u"AB", 1},      {u"", u"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CString(c.a).CompareNoCase(c.b), c.expected) << CString(c.a) << " vs " << CString(c.b);
    // Just the sign of _tcsicmp is compared, whereas CompareNoCase has to return exactly -1, 0 or
    // 1.
    EXPECT_EQ(_tcsicmp(c.a, c.b) < 0 ? -1 : (_tcsicmp(c.a, c.b) > 0 ? 1 : 0), c.expected);
  }
  EXPECT_EQ(CString(u"año").MakeUpper(), u"AÑO");
  EXPECT_EQ(CString(u"ĄĆĘ ΣΩ ЖЯ").MakeLower(), u"ąćę σω жя");
  EXPECT_EQ(CString(u"b").Compare(u"a"), 1);
  EXPECT_LT(CString(u"a"), CString(u"b"));
  EXPECT_TRUE(u"a" < CString(u"b"));
  EXPECT_NE(CString(u"a"), u"A");
}

TEST(CStringSlicing, OutOfRangeArgumentsClamp) {
  const CString s(u"abcdef");
  EXPECT_EQ(s.Mid(2), u"cdef");
  EXPECT_EQ(s.Mid(2, 100), u"cdef");
  // A negative start moves to 0 and the count stays 2.
  EXPECT_EQ(s.Mid(-3, 2), u"ab");
  EXPECT_EQ(s.Mid(10), u"");
  EXPECT_EQ(s.Mid(1, -1), u"");
  EXPECT_EQ(s.Left(100), u"abcdef");
  EXPECT_EQ(s.Left(-1), u"");
  EXPECT_EQ(s.Right(2), u"ef");
  EXPECT_EQ(s.Right(100), u"abcdef");
  EXPECT_EQ(s.SpanIncluding(u"abx"), u"ab");
  EXPECT_EQ(s.SpanExcluding(u"dx"), u"abc");
}

TEST(CStringSearch, FindAndReplace) {
  CString s(u"a,b,,c,b");
  EXPECT_EQ(s.Find(u','), 1);
  EXPECT_EQ(s.Find(u',', 2), 3);
  EXPECT_EQ(s.Find(u"b", 3), 7);
  EXPECT_EQ(s.Find(u'z'), -1);
  EXPECT_EQ(s.Find(u',', 100), -1);
  EXPECT_EQ(s.ReverseFind(u','), 6);
  EXPECT_EQ(s.FindOneOf(u"cb"), 2);

  // The edits build on each other: the double comma shrinks to one, the three commas left become
  // semicolons and are removed, and Insert at 100 lands at the end. Delete(1, 4) then takes out
  // the first axyz.
  EXPECT_EQ(s.Replace(u"b", u"xyz"), 2);
  EXPECT_EQ(s, u"a,xyz,,c,xyz");
  EXPECT_EQ(s.Replace(u",,", u","), 1);
  EXPECT_EQ(s.Replace(u"q", u"r"), 0);
  EXPECT_EQ(s.Replace(u',', u';'), 3);
  EXPECT_EQ(s.Remove(u';'), 3);
  EXPECT_EQ(s, u"axyzcxyz");
  EXPECT_EQ(s.Insert(100, u"!"), 9);
  EXPECT_EQ(s.Insert(0, u'>'), 10);
  EXPECT_EQ(s.Delete(1, 4), 6);
  EXPECT_EQ(s, u">cxyz!");
}

TEST(CStringSearch, TokenizeSkipsEmptyTokensAndEnds) {
  const CString s(u";alpha;;beta gamma;");
  int pos = 0;
  std::vector<CString> tokens;
  // pos is tested before the token is stored, so the call that finds nothing more adds no entry.
  for (CString token = s.Tokenize(u"; ", pos); pos != -1; token = s.Tokenize(u"; ", pos)) tokens.push_back(token);
  EXPECT_EQ(tokens, (std::vector<CString>{u"alpha", u"beta", u"gamma"}));
}

TEST(CStringEdit, TrimVariants) {
  EXPECT_EQ(CString(u" \t x y \r\n").Trim(), u"x y");
  EXPECT_EQ(CString(u"--x--").TrimLeft(u'-'), u"x--");
  // The argument is a set of characters, not a prefix, so the reversed ba at the end goes too.
  EXPECT_EQ(CString(u"ab.x.ba").Trim(u"ab"), u".x.");
  EXPECT_EQ(CString(u"abc").MakeReverse(), u"cba");
}

TEST(CStringBuffer, ReleaseBufferFindsTheTerminator) {
  CString s(u"old text");
  LPTSTR buffer = s.GetBuffer(64);
  _tcscpy_s(buffer, 64, u"new");
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(s, u"new");

  // fill_n writes no terminator, so the length has to be given to ReleaseBuffer.
  buffer = s.GetBufferSetLength(5);
  std::fill_n(buffer, 5, u'q');
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, u"qq");
}

TEST(CStringConstruct, NarrowTextIsAnsi) {
  // The literal is split because a hex escape would swallow the following a as another digit.
  EXPECT_EQ(CString("Espa\xf1" "a"), u"España");
  EXPECT_EQ(CString(u'-', 3), u"---");
  EXPECT_EQ(CString(u"abcdef", 2), u"ab");
  CString s = "x";
  s += "\xe9";
  EXPECT_EQ(s + u'!' + u"?", u"xé!?");
  EXPECT_EQ(u"<" + s, u"<xé");
}

TEST(CStringConstruct, LoadStringGoesThroughTheHook) {
  CString s(u"unchanged");
  EXPECT_FALSE(s.LoadString(5));
  AfxSetLoadStringHook([](UINT id, CString& out) {
    if (id != 5) return false;
    out = u"cinco %d";
    return true;
  });
  EXPECT_FALSE(s.LoadString(6));
  EXPECT_EQ(s, u"unchanged");
  EXPECT_TRUE(s.LoadString(5));
  EXPECT_EQ(s, u"cinco %d");
  // The unsigned first argument selects the overload that loads its format by id; the second 5
  // fills %d.
  s.Format(5u, 5);
  EXPECT_EQ(s, u"cinco 5");
  // A pointer whose value is a small integer is taken as a string id, as MAKEINTRESOURCE makes
  // them.
  EXPECT_EQ(CString(reinterpret_cast<LPCTSTR>(uintptr_t{5})), u"cinco %d");
  // The hook does not belong to s; clearing it restores the state that the first check of this
  // test relies on.
  AfxSetLoadStringHook(nullptr);
  EXPECT_FALSE(s.LoadString(5));
}

TEST(CStringConstruct, SysStringsCopyTheText) {
  const CString s(u"Peña");
  BSTR text = s.AllocSysString();
  EXPECT_EQ(SysStringLen(text), 4u);
  EXPECT_EQ(CString(text), s);
  // SetSysString replaces the string behind the pointer, so text is freed once, at the end.
  CString(u"x").SetSysString(&text);
  EXPECT_EQ(CString(text), u"x");
  SysFreeString(text);
}

TEST(TCharHelpers, NumbersParseAndPrint) {
  EXPECT_EQ(_ttoi(u"  -42xyz"), -42);
  EXPECT_EQ(_ttoi(u"99999999999"), INT32_MAX);
  EXPECT_DOUBLE_EQ(_tstof(u"2.5e1"), 25.0);
  LPTSTR end = nullptr;
  EXPECT_EQ(_tcstol(u" 0x1Fg", &end, 16), 31);
  EXPECT_EQ(*end, u'g');
  EXPECT_EQ(_tcstoul(u"-1", nullptr, 10), 0xFFFFFFFFu);
  TCHAR buffer[40];
  EXPECT_EQ(CString(_itot(-255, buffer, 10)), u"-255");
  // Base 10 prints a sign, while base 16 prints the 32-bit pattern.
  EXPECT_EQ(CString(_itot(-1, buffer, 16)), u"ffffffff");
  const TCHAR path[] = u"a/b/c";
  EXPECT_EQ(_tcsrchr(path, u'/'), path + 3);
  EXPECT_EQ(_tcsstr(path, u"b/"), path + 2);
}

TEST(CStringContainer, WorksAsAStandardKey) {
  std::map<CString, int> byName{{u"b", 2}, {u"a", 1}};
  EXPECT_EQ(byName.begin()->first, u"a");
  EXPECT_EQ(std::hash<CString>()(CString(u"k")), std::hash<CString>()(CString(u"k")));
}

}  // namespace
