// What clients of the live encoder control share: the class and interface
// ids of the QZRLive control, the enumerations of its type library that the
// engine header does not already carry, and the notification messages.
// The device bridge, the sensor calibration control and the quick scan
// program include this header.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "devices/live/QZRApiTypes.h"

// Class ids, interface ids and the type library.
DEFINE_GUID(CLSID_QZRLive, 0x897B372A, 0xF588, 0x4143, 0xAA, 0x5D, 0x34, 0x14, 0xD1, 0xDB, 0xC4, 0x2E);
DEFINE_GUID(CLSID_QZRLiveText, 0x4BD54EE8, 0xD59E, 0x4A09, 0xBE, 0xA2, 0xDF, 0xE1, 0x0B, 0x65, 0x02, 0x37);
DEFINE_GUID(CLSID_QZREncoder, 0x9EFC77B0, 0x6E72, 0x4A42, 0x92, 0xEF, 0x3C, 0xC5, 0xEF, 0xEB, 0x12, 0x8A);
DEFINE_GUID(CLSID_QZRChannel, 0xB258A2F0, 0x3992, 0x4E5D, 0x9C, 0xC6, 0xAB, 0x4D, 0xB0, 0x35, 0x53, 0xB8);
DEFINE_GUID(LIBID_QZRLiveCtrlLib, 0xEA85D9B2, 0xB3F3, 0x43F4, 0xAD, 0xF5, 0x25, 0x66, 0x69, 0xA8, 0x3D, 0x06);
DEFINE_GUID(IID_IQZRLive, 0x5037F1E7, 0x3676, 0x4306, 0x8C, 0x82, 0x23, 0xDC, 0x12, 0x13, 0x30, 0x98);
DEFINE_GUID(IID_IQZRLive2, 0x6748FB1B, 0x25C8, 0x4D29, 0x96, 0x61, 0xAF, 0xCC, 0x3E, 0x8E, 0xB4, 0x45);
DEFINE_GUID(IID_IQZRSampleDelayAdj, 0x4956E09F, 0x23D9, 0x4D77, 0xB9, 0xA8, 0xEC, 0xCA, 0x58, 0x58, 0x57, 0xBD);
DEFINE_GUID(IID_IQZREncoder, 0x6230156F, 0x9DC2, 0x4079, 0xA8, 0x6E, 0xF6, 0xF1, 0xF7, 0x65, 0xB7, 0x4F);
DEFINE_GUID(IID_IQZRChannel, 0xB6D48972, 0xAE83, 0x421F, 0xB9, 0x7D, 0x91, 0x3A, 0x83, 0x9B, 0x66, 0x51);
DEFINE_GUID(IID_IQZRLiveText, 0x7B97D6D7, 0x4BC0, 0x4BF3, 0x8F, 0xBA, 0x81, 0x12, 0xA1, 0xA3, 0x87, 0xD5);
DEFINE_GUID(DIID__IQZRLiveEvents, 0xB8BF3523, 0x0A10, 0x44AD, 0x9E, 0xF5, 0xF1, 0x6A, 0x02, 0xEA, 0x9F, 0xB1);
DEFINE_GUID(DIID__IQZRLiveInternalEvents, 0xF2E91452, 0x6CB9, 0x4260, 0x9B, 0x38, 0xD7, 0x49, 0x16, 0xFD, 0x4C, 0x00);
DEFINE_GUID(DIID__IQZREncoderEvents, 0x6C0141AF, 0xAFC8, 0x4B1D, 0x88, 0x1C, 0x55, 0x8B, 0xAF, 0x99, 0x41, 0x55);
DEFINE_GUID(DIID__IQZRChannelEvents, 0x76BEB351, 0xC68B, 0x4643, 0xBC, 0x77, 0xF9, 0x48, 0x7B, 0x6D, 0x43, 0xD6);

