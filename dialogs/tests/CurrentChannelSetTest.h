// A channel-set file made current ("set.chs"), with a unit database that
// knows one sensor (150), for the views of the current channel set.
#pragma once

#include "acquisition/tests/ChannelSetFiles.h"
#include "db/ProgramObjects.h"
#include "testsupport/DatabaseRows.h"

namespace dialogtest {

class CurrentChannelSetTest : public acqtest::ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    fixture::AddRow<CRecSensor>(unitPath, [](CRecSensor& r) {
      r.SensorID = 150;
      r.SensorType = _T("Probe sensor");
    });
  }
  void TearDown() override {
    Program().m_strCurrentChannelSetFile.Empty();
    ChannelSetFilesTest::TearDown();
  }
};

}  // namespace dialogtest
