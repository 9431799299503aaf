// The suite's word processor as the Word report tests reach it: its server
// registered from the program folder, and the user's proofing options as
// another client of the word processor sees them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "com/Activation.h"
#include "reports/CWordApplication.h"
#include "reports/CWordOptions.h"
#include "win32/Module.h"
#include "win32/Path.h"

namespace wordtest {

// In the registry in force (the test's own, through AURELON_REGISTRY_DIR).
inline void RegisterWordServer() {
  HMODULE server = LoadLibrary(win32::WindowsPath(AURELON_PROGRAM_DIR "/libAurelonWord.so").c_str());
  ASSERT_NE(server, nullptr);
  auto registerServer = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(server, "DllRegisterServer"));
  ASSERT_EQ(registerServer(), S_OK);
}

class UserProofingOptions {
 public:
  ~UserProofingOptions() { options_.ReleaseDispatch(); }
  CWordOptions& Options() {
    if (options_.m_lpDispatch == nullptr) {
      CWordApplication word;
      EXPECT_TRUE(word.CreateDispatch(_T("Word.Application")));
      options_.AttachDispatch(word.GetOptions());
    }
    return options_;
  }
  // Spelling as you type, grammar as you type, grammar with spelling.
  std::vector<BOOL> Values() {
    return {Options().GetCheckSpellingAsYouType(), Options().GetCheckGrammarAsYouType(),
            Options().GetCheckGrammarWithSpelling()};
  }
  void Set(BOOL spelling, BOOL grammar, BOOL grammarWithSpelling) {
    Options().SetCheckSpellingAsYouType(spelling);
    Options().SetCheckGrammarAsYouType(grammar);
    Options().SetCheckGrammarWithSpelling(grammarWithSpelling);
  }
  void Release() { options_.ReleaseDispatch(); }

 private:
  CWordOptions options_;
};

}  // namespace wordtest
