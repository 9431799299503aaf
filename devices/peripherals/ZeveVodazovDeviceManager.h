// The balance platform's device manager as the wrapper library reaches it:
// a library named "MBPDLL" in the program folder that makes one manager
// object through a C export. The manager owns everything about the
// platform (buffering, filtering, mirroring, calibration, the sampling
// interval); its arrays are handed back by value, as many points as it has.
#pragma once

#include <cstdint>
#include <vector>

namespace ZeveVodazovPro {

struct PointF {
  float X;
  float Y;
};

struct Rectangle {
  int32_t X;
  int32_t Y;
  int32_t Width;
  int32_t Height;
};

// A window message as the manager's window procedure takes it.
struct Message {
  intptr_t HWnd;
  int32_t Msg;
  intptr_t WParam;
  intptr_t LParam;
};

class DeviceManager {
 public:
  virtual ~DeviceManager() = default;

  virtual int32_t Connect(intptr_t window, int32_t option) = 0;
  virtual int32_t Connect(intptr_t window) = 0;
  virtual bool Disconnect() = 0;
  virtual bool IsDevicePresent() = 0;
  virtual bool IsCalibrated() = 0;
  virtual void startCalibrate() = 0;
  virtual bool IsCalibrating() = 0;
  virtual double CalibrationPercentage() = 0;
  virtual double GetInterval() = 0;
  virtual void SetInterval(double seconds) = 0;
  virtual bool GetUseMouseMode() = 0;
  virtual void SetUseMouseMode(bool use) = 0;
  virtual bool SwitchToMouseMode() = 0;
  virtual bool GetDoMirrorXAxis() = 0;
  virtual void SetDoMirrorXAxis(bool mirror) = 0;
  virtual bool GetDoMirrorYAxis() = 0;
  virtual void SetDoMirrorYAxis(bool mirror) = 0;
  virtual PointF GetCurrentValueInBuffer() = 0;
  virtual PointF GetCurrentFilteredValueInBuffer() = 0;
  virtual int32_t GetNumberOfValuesInBuffer() = 0;
  virtual int32_t GetNumberOfFilteredValuesInBuffer() = 0;
  virtual std::vector<PointF> GetAllValuesInBuffer() = 0;
  virtual std::vector<PointF> GetAllFilteredValuesInBuffer() = 0;
  virtual std::vector<PointF> GetValuesInBuffer(int32_t count) = 0;
  virtual std::vector<PointF> GetFilteredValuesInBuffer(int32_t count) = 0;
  virtual Rectangle HardwareBounds() = 0;
  virtual PointF normalizePoint(PointF point, float value, Rectangle bounds) = 0;
  virtual bool wndproc(const Message& message) = 0;
};

}  // namespace ZeveVodazovPro

// The manager library's export; the argument as the manager's constructor
// takes it.
extern "C" ZeveVodazovPro::DeviceManager* ZeveVodazovPro_CreateDeviceManager(bool flag);
using CreateDeviceManagerFunction = decltype(&ZeveVodazovPro_CreateDeviceManager);

inline constexpr const char16_t* kDeviceManagerLibrary = u"MBPDLL.dll";
inline constexpr const char* kCreateDeviceManagerExport = "ZeveVodazovPro_CreateDeviceManager";
