// The visible-scale box: what it states of the instrument's whole range for
// each kind, and the warning a range gives that does not fit it (a
// frequency range off the step is put on it and taken at the second OK).
#include <gtest/gtest.h>

#include "CurrentChannelSetTest.h"
#include "DialogTestSupport.h"
#include "HelpKeys.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/CVisibleScaleSettings.h"

namespace visiblescale {

using namespace dialogtest;
using S = CVisibleScaleSettings;

// Total range of one instrument together with its kind. mode takes one of the dialog's kind
// constants: the cases pass it to the constructor, and Preset reads it to choose the step.
struct VisibleScaleTotals {
  int mode;
  double totalMinimum, totalMaximum;
};

// Shared driver for the tests: Preset fills a dialog's members, then Run shows it, lets a callback
// act on its window and leaves the warnings of that run in boxes and boxTypes for the test to
// compare.
class VisibleScaleSettingsBox : public CurrentChannelSetTest {
 public:
  // The box for an instrument with control id 17, its values set as the
  // instrument sets them: a spectrum's step of 0.5 Hz and a spectrogram of
  // 2 bins per hertz over 64 bins.
  static void Preset(S& dialog, const VisibleScaleTotals& totals, double minimum, double maximum) {
    // The members are written directly, so this has to come before Run for the box to open with
    // these values.
    dialog.m_totalMinimum = totals.totalMinimum;
    dialog.m_totalMaximum = totals.totalMaximum;
    dialog.m_minimum = minimum;
    dialog.m_maximum = maximum;
    // Bands are whole numbers, so they step by 1. The other kinds get 0.5, which matches the 2
    // bins per hertz below: one step is one bin.
    dialog.m_step = totals.mode == S::kBandRange ? 1.0 : 0.5;
    dialog.m_binsPerHz = 2;
    dialog.m_binCount = 64;
  }
  INT_PTR Run(S& dialog, const std::function<void(HWND)>& drive) {
    // The answer to message boxes is set before the dialog runs, because a warning is raised while
    // the callback is still clicking.
    responder.OnMessageBox(u"", IDOK);
    // The responder's request list may already hold entries from earlier runs in the same test, so
    // the loop below starts at this count and looks only at what this run adds.
    const size_t before = responder.Requests().size();
    const INT_PTR result = testsupport::RunDriven(responder, dialog, S::IDD, drive, boxes);
    // A test calls Run once per case on the same fixture, so types left from the previous case
    // would otherwise be checked against the wrong one.
    boxTypes.clear();
    for (size_t i = before; i < responder.Requests().size(); ++i)
      if (responder.Requests()[i].kind == win32::ModalKind::MessageBox) {
        boxTypes.push_back(responder.Requests()[i].type);
        EXPECT_EQ(responder.Requests()[i].caption, u"Aurelon");
      }
    return result;
  }
  std::vector<std::u16string> boxes;
  std::vector<UINT> boxTypes;
};

TEST_F(VisibleScaleSettingsBox, EachKindStatesItsWholeRangeAndNamesTheInstrument) {
  // The range lines pin the number format as well as the wording. A points total of 30.7 is stated
  // as 30, cut and not rounded. A spectrum from 1 shows one decimal, but from 0.25 it shows six,
  // as the spectrogram does even for 1 to 30.
  struct Case {
    const char* what;
    VisibleScaleTotals totals;
    const char16_t* caption;
    const char16_t* rangeLine;
    const char16_t* minimumLabel;
    const char16_t* maximumLabel;  // null: the maximum is not asked for
  } cases[] = {
      {"periodic points", {S::kPoints, 0, 30.7}, u"Rango de puntos visibles",
       u"El rango total de los puntos abarca 0 - 30.", u"Rango de puntos", nullptr},
      {"histogram points", {S::kVisiblePoints, 0, 25}, u"Rango de puntos visibles",
       u"El rango total de los puntos abarca 0 - 25.", u"Rango de puntos", nullptr},
      {"spectrum", {S::kFrequencyRange, 1, 30}, u"Ajustes del rango de frecuencias visibles",
       u"El rango total de frecuencias va de 1.0 a 30.0 Hz.", u"Frecuencia mín.", u"Frecuencia máx."},
      {"spectrum from below half a hertz", {S::kFrequencyRange, 0.25, 30},
       u"Ajustes del rango de frecuencias visibles", u"El rango total de frecuencias abarca 0.250000 - 30.000000 Hz.",
       u"Frecuencia mín.", u"Frecuencia máx."},
      {"3D spectrum", {S::kFrequencyRange3D, 2, 40}, u"Ajustes del rango de frecuencias visibles",
       u"El rango total de frecuencias va de 2.0 a 40.0 Hz.", u"Frecuencia mín.", u"Frecuencia máx."},
      {"spectrogram", {S::kTimeFrequency, 1, 30}, u"Ajustes del rango de frecuencias visibles",
       u"El rango total de frecuencias abarca 1.000000 - 30.000000 Hz.", u"Frecuencia mín.", u"Frecuencia máx."},
      {"bands", {S::kBandRange, 1, 8}, u"Rango de bandas visibles", u"El rango total de la banda va de 1 a 8.",
       u"Banda visible mínima", u"Banda visible máxima"},
  };
  for (const Case& c : cases) {
    S dialog(nullptr, 17, c.totals.mode);
    // 2 and 6 lie inside the total range of each case and differ from each other, so swapped edit
    // fields would show.
    Preset(dialog, c.totals, 2, 6);
    Run(dialog, [&](HWND hwnd) {
      char16_t caption[128] = {};
      ::GetWindowText(hwnd, caption, 128);
      // The buffer is wrapped in a string so that the texts are compared and not the two pointers.
      EXPECT_EQ(std::u16string(caption), c.caption) << c.what;
      EXPECT_EQ(DialogItemText(hwnd, S::kRangeId), c.rangeLine) << c.what;
      EXPECT_EQ(DialogItemText(hwnd, S::kInstrumentLineId), u"Id. del instrumento: 17") << c.what;
      EXPECT_EQ(DialogItemText(hwnd, S::kMinimumLabelId), c.minimumLabel) << c.what;
      EXPECT_EQ(DialogItemText(hwnd, S::kMinimumId), u"2") << c.what;
      EXPECT_EQ(Visible(hwnd, S::kMaximumId), c.maximumLabel != nullptr) << c.what;
      EXPECT_EQ(Visible(hwnd, S::kMaximumLabelId), c.maximumLabel != nullptr) << c.what;
      // A null label marks a kind without a maximum. It must not reach the string comparison,
      // which needs a real pointer.
      if (c.maximumLabel) {
        EXPECT_EQ(DialogItemText(hwnd, S::kMaximumLabelId), c.maximumLabel) << c.what;
        EXPECT_EQ(DialogItemText(hwnd, S::kMaximumId), u"6") << c.what;
      }
    });
  }
}

TEST_F(VisibleScaleSettingsBox, ARangeThatDoesNotFitIsRefusedWithAWarning) {
  // Most refusals are fixed program texts fetched by number. The one for bands contains the
  // limits, so it is spelled out for the 1 to 8 that the band cases share.
  const std::u16string pointsOutside = Text(2072);
  const std::u16string reversed = Text(925);
  const std::u16string frequenciesOutside = Text(441);
  const std::u16string bandsOutside = u"El rango de la banda visible debe estar comprendido entre 1 y 8.";
  // The cases sit on the edges: 25 of 25 points is taken and 26 is refused, and equal ends (20 and
  // 20) count as reversed. For the spectrogram, 4 to 4.5 Hz at 2 bins per hertz runs from bin 8 to
  // bin 9, which is too narrow, while 4 to 12 runs from 8 to 24 and is taken.
  struct Case {
    const char* what;
    VisibleScaleTotals totals;
    const char16_t* minimum;
    const char16_t* maximum;
    std::u16string refusal;  // empty: taken
  } cases[] = {
      {"periodic points within", {S::kPoints, 0, 30}, u"12", u"", u""},
      {"periodic points past the total", {S::kPoints, 0, 30}, u"31", u"", pointsOutside},
      {"histogram points within", {S::kVisiblePoints, 0, 25}, u"25", u"", u""},
      {"histogram points past those held", {S::kVisiblePoints, 0, 25}, u"26", u"", pointsOutside},
      {"histogram points below none", {S::kVisiblePoints, 0, 25}, u"-1", u"", pointsOutside},
      {"spectrum", {S::kFrequencyRange, 1, 30}, u"2", u"20", u""},
      {"spectrum reversed", {S::kFrequencyRange, 1, 30}, u"20", u"20", reversed},
      {"spectrum below its range", {S::kFrequencyRange, 1, 30}, u"0.5", u"20", frequenciesOutside},
      {"3D spectrum above its range", {S::kFrequencyRange3D, 1, 30}, u"2", u"31", frequenciesOutside},
      {"spectrogram on its step", {S::kTimeFrequency, 1, 30}, u"4", u"12", u""},
      {"spectrogram beyond its range", {S::kTimeFrequency, 1, 30}, u"4", u"31", frequenciesOutside},
      {"spectrogram of two bins", {S::kTimeFrequency, 1, 30}, u"4", u"4.5", Text(1157)},
      {"bands", {S::kBandRange, 1, 8}, u"2", u"5", u""},
      {"bands from none", {S::kBandRange, 1, 8}, u"0", u"3", bandsOutside},
      {"bands past the last", {S::kBandRange, 1, 8}, u"2", u"9", bandsOutside},
      {"bands reversed", {S::kBandRange, 1, 8}, u"5", u"2", reversed},
  };
  for (const Case& c : cases) {
    S dialog(nullptr, 17, c.totals.mode);
    Preset(dialog, c.totals, 1, 2);
    const INT_PTR result = Run(dialog, [&](HWND hwnd) {
      SetItem(hwnd, S::kMinimumId, c.minimum);
      // The points kinds write an empty maximum here, and their accepted cases show that it does
      // not hinder OK.
      SetItem(hwnd, S::kMaximumId, c.maximum);
      ClickButton(hwnd, IDOK);
    });
    // A refused OK leaves the box open. The callback does not click again, so the run ends as
    // IDCANCEL.
    EXPECT_EQ(result, c.refusal.empty() ? IDOK : IDCANCEL) << c.what;
    // The whole list is compared, so a second warning for the same input fails as much as a
    // missing one.
    EXPECT_EQ(boxes, c.refusal.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.refusal})
        << c.what;
    // The mask drops the button bits and leaves the icon. For accepted input the list is empty and
    // nothing is checked.
    for (UINT type : boxTypes) EXPECT_EQ(type & MB_ICONMASK, UINT(MB_ICONWARNING)) << c.what;
  }
}

