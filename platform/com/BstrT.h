// _bstr_t: a reference-counted BSTR. Copies share one BSTR; the narrow
// (ANSI, Windows-1252) form is made on first request and kept.
#pragma once

#include <memory>
#include <string>

#include "com/ComTypes.h"

class _bstr_t {
 public:
  _bstr_t() = default;
  _bstr_t(const char* text);
  _bstr_t(const OLECHAR* text);
  // copy false: takes ownership of bstr; true: copies it.
  _bstr_t(BSTR bstr, bool copy);

  _bstr_t& operator=(const char* text);
  _bstr_t& operator=(const OLECHAR* text);

  _bstr_t& operator+=(const _bstr_t& other);
  friend _bstr_t operator+(const _bstr_t& a, const _bstr_t& b);
  friend _bstr_t operator+(const OLECHAR* a, const _bstr_t& b);
  friend _bstr_t operator+(const char* a, const _bstr_t& b);

  // Null for a null BSTR; the ANSI text is owned by this object.
  operator const OLECHAR*() const;
  operator OLECHAR*() const;
  operator const char*() const;

  // A null BSTR equals the empty text.
  bool operator==(const _bstr_t& other) const;
  bool operator==(const OLECHAR* other) const;
  bool operator<(const _bstr_t& other) const;
  bool operator!() const { return GetBSTR() == nullptr; }

  unsigned int length() const;
  // A fresh BSTR for the caller to free (copy true), or the shared one.
  BSTR copy(bool copy = true) const;
  // Takes ownership of bstr; Assign copies it.
  void Attach(BSTR bstr);
  void Assign(BSTR bstr);
  // Hands the BSTR to the caller (a copy when other _bstr_t share it).
  BSTR Detach();
  BSTR GetBSTR() const { return data_ ? data_->bstr : nullptr; }
  // Frees the current text and returns a slot for an [out] BSTR.
  BSTR* GetAddress();

 private:
  struct Data {
    explicit Data(BSTR owned) : bstr(owned) {}
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    BSTR bstr;
    std::unique_ptr<std::string> ansi;
  };
  static std::shared_ptr<Data> Own(BSTR bstr);

  std::shared_ptr<Data> data_;
};
