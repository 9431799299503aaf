// The balance platform wrapper (library QZRZevevodazovCPPWrapper): native
// members over the platform's device manager, which it loads from the
// program folder when it is made. Without the manager library the wrapper
// never becomes initialised and every guarded member answers its default.
//
// The library hands out its object through one C export, so that it can be
// loaded by name; its members are virtual, so a caller that loaded it that
// way reaches them and deletes the object through its own table.
#pragma once

#include <cstdint>

#define QZR_MBPRO_EXPORT __attribute__((visibility("default")))

namespace CppQZRZevevodazovWrapper {

struct Vector2f {
  float x;
  float y;
};
static_assert(sizeof(Vector2f) == 8);

struct ZevevodazovRectangle {
  float x;
  float y;
  float width;
  float height;
};
static_assert(sizeof(ZevevodazovRectangle) == 16);

struct QZRMBProWrapperPrivate;

class QZR_MBPRO_EXPORT QZRMBProWrapper {
 public:
  // The argument is not used; it is part of the library's interface.
  explicit QZRMBProWrapper(bool unused);
  virtual ~QZRMBProWrapper();
  QZRMBProWrapper(const QZRMBProWrapper&) = delete;
  QZRMBProWrapper& operator=(const QZRMBProWrapper&) = delete;

  // The manager's answer; -1 without a manager.
  virtual int Connect(void* window, int option);
  virtual int Connect(void* window);
  virtual bool Disconnect();
  virtual bool IsDevicePresent();
  virtual bool IsCalibrated();
  virtual void StartCalibrate();
  virtual bool IsCalibrating();
  virtual double CalibrationPercentage();
  virtual double GetInterval();
  virtual void SetInterval(double seconds);
  virtual bool GetUseMouseMode();
  virtual void SetUseMouseMode(bool use);
  virtual bool SwitchToMouseMode();
  virtual bool GetDoMirrorXAxis();
  virtual void SetDoMirrorXAxis(bool mirror);
  virtual bool GetDoMirrorYAxis();
  virtual void SetDoMirrorYAxis(bool mirror);
  virtual void GetCurrentValueInBuffer(Vector2f* out);
  virtual void GetCurrentFilteredValueInBuffer(Vector2f* out);
  virtual int GetNumberOfValuesInBuffer();
  virtual int GetNumberOfFilteredValuesInBuffer();
  // out holds as many points as the last GetNumberOf...InBuffer reported;
  // no more than that are written, whatever the manager hands back.
  virtual void GetAllValuesInBuffer(Vector2f* out);
  virtual void GetAllFilteredValuesInBuffer(Vector2f* out);
  // Takes up to count points into out; answers the number written.
  virtual int GetValuesInBuffer(int count, Vector2f* out);
  virtual int GetFilteredValuesInBuffer(int count, Vector2f* out);
  virtual void HardwareBounds(ZevevodazovRectangle* out);
  virtual void NormalizePoint(Vector2f point, float value, ZevevodazovRectangle bounds, Vector2f* out);
  // Lets the platform handle a message of its window; true when it did.
  virtual bool wndproc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  // The origin of the platform's coordinates, (0, 0), owned by the wrapper.
  virtual const Vector2f* Origin();

 protected:
  void InitializeWrapper();
  void DeInitializeWrapper();

 private:
  QZRMBProWrapperPrivate* private_ = nullptr;
  bool initialised_ = false;
};

}  // namespace CppQZRZevevodazovWrapper

// The export that makes a wrapper (the argument as the class's constructor
// takes it).
extern "C" QZR_MBPRO_EXPORT CppQZRZevevodazovWrapper::QZRMBProWrapper* CreateQZRMBProWrapper(bool flag);
using CreateQZRMBProWrapperFunction = decltype(&CreateQZRMBProWrapper);

inline constexpr const char16_t* kQZRMBProWrapperLibrary = u"QZRZevevodazovCPPWrapper.dll";
inline constexpr const char* kCreateQZRMBProWrapperExport = "CreateQZRMBProWrapper";