inline constexpr const char16_t* kQZRLiveProgId = u"QZRLiveCtrl.QZRLive.2";
inline constexpr const char16_t* kQZRLiveIndependentProgId = u"QZRLiveCtrl.QZRLive";
inline constexpr const char16_t* kQZRLiveTextProgId = u"QZRLiveCtrl.QZRLiveText.1";
inline constexpr const char16_t* kQZRLiveTextIndependentProgId = u"QZRLiveCtrl.QZRLiveText";
inline constexpr const char16_t* kQZRLiveLibrary = u"QZRLiveCtrl.dll";

enum QZRAPI_SYNC_STATES : int32_t {
  QZRAPI_SST_FAILED_RETRYING = -4,
  QZRAPI_SST_FAILED_TIMEOUT = -3,
  QZRAPI_SST_FAILED_OFFLINE = -2,
  QZRAPI_SST_FAILED = -1,
  QZRAPI_SST_NOT_STARTED = 0,
  QZRAPI_SST_IN_PROGRESS = 1,
  QZRAPI_SST_SUCCEEDED = 2,
};

enum QZRAPI_SDASM_MODES : int32_t {
  QZRAPI_SDASM_NONE = 0,
  QZRAPI_SDASM_WAIT_FIRST_SLOW_CHANNEL = 1,
  QZRAPI_SDASM_FILL_SLOW_CHANNELS = 2,
};

enum QZRAPI_RECORDING_MODES : int32_t {
  QZRAPI_RECM_RAW = 0,
  QZRAPI_RECM_SSF = 1,
  QZRAPI_RECM_CSV = 2,
};

enum QZRAPI_IMPCHECK_CALCULATION_TYPES : int32_t {
  QZRAPI_IMPCHECK_TYPE_RESISTIVE = 0,
  QZRAPI_IMPCHECK_TYPE_TOTAL = 1,
};

enum QZRAPI_EVENT_HORIZON_MODES : int32_t {
  QZRAPI_EHM_TICKS = 0,
  QZRAPI_EHM_SAMPLES = 1,
};

enum QZRAPI_OPENCONNECTIONS_CMD_BITS : uint32_t {
  QZRAPI_OCCMD_AUTODETECT = 1,
  QZRAPI_OCCMD_KEEPEXISTING = 2,
  QZRAPI_OCCMD_COM1 = 4,
  QZRAPI_OCCMD_COM8 = 512,
  QZRAPI_OCCMD_QZUSB0 = 1024,
  QZRAPI_OCCMD_QZUSB1 = 2048,
  QZRAPI_OCCMD_QZUSB2 = 4096,
  QZRAPI_OCCMD_QZUSB3 = 8192,
  QZRAPI_OCCMD_AURELON_CORVIX = 16384,
  QZRAPI_OCCMD_UDP = 32768,
  QZRAPI_OCCMD_TCP = 65536,
  QZRAPI_OCCMD_HCIBT = 131072,
  QZRAPI_OCCMD_COM9_256 = 262144,
  QZRAPI_OCCMD_BT_COM = 524288,
  QZRAPI_OCCMD_FORCE_VORADORI = 0x10000000,
  QZRAPI_OCCMD_FORCE_SOMNEXA = 0x20000000,
  QZRAPI_OCCMD_FORCE_BREVANT = 0x30000000,
  QZRAPI_OCCMD_FORCE_LUMERIC = 0x40000000,
  QZRAPI_OCCMD_FORCE_CORVIX3 = 0x50000000,
  QZRAPI_OCCMD_FORCE_AURELON_PRO = 0x60000000,
  QZRAPI_OCCMD_FORCE_AURELON_FLEX = 0x70000000,
  QZRAPI_OCCMD_FORCE_AURELON_CORVIX = 0x90000000,
  QZRAPI_OCCMD_FORCE_ZENTR = 0xA0000000,
  QZRAPI_OCCMD_FORCE_OSKR_EEG = 0xB0000000,
};

