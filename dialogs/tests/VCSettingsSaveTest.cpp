// Saving the settings editor's changes into the channel-set file as one
// transaction, and a channel the running set refuses.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "VCSettingsFixture.h"
#include "dialogs/CMultiBandSettings.h"

namespace vcsettingssavetest {

using namespace vcsettingstest;

std::string Bytes(const CString& path) {
  std::ifstream file(win32::NativePath(path.GetString()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Execute(const CString& path, const char16_t* sql) {
  CADODatabase file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_TRUE(file.Execute(sql));
  file.Close();
}

// A multi-band channel whose page and band table were both changed: the
// band table's write is refused half-way, after the channel's settings row
// was written. The file stays byte for byte as it was and the changes stay
// flagged; once the table takes writes again, a second save writes both.
TEST_F(VCSettings, ARefusedTableLeavesTheChannelSetFileAsItWas) {
  Channel bands{101, 82, 18};
  bands.input2 = 150;
  bands.block.AveragingFactor = 1;
  bands.block.BandLCF[0] = 1.0f;
  bands.block.BandHCF[0] = 4.0f;
  bands.block.BandGain[0] = 1.0f;
  bands.block.TimePeriod = 2.0f;
  Add(bands);
  acqtest::AddRow<CRecChannelBands>(setPath, [](CRecChannelBands& r) {
    r.VChannelNumber = 101;
    r.BandNumber = 1;
    r.AlgorithmID = 82;
    r.BandLCF = 1.0f;
    r.BandHCF = 4.0f;
    r.BandGain = 1.0f;
  });
  Execute(setPath, u"CREATE TRIGGER RefuseBands BEFORE UPDATE ON ChannelBands "
                   u"BEGIN SELECT RAISE(ABORT, 'the band table is read only'); END");
  StampFiles();
  stamped = true;
  const std::string before = Bytes(setPath);
  responder.OnDialog(
      CMultiBandSettings::IDD,
      [](HWND hwnd) -> win32::ModalAnswer {
        SetItem(hwnd, CMultiBandSettings::kGain, u"0.25");
        Click(hwnd, IDOK);
        return std::nullopt;
      },
      1);
  responder.OnMessageBox(Text(2323), IDNO);
  responder.OnMessageBox(u"", IDOK);
  Run([&](HWND hwnd) {
    ClickRow(hwnd, CVCSettings::kList, 0);
    Click(hwnd, CVCSettings::kOption0);
    Click(hwnd, CVCSettings::kAlgorithmSettings);
    Click(hwnd, CVCSettings::kApply);
    const size_t shown = Messages().size();
    Click(hwnd, CVCSettings::kSaveOriginal);
    EXPECT_EQ(Messages().size(), shown + 1) << "the refusal is reported";
    EXPECT_EQ(Bytes(setPath), before) << "nothing of the save stays in the file";
    Execute(setPath, u"DROP TRIGGER RefuseBands");
    Click(hwnd, CVCSettings::kSaveOriginal);
    EXPECT_EQ(Messages().size(), shown + 1);
  });
  dialog.reset();
  EXPECT_FLOAT_EQ(SavedBlock(101).TimePeriod, 0.0f) << "the settings row of the second save";
  CADODatabase file;
  ASSERT_TRUE(file.Open(setPath));
  CRecChannelBands row(&file);
  ASSERT_TRUE(row.Open(CADORecordset::openQuery, _T("SELECT * FROM ChannelBands WHERE VChannelNumber = 101"), true));
  EXPECT_FLOAT_EQ(row.BandGain, 0.25f) << "the band table of the second save";
  row.Close();
  file.Close();
}

// A channel of the files that the running set does not know: its constant
// is refused with text 579, and nothing is flagged or recorded.
TEST_F(VCSettings, AChannelTheRunningSetRefusesIsNotTakenForSaved) {
  Add({101, 15, 4});
  acqtest::AddRow<CRecVirtChan>(setPath, [](CRecVirtChan& r) {
    r.VChannelNumber = 102;
    r.AlgorithmID = 2;
    r.Input1 = 1;
    r.Description = _T("gone");
  });
  acqtest::AddRow<CRecVCSettings>(workingCopy, [](CRecVCSettings& r) {
    r.VChannelNumber = 102;
    r.AlgorithmID = 2;
    r.Input2 = TRUE;
    r.Coefficient1 = r.Coefficient2 = 1.0f;
  });
  set.mode = acq::kModeLive;
  responder.OnMessageBox(Text(2323), IDNO);
  responder.OnMessageBox(u"", IDOK);
  Run(
      [&](HWND hwnd) {
        ClickRow(hwnd, CVCSettings::kList, RowOf(hwnd, 102));
        ASSERT_TRUE(Visible(hwnd, CVCSettings::kConstantEdit));
        SetItem(hwnd, CVCSettings::kConstantEdit, u"5");
        Click(hwnd, CVCSettings::kApply);
        EXPECT_FALSE(Enabled(hwnd, CVCSettings::kSaveOriginal)) << "nothing to save";
      },
      CVCSettings::kFromSession);
  const std::vector<std::u16string> messages = Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), Text(579));
  EXPECT_FALSE(dialog->m_bSettingsChanged);
  EXPECT_TRUE(GetMultiSettingsList().IsEmpty());
}

}  // namespace vcsettingssavetest
