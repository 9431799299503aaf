// The threshold settings dialog driven headless: the checks of OK, what it
// writes into the instrument, the dual threshold and type switches, and a
// rendering of its layout.
#include "dialogs/CSelectArrayItem.h"
#include "instruments/CThresholdSettings.h"

#include "RenderProbe.h"
#include "ScreenSupport.h"
#include "SoundDialogSupport.h"
#include "instruments/CBargraphInstrument.h"
#include "dialogs/DialogItems.h"

namespace {

using namespace sound_dialogs;

// Each test opens the dialog on the same bargraph instrument, so what OK writes can be read from
// its members after the dialog has closed.
class ThresholdSettingsTest : public SoundDialogTest {
 protected:
  void SetUp() override {
    SoundDialogTest::SetUp();
    // The two ends of the scale are the values a dual threshold is expected to start from.
    bar.m_scaleMinimum = -20;
    bar.m_scaleMaximum = 80;
    bar.m_thresholdOn = true;
  }
  // Builds a refusal text with its limits filled in, so the expected message follows the loaded
  // language.
  CString Inserted(int text, const char16_t* low, const char16_t* high) {
    return FormatInserts(LoadLangString(text), {low, high});
  }
  CTestHost host;
  CBargraphInstrument bar{&host};
};

TEST_F(ThresholdSettingsTest, OkRefusesValuesOutOfTheirRanges) {
  struct Case {
    int type;
    // Serves only as the trace label of a failing case; the type the dialog opens on comes from
    // the instrument.
    int radio;
    const char16_t* first;
    const char16_t* second;
    const char16_t* damping;
    // Empty when OK is expected to accept the values.
    std::u16string refusal;
    int focus;
    UINT icon;
  };
  const Case cases[] = {
      {1, CThresholdSettings::kManualId, u"150000", u"", u"0", Text(639), CThresholdSettings::kFirstValueId, MB_ICONWARNING},
      {3, CThresholdSettings::kDynamicUpId, u"120", u"5", u"0", Inserted(600, u"0.0", u"100.0").GetString(), CThresholdSettings::kFirstValueId,
       MB_ICONWARNING},
      {2, CThresholdSettings::kLaggedId, u"10", u"101", u"0", Text(640), CThresholdSettings::kSecondValueId, MB_ICONWARNING},
      {1, CThresholdSettings::kManualId, u"10", u"", u"0.05", Inserted(1082, u"0.1", u"300.0").GetString(), CThresholdSettings::kDampingId,
       MB_ICONINFORMATION},
      {2, CThresholdSettings::kLaggedId, u"-99999", u"100", u"300", u"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    bar.m_thresholdType = c.type;
    // Made anew for each case, after the type is set, since the dialog takes its opening state
    // from the instrument.
    CThresholdSettings dialog(&bar);
    bool focused = false;
    const INT_PTR result = Run(dialog, CThresholdSettings::IDD, [&](HWND hwnd) {
      SetItem(hwnd, CThresholdSettings::kFirstValueId, c.first);
      SetItem(hwnd, CThresholdSettings::kSecondValueId, c.second);
      SetItem(hwnd, CThresholdSettings::kDampingId, c.damping);
      Click(hwnd, IDOK);
      // Read inside the callback, while the dialog window still exists.
      focused = ::GetFocus() == ::GetDlgItem(hwnd, c.focus);
    });
    ExpectOutcome(result, c.refusal, focused, c.icon);
  }
  // All cases share one instrument, and only the last is accepted, so these are its values. They
  // also show that the limits themselves pass: a lag of 100 is taken where 101 was refused, and a
  // damping of 300 where 0.05 was too small.
  EXPECT_EQ(bar.m_threshold1, -99999.0);
  EXPECT_EQ(bar.m_lagValue, 100.0);
  EXPECT_TRUE(bar.m_dampingOn[0]);
  EXPECT_EQ(bar.m_dampingPeriod[0], 300.0);
}

TEST_F(ThresholdSettingsTest, ADualThresholdStartsFromTheScaleAndOkWritesBothThresholds) {
  bar.m_thresholdType = 0;
  // Switched on beforehand, so that finding it off at the end proves that OK cleared it.
  bar.SetDampingEnabled(2, true);
  bar.SetDampingPeriod(2, 4.0);
  CThresholdSettings dialog(&bar);
  const INT_PTR result = Run(dialog, CThresholdSettings::IDD, [&](HWND hwnd) {
    EXPECT_FALSE(Enabled(hwnd, CThresholdSettings::kSecondValueId));
    Click(hwnd, CThresholdSettings::kDualId);
    EXPECT_EQ(DialogItemText(hwnd, CThresholdSettings::kFirstValueId), u"-20");
    EXPECT_EQ(DialogItemText(hwnd, CThresholdSettings::kSecondValueId), u"80");
    EXPECT_EQ(DialogItemText(hwnd, CThresholdSettings::kFirstLabelId), Text(2279));
    EXPECT_FALSE(Enabled(hwnd, CThresholdSettings::kLaggedId));
    // Drawn before the edits and OK, so the picture shows the dual layout with its starting
    // values.
    RenderProbe probe(hwnd, "threshold_settings");
    SetItem(hwnd, CThresholdSettings::kFirstValueId, u"10");
    SetItem(hwnd, CThresholdSettings::kSecondValueId, u"30");
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  // Dual is not a type of its own: the instrument stays on the manual type and a separate flag
  // marks the second threshold.
  EXPECT_EQ(bar.m_thresholdType, 1);
  EXPECT_TRUE(bar.m_dualThreshold);
  EXPECT_EQ(bar.m_threshold1, 10.0);
  EXPECT_EQ(bar.m_threshold2, 30.0);
  EXPECT_FALSE(bar.m_dampingOn[1]);  // the second input's damping is always off after OK
  EXPECT_FALSE(bar.m_dampingOn[0]);
}

TEST_F(ThresholdSettingsTest, SwitchingFromADynamicTypeToManualEmptiesTheLagTime) {
  bar.m_thresholdType = 3;
  bar.m_period = 12;
  bar.m_lagValue = 5;
  CThresholdSettings dialog(&bar);
  Run(dialog, CThresholdSettings::IDD, [&](HWND hwnd) {
    // For a dynamic type the first field holds the period, not a level.
    EXPECT_EQ(DialogItemText(hwnd, CThresholdSettings::kFirstValueId), u"12");
    EXPECT_EQ(DialogItemText(hwnd, CThresholdSettings::kFirstLabelId), Text(2278));
    ::CheckRadioButton(hwnd, CThresholdSettings::kManualId, CThresholdSettings::kDynamicDownId, CThresholdSettings::kManualId);
    // CheckRadioButton only moves the marks; the click is what makes the dialog switch its fields.
    Click(hwnd, CThresholdSettings::kManualId);
    // The 12 of the dynamic type is not carried over as a threshold.
    EXPECT_EQ(DialogItemText(hwnd, CThresholdSettings::kFirstValueId), u"0");
    EXPECT_EQ(DialogItemText(hwnd, CThresholdSettings::kSecondValueId), u"");
    EXPECT_FALSE(Enabled(hwnd, CThresholdSettings::kSecondValueId));
  });
}

}  // namespace

namespace {

class SelectArrayItemTest : public SoundDialogTest {};

TEST_F(SelectArrayItemTest, TheListHoldsTheAlgorithmsItemsAndOkGivesTheChosenOne) {
  CSelectArrayItem dialog(nullptr, 62, 0);  // four items a sample
  // Goes in as the item selected at the start and comes back as the chosen one, counted from 0.
  dialog.Items[0] = 2;
  dialog.Channel = 101;
  const INT_PTR result = Run(dialog, CSelectArrayItem::IDD, [&](HWND hwnd) {
    HWND list = ::GetDlgItem(hwnd, CSelectArrayItem::kListId);
    EXPECT_EQ(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 4);
    // Starting at -1 searches from the top of the list, so the answer is the first selected row.
    EXPECT_EQ(::SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
    LVITEM state{};
    // The list changes only the state bits named in the mask; with an empty mask the selection
    // would not move.
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    ::SendMessage(list, LVM_SETITEMSTATE, 3, LPARAM(&state));
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.Items[0], 3);
}

}  // namespace