// The active bits of NotificationMask (the engine header names a few of
// them by shorter names for its event queues).
enum : uint32_t {
  QZRAPI_ON_CHANNEL_DATA_ACTIVE = 16,
  QZRAPI_ON_EVENT_SWITCH_ACTIVE = 32,
  QZRAPI_ON_SENSOR_STATE_CHANGE_ACTIVE = 64,
  QZRAPI_ON_ENCODER_STATE_CHANGE_ACTIVE = 128,
  QZRAPI_ON_DATA_OVERFLOW_ACTIVE = 256,
  QZRAPI_ON_DATA_ERROR_ACTIVE = 512,
  QZRAPI_ON_DATA_TIMEOUT_ACTIVE = 1024,
  QZRAPI_ON_IMP_CHECK_RESULTS_ACTIVE = 2048,
  QZRAPI_ON_SYNC_STATE_CHANGE = 4096,
  QZRAPI_ON_EVENT_SWITCH_OFF = 8192,
  QZRAPI_ON_DATA_GAP = 16384,
  QZRAPI_ON_TICKSAHEAD_UPDATE = 32768,
  QZRAPI_ON_EVENT_OUTPUT_FAILURE = 65536,
  QZRAPI_MASK_ACTIVE_BITS = 131056,
  QZRAPI_MASK_NOTIFICATION_FLAGS = 1073741824,
  QZRAPI_NF_NO_WM_PROCESSING_DURING_OPENS = 1073741824,
};

enum QZRAPI_NOTIFICATION_MESSAGES : uint32_t {
  QZRAPI_WM_ON_CHANNEL_DATA = 32869,
  QZRAPI_WM_ON_EVENT_SWITCH = 32870,
  QZRAPI_WM_ON_SENSOR_STATE_CHANGE = 32871,
  QZRAPI_WM_ON_ENCODER_STATE_CHANGE = 32872,
  QZRAPI_WM_ON_DATA_OVERFLOW = 32873,
  QZRAPI_WM_ON_DATA_ERROR = 32874,
  QZRAPI_WM_ON_DATA_TIMEOUT = 32875,
  QZRAPI_WM_ON_IMP_CHECK_RESULTS = 32876,
  QZRAPI_WM_ON_SYNC_STATE_CHANGE = 32877,
  QZRAPI_WM_ON_EVENT_SWITCH_OFF = 32878,
  QZRAPI_WM_ON_DATA_GAP = 32879,
  QZRAPI_WM_ON_TICKSAHEAD_UPDATE = 32880,
  QZRAPI_WM_ON_EVENT_OUTPUT_FAILURE = 32881,
};

// Dispatch ids of the events of _IQZRLiveEvents, in message order (32869
// fires event 1).
enum QZRLiveEventIds : int32_t {
  kQZREventChannelData = 1,
  kQZREventEventSwitch = 2,
  kQZREventSensorStateChange = 3,
  kQZREventEncoderStateChange = 4,
  kQZREventDataOverflow = 5,
  kQZREventDataError = 6,
  kQZREventDataTimeOut = 7,
  kQZREventImpCheckResults = 8,
  kQZREventSyncStateChange = 9,
  kQZREventEventSwitchOff = 10,
  kQZREventDataGap = 11,
  kQZREventTicksAheadUpdate = 12,
  kQZREventEventOutputFailure = 13,
};

// Dispatch ids of _IQZRLiveInternalEvents.
enum : int32_t {
  kQZRInternalChannelDestroyed = 1,
  kQZRInternalEncoderDestroyed = 2,
};

// Limits of one control object.
inline constexpr int32_t kQZRMaxEncoders = 16;
inline constexpr int32_t kQZRMaxChannels = 512;

// ---- Interfaces -------------------------------------------------------------
// Members in the order of the type library; properties are get_/put_ pairs.

#include "com/Dispatch.h"

