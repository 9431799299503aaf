// The sensor calibration control (class QZRSensCal of QZRSensCalCtrl) and
// its data object (class QZRSensCalData): file paths, querying and applying
// the calibration of a live control's channels, the wizard and the
// calibration schemes. Members are in the order of their dispatch ids.
#pragma once

#include "com/ComTypes.h"
#include "com/Dispatch.h"
#include "com/Guid.h"

DEFINE_GUID(CLSID_QZRSensCal, 0xFEE802E8, 0xF23D, 0x4F78, 0x86, 0x64, 0x85, 0x69, 0x21, 0xD2, 0x34, 0x61);
DEFINE_GUID(CLSID_QZRSensCalData, 0x49C938F5, 0x3378, 0x46F8, 0x8B, 0x7A, 0x07, 0xCB, 0xF3, 0xB8, 0xAF, 0x50);
DEFINE_GUID(IID_IQZRSensCal, 0xB85F605B, 0x6AF9, 0x44B0, 0xA1, 0xFD, 0x21, 0x5C, 0x1F, 0x20, 0x9E, 0xF8);
DEFINE_GUID(IID_IQZRSensCal2, 0x553A8DCF, 0x2028, 0x412B, 0xA9, 0xD9, 0x30, 0x70, 0x48, 0xEE, 0x4C, 0xB8);
DEFINE_GUID(IID_IQZRSensCalData, 0xA68C408E, 0xD4DC, 0x4D1C, 0xB6, 0xC2, 0x3E, 0x79, 0x31, 0x7E, 0xD3, 0x2C);
DEFINE_GUID(LIBID_QZRSENSCALCTRLLib, 0x4BA692A8, 0x0E2B, 0x4362, 0xA9, 0x56, 0x5F, 0xA5, 0xBF, 0xC0, 0x20, 0x7C);

inline constexpr const char16_t* kQZRSensCalProgId = u"QZRSensCalCtrl.QZRSensCal.2";
inline constexpr const char16_t* kQZRSensCalIndependentProgId = u"QZRSensCalCtrl.QZRSensCal";
inline constexpr const char16_t* kQZRSensCalDataProgId = u"QZRSensCalCtrl.QZRSensCalData.2";
inline constexpr const char16_t* kQZRSensCalDataIndependentProgId = u"QZRSensCalCtrl.QZRSensCalData";
inline constexpr const char16_t* kQZRSensCalLibrary = u"QZRSensCalCtrl.dll";

// Force modes of ApplySensCalData.
enum QZRSENSCAL_FORCE_CAL_MODES : LONG {
  QZRSENSCAL_FORCE_NONE = 0,
  QZRSENSCAL_FORCE_DUE_SENSORS = 1,
  QZRSENSCAL_FORCE_CALIBRATION = 2,
};

// A read-only snapshot of calibration records; `index` counts from 0.
struct IQZRSensCalData : IDispatch {
  virtual HRESULT get_Count(LONG* count) = 0;
  virtual HRESULT get_IsDue(LONG index, LONG* due) = 0;
  virtual HRESULT get_IsDone(LONG index, LONG* done) = 0;
  virtual HRESULT get_Date(LONG index, DATE* date) = 0;
  virtual HRESULT get_Offset(LONG index, FLOAT* offset) = 0;
  virtual HRESULT get_Gain(LONG index, FLOAT* gain) = 0;
  virtual HRESULT get_IsActive(LONG index, LONG* active) = 0;
  virtual HRESULT get_IsForced(LONG index, LONG* forced) = 0;
  virtual HRESULT get_UnitType(LONG index, LONG* unit) = 0;
  virtual HRESULT get_SensorSN(LONG index, BSTR* serial) = 0;
  virtual HRESULT get_EncoderSN(LONG index, BSTR* serial) = 0;
  virtual HRESULT get_UnitTypeStringSuffix(LONG index, BSTR* suffix) = 0;
  virtual HRESULT get_EncoderPhysicalChannelIndex(LONG index, LONG* physical) = 0;
  virtual HRESULT get_DueDate(LONG index, DATE* date) = 0;
  virtual HRESULT get_Type(LONG index, LONG* type) = 0;
  virtual HRESULT get_IsValid(LONG index, LONG* valid) = 0;
  // 1 when a sensor is due for calibration.
  virtual HRESULT get_IsAnyDueSensor(LONG* due) = 0;
  virtual HRESULT get_IsAnyCalAnomaly(LONG* anomaly) = 0;

 protected:
  ~IQZRSensCalData() = default;
};

struct IQZRSensCal : IDispatch {
  virtual HRESULT get_LogFilePath(BSTR* path) = 0;
  virtual HRESULT put_LogFilePath(BSTR path) = 0;
  virtual HRESULT get_DatabasePath(BSTR* path) = 0;
  virtual HRESULT put_DatabasePath(BSTR path) = 0;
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
  ~IQZRSensCal() = default;
};

struct IQZRSensCal2 : IQZRSensCal {
  virtual HRESULT get_SchemesPath(BSTR* path) = 0;
  virtual HRESULT put_SchemesPath(BSTR path) = 0;

 protected:
  ~IQZRSensCal2() = default;
};

COM_INTERFACE_ID(IQZRSensCalData, IDispatch, IID_IQZRSensCalData);
COM_INTERFACE_ID(IQZRSensCal, IDispatch, IID_IQZRSensCal);
COM_INTERFACE_ID(IQZRSensCal2, IQZRSensCal, IID_IQZRSensCal2);

// The calibration files in the user and schemes folders.
inline constexpr const char16_t* kSensCalDatabaseFile = u"qzrsenscal_user_calibrations.xml";
inline constexpr const char16_t* kSensCalLogFile = u"qzrsenscal.log";
inline constexpr const char16_t* kSensCalSchemesFile = u"qzrsenscal_schemes.xml";
