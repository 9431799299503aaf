/*
 * Compares, folds and matches UTF-16 texts without regard to case, and gives SQLite the same rules
 * through callbacks. RegisterTextFunctions installs those callbacks on one connection. The LIKE
 * callback unpacks its arguments for LikeNoCase, which folds both sides before LikeFolded matches
 * them. Sorting in SQL goes to TextCollation instead, which comes back to CompareNoCase for its
 * ties.
 */
#include "ado/TextCompare.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

#include "ado/Sqlite.h"
#include "ado/TextCollation.h"

namespace ado {
namespace {

// Mapping can lengthen a text ("ß" becomes "SS" in upper case), so the buffer starts with 8 spare
// units. The empty locale name selects ICU's root rules, which keeps the result independent of the
// user's language.
std::u16string CaseMap(std::u16string_view text, bool upper) {
  std::u16string out(text.size() + 8, u'\0');
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = upper ? u_strToUpper(out.data(), static_cast<int32_t>(out.size()), text.data(),
                                           static_cast<int32_t>(text.size()), "", &status)
                            : u_strToLower(out.data(), static_cast<int32_t>(out.size()), text.data(),
                                           static_cast<int32_t>(text.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      // On overflow ICU returns the length it needs, so the second pass fits. A buffer filled
      // exactly, with no room for a terminator, is only a warning to ICU and passes the failure
      // test.
      out.assign(n, u'\0');
      continue;
    }
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(n);
    return out;
  }
}

// Registered for UTF-8, the encoding of the files: the engine takes the
// collation of the database's own encoding before any other.
int NoCaseCollation(void* collation, int lengthA, const void* a, int lengthB, const void* b) {
  // SQLite gives lengths in bytes and promises no terminator, hence the explicit views.
  return static_cast<const std::shared_ptr<const TextCollation>*>(collation)->get()->CompareUtf8(
      {static_cast<const char*>(a), static_cast<size_t>(lengthA)},
      {static_cast<const char*>(b), static_cast<size_t>(lengthB)});
}

// Drops one share only: the collator lives on while the thread's map or another connection still
// holds it.
void ReleaseCollation(void* collation) { delete static_cast<std::shared_ptr<const TextCollation>*>(collation); }

void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  // As in standard SQL, a NULL operand makes the result NULL, neither a match nor a mismatch.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  char16_t escape = 0;
  if (argc == 3) {
    const std::u16string_view e = ArgumentText(argv[2]);
    if (e.size() != 1) {
      sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
      return;
    }
    escape = e[0];
  }
  // like(pattern, text): the engine passes the pattern first.
  const std::u16string pattern(ArgumentText(argv[0]));
  sqlite3_result_int(context, LikeNoCase(pattern, ArgumentText(argv[1]), escape));
}

void CaseFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const bool upper = sqlite3_user_data(context) != nullptr;
  const std::u16string mapped = CaseMap(ArgumentText(argv[0]), upper);
  // The length is in bytes, two for each UTF-16 unit. SQLITE_TRANSIENT makes the engine copy the
  // text, which is needed because the local string dies on return.
  sqlite3_result_text16(context, mapped.data(), static_cast<int>(mapped.size() * 2), SQLITE_TRANSIENT);
}

// Matches without recursion by remembering just the latest '%': on a mismatch that '%' takes one
// more unit and matching resumes after it. An earlier '%' never needs another try, since the later
// one can absorb whatever it would have. With "%ab" and "aab", 'b' fails against the second 'a',
// the text position goes back to 1, and "ab" then matches. Both texts must already be folded.
bool LikeFolded(std::u16string_view p, std::u16string_view t, char16_t escape) {
  size_t pi = 0, ti = 0, starP = std::u16string_view::npos, starT = 0;
  while (ti < t.size()) {
    if (pi < p.size() && escape && p[pi] == escape && pi + 1 < p.size()) {
      // An escaped unit matches only itself; if it differs, control drops to the retry below,
      // never to the wildcard branches.
      if (p[pi + 1] == t[ti]) {
        pi += 2, ++ti;
        continue;
      }
    } else if (pi < p.size() && p[pi] == u'%') {
      starP = pi++, starT = ti;
      continue;
    } else if (pi < p.size() && (p[pi] == u'_' || p[pi] == t[ti])) {
      ++pi, ++ti;
      continue;
    }
    if (starP == std::u16string_view::npos) return false;
    pi = starP + 1, ti = ++starT;
  }
  while (pi < p.size() && p[pi] == u'%') ++pi;
  // The text is used up, so what is left of the pattern may only be '%'. An empty text thus
  // matches "" and "%" but not "_".
  return pi == p.size();
}

}  // namespace

std::u16string FoldCase(std::u16string_view text) {
  std::u16string out(text.size() + 8, u'\0');
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), text.data(),
                                    static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(n, u'\0');
      continue;
    }
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(n);
    return out;
  }
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  // Names and most texts are ASCII: compare those without the folding tables.
  size_t i = 0;
  for (; i < a.size() && i < b.size() && a[i] < 0x80 && b[i] < 0x80; ++i) {
    const char16_t x = (a[i] >= u'A' && a[i] <= u'Z') ? a[i] + 32 : a[i];
    const char16_t y = (b[i] >= u'A' && b[i] <= u'Z') ? b[i] + 32 : b[i];
    if (x != y) return x < y ? -1 : 1;
  }
  // Everything so far was equal, so the text that ended first sorts first.
  if (i == a.size() || i == b.size()) return a.size() == b.size() ? 0 : (i == a.size() ? -1 : 1);
  // The equal ASCII start can be dropped, as default folding treats each character by itself. ICU
  // must see the rest even if one side is ASCII there: the Kelvin sign folds to 'k'.
  a.remove_prefix(i);
  b.remove_prefix(i);
  UErrorCode status = U_ZERO_ERROR;
  return u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                          U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER, &status);
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) { return CompareNoCase(a, b) == 0; }

bool LikeNoCase(std::u16string_view pattern, std::u16string_view text, char16_t escape) {
  // The escape is folded too, because an 'X' in the pattern has become 'x' by the time it is
  // looked for. Zero stays zero and means no escape.
  return LikeFolded(FoldCase(pattern), FoldCase(text), escape ? FoldCase(std::u16string(1, escape))[0] : 0);
}

void RegisterTextFunctions(sqlite3* db) {
  // The engine owns this heap-held share and gives it back through ReleaseCollation when the
  // collation is replaced or the connection closes. The locale is read once, here.
  sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8,
                              new std::shared_ptr<const TextCollation>(TextCollation::ForUserLocale()),
                              NoCaseCollation, ReleaseCollation);
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function16(db, u"like", 2, flags, nullptr, LikeFunction, nullptr, nullptr);
  sqlite3_create_function16(db, u"like", 3, flags, nullptr, LikeFunction, nullptr, nullptr);
  // Only the address counts: a non-null user pointer tells CaseFunction to map to upper case.
  static int upperTag;
  sqlite3_create_function16(db, u"ucase", 1, flags, &upperTag, CaseFunction, nullptr, nullptr);
  sqlite3_create_function16(db, u"lcase", 1, flags, nullptr, CaseFunction, nullptr, nullptr);
}

}  // namespace ado