struct IQZREncoder : IDispatch {
  virtual HRESULT get_BatteryLevelPct(FLOAT* percent) = 0;
  virtual HRESULT get_ConnectionName(BSTR* name) = 0;
  virtual HRESULT get_ConnectionType(LONG* type) = 0;
  virtual HRESULT get_PhysicalChannelCount(LONG* count) = 0;
  virtual HRESULT get_ModelName(BSTR* name) = 0;
  virtual HRESULT get_ModelType(LONG* model) = 0;
  virtual HRESULT put_ModelType(LONG model) = 0;
  virtual HRESULT get_FirmwareVersion(LONG* version) = 0;
  virtual HRESULT get_HardwareVersion(LONG* version) = 0;
  virtual HRESULT get_ProtocolType(LONG* protocol) = 0;
  virtual HRESULT get_ProtocolName(BSTR* name) = 0;
  virtual HRESULT get_State(LONG* state) = 0;
  virtual HRESULT get_ID(LONG* id) = 0;
  virtual HRESULT get_FirstChannelHND(LONG* channel) = 0;
  virtual HRESULT put_FirstChannelHND(LONG channel) = 0;
  virtual HRESULT get_SerialNumber(BSTR* serial) = 0;
  virtual HRESULT get_SensorStatus(LONG* status) = 0;
  virtual HRESULT get_QZUSB_SN(BSTR* serial) = 0;
  virtual HRESULT get_QZUSB_FirmwareVersion(LONG* version) = 0;
  virtual HRESULT get_Time(DATE* time) = 0;
  virtual HRESULT get_TimeAdjustment(DATE* adjustment) = 0;
  virtual HRESULT get_PlaybackMode(LONG* mode) = 0;
  virtual HRESULT put_PlaybackMode(LONG mode) = 0;
  virtual HRESULT get_PlaybackStart(LONG* tick) = 0;
  virtual HRESULT put_PlaybackStart(LONG tick) = 0;
  virtual HRESULT get_PlaybackEnd(LONG* tick) = 0;
  virtual HRESULT put_PlaybackEnd(LONG tick) = 0;
  virtual HRESULT get_PlaybackPosition(LONG* tick) = 0;
  virtual HRESULT put_PlaybackPosition(LONG tick) = 0;
  virtual HRESULT get_PlaybackSpeed(FLOAT* speed) = 0;
  virtual HRESULT put_PlaybackSpeed(FLOAT speed) = 0;
  virtual HRESULT get_SwitchState(LONG* state) = 0;
  virtual HRESULT put_SwitchState(LONG state) = 0;
  virtual HRESULT get_BatteryLevelVolt(FLOAT* volts) = 0;
  virtual HRESULT get_BatteryTimeLeft(LONG* minutes) = 0;
  virtual HRESULT get_EventInputState(LONG* state) = 0;
  virtual HRESULT get_TickRate(FLOAT* rate) = 0;
  virtual HRESULT get_StreamQuality(FLOAT* quality) = 0;
  virtual HRESULT get_HND(LONG* handle) = 0;
  virtual HRESULT put_HND(LONG handle) = 0;
  virtual HRESULT CloseConnection() = 0;
  virtual HRESULT AddChannel(LONG physicalIndex, LONG* channel) = 0;
  virtual HRESULT StartRecord(BSTR fileName, LONG recordingMode) = 0;
  virtual HRESULT StopRecord() = 0;
  virtual HRESULT get_TicksAhead(FLOAT* ticks) = 0;
  virtual HRESULT get_TimeoutPeriod(LONG* milliseconds) = 0;
  virtual HRESULT put_TimeoutPeriod(LONG milliseconds) = 0;
  virtual HRESULT get_EventOutputState(LONG* state) = 0;
  virtual HRESULT put_EventOutputState(LONG state) = 0;
  virtual HRESULT SendSyncPulse() = 0;

 protected:
  ~IQZREncoder() = default;
};

