// What the sound option dialog tests share: the language library and the
// application title, previews on SDL's dummy audio driver, and driving a
// modal dialog through its items.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "DialogDriving.h"
#include "ProgramTextsSetup.h"
#include "ScopedEnvironment.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CDialog.h"
#include "sound/FmodDsp.h"
#include "win32/Responder.h"

namespace sound_dialogs {

using namespace testsupport;

// The caller's description of the instrument's two conditions in the
// volume-dependent mode, and the texts that name them.
struct ConditionCase {
  int dual;
  int boolean;
  uint8_t pacer;
  int aboveText;
  int belowText;
};

template <class Dialog>
void SetVolumeDependentConditions(Dialog& dialog, const ConditionCase& c) {
  dialog.VolumeDependent = 1;
  dialog.DualThreshold = c.dual;
  dialog.BooleanInput = c.boolean;
  dialog.PacerInput = c.pacer;
}

class SoundDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadProgramTexts(); }
  void SetUp() override { env.Set("SDL_AUDIODRIVER", "dummy"); }

  // Runs the dialog with `drive` working it (a driver that leaves the
  // dialog open gets it cancelled through its Cancel button); answers
  // DoModal's result and keeps the boxes it showed.
  INT_PTR Run(CDialog& dialog, UINT templateId, std::function<void(HWND)> drive) {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    responder.OnDialog(templateId, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      if (dialog.ContinueModal()) Click(hwnd, IDCANCEL);
      return std::nullopt;
    });
    const INT_PTR result = dialog.DoModal();
    boxes.clear();
    for (const win32::ModalRequest& request : responder.Requests()) {
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request);
    }
    return result;
  }

  // A dialog run whose OK either ended it (no refusal expected) or was
  // refused with that text and the focus on the offending edit.
  void ExpectOutcome(INT_PTR result, const std::u16string& refusal, bool focused, UINT icon) {
    if (refusal.empty()) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      return;
    }
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, refusal);
    EXPECT_EQ(boxes[0].caption, u"Aurelon");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, icon);
    EXPECT_TRUE(focused);
  }

  ScopedEnvironment env;
  std::vector<win32::ModalRequest> boxes;
};

// The frequency an oscillator plays at.
inline float Rate(FMOD::DSP* dsp) {
  float rate = 0.0f;
  dsp->getParameter(FMOD_DSP_OSCILLATOR_RATE, &rate, nullptr, 0);
  return rate;
}

}  // namespace sound_dialogs
