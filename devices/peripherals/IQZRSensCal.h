// The sensor calibration control (class QZRSensCal) as the device bridge
// uses it: file paths, querying and applying the calibration of the live
// control's channels, its dialog and its calibration schemes.
#pragma once

#include "com/Dispatch.h"
#include "com/Guid.h"

DEFINE_GUID(CLSID_QZRSensCal, 0xFEE802E8, 0xF23D, 0x4F78, 0x86, 0x64, 0x85, 0x69, 0x21, 0xD2, 0x34, 0x61);
DEFINE_GUID(IID_IQZRSensCal2, 0x553A8DCF, 0x2028, 0x412B, 0xA9, 0xD9, 0x30, 0x70, 0x48, 0xEE, 0x4C, 0xB8);
DEFINE_GUID(IID_IQZRSensCalData, 0xA68C408E, 0xD4DC, 0x4D1C, 0xB6, 0xC2, 0x3E, 0x79, 0x31, 0x7E, 0xD3, 0x2C);

// Force modes of ApplySensCalData.
enum QZRSENSCAL_FORCE_MODES : LONG {
  QZRSENSCAL_FORCE_NONE = 0,
  QZRSENSCAL_FORCE_DUE_SENSORS = 1,
  QZRSENSCAL_FORCE_CALIBRATION = 2,
};

struct IQZRSensCalData : IDispatch {
  // 1 when a sensor is due for calibration.
  virtual HRESULT get_IsAnyDueSensor(LONG* due) = 0;

 protected:
  ~IQZRSensCalData() = default;
};

struct IQZRSensCal2 : IDispatch {
  virtual HRESULT put_DatabasePath(BSTR path) = 0;
  virtual HRESULT put_LogFilePath(BSTR path) = 0;
  virtual HRESULT put_SchemesPath(BSTR path) = 0;
  // live: the live control's IUnknown.
  virtual HRESULT QuerySensCalData(IUnknown* live, IQZRSensCalData** data) = 0;
  virtual HRESULT ApplySensCalData(IUnknown* live, IQZRSensCalData* data, LONG forceMode) = 0;
  virtual HRESULT ShowCalDialog(IUnknown* live, IQZRSensCalData** data) = 0;
  virtual HRESULT get_SchemeCount(LONG* count) = 0;
  // 0 zeroing, 1 calibration.
  virtual HRESULT get_SchemeType(LONG index, LONG* type) = 0;
  virtual HRESULT get_SchemeSensorType(LONG index, LONG* type) = 0;
  virtual HRESULT get_SchemeUnitType(LONG index, LONG* type) = 0;
  virtual HRESULT get_FreeEditMode(LONG* on) = 0;
  virtual HRESULT put_FreeEditMode(LONG on) = 0;

 protected:
  ~IQZRSensCal2() = default;
};

COM_INTERFACE_ID(IQZRSensCalData, IDispatch, IID_IQZRSensCalData);
COM_INTERFACE_ID(IQZRSensCal2, IDispatch, IID_IQZRSensCal2);

// The calibration files in the user and schemes folders.
inline constexpr const char16_t* kSensCalDatabaseFile = u"qzrsenscal_user_calibrations.xml";
inline constexpr const char16_t* kSensCalLogFile = u"qzrsenscal.log";
inline constexpr const char16_t* kSensCalSchemesFile = u"qzrsenscal_schemes.xml";