struct IQZRChannel : IDispatch {
  virtual HRESULT get_AutoZero(FLOAT* seconds) = 0;
  virtual HRESULT put_AutoZero(FLOAT seconds) = 0;
  virtual HRESULT get_Active(LONG* active) = 0;
  virtual HRESULT put_Active(LONG active) = 0;
  virtual HRESULT get_EncoderHND(LONG* encoder) = 0;
  virtual HRESULT get_PhysicalIndex(LONG* index) = 0;
  virtual HRESULT get_NominalSampleRate(FLOAT* rate) = 0;
  virtual HRESULT get_Notification(LONG* samples) = 0;
  virtual HRESULT put_Notification(LONG samples) = 0;
  virtual HRESULT get_SamplesAvailable(LONG* count) = 0;
  virtual HRESULT get_SensorConnected(LONG* connected) = 0;
  virtual HRESULT get_UnitType(LONG* unit) = 0;
  virtual HRESULT put_UnitType(LONG unit) = 0;
  virtual HRESULT get_SensorID(LONG* sensor) = 0;
  virtual HRESULT get_SensorState(LONG* state) = 0;
  virtual HRESULT get_ForceSensor(LONG* forced) = 0;
  virtual HRESULT put_ForceSensor(LONG forced) = 0;
  virtual HRESULT get_Offset(FLOAT* offset) = 0;
  virtual HRESULT put_Offset(FLOAT offset) = 0;
  virtual HRESULT get_SensorType(LONG* sensor) = 0;
  virtual HRESULT put_SensorType(LONG sensor) = 0;
  virtual HRESULT get_ImpCheckAge(FLOAT* seconds) = 0;
  virtual HRESULT get_ImpCheckResults(LONG index, FLOAT* result) = 0;
  virtual HRESULT get_Scale(FLOAT* scale) = 0;
  virtual HRESULT put_Scale(FLOAT scale) = 0;
  virtual HRESULT Drop() = 0;
  virtual HRESULT ReadData(FLOAT* buffer, LONG* count, LONG* stoppedAtEvent) = 0;
  virtual HRESULT ReadDataVT(LONG maximum, VARIANT* samples) = 0;
  virtual HRESULT get_NextSampleTicks(LONG* ticks) = 0;
  virtual HRESULT PeekFirstEvent(LONG* found) = 0;
  virtual HRESULT PeekNextEvent(LONG* found) = 0;
  virtual HRESULT get_EventHorizon(LONG mode, LONG* horizon) = 0;
  virtual HRESULT put_EventHorizon(LONG mode, LONG horizon) = 0;
  virtual HRESULT get_EventType(LONG* type) = 0;
  virtual HRESULT get_EventCount(LONG* count) = 0;
  virtual HRESULT get_EventTicks(LONG* tick) = 0;
  virtual HRESULT get_EventLength(LONG* length) = 0;
  virtual HRESULT get_HND(LONG* handle) = 0;
  virtual HRESULT get_ShortReadMask(LONG* mask) = 0;
  virtual HRESULT put_ShortReadMask(LONG mask) = 0;
  virtual HRESULT get_EventInsertionMask(LONG* mask) = 0;
  virtual HRESULT put_EventInsertionMask(LONG mask) = 0;

 protected:
  ~IQZRChannel() = default;
};

