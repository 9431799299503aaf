// The recorded-session manager control (class QZRSessionMgr) as the device
// bridge uses it: the sessions on an encoder's memory card, their
// description and tuples, transcription and the recorder's clock.
#pragma once

#include "com/Dispatch.h"
#include "com/Guid.h"

DEFINE_GUID(CLSID_QZRSessionMgr, 0x2F74B5D8, 0xEFC0, 0x44B2, 0xA0, 0xF9, 0xF2, 0x84, 0xA7, 0xDB, 0x96, 0xF9);
DEFINE_GUID(IID_IQZRSessionMgr, 0x2D923FBC, 0xF18A, 0x4AC4, 0xB3, 0x43, 0x6A, 0x78, 0xF8, 0x60, 0xFD, 0x4C);

// Modes of TranscribeSession and Rebuild, states of the clock setting.
enum : LONG {
  QZRSM_TRANSCRIBE_NORMAL = 0,
  QZRSM_TRANSCRIBE_OVERWRITE = 1,
  QZRSM_TRANSCRIBE_SKIP = 2,
  QZRSM_REBUILD_QUICK = 0,
  QZRSM_REBUILD_FULL = 1,
};

// The tuple ids (QZRAPI_TUPLE_ID) the bridge reads.
enum QZRAPI_TUPLE_ID : LONG {
  QZRAPI_TID_TICK_RATE = 4112,
  QZRAPI_TID_PATIENT_NUMBER = 4127,
  QZRAPI_TID_PATIENT_INITIALS = 4128,
  QZRAPI_TID_SCRIPT_TYPE = 4129,
  QZRAPI_TID_ACTIVITY_NUMBER = 4131,
  QZRAPI_TID_ACTIVITY_TYPE = 4132,
  QZRAPI_TID_ACTIVITY_CYCLE = 4133,
  QZRAPI_TID_ACTIVITY_STEP = 4134,
  QZRAPI_TID_STIM_RAMP_UP = 4140,
  QZRAPI_TID_STIM_PULSE_PERIOD = 4141,
  QZRAPI_TID_STIM_PULSE_WIDTH = 4142,
  QZRAPI_TID_STEP_TYPE = 4144,
  QZRAPI_TID_STEP_DURATION = 4145,
  QZRAPI_TID_USER_EVENT = 4158,
  QZRAPI_TID_USER_EVENT_COUNT = 4159,
};

struct IQZRSessionMgr : IDispatch {
  virtual HRESULT DeleteSessions() = 0;
  virtual HRESULT SelectSession(LONG index) = 0;
  virtual HRESULT TranscribeSession(BSTR destination, LONG mode) = 0;
  virtual HRESULT Rebuild(BSTR masterSessionFile, LONG mode) = 0;
  virtual HRESULT put_RootLocation(BSTR path) = 0;
  virtual HRESULT get_SessionCount(LONG* count) = 0;
  virtual HRESULT get_Version(LONG* version) = 0;
  virtual HRESULT get_EncoderChannelCount(LONG* count) = 0;
  virtual HRESULT get_EncoderModelType(LONG* model) = 0;
  virtual HRESULT get_ProtocolType(LONG* protocol) = 0;
  virtual HRESULT get_SessionDateTime(DATE* time) = 0;
  virtual HRESULT get_SessionDuration(FLOAT* seconds) = 0;
  virtual HRESULT get_SensorID(LONG physicalChannel, LONG* sensor) = 0;
  virtual HRESULT get_SensorConnected(LONG physicalChannel, LONG* connected) = 0;
  virtual HRESULT get_SensorStatus(LONG* status) = 0;
  virtual HRESULT get_SerialNumber(BSTR* serial) = 0;
  virtual HRESULT get_SensorStatusChanged(LONG* changed) = 0;
  virtual HRESULT GetTupleLONG(LONG tupleId, LONG index, LONG* value) = 0;
  virtual HRESULT GetTupleFLOAT(LONG tupleId, LONG index, FLOAT* value) = 0;
  virtual HRESULT GetTupleBSTR(LONG tupleId, LONG index, BSTR* value) = 0;
  virtual HRESULT get_RTCSettingValue(DATE* value) = 0;
  virtual HRESULT put_RTCSettingValue(DATE value) = 0;
  // 0 none, 1 absolute, 2 relative.
  virtual HRESULT put_RTCSettingState(LONG state) = 0;

 protected:
  ~IQZRSessionMgr() = default;
};

COM_INTERFACE_ID(IQZRSessionMgr, IDispatch, IID_IQZRSessionMgr);
