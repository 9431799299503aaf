// The virtual-channel settings editor over a channel-set file, its working
// copy "SettingsTemp.dat" and the running channel set: channels written the
// same way into all three, the editor run with a driver, and what the
// running set and the message boxes hold afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/ChannelLabels.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/SettingsColumns.h"
#include "db/ProgramObjects.h"
#include "dialogs/CVCSettings.h"
#include "datafiles/SessionEventStore.h"

namespace vcsettingstest {

using namespace dialogtest;

struct Channel {
  int number;
  int algorithm;
  int group;
  TVirtChannelSettings block = NewVirtChannelSettings();
  int input1 = 1;
  int16_t outputRate = 0;
  int input2 = 0;
};

class VCSettings : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    g_bODMultiSetting = false;
    g_bSuppressSettingsReplay = false;
    acq::Acquisition().m_values.applyRecordedChanges = false;
    ClearMultiSettingsList();
  }
  void TearDown() override {
    ZScoreTwoSiteMode = false;
    ClearMultiSettingsList();
    ChannelSetFilesTest::TearDown();
  }

  // The channel in the channel-set file, in the working copy and in the
  // running set, with the same settings everywhere.
  void Add(const Channel& c, bool inOriginal = true) {
    if (inOriginal) {
      acqtest::AddRow<CRecVirtChan>(setPath, [&](CRecVirtChan& r) {
        r.VChannelNumber = short(c.number);
        r.AlgorithmID = BYTE(c.algorithm);
        r.Input1 = short(c.input1);
        r.Input2 = short(c.input2);
        r.Description = _T("virtual");
      });
      acqtest::AddRow<CRecAlgSettings>(setPath, [&](CRecAlgSettings& r) {
        r.VChannelNumber = short(c.number);
        r.SettingGroup = BYTE(c.group);
      });
    }
    AddSettingsRow(workingCopy, c);
    auto channel = std::make_unique<CVirtChannel>(uint32_t(c.number), uint32_t(c.algorithm), c.input1, 0,
                                                  std::make_unique<TVirtChannelSettings>(c.block), u"v",
                                                  c.outputRate, 0);
    ASSERT_TRUE(set.AddVirtChannel(channel));
    // The rate a running set works out when it starts.
    set.FindVirtChannel(c.number)->rate = uint32_t(c.outputRate);
  }

  static void AddSettingsRow(const CString& file, const Channel& c) {
    acqtest::AddRow<CRecVCSettings>(file, [&](CRecVCSettings& r) {
      CopyNumericSettingsColumns(c.block, r);
      r.VChannelNumber = short(c.number);
      r.OutputUnit = CString(c.block.OutputUnit);
      r.AlgorithmID = BYTE(c.algorithm);
      r.SettingGroup = BYTE(c.group);
    });
  }

  // Runs the editor; drive works it while it is open, then it is closed.
  INT_PTR Run(const std::function<void(HWND)>& drive, int openMode = CVCSettings::kFromReview) {
    // The version blocks go on once every row is in.
    if (!stamped) StampFiles();
    stamped = true;
    dialog = std::make_unique<CVCSettings>(nullptr, openMode, -1, &set, false);
    // One rule per run: the rule holds this run's driver.
    responder.OnDialog(
        CVCSettings::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          drive(hwnd);
          if (dialog->ContinueModal()) Click(hwnd, IDOK);
          // A refused value keeps the editor open once.
          if (dialog->ContinueModal()) ClickButton(hwnd, IDCANCEL);
          return std::nullopt;
        },
        1);
    return dialog->DoModal();
  }

  TVirtChannelSettings BlockOf(int number) {
    TVirtChannelSettings block = NewVirtChannelSettings();
    int algorithm = 0;
    EXPECT_TRUE(set.GetVirtChannelSettings(number, block, algorithm));
    return block;
  }

  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const auto& request : responder.Requests()) {
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    }
    return texts;
  }

  // One page of a setting group: the block the channel keeps in the files
  // and the running set, what the user does on the page, and what comes of
  // it.
  struct PageCase {
    const char* what;
    int algorithm = 0;
    int group = 0;
    int input1 = 1;
    int input2 = 0;
    int16_t rate = 0;
    std::function<void(TVirtChannelSettings&)> stored = [](TVirtChannelSettings&) {};
    std::function<void(HWND)> act = [](HWND) {};
    std::u16string refusal{};  // part of the warning; empty: accepted
    std::function<void(const TVirtChannelSettings&)> written = [](const TVirtChannelSettings&) {};
  };

  // The cases' channels are numbered from 101 in table order. A refused
  // page leaves the running set as it was; an accepted one is saved into
  // the channel-set file too.
  void RunPages(const std::vector<PageCase>& cases, int openMode = CVCSettings::kFromReview) {
    for (size_t i = 0; i < cases.size(); ++i) {
      Channel channel{101 + int(i), cases[i].algorithm, cases[i].group};
      channel.input1 = cases[i].input1;
      channel.outputRate = cases[i].rate;
      channel.input2 = cases[i].input2;
      cases[i].stored(channel.block);
      Add(channel);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
      const PageCase& c = cases[i];
      SCOPED_TRACE(c.what);
      const int number = 101 + int(i);
      const TVirtChannelSettings before = BlockOf(number);
      const size_t shown = Messages().size();
      responder.OnMessageBox(Text(2323), IDNO);
      responder.OnMessageBox(u"", IDOK);
      Run(
          [&](HWND hwnd) {
            ClickRow(hwnd, CVCSettings::kList, RowOf(hwnd, number));
            c.act(hwnd);
            Click(hwnd, CVCSettings::kApply);
            if (c.refusal.empty()) {
              Click(hwnd, CVCSettings::kSaveOriginal);
            } else {
              ClickButton(hwnd, IDCANCEL);
            }
          },
          openMode);
      const std::vector<std::u16string> messages = Messages();
      const TVirtChannelSettings after = BlockOf(number);
      if (!c.refusal.empty()) {
        ASSERT_GT(messages.size(), shown);
        EXPECT_NE(messages[shown].find(c.refusal), std::u16string::npos);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "a refused page stores nothing";
        continue;
      }
      EXPECT_EQ(messages.size(), shown) << "accepted without a warning";
      c.written(after);
      dialog.reset();
      EXPECT_TRUE(SameScalars(SavedBlock(number), after)) << "the channel-set file holds the page";
    }
  }

  static int RowOf(HWND hwnd, int number) {
    const std::u16string label = u"V " + std::u16string(CString(std::to_string(number - 100).c_str()).GetString());
    const int rows = int(SendDlgItemMessage(hwnd, CVCSettings::kList, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      if (RowText(hwnd, CVCSettings::kList, row, 0) == label) return row;
    }
    return -1;
  }

  static bool SameScalars(const TVirtChannelSettings& a, const TVirtChannelSettings& b) {
    TVirtChannelSettings left{}, right{};
    CopyNumericSettingsColumns(a, left);
    CopyNumericSettingsColumns(b, right);
    return std::memcmp(&left, &right, sizeof left) == 0;
  }

  TVirtChannelSettings SavedBlock(int number) {
    TVirtChannelSettings block{};
    CADODatabase file;
    EXPECT_TRUE(file.Open(setPath));
    CRecAlgSettings row(&file);
    CString sql;
    sql.Format(_T("SELECT * FROM AlgorithmSettings WHERE VChannelNumber = %d"), number);
    EXPECT_TRUE(row.Open(CADORecordset::openQuery, sql, true));
    CopyNumericSettingsColumns(row, block);
    row.Close();
    file.Close();
    return block;
  }

  CDBChannelSet set;
  std::unique_ptr<CVCSettings> dialog;
  bool stamped = false;
};

}  // namespace vcsettingstest