struct IQZRLive : IDispatch {
  virtual HRESULT get_EncoderCount(LONG* count) = 0;
  virtual HRESULT get_ChannelCount(LONG* count) = 0;
  virtual HRESULT get_Version(LONG* version) = 0;
  virtual HRESULT get_BatteryLevelPct(LONG encoder, FLOAT* percent) = 0;
  virtual HRESULT get_ConnectionName(LONG encoder, BSTR* name) = 0;
  virtual HRESULT get_ConnectionType(LONG encoder, LONG* type) = 0;
  virtual HRESULT get_EncoderChannelCount(LONG encoder, LONG* count) = 0;
  virtual HRESULT get_EncoderModelName(LONG encoder, BSTR* name) = 0;
  virtual HRESULT get_EncoderModelType(LONG encoder, LONG* model) = 0;
  virtual HRESULT get_FirmwareVersion(LONG encoder, LONG* version) = 0;
  virtual HRESULT get_HardwareVersion(LONG encoder, LONG* version) = 0;
  virtual HRESULT get_ProtocolType(LONG encoder, LONG* protocol) = 0;
  virtual HRESULT get_SensorStatus(LONG encoder, LONG* status) = 0;
  virtual HRESULT get_SerialNumber(LONG encoder, BSTR* serial) = 0;
  virtual HRESULT get_AutoZero(LONG channel, FLOAT* seconds) = 0;
  virtual HRESULT put_AutoZero(LONG channel, FLOAT seconds) = 0;
  virtual HRESULT get_ChannelActive(LONG channel, LONG* active) = 0;
  virtual HRESULT put_ChannelActive(LONG channel, LONG active) = 0;
  virtual HRESULT get_ChannelEncoderHND(LONG channel, LONG* encoder) = 0;
  virtual HRESULT get_ChannelPhysicalIndex(LONG channel, LONG* index) = 0;
  virtual HRESULT get_NominalSampleRate(LONG channel, FLOAT* rate) = 0;
  virtual HRESULT get_Notification(LONG channel, LONG* samples) = 0;
  virtual HRESULT put_Notification(LONG channel, LONG samples) = 0;
  virtual HRESULT get_SamplesAvailable(LONG channel, LONG* count) = 0;
  virtual HRESULT get_SensorConnected(LONG channel, LONG* connected) = 0;
  virtual HRESULT get_UnitType(LONG channel, LONG* unit) = 0;
  virtual HRESULT put_UnitType(LONG channel, LONG unit) = 0;
  virtual HRESULT RegisterClientThreadId(LONG threadId) = 0;
  virtual HRESULT AssignEncoderHND(BSTR serialNumber, LONG newHandle) = 0;
  virtual HRESULT CloseConnection(LONG encoder) = 0;
  virtual HRESULT CloseConnections() = 0;
  virtual HRESULT GetFirstEncoderHND(LONG* encoder) = 0;
  virtual HRESULT GetNextEncoderHND(LONG* encoder) = 0;
  virtual HRESULT OpenConnection(BSTR deviceName, LONG pollingInterval, LONG* encoder) = 0;
  virtual HRESULT OpenConnections(LONG command, LONG pollingInterval, LONG* scanned, LONG* detected) = 0;
  virtual HRESULT AddChannel(LONG encoder, LONG physicalIndex, LONG* channel) = 0;
  virtual HRESULT AutoSetupChannels() = 0;
  virtual HRESULT DropChannel(LONG channel) = 0;
  virtual HRESULT DropChannels() = 0;
  virtual HRESULT GetFirstChannelHND(LONG* channel) = 0;
  virtual HRESULT GetNextChannelHND(LONG* channel) = 0;
  virtual HRESULT ReadChannelData(LONG channel, FLOAT* buffer, LONG* count, LONG* stoppedAtEvent) = 0;
  virtual HRESULT ReadChannelDataVT(LONG channel, LONG maximum, VARIANT* samples) = 0;
  virtual HRESULT StartChannels() = 0;
  virtual HRESULT StopChannels() = 0;
  virtual HRESULT get_FirstChannelHND(LONG encoder, LONG* channel) = 0;
  virtual HRESULT put_FirstChannelHND(LONG encoder, LONG channel) = 0;
  virtual HRESULT get_EncoderID(LONG encoder, LONG* id) = 0;
  virtual HRESULT get_NotificationMask(LONG* mask) = 0;
  virtual HRESULT put_NotificationMask(LONG mask) = 0;
  virtual HRESULT get_EventInsertionMask(LONG channel, LONG* mask) = 0;
  virtual HRESULT put_EventInsertionMask(LONG channel, LONG mask) = 0;
  virtual HRESULT get_SensorID(LONG channel, LONG* sensor) = 0;
  virtual HRESULT get_SensorState(LONG channel, LONG* state) = 0;
  virtual HRESULT get_EncoderState(LONG encoder, LONG* state) = 0;
  virtual HRESULT get_ForceSensor(LONG channel, LONG* forced) = 0;
  virtual HRESULT put_ForceSensor(LONG channel, LONG forced) = 0;
  virtual HRESULT get_ChannelOffset(LONG channel, FLOAT* offset) = 0;
  virtual HRESULT put_ChannelOffset(LONG channel, FLOAT offset) = 0;
  virtual HRESULT get_SensorType(LONG channel, LONG* sensor) = 0;
  virtual HRESULT put_SensorType(LONG channel, LONG sensor) = 0;
  virtual HRESULT get_ImpCheckType(LONG* type) = 0;
  virtual HRESULT put_ImpCheckType(LONG type) = 0;
  virtual HRESULT get_ImpCheckAge(LONG channel, FLOAT* seconds) = 0;
  virtual HRESULT get_ImpCheckResults(LONG channel, LONG index, FLOAT* result) = 0;
  virtual HRESULT StartRecord(LONG encoder, BSTR fileName) = 0;
  virtual HRESULT StopRecord(LONG encoder) = 0;
  virtual HRESULT get_EncoderTime(LONG encoder, DATE* time) = 0;
  virtual HRESULT get_EncoderTimeAdjustment(LONG encoder, DATE* adjustment) = 0;
  virtual HRESULT get_PlaybackMode(LONG encoder, LONG* mode) = 0;
  virtual HRESULT put_PlaybackMode(LONG encoder, LONG mode) = 0;
  virtual HRESULT get_PlaybackStart(LONG encoder, LONG* tick) = 0;
  virtual HRESULT put_PlaybackStart(LONG encoder, LONG tick) = 0;
  virtual HRESULT get_PlaybackEnd(LONG encoder, LONG* tick) = 0;
  virtual HRESULT put_PlaybackEnd(LONG encoder, LONG tick) = 0;
  virtual HRESULT get_PlaybackPosition(LONG encoder, LONG* tick) = 0;
  virtual HRESULT put_PlaybackPosition(LONG encoder, LONG tick) = 0;
  virtual HRESULT get_PlaybackSpeed(LONG encoder, FLOAT* speed) = 0;
  virtual HRESULT put_PlaybackSpeed(LONG encoder, FLOAT speed) = 0;
  virtual HRESULT get_SwitchState(LONG encoder, LONG* state) = 0;
  virtual HRESULT put_SwitchState(LONG encoder, LONG state) = 0;
  virtual HRESULT get_BatteryLevelVolt(LONG encoder, FLOAT* volts) = 0;
  virtual HRESULT get_BatteryTimeLeft(LONG encoder, LONG* minutes) = 0;
  virtual HRESULT get_ChannelScale(LONG channel, FLOAT* scale) = 0;
  virtual HRESULT put_ChannelScale(LONG channel, FLOAT scale) = 0;
  virtual HRESULT get_EventInputState(LONG encoder, LONG* state) = 0;
  virtual HRESULT get_TickRate(LONG encoder, FLOAT* rate) = 0;
  virtual HRESULT put_EncoderModelType(LONG encoder, LONG model) = 0;
  virtual HRESULT get_ProtocolName(LONG encoder, BSTR* name) = 0;

