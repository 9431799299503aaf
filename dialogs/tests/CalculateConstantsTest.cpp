// The threshold calculation dialog over a channel-set file, the working
// settings copy and a stand-in for the running script whose outputs follow
// the thresholds by a rule per channel.
#include <gtest/gtest.h>

#include <map>

#include "DialogTestSupport.h"
#include "ScrollRepaint.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/Formatting.h"
#include "datafiles/RecordLoops.h"
#include "db/ProgramObjects.h"
#include "dialogs/CCalculateConstants.h"
#include "dialogs/CInputString.h"
#include "scripts/ThresholdSearch.h"

namespace {

using namespace dialogtest;

// Channel 101 gives a fifth of its threshold; 102 is stuck at 10.
class ScriptStandIn : public IRunningProtocol {
 public:
  float GetChannelCurrentValue(int channel) override {
    const float c = thresholds.count(channel) ? thresholds[channel] : 10.0f;
    return channel == 101 ? 0.2f * c : 10.0f;
  }
  void SetVirtChannelConstant(int channel, float value) override { thresholds[channel] = value; }
  void ReprocessToCurrentTime() override { ++reprocessed; }
  std::map<int, float> thresholds;
  int reprocessed = 0;
};

class CalculateConstants : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    // The question before the searches: its text up to the count.
    responder.OnMessageBox(Text(629).substr(0, 7), IDYES);
    responder.OnMessageBox(u"", IDOK);
    struct Channel {
      int number, algorithm, option;
      float threshold;
    };
    for (const Channel channel : {Channel{101, 12, 1, 10.0f}, {102, 12, 1, 20.0f}, {103, 12, 2, 30.0f}, {104, 5, 0, 40.0f}}) {
      AddVirtual({.number = channel.number, .algorithm = channel.algorithm});
      acqtest::AddRow<CRecVCSettings>(workingCopy, [&](CRecVCSettings& r) {
        r.VChannelNumber = short(channel.number);
        r.AlgorithmID = BYTE(channel.algorithm);
        r.Option = BYTE(channel.option);
        r.Constant2 = channel.threshold;
      });
    }
    StampFiles();
    script.thresholds = {{101, 10.0f}, {102, 20.0f}};
  }

  INT_PTR Run(const std::function<void(HWND)>& drive) {
    CCalculateConstants dialog(nullptr);
    dialog.m_pProtocol = &script;
    responder.OnDialog(CInputString::IDD, [&](HWND input) -> win32::ModalAnswer {
      ::SetDlgItemText(input, CInputString::kEditId, typed.c_str());
      Click(input, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(CCalculateConstants::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      if (dialog.ContinueModal()) Click(hwnd, IDCANCEL);
      return std::nullopt;
    });
    shown = responder.Requests().size();
    return dialog.DoModal();
  }
  static void Check(HWND hwnd, int row, bool checked = true) {
    LVITEM item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    ::SendDlgItemMessage(hwnd, CCalculateConstants::kListId, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
  }
  void Desire(HWND hwnd, int row, const char16_t* value) {
    typed = value;
    ClickRow(hwnd, CCalculateConstants::kListId, row, true);
  }
  // The message boxes shown since the dialog opened.
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    const auto requests = responder.Requests();
    for (size_t i = shown; i < requests.size(); ++i)
      if (requests[i].kind == win32::ModalKind::MessageBox) texts.push_back(requests[i].text);
    return texts;
  }
  std::map<int, float> StoredThresholds() {
    std::map<int, float> stored;
    CADODatabase database;
    EXPECT_TRUE(database.Open(workingCopy));
    CRecVCSettings rows(&database);
    EXPECT_TRUE(OpenRecordQuery(rows, _T("SELECT * FROM VCSettings"), true));
    ForEachRow(rows, [&] {
      stored[rows.VChannelNumber] = rows.Constant2;
      return true;
    });
    return stored;
  }
  static std::u16string With(int text, const char16_t* insert) {
    CString formatted;
    formatted.Format(LoadLangString(text).GetString(), insert);
    return formatted.GetString();
  }

  ScriptStandIn script;
  std::u16string typed;
  size_t shown = 0;
};

TEST_F(CalculateConstants, FoundThresholdsAreStoredAndTheRestPutBack) {
  const INT_PTR result = Run([&](HWND hwnd) {
    ASSERT_EQ(::SendDlgItemMessage(hwnd, CCalculateConstants::kListId, LVM_GETITEMCOUNT, 0, 0), 2) << "option 2 is not listed";
    EXPECT_EQ(RowText(hwnd, CCalculateConstants::kListId, 0, CCalculateConstants::kChannelColumn), u"V 1");
    EXPECT_EQ(RowText(hwnd, CCalculateConstants::kListId, 1, CCalculateConstants::kThresholdColumn), u"20.000");
    EXPECT_EQ(RowText(hwnd, CCalculateConstants::kListId, 0, CCalculateConstants::kFinalColumn), u"2.000");
    Desire(hwnd, 0, u"30");  // not checked yet
    EXPECT_EQ(RowText(hwnd, CCalculateConstants::kListId, 0, CCalculateConstants::kDesiredColumn), u"");
    Check(hwnd, 0);
    Check(hwnd, 1);
    Desire(hwnd, 0, u"120");  // out of range
    Desire(hwnd, 0, u"30");
    Desire(hwnd, 1, u"50");
    Click(hwnd, CCalculateConstants::kCalculateId);
    // Within 0.5 % of 30 after halving the steps down from 100.
    EXPECT_EQ(RowText(hwnd, CCalculateConstants::kListId, 0, CCalculateConstants::kThresholdColumn), u"150.625");
    EXPECT_EQ(RowText(hwnd, CCalculateConstants::kListId, 0, CCalculateConstants::kFinalColumn), u"30.125");
    EXPECT_EQ(RowText(hwnd, CCalculateConstants::kListId, 1, CCalculateConstants::kThresholdColumn), u"20.000") << "not found: unchanged";
    Picture picture(hwnd, "dialogs_CalculateConstants");
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  CString outOfRange;
  outOfRange.Format(LoadLangString(267).GetString(), 100.0);
  CString question;
  question.Format(LoadLangString(629).GetString(), 2);
  const std::vector<std::u16string> expected = {Text(627), outOfRange.GetString(), question.GetString(),
                                                With(630, u"virtual")};
  EXPECT_EQ(Boxes(), expected);
  const std::map<int, float> stored = StoredThresholds();
  EXPECT_FLOAT_EQ(stored.at(101), 150.625f);
  EXPECT_FLOAT_EQ(stored.at(102), 20.0f);
  EXPECT_FLOAT_EQ(script.thresholds[101], 150.625f);
  EXPECT_FLOAT_EQ(script.thresholds[102], 20.0f) << "the failed search's last trial is put back";
}

TEST_F(CalculateConstants, CancelPutsBackTheThresholdsTheSearchesSet) {
  int searched = 0;
  const INT_PTR result = Run([&](HWND hwnd) {
    Check(hwnd, 0);
    Desire(hwnd, 0, u"30");
    Click(hwnd, CCalculateConstants::kCalculateId);
    EXPECT_FLOAT_EQ(script.thresholds[101], 150.625f);
    searched = script.reprocessed;
    Click(hwnd, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FLOAT_EQ(script.thresholds[101], 10.0f);
  EXPECT_FLOAT_EQ(StoredThresholds().at(101), 10.0f) << "the working copy is not touched";
  EXPECT_EQ(script.reprocessed, searched + 1);
}

TEST_F(CalculateConstants, ARowCheckedAgainIsSearchedForItsNewDesiredValue) {
  Run([&](HWND hwnd) {
    Check(hwnd, 0);
    Desire(hwnd, 0, u"30");
    Click(hwnd, CCalculateConstants::kCalculateId);
    ASSERT_EQ(RowText(hwnd, CCalculateConstants::kListId, 0, CCalculateConstants::kFinalColumn), u"30.125");
    Check(hwnd, 0, false);
    Click(hwnd, CCalculateConstants::kCalculateId);  // clears the unchecked row's desired value
    Check(hwnd, 0);
    Desire(hwnd, 0, u"20");
    Click(hwnd, CCalculateConstants::kCalculateId);
    const double output = StringToDouble(
        CString(RowText(hwnd, CCalculateConstants::kListId, 0, CCalculateConstants::kFinalColumn).c_str()));
    EXPECT_NEAR(output, 20.0, 0.1);
  });
}

TEST_F(CalculateConstants, CalculatingWithoutADesiredValueOrAnyRowIsRefused) {
  Run([&](HWND hwnd) {
    Click(hwnd, CCalculateConstants::kCalculateId);
    Check(hwnd, 1);
    Click(hwnd, CCalculateConstants::kCalculateId);
  });
  const std::vector<std::u16string> expected = {Text(632), With(628, u"virtual")};
  EXPECT_EQ(Boxes(), expected);
  EXPECT_EQ(script.reprocessed, 0);
}

// The whole dialog is drawn anew at once as its list scrolls.
TEST_F(CalculateConstants, TheListIsRedrawnAtOnceAsItScrolls) {
  for (int number = 105; number <= 124; ++number) {
    AddVirtual({.number = number, .algorithm = 12});
    acqtest::AddRow<CRecVCSettings>(workingCopy, [&](CRecVCSettings& r) {
      r.VChannelNumber = short(number);
      r.AlgorithmID = 12;
      r.Option = 1;
    });
  }
  StampFiles();
  Run([](HWND hwnd) {
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(hwnd, ::GetDlgItem(hwnd, CCalculateConstants::kListId), POINT{2, 2}));
  });
}

}  // namespace
