// Session settings of a loaded channel set: the 1460-byte block from a
// settings file, its bands, and which files may name unknown channels.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

#include "ChannelSetFiles.h"
#include "acquisition/CDBChannelSet.h"
#include "db/ProgramObjects.h"

namespace acqtest {
namespace {

using Block = std::array<uint8_t, sizeof(TVirtChannelSettings)>;

// Checks how the session settings in one file are laid over the channels of another. A test writes
// channels to the set file and settings, bands and constants to the working copy; Load then stamps
// and loads them, so the rows must be there before it. Put lays a typed value at a byte offset, to
// build the block a loaded channel is compared with. Later tests store an edited block, which
// waits beside the running one, or sync the constants back into the settings file.
template <class T>
void Put(Block& block, size_t offset, T value) {
  std::memcpy(block.data() + offset, &value, sizeof value);
}

class ChannelSettings : public ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    responder.OnMessageBox(u"", IDOK);
  }
  // The fixed values differ from field to field, so two fields loaded into each other's place show
  // up in the byte comparison.
  static void AddSettingsRow(const CString& file, int channel, float constant, const TCHAR* unit,
                             short averaging = 2) {
    AddRow<CRecVCSettings>(file, [&](CRecVCSettings& r) {
      r.VChannelNumber = short(channel);
      r.Constant2 = constant;
      r.Ripple = 0.5f;
      r.Damping = 0.25f;
      r.NumberOfFilterCoefficients = -3;
      r.InputMin = -10.0f;
      r.InputMax = 10.0f;
      r.OutputMin = 1.0f;
      r.OutputMax = 2.0f;
      r.OutputUnit = unit;
      r.TimePeriod = 3.0f;
      r.LowCutoffFrequency = 4.0f;
      r.HighCutoffFrequency = 40.0f;
      r.Order = 6;
      r.Coefficient1 = 1.5f;
      r.Coefficient2 = 2.5f;
      r.AveragingFactor = averaging;
      r.Option = 7;
      r.Type = 8;
    });
  }
  // Loads the set with the working copy as it stands.
  void Load(CDBChannelSet& set) {
    StampFiles();
    ASSERT_TRUE(set.LoadChannels(setPath, false));
  }
};

TEST_F(ChannelSettings, TheBlockMatchesTheGoldenBytes) {
  AddVirtual({.number = 101, .algorithm = 82, .settings = true});
  AddSettingsRow(workingCopy, 101, 4.0f, _T("microvoltsXYZ"));
  AddBand(workingCopy, 101, 82, 1, 8.0f, 12.0f, 1.0f, false);
  AddBand(workingCopy, 101, 82, 2, 12.0f, 15.0f, 0.5f, false);
  AddBand(workingCopy, 101, 82, 33, 1.0f, 2.0f, 3.0f, false);  // beyond the block's bands: skipped
  CDBChannelSet set;
  Load(set);

  // Zeroed first, so bytes that no Put reaches must be zero in the loaded block too, such as 65 to
  // 67 before the float at 68.
  Block golden{};
  Put(golden, 0, 0.5f);
  Put(golden, 4, 0.25f);
  Put(golden, 8, int32_t(-3));
  Put(golden, 12, -10.0f);
  Put(golden, 16, 10.0f);
  Put(golden, 20, 1.0f);
  Put(golden, 24, 2.0f);
  const std::u16string unit = u"microvolts";  // cut at ten characters
  // Ten characters take 20 bytes, 28 to 47; the zeros from 48 end the string before the next field
  // at 52.
  std::memcpy(golden.data() + 28, unit.data(), unit.size() * 2);
  Put(golden, 52, 3.0f);
  Put(golden, 56, 4.0f);
  Put(golden, 60, 40.0f);
  Put(golden, 64, uint8_t(6));
  Put(golden, 68, 1.5f);
  Put(golden, 72, 2.5f);
  Put(golden, 76, int32_t(2));
  Put(golden, 80, uint8_t(7));
  Put(golden, 81, uint8_t(8));
  Put(golden, 82, uint8_t(1));  // changed: the library rebuilds its state
  // Three arrays of 32 floats, 128 bytes apart: lower limits from 84, upper limits from 212 and
  // the third value from 340. The lower limit of band n lies at 84 + 4 * (n - 1), so band 33 would
  // land on 212, the upper limit of band 1.
  Put(golden, 84, 8.0f);
  Put(golden, 88, 12.0f);
  Put(golden, 212, 12.0f);
  Put(golden, 216, 15.0f);
  Put(golden, 340, 1.0f);
  Put(golden, 344, 0.5f);

  const CVirtChannel* channel = set.FindVirtChannel(101);
  ASSERT_NE(channel->settings, nullptr);
  Block actual;
  std::memcpy(actual.data(), channel->settings.get(), actual.size());
  for (size_t i = 0; i < actual.size(); ++i) ASSERT_EQ(actual[i], golden[i]) << "byte " << i;
  // Constant2 has no place in the block and goes to the channel itself.
  EXPECT_FLOAT_EQ(channel->settableValue, 4.0f);
}

