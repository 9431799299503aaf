// The common base of the engine classes: a class name and a text dump of the
// members, used when a detection fails or a support case needs the state.
#pragma once

#include <ostream>
#include <string>

#include "win32/WinTypes.h"

class CQZRBase {
 public:
  CQZRBase();
  virtual ~CQZRBase() = default;
  virtual std::ostream& Dump(std::ostream& out) const;

  const TCHAR* GetClassName() const { return m_szClassName; }

 protected:
  // Longer names are cut at 63 characters.
  void SetClassName(const TCHAR* name);
  void DumpHeader(std::ostream& out) const;
  void DumpFooter(std::ostream& out) const;
  // "label......value": the label padded with '.' to 60 characters.
  static void DumpLine(std::ostream& out, const char* label, const std::string& value);
  static std::string Hex8(uint64_t value);
  // A pointer as Hex8 shows it.
  static std::string AddressOf(const void* pointer);
  static std::string Flag(bool value);

 private:
  std::string AddressText() const;

  TCHAR m_szClassName[64];
};
