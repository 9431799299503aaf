// _variant_t: a VARIANT that owns its value. Extractors convert with
// VariantChangeType and throw _com_error when the value does not convert.
//
// Type note: LONG/ULONG are 32-bit here, while the 64-bit Linux `long` is
// LONGLONG, so a `long` argument makes a VT_I8.
#pragma once

#include "com/BstrT.h"
#include "com/ComTypes.h"

class _variant_t : public VARIANT {
 public:
  _variant_t() noexcept;
  _variant_t(const VARIANT& src);
  _variant_t(const VARIANT* src);
  _variant_t(const _variant_t& src);
  _variant_t(_variant_t&& src) noexcept;
  // copy false: takes src's value and leaves src VT_EMPTY.
  _variant_t(VARIANT& src, bool copy);
  _variant_t(short value, VARTYPE type = VT_I2);    // VT_I2 or VT_BOOL
  _variant_t(LONG value, VARTYPE type = VT_I4);     // VT_I4, VT_INT, VT_ERROR or VT_BOOL
  _variant_t(float value);
  _variant_t(double value, VARTYPE type = VT_R8);   // VT_R8 or VT_DATE
  _variant_t(const CY& value);
  _variant_t(const _bstr_t& value);
  _variant_t(const OLECHAR* value);
  _variant_t(const char* value);
  _variant_t(IUnknown* value, bool addRef = true);
  _variant_t(bool value);
  _variant_t(const DECIMAL& value);
  _variant_t(BYTE value);
  _variant_t(char value);
  _variant_t(USHORT value);
  _variant_t(ULONG value, VARTYPE type = VT_UI4);   // VT_UI4 or VT_UINT
  _variant_t(LONGLONG value);
  _variant_t(ULONGLONG value);
  ~_variant_t();

  _variant_t& operator=(const VARIANT& src);
  _variant_t& operator=(const _variant_t& src);
  _variant_t& operator=(_variant_t&& src) noexcept;
  // These keep a VT_BOOL, VT_ERROR, VT_INT, VT_DATE or VT_UINT type that
  // the variant already has, as the integer and real assignments of MFC do.
  _variant_t& operator=(short value);
  _variant_t& operator=(LONG value);
  _variant_t& operator=(double value);
  _variant_t& operator=(ULONG value);
  template <class T>
  _variant_t& operator=(const T& value)
    requires requires { _variant_t(value); }
  {
    return *this = _variant_t(value);
  }

  // The value converted to the type; _com_error when it does not convert.
  operator short() const;
  operator LONG() const;
  operator float() const;
  operator double() const;
  operator CY() const;
  operator _bstr_t() const;
  operator bool() const;
  operator DECIMAL() const;
  operator BYTE() const;
  operator char() const;
  operator USHORT() const;
  operator ULONG() const;
  operator LONGLONG() const;
  operator ULONGLONG() const;
  // AddRef'd for the caller.
  operator IUnknown*() const;

  // Same type and value (texts by content).
  bool operator==(const VARIANT& other) const;

  void Clear();
  void Attach(VARIANT& src);
  VARIANT Detach();
  VARIANT& GetVARIANT() { return *this; }
  // Clears the value and returns the VARIANT for an [out] argument.
  VARIANT* GetAddress();
  // Converts in place, or from src when given; throws on failure.
  void ChangeType(VARTYPE type, const _variant_t* src = nullptr);
  void SetString(const char* text);

 private:
  // This value converted to `type` (a copy when it already has that type).
  _variant_t ConvertedTo(VARTYPE type) const;
};
