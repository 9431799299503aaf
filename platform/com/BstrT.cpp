#include "com/BstrT.h"

#include <string_view>
#include <utility>

#include "com/Bstr.h"
#include "com/ComError.h"
#include "win32/CodePage.h"

namespace {

std::u16string_view View(BSTR bstr) {
  return bstr == nullptr ? std::u16string_view() : std::u16string_view(bstr, SysStringLen(bstr));
}

BSTR AllocateBstr(std::u16string_view text) {
  BSTR bstr = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (bstr == nullptr) _com_issue_error(E_OUTOFMEMORY);
  return bstr;
}

BSTR CopyOf(BSTR bstr) { return bstr == nullptr ? nullptr : AllocateBstr(View(bstr)); }

BSTR FromAnsi(const char* text) {
  if (text == nullptr) return nullptr;
  return AllocateBstr(win32::FromCodePage(text, CP_ACP));
}

BSTR FromWide(const OLECHAR* text) { return text == nullptr ? nullptr : AllocateBstr(text); }

}  // namespace

_bstr_t::Data::~Data() { SysFreeString(bstr); }

std::shared_ptr<_bstr_t::Data> _bstr_t::Own(BSTR bstr) { return std::make_shared<Data>(bstr); }

_bstr_t::_bstr_t(const char* text) : data_(Own(FromAnsi(text))) {}

_bstr_t::_bstr_t(const OLECHAR* text) : data_(Own(FromWide(text))) {}

_bstr_t::_bstr_t(BSTR bstr, bool copy) : data_(Own(copy ? CopyOf(bstr) : bstr)) {}

_bstr_t& _bstr_t::operator=(const char* text) {
  data_ = Own(FromAnsi(text));
  return *this;
}

_bstr_t& _bstr_t::operator=(const OLECHAR* text) {
  data_ = Own(FromWide(text));
  return *this;
}

_bstr_t& _bstr_t::operator+=(const _bstr_t& other) {
  std::u16string joined(View(GetBSTR()));
  joined += View(other.GetBSTR());
  data_ = Own(AllocateBstr(joined));
  return *this;
}

_bstr_t operator+(const _bstr_t& a, const _bstr_t& b) {
  _bstr_t result = a;
  result += b;
  return result;
}

_bstr_t operator+(const OLECHAR* a, const _bstr_t& b) { return _bstr_t(a) + b; }

_bstr_t operator+(const char* a, const _bstr_t& b) { return _bstr_t(a) + b; }

_bstr_t::operator const OLECHAR*() const { return GetBSTR(); }

_bstr_t::operator OLECHAR*() const { return GetBSTR(); }

_bstr_t::operator const char*() const {
  if (!data_ || data_->bstr == nullptr) return nullptr;
  if (!data_->ansi) data_->ansi = std::make_unique<std::string>(win32::ToCodePage(View(data_->bstr), CP_ACP));
  return data_->ansi->c_str();
}

bool _bstr_t::operator==(const _bstr_t& other) const { return View(GetBSTR()) == View(other.GetBSTR()); }

bool _bstr_t::operator==(const OLECHAR* other) const {
  return View(GetBSTR()) == (other == nullptr ? std::u16string_view() : std::u16string_view(other));
}

bool _bstr_t::operator<(const _bstr_t& other) const { return View(GetBSTR()) < View(other.GetBSTR()); }

unsigned int _bstr_t::length() const { return SysStringLen(GetBSTR()); }

BSTR _bstr_t::copy(bool copy) const { return copy ? CopyOf(GetBSTR()) : GetBSTR(); }

void _bstr_t::Attach(BSTR bstr) { data_ = Own(bstr); }

void _bstr_t::Assign(BSTR bstr) { data_ = Own(CopyOf(bstr)); }

BSTR _bstr_t::Detach() {
  if (!data_) return nullptr;
  BSTR result = data_.use_count() == 1 ? std::exchange(data_->bstr, nullptr) : copy();
  data_.reset();
  return result;
}

BSTR* _bstr_t::GetAddress() {
  data_ = Own(nullptr);
  return &data_->bstr;
}
