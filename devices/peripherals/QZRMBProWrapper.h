// The balance platform wrapper (library QZRZevevodazovCPPWrapper) as the
// device bridge uses it. The platform streams (x, y) pairs of raw tilt
// values. The library hands out its object through one C export, so that it
// can be loaded by name; the object is deleted through its interface.
#pragma once

#include <cstdint>

namespace CppQZRZevevodazovWrapper {

struct Vector2f {
  float x;
  float y;
};

class QZRMBProWrapper {
 public:
  virtual ~QZRMBProWrapper() = default;

  // Connects the platform, which reports to the window; 0 = connected.
  virtual int Connect(void* window) = 0;
  virtual bool Disconnect() = 0;
  virtual bool IsDevicePresent() = 0;
  virtual void StartCalibrate() = 0;
  virtual bool IsCalibrating() = 0;
  virtual bool IsCalibrated() = 0;
  virtual double CalibrationPercentage() = 0;
  // (x, y) pairs waiting.
  virtual int GetNumberOfValuesInBuffer() = 0;
  // Takes up to n pairs; answers the number taken.
  virtual int GetValuesInBuffer(int n, Vector2f* out) = 0;
  // Takes every waiting pair; out has room for GetNumberOfValuesInBuffer().
  virtual void GetAllValuesInBuffer(Vector2f* out) = 0;
  // Lets the platform handle a message of its window.
  virtual bool wndproc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

}  // namespace CppQZRZevevodazovWrapper

// The export that makes a wrapper (the argument as the class's constructor
// takes it).
extern "C" CppQZRZevevodazovWrapper::QZRMBProWrapper* CreateQZRMBProWrapper(bool flag);
using CreateQZRMBProWrapperFunction = decltype(&CreateQZRMBProWrapper);

inline constexpr const char16_t* kQZRMBProWrapperLibrary = u"QZRZevevodazovCPPWrapper.dll";
inline constexpr const char* kCreateQZRMBProWrapperExport = "CreateQZRMBProWrapper";
