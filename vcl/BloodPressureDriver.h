// The blood pressure monitor driver as the blood pressure channel calls it:
// Sphygmor's state, start and reading functions, or a stand-in that a test
// puts in their place.
#pragma once

namespace vcl {

class BloodPressureDriver {
 public:
  virtual ~BloodPressureDriver() = default;
  // 0 not open, 1 ready, 2 reading available, 3 measuring.
  virtual int GetState() = 0;
  // 0 when a measurement started.
  virtual int Start() = 0;
  // True with a reading.
  virtual bool GetData(int* systolic, int* diastolic, int* heartRate) = 0;
};

BloodPressureDriver& BloodPressure();
// Null restores Sphygmor. The driver must outlive its use.
__attribute__((visibility("default"))) void SetBloodPressureDriver(BloodPressureDriver* driver);

}  // namespace vcl
