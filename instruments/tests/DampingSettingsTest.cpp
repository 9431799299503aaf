// The damping settings dialog: its period checks, the precision of a
// numeric read-out, and the bar graph's settings command writing its row.
#include "instruments/CDampingSettings.h"

#include "ScreenFiles.h"
#include "SoundDialogSupport.h"
#include "instruments/CTextInstrument.h"
#include "dialogs/DialogItems.h"
#include "win32/Utf.h"

#include <string>

namespace {

using namespace sound_dialogs;

class DampingSettingsTest : public SoundDialogTest {
 protected:
  CTestHost host;
};

TEST_F(DampingSettingsTest, PeriodsOutsideTheirRangeAreRefusedAndZeroSwitchesDampingOff) {
  const CString refusal = FormatInserts(LoadLangString(1082), {u"0.1", u"300.0"});
  struct Case {
    const char16_t* period;
    bool accepted;
    bool on;
  } cases[] = {{u"0.05", false, false}, {u"300.5", false, false}, {u"0.1", true, true}, {u"0", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.period));
    CTestInstrument instrument(&host, 1, 5);
    instrument.SetDampingEnabled(1, true);
    instrument.SetDampingPeriod(1, 2.0);
    CDampingSettings dialog(&instrument);
    bool focused = false;
    const INT_PTR result = Run(dialog, CDampingSettings::IDD, [&](HWND hwnd) {
      EXPECT_EQ(DialogItemText(hwnd, CDampingSettings::kPeriod1Id), u"2");
      EXPECT_FALSE(Visible(hwnd, CDampingSettings::kPrecisionId));  // only the numeric read-out has decimals
      SetItem(hwnd, CDampingSettings::kPeriod1Id, c.period);
      Click(hwnd, IDOK);
      focused = ::GetFocus() == ::GetDlgItem(hwnd, CDampingSettings::kPeriod1Id);
    });
    ExpectOutcome(result, c.accepted ? u"" : refusal.GetString(), focused, MB_ICONINFORMATION);
    if (c.accepted) EXPECT_EQ(instrument.m_dampingOn[0] != 0, c.on);
  }
}

TEST_F(DampingSettingsTest, AZScoreRangeLiesOnBothSidesOfZeroWithinTwenty) {
  const std::u16string refusal = LoadLangString(6182).GetString();
  struct Case {
    const char16_t* upper;
    const char16_t* lower;
    bool accepted;
  } cases[] = {{u"5", u"0", false},     {u"0", u"-5", false}, {u"5", u"-20.5", false},
               {u"20.5", u"-5", false}, {u"20", u"-20", true}, {u"0.5", u"-0.5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.upper) + u" " + c.lower);
    CTestInstrument table(&host, 1, 40);
    table.m_threshold1 = -10.0;
    table.m_threshold2 = 10.0;
    CDampingSettings dialog(&table);
    bool focused = false;
    const INT_PTR result = Run(dialog, CDampingSettings::IDD, [&](HWND hwnd) {
      // The upper threshold comes first, each under its own name.
      char16_t caption[64] = {};
      ::GetWindowText(hwnd, caption, 64);
      EXPECT_EQ(std::u16string(caption), u"Ajustes del instrumento");
      EXPECT_EQ(DialogItemText(hwnd, CDampingSettings::kPeriod1LabelId), u"Umbral superior");
      EXPECT_EQ(DialogItemText(hwnd, CDampingSettings::kPeriod2LabelId), u"Umbral inferior");
      EXPECT_EQ(DialogItemText(hwnd, CDampingSettings::kPeriod1Id), u"10");
      EXPECT_EQ(DialogItemText(hwnd, CDampingSettings::kPeriod2Id), u"-10");
      EXPECT_TRUE(Visible(hwnd, CDampingSettings::kPeriod2Id));
      EXPECT_TRUE(Visible(hwnd, CDampingSettings::kPeriod2LabelId));
      SetItem(hwnd, CDampingSettings::kPeriod1Id, c.upper);
      SetItem(hwnd, CDampingSettings::kPeriod2Id, c.lower);
      Click(hwnd, IDOK);
      const HWND focus = ::GetFocus();
      focused = focus == ::GetDlgItem(hwnd, CDampingSettings::kPeriod1Id) ||
                focus == ::GetDlgItem(hwnd, CDampingSettings::kPeriod2Id);
    });
    ExpectOutcome(result, c.accepted ? u"" : refusal, focused, MB_ICONWARNING);
    EXPECT_EQ(table.m_threshold2 != 10.0, c.accepted) << "written only on OK";
    if (c.accepted) {
      EXPECT_EQ(table.m_threshold2, std::stod(win32::ToUtf8(c.upper))) << "the first field is the upper threshold";
      EXPECT_EQ(table.m_threshold1, std::stod(win32::ToUtf8(c.lower)));
    }
  }
}

TEST_F(DampingSettingsTest, ANumericReadOutGetsItsDecimalsFromTheSpin) {
  CTextInstrument numeric(&host, CTextInstrument::kNumeric);
  CDampingSettings dialog(&numeric);
  dialog.Precision = 3;
  const INT_PTR result = Run(dialog, CDampingSettings::IDD, [&](HWND hwnd) {
    EXPECT_TRUE(Visible(hwnd, CDampingSettings::kPrecisionId));
    EXPECT_EQ(DialogItemText(hwnd, CDampingSettings::kPrecisionId), u"3");
    ::SendDlgItemMessage(hwnd, CDampingSettings::kSpinId, UDM_SETPOS, 0, MAKELPARAM(5, 0));
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.Precision, 5);
}

}  // namespace
