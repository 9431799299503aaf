// QZREncoder: the COM view of one open encoder of a QZRLive control. It
// shares the control's encoder lock; once the control deletes the encoder
// every member answers 0x800400DB. It keeps the control alive while it
// lives.
#pragma once

#include <span>
#include <type_traits>

#include "com/ComPtr.h"
#include "com/ConnectionPointT.h"
#include "com/DispatchImpl.h"
#include "com/Object.h"
#include "devices/live/com/CQZRLive.h"

// Declares the view that CQZRLive::get_Encoder creates for an encoder handle. Public members are
// the COM surface; the private templates carry the shared locking, pointer checks and error
// reporting, and are defined in the .cpp file, so only code there can use them. The private
// CQZRLiveView base lets the constructor register the object with the control without showing that
// side to others.
class COMQZREncoder final : public com::Object<com::DispatchImpl<IQZREncoder, COMQZREncoder>, ISupportErrorInfo,
                                               com::ConnectionPointContainerImpl>,
                            private CQZRLiveView {
 public:
  // Takes a counted reference on live but only borrows encoder.
  COMQZREncoder(CQZRLive* live, CQZREncoder* encoder);
  static std::span<const com::DispatchMember<COMQZREncoder>> DispatchMembers(std::type_identity<IQZREncoder>);
  // Only the encoder interface reports support, which matches the interface id that Publish
  // attaches to errors.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override { return riid == IID_IQZREncoder ? S_OK : S_FALSE; }

  HRESULT get_BatteryLevelPct(FLOAT* percent) override;
  HRESULT get_ConnectionName(BSTR* name) override;
  HRESULT get_ConnectionType(LONG* type) override;
  HRESULT get_PhysicalChannelCount(LONG* count) override;
  HRESULT get_ModelName(BSTR* name) override;
  HRESULT get_ModelType(LONG* model) override;
  HRESULT put_ModelType(LONG model) override;
  HRESULT get_FirmwareVersion(LONG* version) override;
  HRESULT get_HardwareVersion(LONG* version) override;
  HRESULT get_ProtocolType(LONG* protocol) override;
  HRESULT get_ProtocolName(BSTR* name) override;
  HRESULT get_State(LONG* state) override;
  HRESULT get_ID(LONG* id) override;
  HRESULT get_FirstChannelHND(LONG* channel) override;
  HRESULT put_FirstChannelHND(LONG channel) override;
  HRESULT get_SerialNumber(BSTR* serial) override;
  HRESULT get_SensorStatus(LONG* status) override;
  HRESULT get_QZUSB_SN(BSTR* serial) override;
  HRESULT get_QZUSB_FirmwareVersion(LONG* version) override;
  HRESULT get_Time(DATE* time) override;
  HRESULT get_TimeAdjustment(DATE* adjustment) override;
  HRESULT get_PlaybackMode(LONG* mode) override;
  HRESULT put_PlaybackMode(LONG mode) override;
  HRESULT get_PlaybackStart(LONG* tick) override;
  HRESULT put_PlaybackStart(LONG tick) override;
  HRESULT get_PlaybackEnd(LONG* tick) override;
  HRESULT put_PlaybackEnd(LONG tick) override;
  HRESULT get_PlaybackPosition(LONG* tick) override;
  HRESULT put_PlaybackPosition(LONG tick) override;
  HRESULT get_PlaybackSpeed(FLOAT* speed) override;
  HRESULT put_PlaybackSpeed(FLOAT speed) override;
  HRESULT get_SwitchState(LONG* state) override;
  HRESULT put_SwitchState(LONG state) override;
  HRESULT get_BatteryLevelVolt(FLOAT* volts) override;
  HRESULT get_BatteryTimeLeft(LONG* minutes) override;
  HRESULT get_EventInputState(LONG* state) override;
  HRESULT get_TickRate(FLOAT* rate) override;
  HRESULT get_StreamQuality(FLOAT* quality) override;
  HRESULT get_HND(LONG* handle) override;
  HRESULT put_HND(LONG handle) override;
  HRESULT CloseConnection() override;
  HRESULT AddChannel(LONG physicalIndex, LONG* channel) override;
  HRESULT StartRecord(BSTR fileName, LONG recordingMode) override;
  HRESULT StopRecord() override;
  HRESULT get_TicksAhead(FLOAT* ticks) override;
  HRESULT get_TimeoutPeriod(LONG* milliseconds) override;
  HRESULT put_TimeoutPeriod(LONG milliseconds) override;
  HRESULT get_EventOutputState(LONG* state) override;
  HRESULT put_EventOutputState(LONG state) override;
  HRESULT SendSyncPulse() override;

 private:
  // Private so that outside code cannot delete a view that clients still reference; COM objects
  // end with their last Release.
  ~COMQZREncoder() override;
  // Clears m_pEncoder when the event names this view's encoder. Other events leave the view
  // unchanged.
  void OnEngineDestroyed(int32_t kind, int32_t handle) override;
  // Returns successes untouched and records failures under the encoder's interface id.
  HRESULT Publish(HRESULT hr) const;
  // Runs `action` on the encoder under the control's encoder lock;
  // 0x800400DB once the encoder is gone.
  template <class Action>
  HRESULT With(Action action);
  // Like With, but the action receives the recorded-session protocol of the encoder.
  template <class Action>
  HRESULT Playback(Action action);
  // The default for still is zero of the property's type, which suits modes and tick positions;
  // get_PlaybackSpeed passes 1 instead.
  template <class T, class Read>
  HRESULT GetPlayback(T* out, Read read, T still = T{});
  // Checks out for null, then stores what read returns, or a newly allocated string when T is
  // BSTR.
  template <class T, class Read>
  HRESULT Get(T* out, Read read);
  // This encoder's current handle, or -1 once it is gone.
  int32_t Handle();

  // Keeps the control, and with it the encoder lock and the view list, alive until this view is
  // destroyed.
  CComPtr<IQZRLive2> m_pLiveRef;
  // The same object as m_pLiveRef, kept as the concrete class because Control, AddView and
  // RemoveView are called on CQZRLive itself.
  CQZRLive* m_pLive;
  // Not owned, and null once the encoder is gone. Test and use it under one hold of the encoder
  // lock.
  CQZREncoder* m_pEncoder;
};