TEST_F(VisibleScaleSettingsBox, FrequenciesOffTheStepArePutOnItAndTakenAtTheSecondOk) {
  for (int mode : {S::kFrequencyRange, S::kFrequencyRange3D, S::kTimeFrequency}) {
    S dialog(nullptr, 17, mode);
    Preset(dialog, {mode, 1, 30}, 1, 2);
    std::u16string shownMinimum, shownMaximum;
    const INT_PTR result = Run(dialog, [&](HWND hwnd) {
      // With a step of 0.5, 1.2 is 2.4 steps and goes to 2, giving 1; 10.7 is 21.4 steps and goes
      // to 21, giving 10.5.
      SetItem(hwnd, S::kMinimumId, u"1.2");
      SetItem(hwnd, S::kMaximumId, u"10.7");
      ClickButton(hwnd, IDOK);
      // The fields are read between the two clicks, while the first OK has corrected them but the
      // box is still open.
      shownMinimum = DialogItemText(hwnd, S::kMinimumId);
      shownMaximum = DialogItemText(hwnd, S::kMaximumId);
      ClickButton(hwnd, IDOK);
    });
    // One warning for two clicks: the second OK finds both values on the step and raises none.
    EXPECT_EQ(boxes, std::vector<std::u16string>{Text(1064)}) << mode;
    EXPECT_EQ(shownMinimum, u"1") << mode;
    EXPECT_EQ(shownMaximum, u"10.5") << mode;
    EXPECT_EQ(result, IDOK) << mode;
    // The accepted values are read back from the dialog object after its window has closed.
    EXPECT_DOUBLE_EQ(dialog.m_minimum, 1.0) << mode;
    EXPECT_DOUBLE_EQ(dialog.m_maximum, 10.5) << mode;
  }
}

TEST_F(VisibleScaleSettingsBox, HelpOpensTheVisibleRangeTopic) {
  S dialog(nullptr, 17, S::kFrequencyRange);
  Preset(dialog, {S::kFrequencyRange, 1, 30}, 2, 6);
  // The recorder has to exist before the box runs, since the help request is made inside the
  // callback.
  testsupport::HelpRequests help;
  Run(dialog, [&](HWND hwnd) {
    HELPINFO request{};
    request.cbSize = sizeof request;
    request.iContextType = HELPINFO_WINDOW;
    // SendMessage returns only after the box has handled the message, so the request is recorded
    // by the time Run ends.
    EXPECT_EQ(::SendMessage(hwnd, WM_HELP, 0, LPARAM(&request)), TRUE);
  });
  // An assertion that stops the test, because the lines below index the first entry.
  ASSERT_EQ(help.seen.size(), 1u);
  EXPECT_EQ(help.seen[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
  EXPECT_EQ(help.seen[0].data, 202u);
  EXPECT_EQ(help.seen[0].file, std::u16string(g_strHelpFilePath.GetString()));
}

}  // namespace visiblescale