TEST_F(ChannelSettings, SelectionsOfAlgorithm87AreClearedThenTaken) {
  AddVirtual({.number = 101, .algorithm = 87, .settings = true});
  AddSettingsRow(workingCopy, 101, 0.0f, _T("Hz"));
  AddBand(workingCopy, 101, 87, 3, 0, 0, 0, true);
  AddBand(workingCopy, 101, 87, 248, 0, 0, 0, true);
  AddBand(workingCopy, 101, 87, 249, 0, 0, 0, true);  // beyond the selections: skipped
  CDBChannelSet set;
  Load(set);
  const TVirtChannelSettings& block = *set.FindVirtChannel(101)->settings;
  // Rows count from 1 and the array from 0: row 3 sets entry 2 and row 248 the last entry, 247.
  for (int i = 0; i < 248; ++i) EXPECT_EQ(block.OptionSelection[i], i == 2 || i == 247 ? 1 : 0) << i;
}

TEST_F(ChannelSettings, AChannelWithoutBlockTakesOnlyItsConstant) {
  AddVirtual({.number = 101, .constant2 = 1.0f});
  AddSettingsRow(workingCopy, 101, 6.0f, _T("uV"));
  // The set file decides which constants exist; the working copy only replaces their values, here
  // 1 with 9.
  AddConstant(setPath, 501, 1.0f);
  AddConstant(workingCopy, 501, 9.0f);
  AddConstant(workingCopy, 502, 9.0f);  // a constant the set lacks: skipped
  CDBChannelSet set;
  Load(set);
  EXPECT_EQ(set.FindVirtChannel(101)->settings, nullptr);
  EXPECT_FLOAT_EQ(set.FindVirtChannel(101)->settableValue, 6.0f);
  EXPECT_FLOAT_EQ(set.FindConstant(501)->value, 9.0f);
  EXPECT_EQ(set.FindConstant(502), nullptr);
}

TEST_F(ChannelSettings, OnlyTheWorkingCopyMayNameUnknownChannels) {
  AddVirtual({.number = 101, .settings = true});
  AddSettingsRow(workingCopy, 101, 1.0f, _T("uV"));
  AddSettingsRow(workingCopy, 150, 1.0f, _T("uV"));
  CDBChannelSet set;
  Load(set);
  EXPECT_FLOAT_EQ(set.FindVirtChannel(101)->settableValue, 1.0f);

  // The same unknown channel 150, now in a settings file that is not the working copy, makes the
  // load fail. The request count shows that it fails without a message.
  const CString session = CopyTemplate("Settings.emp", "Settings.dat");
  AddSettingsRow(session, 150, 1.0f, _T("uV"));
  StampSettings(session);
  const size_t before = responder.Requests().size();
  EXPECT_FALSE(set.LoadChannelSettings(session, false));
  EXPECT_EQ(responder.Requests().size(), before);
}

TEST_F(ChannelSettings, DroppingPendingSettingsLeavesTheBlockUnmarked) {
  AddVirtual({.number = 101, .settings = true});
  AddSettingsRow(workingCopy, 101, 1.0f, _T("uV"));
  CDBChannelSet set;
  Load(set);
  CVirtChannel& channel = *set.FindVirtChannel(101);
  // Storing puts a block in waiting. The reload with true must drop it together with its pending
  // mark, or the next step would take the old edit.
  ASSERT_TRUE(set.StoreVirtChannelSettings(101, *channel.settings));
  ASSERT_TRUE(set.LoadChannelSettings(workingCopy, true));
  EXPECT_EQ(channel.settings->SettingsChanged, 0);
  EXPECT_EQ(channel.pendingSettings, nullptr);
  EXPECT_EQ(channel.settingsPending, 0);
  TVirtChannelView view;
  ASSERT_TRUE(set.FindVirtChannel(101, view));
  EXPECT_FALSE(view.bSettingsEdited) << "the reloaded settings are no edit";
}

