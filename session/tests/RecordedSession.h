// A short recording made from the fake bridge's inputs, for the tests that
// review one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSet.h"

namespace sessiontest {

// Records `blocks` live blocks (16 a second) of one encoder's inputs into
// the file.
inline void RecordFakeSession(const std::u16string& path, const std::vector<acqtest::InputSpec>& inputs,
                              int blocks) {
  CDBChannelSet set;
  acqtest::AddEncoder(set, 1, inputs);
  acqtest::ConnectLive(set);
  int error = 15000;
  CString message;
  ASSERT_EQ(set.CreateSessionDataFile(error, message, path.c_str()), 0);
  ASSERT_TRUE(set.Start(false));
  for (int k = 0; k < blocks; ++k) {
    acqtest::FakeBridge::Instance().Produce(1);
    ASSERT_EQ(set.AcquireBlock(false, false), 0);
  }
  ASSERT_TRUE(set.Stop(false));
  ASSERT_TRUE(set.CloseDataFile(true, true));
}

// Opens the recording in `path` for review in `set`: its stored blocks,
// delivered at the recording's block rate.
inline void OpenStoredRecording(CDBChannelSet& set, const std::u16string& path) {
  set.OpenDataFile(path.c_str());
  ASSERT_TRUE(set.ParseRecordingHeader());
  set.SetProcessingMode(acq::kModeStored);
  ASSERT_TRUE(set.ConnectEncoders(false));
  ASSERT_TRUE(set.SetDeliveryRate(set.blockRate));
}

}  // namespace sessiontest
