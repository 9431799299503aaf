/*
 * Builds a Windows-style set of locale values from the POSIX locale names in the environment and
 * answers single items of it as text. Each category's name is resolved first; DataOf then fills
 * the values from the built-in table or, for other names, from the C library, translating strftime
 * formats and currency flags into Windows forms. UserLocale merges the numeric, date, money and
 * paper results and keeps them under a mutex until one of the names changes. GetLocaleInfo picks
 * an item through ItemOf and hands it out through CopyLocaleText, which holds the buffer rules.
 * _wsetlocale stands apart: it changes the C library's own locale and leaves the kept values
 * alone.
 */
#include "win32/Locale.h"
#include "win32/InterfaceLanguage.h"
#include "win32/LocaleData.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "win32/Utf.h"
#include "win32/WinError.h"

namespace win32 {
namespace {

// How a locale writes money. The two orders are the codes that LOCALE_ICURRENCY and
// LOCALE_INEGCURR answer: for es_ES, 3 puts the symbol after the number with a space, and 8 does
// the same behind a leading minus.
struct TableCurrency {
  const char16_t* symbol;
  const char16_t* decimal;
  const char16_t* thousand;
  int digits;
  int positiveOrder;
  int negativeOrder;
};

// The values Windows gives for the locales the suite is most used in.
struct TableLocale {
  // The base name, without encoding or modifier, because lookups compare it with the result of
  // LocaleBaseName.
  const char* name;
  LCID lcid;
  int country;
  const char16_t* decimal;
  const char16_t* thousand;
  const char16_t* shortDate;
  const char16_t* longDate;
  const char16_t* time;
  TableCurrency currency;
  int paper;
};

// Searched by name in DataOf and by LCID in LocaleFor. Literal words inside a picture stand in
// single quotes, as in d' de 'MMMM, or their letters would be read as picture letters.
constexpr TableLocale kTable[] = {
    {"en_US", 0x0409, 1, u".", u",", u"M/d/yyyy", u"dddd, MMMM d, yyyy", u"h:mm:ss tt", {u"$", u".", u",", 2, 0, 0}, 1},
    {"en_GB", 0x0809, 44, u".", u",", u"dd/MM/yyyy", u"dd MMMM yyyy", u"HH:mm:ss", {u"\u00a3", u".", u",", 2, 0, 1}, 9},
    {"es_ES", 0x0C0A, 34, u",", u".", u"dd/MM/yyyy", u"dddd, d' de 'MMMM' de 'yyyy", u"H:mm:ss",
     {u"\u20ac", u",", u".", 2, 3, 8}, 9},
    {"de_DE", 0x0407, 49, u",", u".", u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"HH:mm:ss", {u"\u20ac", u",", u".", 2, 3, 8},
     9},
    {"fr_FR", 0x040C, 33, u",", u"\u00a0", u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"HH:mm:ss",
     {u"\u20ac", u",", u"\u00a0", 2, 3, 8}, 9},
};

// International dialling codes by territory, as LOCALE_ICOUNTRY gives them.
constexpr std::pair<std::string_view, int> kCountries[] = {
    {"US", 1},  {"CA", 2},   {"MX", 52},  {"BR", 55},  {"AR", 54}, {"CL", 56}, {"CO", 57},  {"VE", 58},
    {"PE", 51}, {"GB", 44},  {"IE", 353}, {"ES", 34},  {"PT", 351}, {"FR", 33}, {"BE", 32},  {"NL", 31},
    {"LU", 352}, {"DE", 49}, {"AT", 43},  {"CH", 41},  {"IT", 39}, {"DK", 45}, {"SE", 46},  {"NO", 47},
    {"FI", 358}, {"PL", 48}, {"CZ", 420}, {"GR", 30},  {"TR", 90}, {"RU", 7},  {"AU", 61},  {"NZ", 64},
    {"JP", 81}, {"KR", 82},  {"CN", 86},  {"TW", 886}, {"IN", 91}, {"ZA", 27}, {"SA", 966}, {"PH", 63},
};

// The territories that print on Letter, as their C library locales do; the
// others print on A4. For a locale the machine lacks.
constexpr std::string_view kLetterTerritories[] = {"US", "CA", "MX", "PR", "PH", "CL", "CO", "VE",
                                                   "CR", "GT", "NI", "PA", "SV", "DO"};

// LCIDs of the languages' main variants, for locales outside the table.
constexpr std::pair<std::string_view, LCID> kLanguages[] = {
    {"en", 0x0409}, {"es", 0x0C0A}, {"de", 0x0407}, {"fr", 0x040C}, {"it", 0x0410}, {"pt", 0x0416},
    {"nl", 0x0413}, {"da", 0x0406}, {"sv", 0x041D}, {"nb", 0x0414}, {"fi", 0x040B}, {"pl", 0x0415},
    {"cs", 0x0405}, {"el", 0x0408}, {"tr", 0x041F}, {"ru", 0x0419}, {"ja", 0x0411}, {"ko", 0x0412},
    {"zh", 0x0804}, {"ca", 0x0403}, {"eu", 0x042D}, {"gl", 0x0456},
};

// The locale name in force for a category.
std::string CategoryLocaleName(const char* categoryVariable) {
  // The first variable that is set and not empty wins, so an empty LC_ALL doesn't hide the
  // category's own variable or LANG.
  for (const char* variable : {"AURELON_LOCALE", "LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

// "es_ES.UTF-8@euro" -> "es_ES".
std::string LocaleBaseName(const std::string& name) { return name.substr(0, name.find_first_of(".@")); }

// The match is exact: "es_MX" doesn't find the es_ES row. The pointer leads into the constant
// table and stays valid.
const TableLocale* FindInTable(const std::string& base) {
  for (const auto& entry : kTable) {
    if (base == entry.name) return &entry;
  }
  return nullptr;
}

// Owns one C library locale and frees it at the end of its scope. Creation fails when the machine
// lacks the locale, so test the object before reading from it: nl_langinfo_l needs a valid locale.
// Categories outside the mask hold the "C" locale's values.
class PosixLocale {
 public:
  PosixLocale(int mask, const std::string& name) : locale_(newlocale(mask, name.c_str(), nullptr)) {}
  ~PosixLocale() {
    if (locale_) freelocale(locale_);
  }
  // A copy would free the same locale twice.
  PosixLocale(const PosixLocale&) = delete;
  PosixLocale& operator=(const PosixLocale&) = delete;
  explicit operator bool() const { return locale_ != nullptr; }
  std::u16string Item(nl_item item) const { return FromUtf8(nl_langinfo_l(item, locale_)); }
  // An item the C library gives as a number in place of a text (the
  // paper's measures).
  unsigned int Number(nl_item item) const {
    // The number lies in the bytes of the returned pointer itself, so the pointer must be
    // reinterpreted and never followed.
    union {
      const char* text;
      unsigned int value;
    } number{};
    number.text = nl_langinfo_l(item, locale_);
    return number.value;
  }
  std::string RawItem(nl_item item) const { return nl_langinfo_l(item, locale_); }

 private:
  locale_t locale_;
};

// The Windows order codes for where the C library puts the currency symbol
// and the sign of an amount.
LocaleCurrency CurrencyOf(const PosixLocale& posix) {
  // These items are one-byte numbers, not texts. A value of 0 is also the string's terminator, so
  // it shows up as an empty string and has to be turned back into 0.
  const auto flag = [&](nl_item item) { return posix.RawItem(item).empty() ? 0 : posix.RawItem(item)[0]; };
  LocaleCurrency money;
  money.symbol = posix.Item(CURRENCY_SYMBOL);
  money.decimal = posix.Item(MON_DECIMAL_POINT);
  money.thousand = posix.Item(MON_THOUSANDS_SEP);
  // Some locales define no monetary decimal separator; amounts still need one.
  if (money.decimal.empty()) money.decimal = u".";
  const int digits = flag(FRAC_DIGITS);
  // A locale that leaves the digits unspecified gives a value outside 0 to 9, and two digits are
  // used then.
  money.digits = digits >= 0 && digits <= 9 ? digits : 2;
  const bool symbolFirst = flag(P_CS_PRECEDES) == 1;
  const bool spaced = flag(P_SEP_BY_SPACE) == 1;
  // Bit 0 says that the symbol follows the number, bit 1 that a space parts them: a symbol that
  // follows with a space gives 1 + 2 = 3, "1 $".
  money.positiveOrder = (symbolFirst ? 0 : 1) + (spaced ? 2 : 0);
  const bool negativeSymbolFirst = flag(N_CS_PRECEDES) == 1;
  const bool negativeSpaced = flag(N_SEP_BY_SPACE) == 1;
  // Sign position 0 means parentheses in place of a minus: 0 is "($1)", 14 "($ 1)", 4 "(1$)" and
  // 15 "(1 $)".
  if (flag(N_SIGN_POSN) == 0) {
    money.negativeOrder = negativeSymbolFirst ? (negativeSpaced ? 14 : 0) : (negativeSpaced ? 15 : 4);
  } else {
    // Any other sign position is given a leading minus: 1 is "-$1", 9 "-$ 1", 5 "-1$" and 8 "-1
    // $".
    money.negativeOrder = negativeSymbolFirst ? (negativeSpaced ? 9 : 1) : (negativeSpaced ? 8 : 5);
  }
  return money;
}

// ASCII only and independent of the C locale in force, unlike isalpha.
bool IsPictureLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The Windows picture of one strftime conversion; empty for conversions a
// picture cannot show (time zones and the like).
std::u16string_view PictureOf(char conversion, bool noPadding) {
  // Case carries meaning in pictures: MM is the month and mm the minutes, HH the 24-hour clock and
  // hh the 12-hour one. The views point at string literals, so they outlive the call.
  switch (conversion) {
    case 'd': return noPadding ? u"d" : u"dd";
    case 'e': return u"d";
    case 'm': return noPadding ? u"M" : u"MM";
    case 'y': return u"yy";
    case 'Y': return u"yyyy";
    case 'b':
    case 'h': return u"MMM";
    case 'B': return u"MMMM";
    case 'a': return u"ddd";
    case 'A': return u"dddd";
    case 'H': return noPadding ? u"H" : u"HH";
    case 'k': return u"H";
    case 'I': return noPadding ? u"h" : u"hh";
    case 'l': return u"h";
    case 'M': return u"mm";
    case 'S': return u"ss";
    case 'p':
    case 'P': return u"tt";
    case 'T': return u"HH:mm:ss";
    case 'R': return u"HH:mm";
    case 'r': return u"hh:mm:ss tt";
    case 'D': return u"MM/dd/yy";
    case 'F': return u"yyyy-MM-dd";
    case 'n':
    case 't': return u" ";
    case '%': return u"%";
    default: return {};
  }
}

// "%d/%m/%Y" -> "dd/MM/yyyy"; literal letters are quoted as pictures want.
std::u16string PictureFromStrftime(std::string_view format) {
  // Literal text is collected until the next conversion and then written as one run: "%d de %B"
  // gives "dd", then " de " in quotes, then "MMMM", so dd' de 'MMMM. A whole run also keeps a
  // multi-byte UTF-8 character in one piece for FromUtf8.
  std::u16string picture;
  std::string literal;
  const auto flushLiteral = [&] {
    if (literal.empty()) return;
    // Separators such as "/" or ", " stay bare, which lets SeparatorOf find them; only runs with
    // letters or apostrophes are quoted.
    const bool quote = std::any_of(literal.begin(), literal.end(), [](char c) { return IsPictureLetter(c) || c == '\''; });
    picture += quote ? u"'" + FromUtf8(literal) + u"'" : FromUtf8(literal);
    literal.clear();
  };
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      // An apostrophe is doubled, as it would otherwise end the quoted run. A lone "%" at the very
      // end counts as literal text.
      literal += format[i] == '\'' ? std::string("''") : std::string(1, format[i]);
      continue;
    }
    // Of the flags between "%" and the conversion only "-" matters, since it drops the leading
    // zero: "%-d" gives "d" where "%d" gives "dd". The others are passed over.
    bool noPadding = false;
    while (i + 1 < format.size() && std::strchr("-_0^#EO", format[i + 1])) noPadding |= format[++i] == '-';
    // The format ended inside a conversion, which is dropped; the literal text before it is still
    // written below.
    if (i + 1 >= format.size()) break;
    // Text before the conversion must go out first to keep the order.
    flushLiteral();
    picture += PictureOf(format[++i], noPadding);
  }
  flushLiteral();
  return picture;
}

// "es_MX" gives 52. A name without a territory, or with one not listed, gives 1, the same code as
// for the United States.
int CountryOf(const std::string& base) {
  const size_t underscore = base.find('_');
  if (underscore == std::string::npos) return 1;
  const std::string_view territory = std::string_view(base).substr(underscore + 1);
  for (const auto& [code, country] : kCountries) {
    if (code == territory) return country;
  }
  return 1;
}

// Judges by territory alone: "es_MX" gives 1 and "it_IT" gives 9. A name without a territory
// yields an empty text, which is not in the list, so it gives 9.
int PaperOf(const std::string& base) {
  const size_t underscore = base.find('_');
  const std::string_view territory =
      underscore == std::string::npos ? std::string_view() : std::string_view(base).substr(underscore + 1);
  const bool letter = std::find(std::begin(kLetterTerritories), std::end(kLetterTerritories), territory) !=
                      std::end(kLetterTerritories);
  return letter ? 1 : 9;
}

// Without an underscore find answers npos and the whole name is taken as the language.
std::u16string LanguageOf(const std::string& base) { return FromUtf8(base.substr(0, base.find('_'))); }

// Only the language part counts, so "es_MX" gets 0x0C0A, the code listed for "es". An unlisted
// language gets 0x0409, English.
LCID LcidOf(const std::string& base) {
  const std::string_view language = std::string_view(base).substr(0, base.find('_'));
  for (const auto& [code, lcid] : kLanguages) {
    if (code == language) return lcid;
  }
  return 0x0409;
}

// Everything one locale name gives; only the fields of the category asked
// for are read from the C library.
LocaleData DataOf(const std::string& name, int categoryMask) {
  const std::string base = LocaleBaseName(name);
  // A table row answers completely, whatever category was asked for, and the C library is not
  // consulted.
  if (const TableLocale* entry = FindInTable(base)) {
    const TableCurrency& money = entry->currency;
    return {entry->lcid,
            LanguageOf(base),
            entry->country,
            entry->decimal,
            entry->thousand,
            entry->shortDate,
            entry->longDate,
            entry->time,
            {money.symbol, money.decimal, money.thousand, money.digits, money.positiveOrder, money.negativeOrder},
            entry->paper};
  }
  LocaleData data;
  if (base.empty() || base == "C" || base == "POSIX") {
    data.paper = 9;  // the C library's own paper
    return data;
  }
  // These four come from the name alone, so they hold even when the machine lacks the locale.
  data.lcid = LcidOf(base);
  data.language = LanguageOf(base);
  data.country = CountryOf(base);
  data.paper = PaperOf(base);
  // The encoding of the original name is replaced, because the texts read from the locale are
  // converted as UTF-8: "it_IT.ISO-8859-1" is opened as "it_IT.UTF-8". A modifier such as "@euro"
  // is dropped as well.
  PosixLocale posix(categoryMask, base + ".UTF-8");
  if (!posix) return data;
  // The mask is compared as a whole, so a branch runs only when exactly that one category was
  // asked for.
  if (categoryMask == LC_NUMERIC_MASK) {
    data.decimal = posix.Item(RADIXCHAR);
    data.thousand = posix.Item(THOUSEP);
    // Where the C library has no grouping separator, one is chosen that differs from the decimal
    // one: "." beside a decimal ",", otherwise ",".
    if (data.thousand.empty()) data.thousand = data.decimal == u"," ? u"." : u",";
  } else if (categoryMask == LC_TIME_MASK) {
    data.shortDate = PictureFromStrftime(posix.RawItem(D_FMT));
    data.longDate = u"dddd, d MMMM yyyy";
    data.time = PictureFromStrftime(posix.RawItem(T_FMT));
  } else if (categoryMask == LC_MONETARY_MASK) {
    data.currency = CurrencyOf(posix);
  } else if (categoryMask == LC_PAPER_MASK) {
    // The installed locale's own page height replaces the guess made from the territory.
    data.paper = posix.Number(_NL_PAPER_HEIGHT) == 279 ? 1 : 9;
  }
  return data;
}

// The user's locale: each item from the locale of its own category. The
// environment names the three locales; what they hold is looked up again
// only when a name changes (a date parsed asks for some forty items).
LocaleData UserLocale() {
  // The four names are the key of the kept result; all must match for the data to be used again.
  struct Kept {
    std::string numbers, dates, money, paper;
    LocaleData data;
  };
  static std::mutex mutex;
  static std::optional<Kept> kept;
  // The names are read anew on every call, which is how a change of the environment is noticed.
  Kept now{CategoryLocaleName("LC_NUMERIC"), CategoryLocaleName("LC_TIME"), CategoryLocaleName("LC_MONETARY"),
           CategoryLocaleName("LC_PAPER"), {}};
  {
    // The lock covers only the comparison and the copy, not the slow lookups below. Two threads
    // may therefore build the same data at once; each returns its own result and the later one is
    // kept.
    std::lock_guard lock(mutex);
    if (kept && kept->numbers == now.numbers && kept->dates == now.dates && kept->money == now.money &&
        kept->paper == now.paper)
      return kept->data;
  }
  const LocaleData numbers = DataOf(now.numbers, LC_NUMERIC_MASK);
  const LocaleData dates = DataOf(now.dates, LC_TIME_MASK);
  LocaleData& data = now.data;
  // The money locale is the base: LCID, language, country and currency stay as it gives them, and
  // the other fields are then overwritten. With LC_MONETARY de_DE and LC_NUMERIC en_US, and no
  // overriding variable set, the LCID is 0x0407 while the decimal separator is ".".
  data = DataOf(now.money, LC_MONETARY_MASK);
  data.decimal = numbers.decimal;
  data.thousand = numbers.thousand;
  data.shortDate = dates.shortDate;
  data.longDate = dates.longDate;
  data.time = dates.time;
  data.paper = DataOf(now.paper, LC_PAPER_MASK).paper;
  std::lock_guard lock(mutex);
  kept = now;
  return data;
}

// The first separator of a picture: the first character outside quotes
// that is not a picture letter.
std::u16string SeparatorOf(std::u16string_view picture) {
  // "dd/MM/yyyy" gives "/" and "h:mm:ss tt" gives ":". A doubled apostrophe flips the flag twice
  // and so leaves it as it was. A picture with no separator gives an empty text.
  bool quoted = false;
  for (char16_t c : picture) {
    if (c == u'\'') quoted = !quoted;
    // The range test must precede the cast, which could otherwise turn a wide character into a
    // letter: U+0164 would be cut to 0x64, "d".
    const bool letter = c < 0x80 && IsPictureLetter(static_cast<char>(c));
    if (!quoted && !letter && c != u'\'') return std::u16string(1, c);
  }
  return {};
}

// 0 for month-day-year, 1 for day-month-year, 2 for year-month-day.
std::u16string DateOrderOf(std::u16string_view picture) {
  // Compares first positions: in "M/d/yyyy" the month is at 0, the day at 2 and the year at 4, so
  // the answer is "0". A missing part gives npos, the largest position, and so counts as last.
  const size_t day = picture.find(u'd');
  const size_t month = picture.find(u'M');
  const size_t year = picture.find(u'y');
  if (year < month && year < day) return u"2";
  return day < month ? u"1" : u"0";
}

// An unknown item gives nullopt, which differs from a known item whose text is empty:
// GetLocaleInfo fails for the first and writes just a terminator for the second.
std::optional<std::u16string> ItemOf(const LocaleData& data, LCTYPE type) {
  // The override flag is removed before matching, so an item answers the same with or without it.
  switch (type & ~static_cast<LCTYPE>(LOCALE_NOUSEROVERRIDE)) {
    case LOCALE_SDECIMAL: return data.decimal;
    case LOCALE_STHOUSAND: return data.thousand;
    case LOCALE_SLIST: return data.decimal == u"," ? u";" : u",";
    case LOCALE_SSHORTDATE: return data.shortDate;
    case LOCALE_SLONGDATE: return data.longDate;
    case LOCALE_STIMEFORMAT: return data.time;
    case LOCALE_SDATE: return SeparatorOf(data.shortDate);
    case LOCALE_STIME: return SeparatorOf(data.time);
    case LOCALE_IDATE: return DateOrderOf(data.shortDate);
    case LOCALE_ICOUNTRY: return FromUtf8(std::to_string(data.country));
    case LOCALE_SISO639LANGNAME: return data.language;
    case LOCALE_IPAPERSIZE: return FromUtf8(std::to_string(data.paper));
    case LOCALE_SCURRENCY: return data.currency.symbol;
    case LOCALE_SMONDECIMALSEP: return data.currency.decimal;
    case LOCALE_SMONTHOUSANDSEP: return data.currency.thousand;
    case LOCALE_ICURRDIGITS: return FromUtf8(std::to_string(data.currency.digits));
    case LOCALE_ICURRENCY: return FromUtf8(std::to_string(data.currency.positiveOrder));
    case LOCALE_INEGCURR: return FromUtf8(std::to_string(data.currency.negativeOrder));
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<LocaleData> LocaleFor(LCID lcid) {
  // Must come before the language test below, which would refuse both of these values.
  if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT) return UserLocale();
  for (const auto& entry : kTable) {
    if (entry.lcid == lcid) return DataOf(entry.name, LC_ALL_MASK);
  }
  // The low ten bits of an LCID are the language and the bits above them its variant. A value with
  // variant bits that was not found in the table is refused: 0x0410 has 0x010 as its language
  // part, so it gives nullopt.
  if (lcid != (lcid & 0x3FF)) return std::nullopt;
  // A language alone stands for its main variant.
  for (const auto& [code, mainLcid] : kLanguages) {
    if ((mainLcid & 0x3FF) != lcid) continue;
    // Prefers the full table name over the bare language: 0x000A matches "es" through 0x0C0A,
    // whose table row gives "es_ES".
    std::string name(code);
    for (const auto& entry : kTable) {
      if (entry.lcid == mainLcid) name = entry.name;
    }
    LocaleData data = DataOf(name, LC_ALL_MASK);
    // The caller gets back the LCID it asked for, not that of the main variant.
    data.lcid = lcid;
    return data;
  }
  return std::nullopt;
}

// Success is at least 1, as the terminator counts, so 0 always means failure. "es" needs 3: a
// length of 0 answers 3 and allows a null buffer, a length of 2 fails without writing anything.
int CopyLocaleText(std::u16string_view text, LPTSTR buffer, int bufferLength) {
  if (bufferLength < 0 || (bufferLength > 0 && !buffer)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int needed = static_cast<int>(text.size()) + 1;
  if (bufferLength == 0) return needed;
  if (bufferLength < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = u'\0';
  return needed;
}

// An unknown item gives an empty text here and sets no error code, unlike GetLocaleInfo.
std::u16string LocaleInfo(LCTYPE type) { return ItemOf(UserLocale(), type).value_or(std::u16string()); }

std::string CollationLocaleName() {
  // The encoding is cut before the comparison, so "C.UTF-8" counts as "C".
  const std::string base = LocaleBaseName(CategoryLocaleName("LC_COLLATE"));
  return base == "C" || base == "POSIX" ? std::string() : base;
}

std::string UserInterfaceLocaleName() { return CategoryLocaleName("LC_MESSAGES"); }

std::u16string UserInterfaceLanguage() {
  const std::string base = LocaleBaseName(UserInterfaceLocaleName());
  if (base == "C" || base == "POSIX") return {};
  return FromUtf8(base.substr(0, base.find('_')));
}

}  // namespace win32

int GetLocaleInfo(LCID locale, LCTYPE type, LPTSTR data, int dataLength) {
  const auto localeData = win32::LocaleFor(locale);
  // An unknown locale skips the item lookup, and both failures end in the same error below.
  const auto item = localeData ? win32::ItemOf(*localeData, type) : std::nullopt;
  if (!item) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return win32::CopyLocaleText(*item, data, dataLength);
}

// This is the LCID of the LC_MONETARY locale, since UserLocale takes that field from there.
LCID GetUserDefaultLCID() { return win32::UserLocale().lcid; }

LCID GetSystemDefaultLCID() { return GetUserDefaultLCID(); }

LANGID GetUserDefaultLangID() { return LANGIDFROMLCID(GetUserDefaultLCID()); }

const char16_t* _wsetlocale(int category, const char16_t* name) {
  // Keeps the converted name alive after the return. The pointer is good until the next successful
  // call on the same thread, while the locale itself is changed for the whole process.
  static thread_local std::u16string answer;
  std::string wanted;
  if (name != nullptr) {
    wanted = win32::ToUtf8(name);
    // An empty name is resolved here because setlocale would read the environment by its own
    // rules, which don't include AURELON_LOCALE.
    if (wanted.empty()) wanted = win32::CategoryLocaleName(category == LC_NUMERIC ? "LC_NUMERIC" : "LC_CTYPE");
  }
  // A null name only asks for the locale in force and changes nothing.
  const char* inForce = std::setlocale(category, name != nullptr ? wanted.c_str() : nullptr);
  if (inForce == nullptr) return nullptr;
  answer = win32::FromUtf8(inForce);
  return answer.c_str();
}
