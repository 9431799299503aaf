// A network of the test's making for the computer selection dialog.
#pragma once

#include <map>
#include <vector>

#include "CSelectComputerNetwork.h"

namespace link_test {

inline CSelectComputerNetwork::Resource Entry(DWORD displayType, const char16_t* remoteName) {
  CSelectComputerNetwork::Resource resource;
  resource.displayType = displayType;
  resource.remoteName = remoteName;
  return resource;
}

// Levels by the remote name of their parent ("" for the root); a level
// named in `broken` cannot be read.
class FakeNetwork : public CSelectComputerNetwork {
 public:
  std::map<CString, std::vector<Resource>> levels;
  CString broken = u"-";

 protected:
  bool Enumerate(const Resource* parent, std::vector<Resource>* entries) override {
    const CString name = parent != nullptr ? parent->remoteName : CString();
    if (name == broken) return false;
    const auto found = levels.find(name);
    if (found != levels.end()) *entries = found->second;
    return true;
  }
};

}  // namespace link_test
