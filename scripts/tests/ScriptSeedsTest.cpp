#include <gtest/gtest.h>

#include "ScriptFixtures.h"
#include "acquisition/CVirtChannel.h"

using namespace scripttest;

namespace {

// The seeds of an activity go into the working session settings and come
// back from the stored session's settings.
class ScriptSeedsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ScriptSpec spec;
    spec.activities = {{1, 10.0f, 1}, {2, 10.0f, 1}};
    spec.steps = {{1, 1, 10.0f}, {2, 1, 10.0f}};
    WriteScript(spec);
    settings_ = testenv::MakeDatabase("Settings.emp", testenv::DataRoot() / "SettingsTemp.dat");
    auto channel = std::make_unique<CVirtChannel>(101u, 64u, 0, 0,
                                                  std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings()),
                                                  u"stimulus", 0, 0);
    ASSERT_TRUE(set_.AddVirtChannel(channel));
    window_ = std::make_unique<FakeWindow>(set_);
    window_->seededChannel = 101;
    protocol_ = std::make_unique<CProtocol>(window_.get());
    protocol_->LoadScript(nullptr, false);
    ASSERT_TRUE(protocol_->IsLoaded());
    protocol_->SetCurrentActivity(2);
  }
  CChannelSet set_;
  CString settings_;
  std::unique_ptr<FakeWindow> window_;
  std::unique_ptr<CProtocol> protocol_;
};

TEST_F(ScriptSeedsTest, SavingTwiceUpdatesTheSameRowAndReviewRestoresIt) {
  window_->seed = 77;
  ASSERT_TRUE(protocol_->SaveActivitySeeds());
  window_->seed = 88;
  ASSERT_TRUE(protocol_->SaveActivitySeeds());
  std::vector<std::tuple<int, int, int>> rows;
  testenv::ForEachFixtureRow<CRecVCSeeds>(settings_, [&](CRecVCSeeds& r) {
    rows.emplace_back(r.ActivityNumber, r.VChannelNumber, r.Seed);
  });
  EXPECT_EQ(rows, (std::vector<std::tuple<int, int, int>>{{2, 101, 88}}));
  EXPECT_EQ(testenv::CountRows(settings_, _T("SELECT * FROM ScreenSeeds")), 1);

  // The stored session's settings give the channel its seed again.
  StoreSessionCopy({});
  std::filesystem::copy_file(testenv::DataRoot() / "SettingsTemp.dat", SessionFolder() / "Settings.dat");
  set_.FindVirtChannel(101)->pendingSettings.reset();
  ASSERT_TRUE(protocol_->RestoreActivitySeeds());
  ASSERT_NE(set_.FindVirtChannel(101)->pendingSettings, nullptr);
  EXPECT_FLOAT_EQ(set_.FindVirtChannel(101)->pendingSettings->InputMin, 88.0f);
}

TEST_F(ScriptSeedsTest, MissingSessionSettingsAreReported) {
  g_nCurrentSessionID = 99;
  testenv::MessageLog log;
  EXPECT_FALSE(protocol_->RestoreActivitySeeds());
  ASSERT_FALSE(log.texts.empty());
  EXPECT_NE(log.texts.back().Find(_T("Sess0099")), -1);
}

}  // namespace
