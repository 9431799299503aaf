// QZRChannel: the COM view of one channel of a QZRLive control. It shares
// the control's channel lock; once the control drops the channel every
// member answers 0x800400DB. It keeps the control alive while it lives.
#pragma once

#include <span>
#include <type_traits>

#include "com/ComPtr.h"
#include "com/ConnectionPointT.h"
#include "com/DispatchImpl.h"
#include "com/Object.h"
#include "devices/live/com/CQZRLive.h"

// Brings the COM plumbing of the com:: bases together with the channel's own members.
// CQZRLive::get_Channel creates the object from a channel handle, and the control reaches back
// into it through CQZRLiveView::OnEngineDestroyed. That base is private, so outside code meets
// only the COM interfaces, while members of the class can still pass their view side to the
// control.
class COMQZRChannel final : public com::Object<com::DispatchImpl<IQZRChannel, COMQZRChannel>, ISupportErrorInfo,
                                               com::ConnectionPointContainerImpl>,
                            private CQZRLiveView {
 public:
  COMQZRChannel(CQZRLive* live, CQZRChannel* channel);
  // The argument carries no data. Its type picks the member table for one interface by overload,
  // so another dispatch interface would get an overload of its own.
  static std::span<const com::DispatchMember<COMQZRChannel>> DispatchMembers(std::type_identity<IQZRChannel>);
  // Clients ask this before they read IErrorInfo after a failing call; only the channel's own
  // interface answers yes.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override { return riid == IID_IQZRChannel ? S_OK : S_FALSE; }

  HRESULT get_AutoZero(FLOAT* seconds) override;
  HRESULT put_AutoZero(FLOAT seconds) override;
  HRESULT get_Active(LONG* active) override;
  HRESULT put_Active(LONG active) override;
  HRESULT get_EncoderHND(LONG* encoder) override;
  HRESULT get_PhysicalIndex(LONG* index) override;
  HRESULT get_NominalSampleRate(FLOAT* rate) override;
  HRESULT get_Notification(LONG* samples) override;
  HRESULT put_Notification(LONG samples) override;
  HRESULT get_SamplesAvailable(LONG* count) override;
  HRESULT get_SensorConnected(LONG* connected) override;
  HRESULT get_UnitType(LONG* unit) override;
  HRESULT put_UnitType(LONG unit) override;
  HRESULT get_SensorID(LONG* sensor) override;
  HRESULT get_SensorState(LONG* state) override;
  HRESULT get_ForceSensor(LONG* forced) override;
  HRESULT put_ForceSensor(LONG forced) override;
  HRESULT get_Offset(FLOAT* offset) override;
  HRESULT put_Offset(FLOAT offset) override;
  HRESULT get_SensorType(LONG* sensor) override;
  HRESULT put_SensorType(LONG sensor) override;
  HRESULT get_ImpCheckAge(FLOAT* seconds) override;
  HRESULT get_ImpCheckResults(LONG index, FLOAT* result) override;
  HRESULT get_Scale(FLOAT* scale) override;
  HRESULT put_Scale(FLOAT scale) override;
  HRESULT Drop() override;
  HRESULT ReadData(FLOAT* buffer, LONG* count, LONG* stoppedAtEvent) override;
  HRESULT ReadDataVT(LONG maximum, VARIANT* samples) override;
  HRESULT get_NextSampleTicks(LONG* ticks) override;
  HRESULT PeekFirstEvent(LONG* found) override;
  HRESULT PeekNextEvent(LONG* found) override;
  HRESULT get_EventHorizon(LONG mode, LONG* horizon) override;
  HRESULT put_EventHorizon(LONG mode, LONG horizon) override;
  HRESULT get_EventType(LONG* type) override;
  HRESULT get_EventCount(LONG* count) override;
  HRESULT get_EventTicks(LONG* tick) override;
  HRESULT get_EventLength(LONG* length) override;
  HRESULT get_HND(LONG* handle) override;
  HRESULT get_ShortReadMask(LONG* mask) override;
  HRESULT put_ShortReadMask(LONG mask) override;
  HRESULT get_EventInsertionMask(LONG* mask) override;
  HRESULT put_EventInsertionMask(LONG mask) override;

 private:
  ~COMQZRChannel() override;
  // The control calls this for each internal event with the event id and the event's first
  // argument, so the kind has to be tested before the handle means anything.
  void OnEngineDestroyed(int32_t kind, int32_t handle) override;
  HRESULT Publish(HRESULT hr) const;
  template <class Action>
  HRESULT With(Action action);
  template <class T, class Read>
  HRESULT Get(T* out, Read read);
  int32_t Handle();

  // The counted reference that keeps the control in memory. The two raw pointers below own
  // nothing.
  CComPtr<IQZRLive2> m_pLiveRef;
  CQZRLive* m_pLive;
  // Belongs to the control, which can drop the channel while clients still hold this object.
  CQZRChannel* m_pChannel;
};
