#include "devices/live/CQZRBase.h"

#include <cstdio>

#include "win32/Utf.h"

CQZRBase::CQZRBase() { SetClassName(u"CQZRBase"); }

void CQZRBase::SetClassName(const TCHAR* name) {
  size_t i = 0;
  for (; name && name[i] && i < 63; ++i) m_szClassName[i] = name[i];
  m_szClassName[i] = 0;
}

std::ostream& CQZRBase::Dump(std::ostream& out) const { return out; }

std::string CQZRBase::Hex8(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value & 0xFFFFFFFFull));
  return text;
}

std::string CQZRBase::Flag(bool value) { return value ? "0x01" : "0x00"; }

std::string CQZRBase::AddressOf(const void* pointer) { return Hex8(reinterpret_cast<uintptr_t>(pointer)); }

std::string CQZRBase::AddressText() const { return AddressOf(this); }

void CQZRBase::DumpHeader(std::ostream& out) const {
  out << "Begin class Dump " << win32::ToUtf8(m_szClassName) << " @ " << AddressText() << "\n";
}

void CQZRBase::DumpFooter(std::ostream& out) const {
  out << "End class Dump " << win32::ToUtf8(m_szClassName) << " @ " << AddressText() << "\n\n";
}

void CQZRBase::DumpLine(std::ostream& out, const char* label, const std::string& value) {
  std::string line(label);
  if (line.size() < 60) line.append(60 - line.size(), '.');
  out << line << value << "\n";
}
