/*
 * Turns the user's list of names into IPv4 addresses once, at load, so that admitting a client is
 * a plain search with no name lookup.
 */
#include "link/ViewerComputers.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <string>

#include "win32/Registry.h"
#include "win32/Utf.h"

namespace qzlink {
namespace {

// Appends each IPv4 address of the name in host byte order, the order Admits compares in. A name
// that cannot be resolved adds nothing.
void AddAddresses(const std::string& name, std::vector<uint32_t>& addresses) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return;
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next)
    addresses.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr));
  ::freeaddrinfo(found);
}

}  // namespace

ViewerComputers ViewerComputers::FromText(std::u16string_view text) {
  ViewerComputers viewers;
  const std::string names = win32::ToUtf8(text);
  size_t at = 0;
  while (at < names.size()) {
    // For "pc1; pc2" the pieces are "pc1", an empty one between semicolon and blank, which is
    // skipped, and "pc2".
    const size_t end = std::min(names.find_first_of(";, \t", at), names.size());
    if (end > at) {
      // Set before the lookup, so a name that does not resolve still counts as named although it
      // admits nobody.
      viewers.named_ = true;
      AddAddresses(names.substr(at, end - at), viewers.addresses_);
    }
    at = end + 1;
  }
  return viewers;
}

ViewerComputers ViewerComputers::Load() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  DWORD type = 0;
  DWORD size = 0;
  std::u16string text;
  if (RegQueryValueEx(key, kValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    // The size is in bytes and may lack a terminator; the extra character leaves room for one, and
    // the length is cut at the first null below.
    text.resize(size / sizeof(char16_t) + 1);
    size = static_cast<DWORD>(text.size() * sizeof(char16_t));
    if (RegQueryValueEx(key, kValue, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
      text.clear();
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
  }
  RegCloseKey(key);
  return FromText(text);
}

bool ViewerComputers::Admits(uint32_t address) const {
  if (address == INADDR_LOOPBACK) return true;
  return std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end();
}

}  // namespace qzlink