// A running channel takes an edited block at its next step; the block stays
// known as edited, so that the working settings copy is still written from
// it after the step.
TEST_F(ChannelSettings, AnEditedBlockStaysKnownAfterTheChannelTookIt) {
  AddVirtual({.number = 101, .settings = true});
  AddSettingsRow(workingCopy, 101, 1.0f, _T("uV"));
  CDBChannelSet set;
  Load(set);
  // A copy, so that the edit reaches the channel only through the store. The row gave 4 as the low
  // cutoff, so the 9 read at the end comes from this edit.
  TVirtChannelSettings block = *set.FindVirtChannel(101)->settings;
  block.LowCutoffFrequency = 9.0f;
  ASSERT_TRUE(set.StoreVirtChannelSettings(101, block));
  CVirtChannel& channel = *set.FindVirtChannel(101);
  channel.Compute(false);
  EXPECT_EQ(channel.settingsPending, 0) << "the step took the block";
  TVirtChannelView view;
  ASSERT_TRUE(set.FindVirtChannel(101, view));
  ASSERT_TRUE(view.bSettingsEdited);
  ASSERT_NE(view.pEditedSettings, nullptr);
  EXPECT_FLOAT_EQ(view.pEditedSettings->LowCutoffFrequency, 9.0f);
}

TEST_F(ChannelSettings, SyncGeneralConstantsRewritesConstant2) {
  // SyncGeneralConstants is given only the settings file and finds the channels' inputs through
  // the set file named here.
  Program().m_strCurrentChannelSetFile = _T("set.chs");
  AddConstant(setPath, 501, 1.0f);
  // Input 501 is the general constant, so the Constant2 of 101 goes from 1 to 7.5; 102 has the
  // physical input 3 and keeps its 4.
  AddVirtual({.number = 101, .input2 = 501, .settings = true});
  AddVirtual({.number = 102, .input2 = 3, .constant2 = 4.0f, .settings = true});
  AddConstant(workingCopy, 501, 7.5f);
  AddSettingsRow(workingCopy, 101, 1.0f, _T("uV"));
  AddSettingsRow(workingCopy, 102, 4.0f, _T("uV"));
  CDBChannelSet set;
  Load(set);

  ASSERT_TRUE(set.SyncGeneralConstants(workingCopy, nullptr));
  EXPECT_FLOAT_EQ(set.FindConstant(501)->value, 7.5f);
  std::map<int, float> constants;
  {
    // A connection of its own reads the file back, so the check covers what was written and not
    // what the set holds in memory.
    CADODatabase database;
    ASSERT_TRUE(database.Open(workingCopy));
    CRecVCSettings row(&database);
    row.OpenTable(CADORecordset::openTable, true);
    for (row.MoveFirst(); !row.IsEOF(); row.MoveNext()) constants[row.VChannelNumber] = row.Constant2;
  }
  EXPECT_FLOAT_EQ(constants[101], 7.5f);
  EXPECT_FLOAT_EQ(constants[102], 4.0f);
}

TEST_F(ChannelSettings, SyncGeneralConstantsLeavesSetsWithoutConstantInputsAlone) {
  Program().m_strCurrentChannelSetFile = _T("set.chs");
  // Input 3 is physical, so there is no constant to write and the sync can end early with success.
  AddVirtual({.number = 101, .input2 = 3});
  CDBChannelSet set;
  Load(set);
  // The settings file is not even opened.
  EXPECT_TRUE(set.SyncGeneralConstants(g_strDataRoot + _T("\\missing.dat"), nullptr));
  // The set file is needed even to find that out, so a name that cannot be opened fails with text
  // 189 and the name.
  Program().m_strCurrentChannelSetFile = _T("none.chs");
  EXPECT_FALSE(set.SyncGeneralConstants(workingCopy, nullptr));
  EXPECT_EQ(responder.Requests().back().text, std::u16string(LoadLangString(189).GetString()) + u"none.chs");
}

}  // namespace
}  // namespace acqtest
