// Shared by the COM object tests: a fresh registry store per test, and the
// test server library registered into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "com/Activation.h"
#include "server/TestServer.h"
#include "win32/Module.h"

namespace com::testing {

class TemporaryRegistry {
 public:
  TemporaryRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "comobj-registry-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    const char* old = std::getenv("AURELON_REGISTRY_DIR");
    if (old != nullptr) previous_ = old;
    hadPrevious_ = old != nullptr;
    setenv("AURELON_REGISTRY_DIR", directory_.c_str(), 1);
  }
  ~TemporaryRegistry() {
    if (hadPrevious_) {
      setenv("AURELON_REGISTRY_DIR", previous_.c_str(), 1);
    } else {
      unsetenv("AURELON_REGISTRY_DIR");
    }
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

 private:
  std::string directory_;
  std::string previous_;
  bool hadPrevious_ = false;
};

// Calls one of the test server's exports (DllRegisterServer, ...).
inline HRESULT CallServerExport(const char* name) {
  HMODULE module = LoadLibrary(kTestServerLibrary);
  if (module == nullptr) return CO_E_DLLNOTFOUND;
  const auto function = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, name));
  const HRESULT hr = function != nullptr ? function() : CO_E_ERRORINDLL;
  FreeLibrary(module);
  return hr;
}

// A test with the test server registered in a fresh registry.
class RegisteredServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CallServerExport("DllRegisterServer"), S_OK); }

  TemporaryRegistry registry_;
};

}  // namespace com::testing
