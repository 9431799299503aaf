// The zero offsets of the EMG inputs outlive the session: a live window
// gives the devices back the offsets that the last zero run stored for its
// channel set, and from then on negative EMG samples read as 0.
#include "com/ComError.h"
#include "datafiles/ChannelOffsetFile.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "session/CMainFrame.h"

namespace {

constexpr int kInputsPerEncoder = 10;
constexpr int kStoredChannels = 40;

}  // namespace

void CMainFrame::ApplyStoredChannelOffsets() {
  const CString& setName = Program().m_strCurrentChannelSetFile;
  CADODatabase database;
  if (!contentcopy::IsPlainName(setName) || !OpenDataFile(database, g_strDataRoot + u"\\Channels\\" + setName)) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, setName);
    return;
  }
  CRecPhysChan emg(&database);
  try {
    emg.Open(CADORecordset::openQuery,
             u"SELECT * FROM PhysicalChannels WHERE SensorType = 1 OR SensorType = 2 ORDER BY PChannelNumber ASC ",
             true);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, setName);
    return;
  }
  TChannelOffsetRecord stored;
  if (emg.GetRecordCount() == 0 || !ReadChannelOffsets(g_strDataRoot + u"\\ChannelOffset.dat", setName, stored))
    return;
  acq::Acquisition().m_values.rmsEmgClampNegative = true;
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  if (!device.GetSensorStatus || !device.SetChannelOffset) return;
  // A device that fails a call leaves the remaining inputs as they are.
  try {
    ApplyStoredOffsets(emg, stored);
  } catch (const _com_error&) {
  }
}

void CMainFrame::ApplyStoredOffsets(CRecPhysChan& emg, const TChannelOffsetRecord& stored) {
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  for (int encoder = 0; encoder < m_channelSet.GetEncoderCount(); ++encoder) {
    const uint32_t sensors = static_cast<uint32_t>(device.GetSensorStatus(encoder));
    for (int input = 0; input < kInputsPerEncoder; ++input) {
      const int channel = encoder * kInputsPerEncoder + input + 1;
      if (channel > kStoredChannels || !(sensors & (1u << input))) continue;
      CString criteria;
      criteria.Format(u"PChannelNumber = %d", channel);
      const CPhysChannel* physical = m_channelSet.FindPhysChannel(channel);
      if (!physical || !emg.Find(criteria)) continue;
      device.SetChannelOffset(static_cast<int32_t>(physical->handle), stored.offsets[channel - 1]);
    }
  }
}
