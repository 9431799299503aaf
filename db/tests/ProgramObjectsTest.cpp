// The program-wide objects exist empty before start-up, are bound to their
// connections, and go at exit without touching any file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "TemplateFiles.h"
#include "db/ProgramObjects.h"
#include "win32/Message.h"

namespace {

// Runs with an empty working folder, so that any file made shows.
class ProgramObjectsTest : public ::testing::Test {
 protected:
  // The old folder is noted before the change. The other way round, previous_ would hold the
  // temporary folder and TearDown would not lead back.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  // GoogleTest calls this before the fixture's members are destroyed, so the process has left the
  // folder by the time dir_ goes.
  void TearDown() override { std::filesystem::current_path(previous_); }
  bool FolderEmpty() const { return std::filesystem::is_empty(dir_.path()); }

  TempDir dir_;
  std::filesystem::path previous_;
};

// The list is kept by hand: a connection added to ProgramObjects is checked only once it is named
// here. The pointers lead into p and are valid no longer than p is.
std::vector<CADODatabase*> Connections(ProgramObjects& p) {
  return {&p.m_dbScreenLoader,         &p.m_dbWorkingScript,       &p.m_dbClientTransfer,
          &p.m_dbClients,              &p.m_dbSpare,               &p.m_dbLabels,
          &p.m_dbScriptSetup,          &p.m_dbAreaStatistics,      &p.m_dbGraphExport,
          &p.m_dbScriptChooser,        &p.m_dbReportChannelSet,    &p.m_dbReportScreen,
          &p.m_dbReportSettings,       &p.m_dbConfigChannelSet,    &p.m_dbConfigUnit,
          &p.m_dbStatisticsChannelSet, &p.m_dbStatisticsScript,    &p.m_dbTestingChannelSet,
          &p.m_dbTrendAcrossSessions,  &p.m_dbTrendColourScript,   &p.m_dbTrendColourSettings,
          &p.m_dbTrendColourChannelSet, &p.m_dbTrendInsideSession, &p.m_dbTrendReportScript,
          &p.m_dbTrendReportSettings,  &p.m_dbVCSettings,          &p.m_dbZeroCheck};
}

// Kept by hand like Connections, and bound to the life of p in the same way.
std::vector<CADORecordset*> Records(ProgramObjects& p) {
  return {&p.m_recWorkingActivityCycles, &p.m_recWorkingProtocolInfo,     &p.m_recWorkingPromptDurations,
          &p.m_recWorkingStepDurations,  &p.m_recLabels,                  &p.m_recChooserActivity,
          &p.m_recChooserPrompt,         &p.m_recChooserProtocol,         &p.m_recChooserStep,
          &p.m_recReportVirtChan,        &p.m_recReportControlInfo,       &p.m_recReportHistogram,
          &p.m_recReportLinegraph,       &p.m_recReportLissajous,         &p.m_recReportMultiLine,
          &p.m_recReportSEAInstrument,   &p.m_recReportTemplatedLinegraph, &p.m_recReportODStatistics,
          &p.m_recStatisticsActivityCycles, &p.m_recStatisticsStepDurations, &p.m_recTestingPhysChan,
          &p.m_recTrendColourTrends,     &p.m_recTrendColourODStatistics, &p.m_recTrendColourArrayItemColors,
          &p.m_recTrendColourVirtChan,   &p.m_recTrendReportActivity,     &p.m_recTrendReportStep,
          &p.m_recTrendReportTrendPoints, &p.m_recTrendReportTrends,      &p.m_recTrendReportODStatistics,
          &p.m_recVCSettingsAlgSettings, &p.m_recVCSettingsVirtChan,      &p.m_recZeroCheckPhysChan};
}

TEST_F(ProgramObjectsTest, StartEmptyAndLeaveNoFileBehind) {
  {
    // p lives in a block of its own, so that the look at the folder below comes after its
    // destructor and covers files made at exit as well as at start-up.
    ProgramObjects p;
    for (CADODatabase* db : Connections(p)) EXPECT_FALSE(db->IsOpen());
    for (CADORecordset* rs : Records(p)) EXPECT_FALSE(rs->IsOpen());
    for (CPtrList* list : {&p.m_listSessionEvents, &p.m_listSessionSegments, &p.m_listMultiSettings, &p.m_listAVSync,
                           &p.m_listBloodPressure, &p.m_listDiagramBoxes, &p.m_listDiagramConnections,
                           &p.m_listHideShow, &p.m_listReportCells}) {
      EXPECT_TRUE(list->IsEmpty());
    }
    // Of the arrays of texts, single elements stand for the rest: index 19 of the twenty, 3 and 0
    // of the slot texts.
    for (const CString* text : {&p.m_strCurrentScriptFile, &p.m_strCurrentChannelSetFile, &p.m_strVideoDvdDrive,
                                &p.m_strAudioCdDrive, &p.m_strPackagingPath, &p.m_strTwentyTexts[19],
                                &p.m_strEncoderSlotTexts[3], &p.m_strEncoderSlotTextsSecond[0]}) {
      EXPECT_TRUE(text->IsEmpty());
    }
    for (const SessionMediaRecord& media : p.m_sessionMedia) {
      EXPECT_EQ(media.pFirst, nullptr);
      EXPECT_EQ(media.nValue, 0);
      // The one member of a media record that does not start at zero or null.
      EXPECT_EQ(media.bFlag, 1);
      EXPECT_EQ(media.pSecond, nullptr);
    }
    EXPECT_EQ(p.m_videoLibrary.Get(), nullptr);
    EXPECT_EQ(p.m_pMediaShared, nullptr);
    EXPECT_EQ(p.m_hMediaSharedWindow, nullptr);
    EXPECT_FALSE(p.m_bMediaSharedFlag);
    EXPECT_EQ(p.m_fileTextExport.m_hFile, CFile::hFileNull);
  }
  EXPECT_TRUE(FolderEmpty());
}

TEST_F(ProgramObjectsTest, ConstantsAndTheRegisteredMessage) {
  ProgramObjects p;
  EXPECT_EQ(p.m_varShortZero.vt, VT_I2);
  EXPECT_EQ(p.m_varShortOne.iVal, 1);
  EXPECT_EQ(p.m_varOptional.vt, VT_ERROR);
  // scode is a signed 32-bit number and negative for this code, so it is cast before it is
  // compared with the unsigned literal.
  EXPECT_EQ(static_cast<uint32_t>(p.m_varOptional.scode), 0x80020004u);
  EXPECT_EQ(p.m_varEmpty.vt, VT_EMPTY);
  // Registered messages lie above the application range; the same name
  // gives the same number to whoever registers it.
  EXPECT_GE(p.m_nAVSyncNotConnectedMessage, 0xC000u);
  EXPECT_EQ(p.m_nAVSyncNotConnectedMessage, RegisterWindowMessage(_T("QZR_AVSYNC_NOT_CONNECTED")));
}

// Records are made on their connection, and an object left open at exit
// is closed record first, connection after.
TEST_F(ProgramObjectsTest, RecordsWorkThroughTheirConnectionAndCloseAtExit) {
  const std::u16string labels = CopyOfGenerated(dir_, u"Labels.emp");
  // Declared outside the block because the release function writes to it while p is being
  // destroyed.
  int released = 0;
  {
    // Nothing in this block closes the record or the connection: both are still open when p goes,
    // which is the case under test.
    ProgramObjects p;
    ASSERT_TRUE(p.m_dbLabels.Open(labels.c_str()));
    ASSERT_TRUE(p.m_recLabels.OpenTable(CADORecordset::openTable, false));
    // AddNew comes before the assignments because it loads the empty row into the members. Values
    // set earlier would be lost.
    p.m_recLabels.AddNew();
    p.m_recLabels.LabelID = 3;
    p.m_recLabels.LabelText = _T("Eyes closed");
    p.m_recLabels.Update();
    // The library slot keeps the pointer together with the function that releases it. Here the
    // pointer is the counter itself, so each release adds one: 0 before the block ends, 1 after.
    p.m_videoLibrary.Set(&released, [](void* counter) { ++*static_cast<int*>(counter); });
  }
  EXPECT_EQ(released, 1);  // released once, and only because it was set
  // A new connection, opened after p is gone, reads the label from the file. This shows that the
  // row was stored and that the exit left the database usable.
  CADODatabase db;
  ASSERT_TRUE(db.Open(labels.c_str()));
  CRecPreDefinedLabels check(&db);
  ASSERT_TRUE(check.OpenTable(CADORecordset::openTable, true));
  EXPECT_EQ(check.LabelText, CString(_T("Eyes closed")));
}

}  // namespace
