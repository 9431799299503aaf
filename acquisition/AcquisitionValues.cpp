#include "acquisition/AcquisitionValues.h"

#include "datafiles/GlobalOptions.h"
#include "datafiles/SessionValues.h"

namespace acq {

// A function-local object, so that the platform's own static state exists
// before it.
ProgramAcquisition& Acquisition() {
  static ProgramAcquisition acquisition;
  return acquisition;
}

void PublishAcquisitionOptions() {
  AcquisitionValues& values = Acquisition().m_values;
  values.notch60Hz = GlobalOptions.NotchFilters != 0;
  values.notchEEG = GlobalOptions.NotchEEG != 0;
  values.notchEKG = GlobalOptions.NotchEKG != 0;
  values.notchEMG = GlobalOptions.NotchEMG != 0;
  values.confirmEncoderTypes = GlobalOptions.ShowVerificationOnStart != 0;
}

void SetSessionEncoderCount(uint8_t count) {
  g_nNumberOfEncoders = count;
  Acquisition().m_values.sessionEncoderCount = count;
}

}  // namespace acq
