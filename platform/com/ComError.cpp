#include "com/ComError.h"

#include <cstdio>

namespace {

constexpr DWORD kFirstWCode = 0x80040200u;
constexpr DWORD kLastWCode = 0x8004FFFFu;

struct KnownMessage {
  HRESULT hr;
  const char16_t* text;
};

// The texts Windows gives for the codes COM and automation callers meet.
constexpr KnownMessage kMessages[] = {
    {S_OK, u"The operation completed successfully."},
    {S_FALSE, u"Incorrect function."},
    {E_NOTIMPL, u"Not implemented"},
    {E_NOINTERFACE, u"No such interface supported"},
    {E_POINTER, u"Invalid pointer"},
    {E_ABORT, u"Operation aborted"},
    {E_FAIL, u"Unspecified error"},
    {E_UNEXPECTED, u"Catastrophic failure"},
    {E_ACCESSDENIED, u"Access is denied."},
    {E_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
    {E_INVALIDARG, u"The parameter is incorrect."},
    {DISP_E_UNKNOWNINTERFACE, u"Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, u"Member not found."},
    {DISP_E_PARAMNOTFOUND, u"Parameter not found."},
    {DISP_E_TYPEMISMATCH, u"Type mismatch."},
    {DISP_E_UNKNOWNNAME, u"Unknown name."},
    {DISP_E_BADVARTYPE, u"Bad variable type."},
    {DISP_E_EXCEPTION, u"Exception occurred."},
    {DISP_E_OVERFLOW, u"Out of present range."},
    {DISP_E_BADINDEX, u"Invalid index."},
    {DISP_E_BADPARAMCOUNT, u"Invalid number of parameters."},
    {DISP_E_PARAMNOTOPTIONAL, u"Parameter not optional."},
    {DISP_E_DIVBYZERO, u"Division by zero."},
    {CLASS_E_NOAGGREGATION, u"Class does not support aggregation (or class object is remote)"},
    {CLASS_E_CLASSNOTAVAILABLE, u"ClassFactory cannot supply requested class"},
    {REGDB_E_CLASSNOTREG, u"Class not registered"},
    {CO_E_CLASSSTRING, u"Invalid class string"},
};

std::u16string WidenMessage(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

}  // namespace

_com_error::_com_error(HRESULT hr) : hr_(hr) {}

_com_error::_com_error(HRESULT hr, const _bstr_t& description, const _bstr_t& source)
    : hr_(hr), description_(description), source_(source) {}

WORD _com_error::WCode() const {
  const auto code = static_cast<DWORD>(hr_);
  return code >= kFirstWCode && code <= kLastWCode ? static_cast<WORD>(code - kFirstWCode) : 0;
}

const TCHAR* _com_error::ErrorMessage() const {
  if (!message_.empty()) return message_.c_str();
  for (const KnownMessage& known : kMessages) {
    if (known.hr == hr_) return (message_ = known.text).c_str();
  }
  // The whole automation range is named by its offset, the first code too
  // (its WCode is 0 only because 0 means "no WCode").
  const auto code = static_cast<DWORD>(hr_);
  char buffer[48];
  if (code >= kFirstWCode && code <= kLastWCode) {
    std::snprintf(buffer, sizeof buffer, "IDispatch error #%u", static_cast<unsigned>(code - kFirstWCode));
  } else {
    std::snprintf(buffer, sizeof buffer, "Unknown error 0x%X", static_cast<unsigned>(code));
  }
  message_ = WidenMessage(buffer);
  return message_.c_str();
}

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }
