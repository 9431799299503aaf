// CompareString over ICU's collators: one collator per thread, locale and
// flag set, opened on first use and kept, since opening one costs far more
// than a comparison and sorted lists compare thousands of pairs.
#include <unicode/ucol.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "win32/Locale.h"
#include "win32/LocaleData.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

constexpr DWORD kKnownFlags = NORM_IGNORECASE | SORT_STRINGSORT;

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

CollatorPtr OpenCollator(const std::string& locale, DWORD flags) {
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr collator(ucol_open(locale.c_str(), &status));
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    collator.reset(ucol_open("", &status));  // the root order serves any language
    if (U_FAILURE(status)) return nullptr;
  }
  ucol_setStrength(collator.get(), (flags & NORM_IGNORECASE) ? UCOL_SECONDARY : UCOL_TERTIARY);
  status = U_ZERO_ERROR;
  ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING,
                    (flags & SORT_STRINGSORT) ? UCOL_NON_IGNORABLE : UCOL_SHIFTED, &status);
  return collator;
}

// The ICU locale of an LCID: the user's collation locale for the defaults,
// else the table locale's language; false for an LCID nobody knows.
bool LocaleNameOf(LCID lcid, std::string& name) {
  if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT || lcid == 0) {
    name = win32::CollationLocaleName();
    return true;
  }
  const auto data = win32::LocaleFor(lcid);
  if (!data) return false;
  name = win32::ToUtf8(data->language);
  return true;
}

UCollator* CollatorFor(const std::string& locale, DWORD flags) {
  thread_local std::map<std::tuple<std::string, DWORD>, CollatorPtr> collators;
  CollatorPtr& collator = collators[{locale, flags}];
  if (!collator) collator = OpenCollator(locale, flags);
  return collator.get();
}

int32_t LengthOf(LPCTSTR text, int length) {
  if (length >= 0) return length;
  return static_cast<int32_t>(std::u16string_view(text).size());
}

}  // namespace

int CompareString(LCID locale, DWORD flags, LPCTSTR first, int firstLength, LPCTSTR second, int secondLength) {
  if (first == nullptr || second == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & ~kKnownFlags) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::string name;
  UCollator* collator = LocaleNameOf(locale, name) ? CollatorFor(name, flags) : nullptr;
  if (collator == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const UCollationResult order =
      ucol_strcoll(collator, first, LengthOf(first, firstLength), second, LengthOf(second, secondLength));
  return order == UCOL_LESS ? CSTR_LESS_THAN : (order == UCOL_EQUAL ? CSTR_EQUAL : CSTR_GREATER_THAN);
}
