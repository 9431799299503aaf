// The encoder type check over the client database's Settings row: what each
// mode stores, rows for the session's encoders only, and pictures that
// follow the chosen model.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/SessionValues.h"
#include "dialogs/CCheckEncoderType.h"

namespace {

using namespace dialogtest;

struct StoredRow {
  bool showOnStart;
  short encoders, protocol, setModel;
  short ids[4];
};

class CheckEncoderType : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    acq::AcquisitionValues& session = acq::Acquisition().m_values;
    session.sessionEncoderCount = 2;
    // The session start takes the chosen set's configuration: the older
    // eight-input encoder (model 2) on other makers' protocol (3), as the
    // serial-line starter sets are.
    TChannelSetFileInfo set;
    set.NumberOfEncoders = 2;
    set.ProtocolID = 3;
    set.EncoderID = 2;
    TakeDeviceConfiguration(set);
    // The serials as the launcher read them from the Settings row.
    g_strEncoderSerialNumbers[0] = _T("BP000001");
    g_strEncoderSerialNumbers[1] = _T("BP000002");
    session.encoderModelIds = {7, 7, 7, 7};
    session.confirmEncoderTypes = true;
    const CString clients = CopyTemplate("Main.emp", "csdb.qzr");
    {
      CADODatabase database;
      ASSERT_TRUE(database.Open(clients));
      CRecSettings row(&database);
      row.OpenTable(CADORecordset::openTable, false);
      row.AddNew();
      row.ShowVerificationOnStart = TRUE;
      row.NumberOfEncoders = 3;
      row.EncoderProtocolID = 2;
      row.ChannelSetEncoderID = 0;
      row.EncoderID1 = 1;
      row.EncoderID2 = 3;  // a model the choices do not hold
      row.EncoderID3 = 4;
      row.EncoderID4 = 0;
      row.Update();
    }
    ASSERT_TRUE(Program().m_dbClients.Open(clients));
  }
  void TearDown() override {
    Program().m_dbClients.Close();
    acq::AcquisitionValues& session = acq::Acquisition().m_values;
    session.sessionEncoderCount = 1;
    session.encoderModelIds = {};
    for (CString& serial : g_strEncoderSerialNumbers) serial.Empty();
    session.confirmEncoderTypes = true;
    GlobalOptions.ShowVerificationOnStart = 1;
    TakeDeviceConfiguration(TChannelSetFileInfo{});
    ChannelSetFilesTest::TearDown();
  }

  INT_PTR Run(int mode, const std::function<void(HWND)>& drive) {
    CCheckEncoderType dialog(mode, nullptr);
    responder.OnDialog(CCheckEncoderType::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      if (dialog.ContinueModal()) Click(hwnd, IDCANCEL);
      return std::nullopt;
    });
    return dialog.DoModal();
  }
  static StoredRow Stored() {
    CRecSettings row(&Program().m_dbClients);
    EXPECT_TRUE(CADORecordset::OpenTableChecked(&row, true));
    return StoredRow{row.ShowVerificationOnStart != FALSE, row.NumberOfEncoders, row.EncoderProtocolID,
                     row.ChannelSetEncoderID, {row.EncoderID1, row.EncoderID2, row.EncoderID3, row.EncoderID4}};
  }
  static int Selection(HWND hwnd, int row) {
    return int(::SendDlgItemMessage(hwnd, CCheckEncoderType::kModelIds[row], CB_GETCURSEL, 0, 0));
  }
  static RECT Place(HWND hwnd, int id) {
    RECT rect{};
    ::GetWindowRect(::GetDlgItem(hwnd, id), &rect);
    return rect;
  }
};

