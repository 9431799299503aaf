// The computers, besides this one, whose viewers may take the link's live
// values: named by the user (host names or dotted addresses) in the
// setting "ViewerComputers" of the registry key
// HKEY_CURRENT_USER\Software\Veltrane\Somnexa Aurelon\Link, separated by
// semicolons, commas or blanks. Empty (the default), the server listens on
// the loopback address only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qzlink {

class ViewerComputers {
 public:
  static constexpr const char16_t* kKey = u"Software\\Veltrane\\Somnexa Aurelon\\Link";
  static constexpr const char16_t* kValue = u"ViewerComputers";

  // The setting as it stands now, each name resolved to its IPv4 addresses.
  static ViewerComputers Load();
  static ViewerComputers FromText(std::u16string_view text);

  // Whether any computer is named: then the server listens on every address.
  bool Named() const { return named_; }
  // This computer (127.0.0.1) always, others when named.
  bool Admits(uint32_t address) const;

 private:
  bool named_ = false;
  std::vector<uint32_t> addresses_;  // host byte order
};

}  // namespace qzlink