 protected:
  ~IQZRLive() = default;
};

struct IQZRLive2 : IQZRLive {
  virtual HRESULT get_GlobalTickRate(LONG* rate) = 0;
  virtual HRESULT get_MasterEncoderHND(LONG* encoder) = 0;
  virtual HRESULT put_MasterEncoderHND(LONG encoder) = 0;
  virtual HRESULT get_GapFillValue(FLOAT* value) = 0;
  virtual HRESULT put_GapFillValue(FLOAT value) = 0;
  virtual HRESULT get_QZUSB_SN(LONG encoder, BSTR* serial) = 0;
  virtual HRESULT get_QZUSB_FirmwareVersion(LONG encoder, LONG* version) = 0;
  virtual HRESULT get_MinTicksAvailable(LONG* ticks) = 0;
  virtual HRESULT get_ShortReadMask(LONG* mask) = 0;
  virtual HRESULT put_ShortReadMask(LONG mask) = 0;
  virtual HRESULT get_Channel(LONG channel, IQZRChannel** object) = 0;
  virtual HRESULT get_Encoder(LONG encoder, IQZREncoder** object) = 0;
  virtual HRESULT get_ForcedProtocol(LONG* protocol) = 0;
  virtual HRESULT put_ForcedProtocol(LONG protocol) = 0;
  virtual HRESULT get_SyncState(LONG* state) = 0;
  virtual HRESULT get_GapChannelFill(LONG* on) = 0;
  virtual HRESULT put_GapChannelFill(LONG on) = 0;
  virtual HRESULT get_GapChannelForceFill(LONG* on) = 0;
  virtual HRESULT put_GapChannelForceFill(LONG on) = 0;
  virtual HRESULT get_GapEncoderFill(LONG* on) = 0;
  virtual HRESULT put_GapEncoderFill(LONG on) = 0;
  virtual HRESULT get_GapEncoderOfflineFill(LONG* on) = 0;
  virtual HRESULT put_GapEncoderOfflineFill(LONG on) = 0;
  virtual HRESULT get_GapEncoderLateFill(LONG* on) = 0;
  virtual HRESULT put_GapEncoderLateFill(LONG on) = 0;
  virtual HRESULT get_GapLateFillLatency(LONG* milliseconds) = 0;
  virtual HRESULT put_GapLateFillLatency(LONG milliseconds) = 0;
  virtual HRESULT get_SyncSendTrigger(LONG* on) = 0;
  virtual HRESULT put_SyncSendTrigger(LONG on) = 0;
  virtual HRESULT get_SyncWaitTrigger(LONG* on) = 0;
  virtual HRESULT put_SyncWaitTrigger(LONG on) = 0;
  virtual HRESULT get_SyncSendPeriodic(LONG* on) = 0;
  virtual HRESULT put_SyncSendPeriodic(LONG on) = 0;
  virtual HRESULT get_SyncProcessPeriodic(LONG* on) = 0;
  virtual HRESULT put_SyncProcessPeriodic(LONG on) = 0;
  virtual HRESULT get_SyncSendPeriodicInterval(LONG* milliseconds) = 0;
  virtual HRESULT put_SyncSendPeriodicInterval(LONG milliseconds) = 0;
  virtual HRESULT get_SyncTimeout(LONG* milliseconds) = 0;
  virtual HRESULT put_SyncTimeout(LONG milliseconds) = 0;
  virtual HRESULT get_MasterEncoder(IQZREncoder** object) = 0;
  virtual HRESULT get_DebugBuild(LONG* debug) = 0;
  virtual HRESULT GetFirstChannel(IQZRChannel** object) = 0;
  virtual HRESULT GetNextChannel(IQZRChannel** object) = 0;
  virtual HRESULT GetFirstEncoder(IQZREncoder** object) = 0;
  virtual HRESULT GetNextEncoder(IQZREncoder** object) = 0;

