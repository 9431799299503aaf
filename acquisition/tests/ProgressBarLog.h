// The fake computation library that, at each computation, looks on its own
// thread for the progress box of a replay through the processing
// ("Procesando los datos de la sesión...") and notes where its bar stands:
// a pass that reads its blocks behind the box sees every block's position.
#pragma once

#include "FakeComputation.h"
#include "datafiles/CProgressDialog.h"
#include "datafiles/LanguageTexts.h"
#include "win32/Thread.h"
#include "win32/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace acqtest {

class ProgressBarLog : public FakeComputation {
 public:
  static constexpr int kProcessingText = 785;

  int ProcessVirtualChannel(uint32_t algorithm, float* input1, float* input2, float* output, uint32_t length1,
                            uint32_t length2, TVirtChannelSettings* settings, uint32_t rate,
                            TPrivateData** data) override {
    EnumThreadWindows(GetCurrentThreadId(), &ProgressBarLog::Look, reinterpret_cast<LPARAM>(this));
    return FakeComputation::ProcessVirtualChannel(algorithm, input1, input2, output, length1, length2, settings,
                                                  rate, data);
  }

  // The box was there while the blocks were computed, its range the pass's
  // blocks, and its bar climbed to the end.
  void ExpectClimbedTo(int blocks) const {
    ASSERT_FALSE(positions.empty()) << "no progress box during the pass";
    EXPECT_EQ(top, blocks) << "one step per block of the recording";
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_GT(positions.back(), positions.front()) << "the bar stood still";
    // The block computing now is not counted yet: the bar stands one short.
    EXPECT_GE(positions.back(), top - 2);
  }

  std::vector<int> positions;
  int top = 0;

 private:
  static BOOL CALLBACK Look(HWND window, LPARAM self) {
    TCHAR text[256] = {};
    GetDlgItemText(window, CProgressDialog::kDescriptionId, text, 256);
    if (LoadLangString(kProcessingText) != text) return TRUE;
    auto* log = reinterpret_cast<ProgressBarLog*>(self);
    log->positions.push_back(int(SendDlgItemMessage(window, CProgressDialog::kBarId, PBM_GETPOS, 0, 0)));
    log->top = int(SendDlgItemMessage(window, CProgressDialog::kBarId, PBM_GETRANGE, FALSE, 0));
    return FALSE;
  }
};

}  // namespace acqtest