TEST_F(CheckEncoderType, FromTheMenuTheChoiceIsStoredAndAbsentEncodersGetMinusOne) {
  const INT_PTR result = Run(CCheckEncoderType::kSessionMenu, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CCheckEncoderType::kExplanationId), Text(2171));
    EXPECT_EQ(DialogItemText(hwnd, CCheckEncoderType::kSerialIds[1]), u"BP000002");
    EXPECT_EQ(Selection(hwnd, 0), 1) << "model 1 is the second choice";
    EXPECT_EQ(Selection(hwnd, 1), CB_ERR) << "model 3 is no choice";
    EXPECT_TRUE(Visible(hwnd, CCheckEncoderType::kModelIds[1]));
    EXPECT_FALSE(Visible(hwnd, CCheckEncoderType::kModelIds[2]));
    EXPECT_FALSE(Visible(hwnd, CCheckEncoderType::kPictureIds[3]));
    // Two rows: the buttons sit under row 2, above where row 3 was.
    const RECT ok = Place(hwnd, IDOK);
    EXPECT_GT(ok.top, Place(hwnd, CCheckEncoderType::kPictureIds[1]).bottom);
    EXPECT_LT(ok.top, Place(hwnd, CCheckEncoderType::kPictureIds[2]).top + 20);
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    EXPECT_LE(window.bottom, ok.bottom + 40);
    {
      Picture picture(hwnd, "dialogs_CheckEncoderType");
      EXPECT_EQ(picture.InItem(CCheckEncoderType::kPictureIds[0], 60, 30), RGB(30, 110, 90)) << "the Flex's picture";
    }
    // Choosing the first model shows its picture.
    ::SendDlgItemMessage(hwnd, CCheckEncoderType::kModelIds[0], CB_SETCURSEL, 0, 0);
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(CCheckEncoderType::kModelIds[0], CBN_SELCHANGE),
                  LPARAM(::GetDlgItem(hwnd, CCheckEncoderType::kModelIds[0])));
    EXPECT_EQ(Picture(hwnd, "dialogs_CheckEncoderType_Pro").InItem(CCheckEncoderType::kPictureIds[0], 60, 30), RGB(38, 70, 120));
    ::SendDlgItemMessage(hwnd, CCheckEncoderType::kModelIds[0], CB_SETCURSEL, 1, 0);
    Click(hwnd, CCheckEncoderType::kDoNotShowId);
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  const StoredRow row = Stored();
  EXPECT_FALSE(row.showOnStart);
  EXPECT_FALSE(acq::Acquisition().m_values.confirmEncoderTypes);
  EXPECT_EQ(GlobalOptions.ShowVerificationOnStart, 0) << "the preference is turned off too";
  EXPECT_EQ(row.encoders, 2);
  EXPECT_EQ(row.protocol, 3);
  EXPECT_EQ(row.setModel, 2);
  EXPECT_EQ(std::vector<short>(row.ids, row.ids + 4), (std::vector<short>{1, -1, -1, -1}));
  EXPECT_EQ(acq::Acquisition().m_values.encoderModelIds, (std::array<int, 4>{1, -1, -1, -1}));
}

TEST_F(CheckEncoderType, OpeningASessionStoresItsConfigurationAtOnce) {
  const INT_PTR result = Run(CCheckEncoderType::kSessionOpening, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CCheckEncoderType::kExplanationId), Text(2169));
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, CCheckEncoderType::kDoNotShowId), UINT(BST_UNCHECKED));
    EXPECT_EQ(Selection(hwnd, 0), 2) << "the channel set's model 2";
    EXPECT_EQ(Selection(hwnd, 1), 2);
  });
  EXPECT_EQ(result, IDCANCEL);
  const StoredRow row = Stored();
  EXPECT_TRUE(row.showOnStart);
  EXPECT_EQ(row.encoders, 2);
  EXPECT_EQ(row.protocol, 3);
  EXPECT_EQ(std::vector<short>(row.ids, row.ids + 4), (std::vector<short>{2, 2, 4, 0}));
  EXPECT_EQ(acq::Acquisition().m_values.encoderModelIds, (std::array<int, 4>{7, 7, 7, 7})) << "Cancel confirms nothing";
}

TEST_F(CheckEncoderType, APreviewShowsTheStoredEncodersAndStoresNothing) {
  const INT_PTR result = Run(CCheckEncoderType::kPreview, [&](HWND hwnd) {
    EXPECT_TRUE(Visible(hwnd, CCheckEncoderType::kModelIds[2]));
    EXPECT_FALSE(Visible(hwnd, CCheckEncoderType::kModelIds[3]));
    EXPECT_EQ(Selection(hwnd, 2), 3) << "model 4 is the fourth choice";
    ::SendDlgItemMessage(hwnd, CCheckEncoderType::kModelIds[0], CB_SETCURSEL, 0, 0);
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(acq::Acquisition().m_values.sessionEncoderCount, 3);
  const StoredRow row = Stored();
  EXPECT_EQ(std::vector<short>(row.ids, row.ids + 4), (std::vector<short>{1, 3, 4, 0}));
  EXPECT_EQ(row.encoders, 3);
}

}  // namespace
