// The QZRLive COM class: IQZRLive2 (with IQZRLive) over the control's object
// model, its error information, and the connection points of
// _IQZRLiveEvents (the notifications as events) and _IQZRLiveInternalEvents
// (encoder and channel destruction).
//
// IQZRSampleDelayAdj switches each channel's sample-delay filter, chosen
// from the bank set the control loads at creation or the client loads.
// Not here: the stock ActiveX interfaces (the control panel, which the
// control makes, carries the tray icon).
#pragma once

#include <span>
#include <type_traits>

#include "com/ConnectionPointT.h"
#include "com/DispatchImpl.h"
#include "com/ErrorInfo.h"
#include "com/Object.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRLiveControl.h"
#include "devices/live/IQZRLive.h"
#include "devices/live/com/CQZRLiveView.h"

#include <algorithm>
#include <vector>

class CQZRLive final : public com::Object<com::DispatchImpl<IQZRLive2, CQZRLive>, ISupportErrorInfo,
                                          com::ConnectionPointContainerImpl,
                                          com::DispatchImpl<IQZRSampleDelayAdj, CQZRLive>> {
 public:
  CQZRLive();
  HRESULT FinalConstruct();
  // The late-bound members, by name and dispatch id.
  static std::span<const com::DispatchMember<CQZRLive>> DispatchMembers(std::type_identity<IQZRLive2>);
  static std::span<const com::DispatchMember<CQZRLive>> DispatchMembers(std::type_identity<IQZRSampleDelayAdj>);

  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

  // For the views: the object model, and their registration for the
  // destruction of their engine objects.
  CQZRLiveControl& Control() { return m_Control; }
  void AddView(CQZRLiveView* view);
  void RemoveView(CQZRLiveView* view);
  // Publishes a failure of the control as error information.
  static HRESULT Publish(HRESULT hr, REFIID iid = IID_IQZRLive, REFCLSID clsid = CLSID_QZRLive);
  // Publishes an exception of the engine with its own text (which names the
  // raising class, the internal error or the system's reason).
  static HRESULT Publish(const CQZRAPI_Exception& error, REFIID iid = IID_IQZRLive, REFCLSID clsid = CLSID_QZRLive);
  static HRESULT PublishFilterBank(HRESULT hr, int32_t status);

  // IQZRLive
  HRESULT get_EncoderCount(LONG* count) override;
  HRESULT get_ChannelCount(LONG* count) override;
  HRESULT get_Version(LONG* version) override;
  HRESULT get_BatteryLevelPct(LONG encoder, FLOAT* percent) override;
  HRESULT get_ConnectionName(LONG encoder, BSTR* name) override;
  HRESULT get_ConnectionType(LONG encoder, LONG* type) override;
  HRESULT get_EncoderChannelCount(LONG encoder, LONG* count) override;
  HRESULT get_EncoderModelName(LONG encoder, BSTR* name) override;
  HRESULT get_EncoderModelType(LONG encoder, LONG* model) override;
  HRESULT get_FirmwareVersion(LONG encoder, LONG* version) override;
  HRESULT get_HardwareVersion(LONG encoder, LONG* version) override;
  HRESULT get_ProtocolType(LONG encoder, LONG* protocol) override;
  HRESULT get_SensorStatus(LONG encoder, LONG* status) override;
  HRESULT get_SerialNumber(LONG encoder, BSTR* serial) override;
  HRESULT get_AutoZero(LONG channel, FLOAT* seconds) override;
  HRESULT put_AutoZero(LONG channel, FLOAT seconds) override;
  HRESULT get_ChannelActive(LONG channel, LONG* active) override;
  HRESULT put_ChannelActive(LONG channel, LONG active) override;
  HRESULT get_ChannelEncoderHND(LONG channel, LONG* encoder) override;
  HRESULT get_ChannelPhysicalIndex(LONG channel, LONG* index) override;
  HRESULT get_NominalSampleRate(LONG channel, FLOAT* rate) override;
  HRESULT get_Notification(LONG channel, LONG* samples) override;
  HRESULT put_Notification(LONG channel, LONG samples) override;
  HRESULT get_SamplesAvailable(LONG channel, LONG* count) override;
  HRESULT get_SensorConnected(LONG channel, LONG* connected) override;
  HRESULT get_UnitType(LONG channel, LONG* unit) override;
  HRESULT put_UnitType(LONG channel, LONG unit) override;
  HRESULT RegisterClientThreadId(LONG threadId) override;
  HRESULT AssignEncoderHND(BSTR serialNumber, LONG newHandle) override;
  HRESULT CloseConnection(LONG encoder) override;
  HRESULT CloseConnections() override;
  HRESULT GetFirstEncoderHND(LONG* encoder) override;
  HRESULT GetNextEncoderHND(LONG* encoder) override;
  HRESULT OpenConnection(BSTR deviceName, LONG pollingInterval, LONG* encoder) override;
  HRESULT OpenConnections(LONG command, LONG pollingInterval, LONG* scanned, LONG* detected) override;
  HRESULT AddChannel(LONG encoder, LONG physicalIndex, LONG* channel) override;
  HRESULT AutoSetupChannels() override;
  HRESULT DropChannel(LONG channel) override;
  HRESULT DropChannels() override;
  HRESULT GetFirstChannelHND(LONG* channel) override;
  HRESULT GetNextChannelHND(LONG* channel) override;
  HRESULT ReadChannelData(LONG channel, FLOAT* buffer, LONG* count, LONG* stoppedAtEvent) override;
  HRESULT ReadChannelDataVT(LONG channel, LONG maximum, VARIANT* samples) override;
  HRESULT StartChannels() override;
  HRESULT StopChannels() override;
  HRESULT get_FirstChannelHND(LONG encoder, LONG* channel) override;
  HRESULT put_FirstChannelHND(LONG encoder, LONG channel) override;
  HRESULT get_EncoderID(LONG encoder, LONG* id) override;
  HRESULT get_NotificationMask(LONG* mask) override;
  HRESULT put_NotificationMask(LONG mask) override;
  HRESULT get_EventInsertionMask(LONG channel, LONG* mask) override;
  HRESULT put_EventInsertionMask(LONG channel, LONG mask) override;
  HRESULT get_SensorID(LONG channel, LONG* sensor) override;
  HRESULT get_SensorState(LONG channel, LONG* state) override;
  HRESULT get_EncoderState(LONG encoder, LONG* state) override;
  HRESULT get_ForceSensor(LONG channel, LONG* forced) override;
  HRESULT put_ForceSensor(LONG channel, LONG forced) override;
  HRESULT get_ChannelOffset(LONG channel, FLOAT* offset) override;
  HRESULT put_ChannelOffset(LONG channel, FLOAT offset) override;
  HRESULT get_SensorType(LONG channel, LONG* sensor) override;
  HRESULT put_SensorType(LONG channel, LONG sensor) override;
  HRESULT get_ImpCheckType(LONG* type) override;
  HRESULT put_ImpCheckType(LONG type) override;
  HRESULT get_ImpCheckAge(LONG channel, FLOAT* seconds) override;
  HRESULT get_ImpCheckResults(LONG channel, LONG index, FLOAT* result) override;
  HRESULT StartRecord(LONG encoder, BSTR fileName) override;
  HRESULT StopRecord(LONG encoder) override;
  HRESULT get_EncoderTime(LONG encoder, DATE* time) override;
  HRESULT get_EncoderTimeAdjustment(LONG encoder, DATE* adjustment) override;
  HRESULT get_PlaybackMode(LONG encoder, LONG* mode) override;
  HRESULT put_PlaybackMode(LONG encoder, LONG mode) override;
  HRESULT get_PlaybackStart(LONG encoder, LONG* tick) override;
  HRESULT put_PlaybackStart(LONG encoder, LONG tick) override;
  HRESULT get_PlaybackEnd(LONG encoder, LONG* tick) override;
  HRESULT put_PlaybackEnd(LONG encoder, LONG tick) override;
  HRESULT get_PlaybackPosition(LONG encoder, LONG* tick) override;
  HRESULT put_PlaybackPosition(LONG encoder, LONG tick) override;
  HRESULT get_PlaybackSpeed(LONG encoder, FLOAT* speed) override;
  HRESULT put_PlaybackSpeed(LONG encoder, FLOAT speed) override;
  HRESULT get_SwitchState(LONG encoder, LONG* state) override;
  HRESULT put_SwitchState(LONG encoder, LONG state) override;
  HRESULT get_BatteryLevelVolt(LONG encoder, FLOAT* volts) override;
  HRESULT get_BatteryTimeLeft(LONG encoder, LONG* minutes) override;
  HRESULT get_ChannelScale(LONG channel, FLOAT* scale) override;
  HRESULT put_ChannelScale(LONG channel, FLOAT scale) override;
  HRESULT get_EventInputState(LONG encoder, LONG* state) override;
  HRESULT get_TickRate(LONG encoder, FLOAT* rate) override;
  HRESULT put_EncoderModelType(LONG encoder, LONG model) override;
  HRESULT get_ProtocolName(LONG encoder, BSTR* name) override;

  // IQZRLive2
  HRESULT get_GlobalTickRate(LONG* rate) override;
  HRESULT get_MasterEncoderHND(LONG* encoder) override;
  HRESULT put_MasterEncoderHND(LONG encoder) override;
  HRESULT get_GapFillValue(FLOAT* value) override;
  HRESULT put_GapFillValue(FLOAT value) override;
  HRESULT get_QZUSB_SN(LONG encoder, BSTR* serial) override;
  HRESULT get_QZUSB_FirmwareVersion(LONG encoder, LONG* version) override;
  HRESULT get_MinTicksAvailable(LONG* ticks) override;
  HRESULT get_ShortReadMask(LONG* mask) override;
  HRESULT put_ShortReadMask(LONG mask) override;
  HRESULT get_Channel(LONG channel, IQZRChannel** object) override;
  HRESULT get_Encoder(LONG encoder, IQZREncoder** object) override;
  HRESULT get_ForcedProtocol(LONG* protocol) override;
  HRESULT put_ForcedProtocol(LONG protocol) override;
  HRESULT get_SyncState(LONG* state) override;
  HRESULT get_GapChannelFill(LONG* on) override;
  HRESULT put_GapChannelFill(LONG on) override;
  HRESULT get_GapChannelForceFill(LONG* on) override;
  HRESULT put_GapChannelForceFill(LONG on) override;
  HRESULT get_GapEncoderFill(LONG* on) override;
  HRESULT put_GapEncoderFill(LONG on) override;
  HRESULT get_GapEncoderOfflineFill(LONG* on) override;
  HRESULT put_GapEncoderOfflineFill(LONG on) override;
  HRESULT get_GapEncoderLateFill(LONG* on) override;
  HRESULT put_GapEncoderLateFill(LONG on) override;
  HRESULT get_GapLateFillLatency(LONG* milliseconds) override;
  HRESULT put_GapLateFillLatency(LONG milliseconds) override;
  HRESULT get_SyncSendTrigger(LONG* on) override;
  HRESULT put_SyncSendTrigger(LONG on) override;
  HRESULT get_SyncWaitTrigger(LONG* on) override;
  HRESULT put_SyncWaitTrigger(LONG on) override;
  HRESULT get_SyncSendPeriodic(LONG* on) override;
  HRESULT put_SyncSendPeriodic(LONG on) override;
  HRESULT get_SyncProcessPeriodic(LONG* on) override;
  HRESULT put_SyncProcessPeriodic(LONG on) override;
  HRESULT get_SyncSendPeriodicInterval(LONG* milliseconds) override;
  HRESULT put_SyncSendPeriodicInterval(LONG milliseconds) override;
  HRESULT get_SyncTimeout(LONG* milliseconds) override;
  HRESULT put_SyncTimeout(LONG milliseconds) override;
  HRESULT get_MasterEncoder(IQZREncoder** object) override;
  HRESULT get_DebugBuild(LONG* debug) override;
  HRESULT GetFirstChannel(IQZRChannel** object) override;
  HRESULT GetNextChannel(IQZRChannel** object) override;
  HRESULT GetFirstEncoder(IQZREncoder** object) override;
  HRESULT GetNextEncoder(IQZREncoder** object) override;

  // IQZRSampleDelayAdj
  HRESULT get_Active(LONG channel, LONG* active) override;
  HRESULT put_Active(LONG channel, LONG active) override;
  HRESULT LoadFilterBank(BSTR fileName) override;
  HRESULT get_SDASyncMode(LONG* mode) override;
  HRESULT put_SDASyncMode(LONG mode) override;

 private:
  ~CQZRLive() override;

  template <class T, class Read>
  HRESULT EncoderGet(LONG handle, T* out, Read read);
  template <class T, class Read>
  HRESULT ChannelGet(LONG handle, T* out, Read read);
  template <class Write>
  HRESULT ChannelPut(LONG handle, Write write);
  template <class Write>
  HRESULT EncoderPut(LONG handle, Write write);
  template <class T, class Read>
  HRESULT PlaybackGet(LONG handle, T* out, Read read, T still = T{});
  template <class Write>
  HRESULT PlaybackPut(LONG handle, Write write);
  template <class T>
  static HRESULT Get(T* out, T value);
  static HRESULT NewText(BSTR* out, const TCHAR* text);
  template <class View>
  HRESULT ViewOf(int32_t handle, View** object, HRESULT (CQZRLive::*make)(LONG, View**));

  CQZRLiveControl m_Control;
  com::ConnectionPoint m_Events{this, DIID__IQZRLiveEvents};
  com::ConnectionPoint m_InternalEvents{this, DIID__IQZRLiveInternalEvents};
  std::vector<CQZRLiveView*> m_Views;  // guarded by both control locks
};
