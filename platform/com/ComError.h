// _com_error: the exception that COM smart pointers and wrappers throw for
// a failed HRESULT. Besides the code it carries the error record of the
// failure (description and source), which our ADO layer fills directly.
#pragma once

#include <string>

#include "com/BstrT.h"
#include "com/ComTypes.h"

class _com_error {
 public:
  explicit _com_error(HRESULT hr);
  _com_error(HRESULT hr, const _bstr_t& description, const _bstr_t& source = _bstr_t());

  HRESULT Error() const { return hr_; }
  // The dispatch exception code of a FACILITY_ITF error from 0x200 on, else 0.
  WORD WCode() const;
  // The system's text for the code, "IDispatch error #n" for a WCode, or
  // "Unknown error 0x...". Owned by this object.
  const TCHAR* ErrorMessage() const;
  _bstr_t Description() const { return description_; }
  _bstr_t Source() const { return source_; }

 private:
  HRESULT hr_;
  _bstr_t description_;
  _bstr_t source_;
  mutable std::u16string message_;
};

[[noreturn]] void _com_issue_error(HRESULT hr);