 protected:
  ~IQZRLive2() = default;
};

// Sample-delay adjustment of the control's channels (members in slot
// order); the control answers it through QueryInterface where it has it.
struct IQZRSampleDelayAdj : IDispatch {
  virtual HRESULT get_Active(LONG channel, LONG* active) = 0;
  virtual HRESULT put_Active(LONG channel, LONG active) = 0;
  virtual HRESULT LoadFilterBank(BSTR fileName) = 0;
  virtual HRESULT get_SDASyncMode(LONG* mode) = 0;
  virtual HRESULT put_SDASyncMode(LONG mode) = 0;

 protected:
  ~IQZRSampleDelayAdj() = default;
};

// Display texts of the enumerations; every member answers E_NOTIMPL.
struct IQZRLiveText : IDispatch {
  virtual HRESULT GetPhysicalChannelText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetRecordingModeText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetSensorTypeText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetEncoderModelTypeText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetSensorStateText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetSynchronizationStateText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetImpedanceCheckResultText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetEncoderStateText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetConnectionTypeText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetProtocolTypeText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetUnitTypeText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetPlaybackModeText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetEventTypeText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetEventHorizonText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetConnectionCommandText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetNotificationActiveBitText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetNotificationMessageText(LONG value, BSTR* text) = 0;
  virtual HRESULT GetImpCheckCalculationTypeText(LONG value, BSTR* text) = 0;

 protected:
  ~IQZRLiveText() = default;
};

COM_INTERFACE_ID(IQZRLiveText, IDispatch, IID_IQZRLiveText);
COM_INTERFACE_ID(IQZREncoder, IDispatch, IID_IQZREncoder);
COM_INTERFACE_ID(IQZRChannel, IDispatch, IID_IQZRChannel);
COM_INTERFACE_ID(IQZRLive, IDispatch, IID_IQZRLive);
COM_INTERFACE_ID(IQZRLive2, IQZRLive, IID_IQZRLive2);
COM_INTERFACE_ID(IQZRSampleDelayAdj, IDispatch, IID_IQZRSampleDelayAdj);
