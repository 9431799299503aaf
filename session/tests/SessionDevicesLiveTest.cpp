// The session's device bring-up on real components: the device bridge,
// loaded from the program folder by the launcher's road, opens the Pro
// encoder simulator behind the maker's USB interface unit (the ports a
// session's forced protocol scans) and leaves its channels set up.
#include <gtest/gtest.h>

#include <filesystem>

#include "LauncherSupport.h"
#include "ScopedEnvironment.h"
#include "SessionEnvironment.h"
#include "TempDir.h"
#include "com/ServerFolder.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/EncoderServers.h"
#include "dialogs/CPhysChannelConfig.h"
#include "io/D2xx.h"
#include "io/FakeFtdi.h"
#include "session/SessionDevices.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;

namespace {

TEST(SessionDevicesLive, TheBridgeBringsASimulatedEncoderUpReadyForTheSession) {
  sessiontest::FreshDataRoot();
  TempDir registry;
  ScopedEnvironment environment;
  // The registry directory is pointed at a temporary folder before the servers register below, so
  // the registration already finds it set.
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  sim::AurelonSettings settings;
  settings.model = sim::AurelonModel::Pro;
  settings.serial = "BP000001";
  sim::AurelonStream stream(settings);
  sim::FakeUsbInterfaceUnit unit(stream);
  io::FakeFtdiBackend usb;
  usb.Add(unit.Device());
  // The backend is installed as a plain pointer to a local. It has to stay alive until the last
  // line of the test takes the pointer back with null, after the devices are released.
  io::SetFtdiBackend(&usb);
  ASSERT_GE(com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR)), 1);

  // The program folder holds the bridge beside the calibration schemes; the
  // data root the user's calibrations, as after the launcher's start.
  const fs::path bridge = sessiontest::AppFolder() / "libDevbridge.so";
  // The program folder does not belong to the fresh data root, so the link may already be there,
  // and create_symlink would throw on a name that exists.
  if (!fs::exists(bridge)) fs::create_symlink(AURELON_REAL_DEVBRIDGE, bridge);
  fs::copy_file(sessiontest::AppFolder() / "qzrsenscal_user_data.xml",
                sessiontest::DataRoot() / "qzrsenscal_user_calibrations.xml");

  ASSERT_NO_FATAL_FAILURE(sessiontest::MakeClientDatabase(sessiontest::DataRoot() / "csdb.qzr", Program().m_dbClients));
  fixture::AddRow<CRecSettings>(sessiontest::SuitePath(sessiontest::DataRoot() / "csdb.qzr"),
                                [](CRecSettings& row) { row.LastClientID = 0; });
  fs::create_directories(sessiontest::DataRoot() / "Channels");
  const fs::path set = sessiontest::DataRoot() / "Channels" / "Live.chs";
  fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", set);
  // The set asks for one encoder under protocol 1, the same values that the globals get below. In
  // this column -1 stands for a set without the balance platform.
  fixture::AddRow<CRecChannelSetInfo>(sessiontest::SuitePath(set), [](CRecChannelSetInfo& row) {
    row.ProtocolID = 1;
    row.NumberOfEncoders = 1;
    row.GenericEncoderID_1 = -1;
  }, false);
  ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, sessiontest::SuitePath(set), true));
  Program().m_strCurrentChannelSetFile = u"Live.chs";
  g_nCurrentEncoderProtocol = 1;  // family 6, the Pro's
  g_nNumberOfEncoders = 1;
  g_nCurrentClientID = 5;

  win32::ScriptedResponder responder;
  // The connections dialog is the one window with a scripted answer, because this road is expected
  // to show no message box.
  responder.OnDialog(CPhysChannelConfig::IDD, IDOK);
  CFocuslineDlg launcher(nullptr, nullptr);
  const bool ready = BringUpSessionDevices(launcher);
  // The texts of the boxes are gathered one per line, so that a failed bring-up reports what the
  // user would have been told.
  std::u16string boxes;
  for (const auto& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes += request.text + u"\n";
  EXPECT_TRUE(ready) << win32::ToUtf8(boxes);
  EXPECT_EQ(TheSessionDeviceState().encodersFound, 1);
  EXPECT_EQ(TheSessionDeviceState().deviceSerials[0], CString(u"BP000001"));
  EXPECT_NE(acq::Acquisition().m_values.bridgeModule, nullptr);
  EXPECT_TRUE(boxes.empty()) << win32::ToUtf8(boxes);

  // The release runs while the simulated backend and the client database are still there; both are
  // taken away only afterwards.
  ReleaseSessionDevices();
  EXPECT_EQ(acq::Acquisition().m_values.bridgeModule, nullptr);
  Program().m_dbClients.Close();
  Program().m_strCurrentChannelSetFile.Empty();
  io::SetFtdiBackend(nullptr);
}

}  // namespace
