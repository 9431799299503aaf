// The virtual-channel settings editor over a channel-set file, its working
// copy "SettingsTemp.dat" and the running channel set: channels written the
// same way into all three, the editor run with a driver, and what the
// running set and the message boxes hold afterwards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingsColumns.h"
#include "db/ProgramObjects.h"
#include "dialogs/CVCSettings.h"
#include "scripts/SessionEventStore.h"

namespace vcsettingstest {

using namespace dialogtest;

struct Channel {
  int number;
  int algorithm;
  int group;
  TVirtChannelSettings block = NewVirtChannelSettings();
  int input1 = 1;
  int16_t outputRate = 0;
};

class VCSettings : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    g_bODMultiSetting = false;
    ClearMultiSettingsList();
  }
  void TearDown() override {
    ClearMultiSettingsList();
    ChannelSetFilesTest::TearDown();
  }

  // The channel in the channel-set file, in the working copy and in the
  // running set, with the same settings everywhere.
  void Add(const Channel& c, bool inOriginal = true) {
    if (inOriginal) {
      AddVirtual({c.number, c.algorithm});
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

  CDBChannelSet set;
  std::unique_ptr<CVCSettings> dialog;
  bool stamped = false;
};

}  // namespace vcsettingstest
