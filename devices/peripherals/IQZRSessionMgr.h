// The recorded-session manager control (class QZRSessionMgr): the sessions
// on an encoder's memory card or in a folder of session files, their
// description and tuples, transcription, rebuilding a card and the
// recorder's clock request. Members in vtable order; the comment gives each
// one's dispatch id.
#pragma once

#include "com/Dispatch.h"
#include "com/Guid.h"
#include "devices/live/QZRSessionTypes.h"

DEFINE_GUID(CLSID_QZRSessionMgr, 0x2F74B5D8, 0xEFC0, 0x44B2, 0xA0, 0xF9, 0xF2, 0x84, 0xA7, 0xDB, 0x96, 0xF9);
DEFINE_GUID(IID_IQZRSessionMgr, 0x2D923FBC, 0xF18A, 0x4AC4, 0xB3, 0x43, 0x6A, 0x78, 0xF8, 0x60, 0xFD, 0x4C);
DEFINE_GUID(LIBID_QZRSESSIONMGRCTRLLib, 0x690ACCBF, 0xC1C8, 0x42CD, 0xB7, 0x66, 0x4F, 0x76, 0x49, 0x11, 0x9D, 0x19);

inline constexpr const char16_t* kQZRSessionMgrProgId = u"QZRSessionMgrCtrl.QZRSessionMgr.1";
inline constexpr const char16_t* kQZRSessionMgrIndependentProgId = u"QZRSessionMgrCtrl.QZRSessionMgr";

struct IQZRSessionMgr : IDispatch {
  virtual HRESULT DeleteSessions() = 0;                                          // 1
  virtual HRESULT DeleteSession() = 0;                                           // 2
  virtual HRESULT SelectSession(LONG index) = 0;                                 // 3
  virtual HRESULT TranscribeSession(BSTR destination, LONG mode) = 0;            // 4
  virtual HRESULT TranscribeSessions(BSTR destination, LONG mode) = 0;           // 5
  virtual HRESULT Rebuild(BSTR masterSessionFile, LONG mode) = 0;                // 6
  virtual HRESULT get_RootLocation(BSTR* path) = 0;                              // 7
  virtual HRESULT put_RootLocation(BSTR path) = 0;                               // 7
  virtual HRESULT get_LastError(LONG* error) = 0;                                // 8
  virtual HRESULT get_SessionCount(LONG* count) = 0;                             // 9
  virtual HRESULT get_Version(LONG* version) = 0;                                // 10
  virtual HRESULT get_ChannelPhysicalIndex(LONG index, LONG* physical) = 0;      // 11
  virtual HRESULT get_Comment(BSTR* comment) = 0;                                // 12
  virtual HRESULT put_Comment(BSTR comment) = 0;                                 // 12
  virtual HRESULT get_EncoderChannelCount(LONG* count) = 0;                      // 13
  virtual HRESULT get_EncoderFirmwareVersion(LONG* version) = 0;                 // 14
  virtual HRESULT get_EncoderHardwareVersion(LONG* version) = 0;                 // 15
  virtual HRESULT get_EncoderID(LONG* id) = 0;                                   // 16
  virtual HRESULT get_EncoderModelName(BSTR* name) = 0;                          // 17
  virtual HRESULT get_EncoderModelType(LONG* model) = 0;                         // 18
  virtual HRESULT get_ProtocolType(LONG* protocol) = 0;                          // 19
  virtual HRESULT GetCITEntry(LONG index, T_CIT_Entry* entry) = 0;               // 20
  virtual HRESULT get_SessionDateTime(DATE* time) = 0;                           // 21
  virtual HRESULT get_SessionDuration(FLOAT* seconds) = 0;                       // 22
  virtual HRESULT get_SessionFileName(BSTR* path) = 0;                           // 23
  virtual HRESULT get_SessionHeaderVersion(LONG* version) = 0;                   // 25
  virtual HRESULT get_SensorID(LONG physicalChannel, LONG* sensor) = 0;          // 26
  virtual HRESULT get_SensorConnected(LONG physicalChannel, LONG* connected) = 0;  // 27
  virtual HRESULT get_SensorStatus(LONG* status) = 0;                            // 28
  virtual HRESULT get_SerialNumber(BSTR* serial) = 0;                            // 29
  virtual HRESULT GetTupleLONG(LONG tupleId, LONG index, LONG* value) = 0;       // 30
  virtual HRESULT GetTupleFLOAT(LONG tupleId, LONG index, FLOAT* value) = 0;     // 31
  virtual HRESULT GetTupleBSTR(LONG tupleId, LONG index, BSTR* value) = 0;       // 32
  virtual HRESULT GetTupleDATE(LONG tupleId, LONG index, DATE* value) = 0;       // 33
  virtual HRESULT get_RTCSettingValue(DATE* value) = 0;                          // 34
  virtual HRESULT put_RTCSettingValue(DATE value) = 0;                           // 34
  virtual HRESULT get_RTCSettingESN(BSTR* serial) = 0;                           // 35
  virtual HRESULT put_RTCSettingESN(BSTR serial) = 0;                            // 35
  virtual HRESULT get_RTCSettingState(LONG* state) = 0;                          // 36
  virtual HRESULT put_RTCSettingState(LONG state) = 0;                           // 36
  virtual HRESULT get_RootLocationType(LONG* type) = 0;                          // 37
  virtual HRESULT GetMSFH(T_MSFH2* header) = 0;                                  // 38
  virtual HRESULT GetSSH(T_SSH2* header) = 0;                                    // 39
  virtual HRESULT DiscoverDataSources(LONG searchLocations, LONG* found) = 0;    // 40
  virtual HRESULT get_DiscoveredSourceType(LONG index, QZRAPI_DATA_SOURCE_TYPES* type) = 0;  // 41
  virtual HRESULT get_DiscoveredSourceLocation(LONG index, BSTR* location) = 0;  // 42
  virtual HRESULT get_DiscoveredSourceDescription(LONG index, BSTR* text) = 0;   // 43
  virtual HRESULT get_SensorStatusChanged(LONG* changed) = 0;                    // 44
  virtual HRESULT GetTupleSize(LONG tupleId, LONG index, LONG* size) = 0;        // 45
  virtual HRESULT GetTranscribeModesText(QZRAPI_TRANSCRIBE_MODES mode, BSTR* text) = 0;     // 46
  virtual HRESULT GetDataSourceTypesText(QZRAPI_DATA_SOURCE_TYPES type, BSTR* text) = 0;    // 47
  virtual HRESULT GetMsfRebuildModesText(QZRAPI_MSF_REBUILD_MODES mode, BSTR* text) = 0;    // 48
  virtual HRESULT GetRtcUpdateModesText(QZRAPI_RTC_UPDATE_MODES mode, BSTR* text) = 0;      // 49
  virtual HRESULT get_RecordedChannelCount(LONG* count) = 0;                     // 50
  virtual HRESULT GetTupleIdText(QZRAPI_TUPLE_ID id, BSTR* text) = 0;            // 51

 protected:
  ~IQZRSessionMgr() = default;
};

COM_INTERFACE_ID(IQZRSessionMgr, IDispatch, IID_IQZRSessionMgr);
