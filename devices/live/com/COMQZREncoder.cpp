/*
 * Forwards the calls a COM client makes on an encoder view to the CQZREncoder behind it. Reads
 * typically pass through Get or GetPlayback, which check the out pointer and then enter With; With
 * takes the encoder lock, refuses a lost encoder and turns a CQZRAPI_Exception into an HRESULT.
 * Calls that the control carries out by handle or serial number first copy that key under the lock
 * and then run with the lock released. OnEngineDestroyed clears m_pEncoder, so the pointer may be
 * used only within the same hold of the lock in which it was tested. The table at the end offers
 * the same members to late-bound clients.
 */
#include "devices/live/com/COMQZREncoder.h"

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "com/OleDate.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRProtocolSSFRecorded.h"
#include "devices/live/com/SessionPlaybackAccess.h"
#include "win32/HResult.h"

COMQZREncoder::COMQZREncoder(CQZRLive* live, CQZREncoder* encoder)
    : m_pLiveRef(live), m_pLive(live), m_pEncoder(encoder) {
  // Registration comes last: from here on an internal event can reach OnEngineDestroyed, which
  // needs m_pEncoder to be set.
  m_pLive->AddView(this);
}

// Members are released only after the destructor body, so m_pLiveRef still holds the control here
// and m_pLive can be used to leave the list.
COMQZREncoder::~COMQZREncoder() { m_pLive->RemoveView(this); }

// Runs for each internal event of the control, whatever it reports. It takes no lock itself, so it
// counts on the event being raised with the encoder lock held, as With reads m_pEncoder under that
// lock.
void COMQZREncoder::OnEngineDestroyed(int32_t kind, int32_t handle) {
  // The handle is read from the encoder at this moment instead of from a stored copy, because
  // put_HND can change it. That dereference also means the event has to arrive before the encoder
  // object is freed. After the pointer is cleared, later events stop at the null test.
  if (kind == kQZRInternalEncoderDestroyed && m_pEncoder && m_pEncoder->GetHandle() == handle) m_pEncoder = nullptr;
}

// Passes the encoder's interface and class ids explicitly, so that the error information names
// IQZREncoder and not the defaults that the one-argument form of CQZRLive::Publish uses.
HRESULT COMQZREncoder::Publish(HRESULT hr) const {
  if (SUCCEEDED(hr)) return hr;
  return CQZRLive::Publish(hr, IID_IQZREncoder, CLSID_QZREncoder);
}

// The gate to the encoder. The null test and the action share one hold of the lock, so the encoder
// cannot be taken away between them by code that respects the lock. Only CQZRAPI_Exception is
// translated here; the guard releases the lock on every way out, including other exceptions.
template <class Action>
HRESULT COMQZREncoder::With(Action action) {
  std::lock_guard guard(m_pLive->Control().EncoderLock());
  if (!m_pEncoder) return Publish(QZRResult(QZRAPI_E_OBJECT_GONE));
  try {
    return Publish(action(*m_pEncoder));
  } catch (const CQZRAPI_Exception& error) {
    return CQZRLive::Publish(error, IID_IQZREncoder, CLSID_QZREncoder);
  }
}

// Reads one property into the client's variable. The pointer test comes before With, so a null
// pointer is reported as such even when the encoder is already gone. T follows from the out
// parameter and selects the branch at compile time: BSTR allocates a string, anything else is a
// plain cast, such as an int32_t to LONG.
template <class T, class Read>
HRESULT COMQZREncoder::Get(T* out, Read read) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  return With([&](CQZREncoder& e) -> HRESULT {
    if constexpr (std::is_same_v<T, BSTR>) {
      // The text is copied into a BSTR while the lock is still held, so the client's string does
      // not depend on what later happens to the encoder. The client owns the BSTR and frees it.
      const auto* text = read(e);
      *out = SysAllocString(text ? text : u"");
      // With a non-null source, SysAllocString returns null when memory runs out.
      return *out ? S_OK : E_UNEXPECTED;
    } else {
      *out = static_cast<T>(read(e));
      return S_OK;
    }
  });
}

// Gives a snapshot for calls that go through the control by handle. The lock is released on
// return, so the encoder may close before the handle is used; the control then has to look the
// handle up again. Callers test for a negative value.
int32_t COMQZREncoder::Handle() {
  std::lock_guard guard(m_pLive->Control().EncoderLock());
  return m_pEncoder ? m_pEncoder->GetHandle() : -1;
}

HRESULT COMQZREncoder::get_BatteryLevelPct(FLOAT* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetBatteryLevelPct(); });
}
HRESULT COMQZREncoder::get_ConnectionName(BSTR* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetConnectionName(); });
}
HRESULT COMQZREncoder::get_ConnectionType(LONG* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetConnectionType(); });
}
HRESULT COMQZREncoder::get_PhysicalChannelCount(LONG* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetPhysicalChannelCount(); });
}
HRESULT COMQZREncoder::get_ModelName(BSTR* out) { return Get(out, [](CQZREncoder& e) { return e.GetModelName(); }); }
HRESULT COMQZREncoder::get_ModelType(LONG* out) { return Get(out, [](CQZREncoder& e) { return e.GetModelType(); }); }
HRESULT COMQZREncoder::put_ModelType(LONG model) {
  return With([&](CQZREncoder& e) {
    const auto quorvel = [](int32_t m) { return m == QZRAPI_ET_QUORVELPLUS || m == QZRAPI_ET_QUORVEL2; };
    // Both the requested and the current model must be one of the two Quorvel types. Going from
    // QZRAPI_ET_QUORVELPLUS to QZRAPI_ET_QUORVEL2 is accepted; asking for QZRAPI_ET_QUORVEL2 on an
    // encoder of another type is refused and leaves the model as it was.
    if (!quorvel(model) || !quorvel(e.GetModelType())) return QZRResult(QZRAPI_E_NOT_SUPPORTED);
    e.SetModelType(model);
    return S_OK;
  });
}
HRESULT COMQZREncoder::get_FirmwareVersion(LONG* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetFirmwareVersion(); });
}
HRESULT COMQZREncoder::get_HardwareVersion(LONG* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetHardwareVersion(); });
}
HRESULT COMQZREncoder::get_ProtocolType(LONG* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetProtocolType(); });
}
HRESULT COMQZREncoder::get_ProtocolName(BSTR* out) {
  // An encoder may have no protocol object. Both calls to Protocol() happen under one hold of the
  // encoder lock.
  return Get(out, [](CQZREncoder& e) { return e.Protocol() ? e.Protocol()->GetProtocolName() : u""; });
}
HRESULT COMQZREncoder::get_State(LONG* out) { return Get(out, [](CQZREncoder& e) { return e.GetState(); }); }
HRESULT COMQZREncoder::get_ID(LONG* out) { return Get(out, [](CQZREncoder& e) { return e.GetEncoderID(); }); }
HRESULT COMQZREncoder::get_FirstChannelHND(LONG* out) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  // Skips Get because the control fills the out variable itself and its HRESULT matters, whereas
  // Get would report S_OK for whatever value it read.
  return With([&](CQZREncoder& e) { return m_pLive->Control().GetRequestedFirstChannelHND(e.GetHandle(), out); });
}
HRESULT COMQZREncoder::put_FirstChannelHND(LONG channel) {
  // Works on a copied handle, so the encoder lock is not held while the control carries out the
  // change.
  const int32_t handle = Handle();
  if (handle < 0) return Publish(QZRResult(QZRAPI_E_OBJECT_GONE));
  return CQZRLive::Publish(m_pLive->Control().SetFirstChannelHND(handle, channel));
}
HRESULT COMQZREncoder::get_SerialNumber(BSTR* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetSerialNumber(); });
}
HRESULT COMQZREncoder::get_SensorStatus(LONG* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetSensorStatus(); });
}
HRESULT COMQZREncoder::get_QZUSB_SN(BSTR* out) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  // GetUSBSerial hands back a string object and not a character pointer. The BSTR is made inside
  // the lambda so that the characters are copied while that string still exists.
  return With([&](CQZREncoder& e) {
    *out = SysAllocString(e.GetUSBSerial().c_str());
    return *out ? S_OK : E_UNEXPECTED;
  });
}
HRESULT COMQZREncoder::get_QZUSB_FirmwareVersion(LONG* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetUSBFirmwareVersion(); });
}
HRESULT COMQZREncoder::get_Time(DATE* out) {
  return Get(out, [](CQZREncoder& e) {
    SYSTEMTIME time{};
    DATE date = 0;
    // A DATE counts days from 30 December 1899, so 2.5 is noon on 1 January 1900. If the encoder
    // has no time to give, the client gets 0 together with S_OK and has to treat 0 as unknown.
    if (e.GetEncoderTime(time)) SystemTimeToVariantTime(&time, &date);
    return date;
  });
}
HRESULT COMQZREncoder::get_TimeAdjustment(DATE* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetEncoderTimeAdjustment(); });
}
// Runs a playback change under the encoder lock. WriteSessionPlayback stands between the encoder
// and the action, which expects a CQZRProtocolSSFRecorded and not the encoder itself.
template <class Action>
HRESULT COMQZREncoder::Playback(Action action) {
  return With([&](CQZREncoder& e) { return WriteSessionPlayback(e, action); });
}
// The playback counterpart of Get. The value in still is handed to ReadSessionPlayback as the
// answer for an encoder that plays no session.
template <class T, class Read>
HRESULT COMQZREncoder::GetPlayback(T* out, Read read, T still) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  return With([&](CQZREncoder& e) { return ReadSessionPlayback(e, out, still, read); });
}
HRESULT COMQZREncoder::get_PlaybackMode(LONG* out) {
  return GetPlayback(out, [](CQZRProtocolSSFRecorded& p) { return p.GetPlaybackMode(); });
}
HRESULT COMQZREncoder::put_PlaybackMode(LONG mode) {
  // Accepts 0, 1 and 2. The range is tested before the encoder, so mode 3 gives
  // QZRAPI_E_INVALID_PROPERTY even on a view whose encoder is gone.
  if (mode < 0 || mode > 2) return Publish(QZRResult(QZRAPI_E_INVALID_PROPERTY));
  return Playback([&](CQZRProtocolSSFRecorded& p) { p.SetPlaybackMode(mode); });
}
HRESULT COMQZREncoder::get_PlaybackStart(LONG* out) {
  return GetPlayback(out, [](CQZRProtocolSSFRecorded& p) { return p.GetPlaybackStartPosition(); });
}
HRESULT COMQZREncoder::put_PlaybackStart(LONG tick) {
  return Playback([&](CQZRProtocolSSFRecorded& p) { p.SetPlaybackStartPosition(tick); });
}
HRESULT COMQZREncoder::get_PlaybackEnd(LONG* out) {
  return GetPlayback(out, [](CQZRProtocolSSFRecorded& p) { return p.GetPlaybackEndPosition(); });
}
HRESULT COMQZREncoder::put_PlaybackEnd(LONG tick) {
  return Playback([&](CQZRProtocolSSFRecorded& p) { p.SetPlaybackEndPosition(tick); });
}
HRESULT COMQZREncoder::get_PlaybackPosition(LONG* out) {
  return GetPlayback(out, [](CQZRProtocolSSFRecorded& p) { return p.GetPlaybackPosition(); });
}
HRESULT COMQZREncoder::put_PlaybackPosition(LONG tick) {
  return Playback([&](CQZRProtocolSSFRecorded& p) { p.SetPlaybackPosition(tick); });
}
HRESULT COMQZREncoder::get_PlaybackSpeed(FLOAT* out) {
  // The resting value for speed is 1 and not the default T{}, which would be 0. It has to be
  // written as a float: T is deduced from both the out pointer and this argument, so 1 or 1.0
  // would not compile.
  return GetPlayback(out, [](CQZRProtocolSSFRecorded& p) { return p.GetPlaybackSpeed(); }, 1.0f);
}
HRESULT COMQZREncoder::put_PlaybackSpeed(FLOAT speed) {
  return Playback([&](CQZRProtocolSSFRecorded& p) { p.SetPlaybackSpeed(speed); });
}
HRESULT COMQZREncoder::get_SwitchState(LONG* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetSwitchState() ? 1 : 0; });
}
HRESULT COMQZREncoder::put_SwitchState(LONG state) {
  return With([&](CQZREncoder& e) {
    // Any nonzero value switches on, so 1 and the COM truth value -1 have the same effect. The
    // getter reports 1 or 0 only.
    e.SetSwitchState(state != 0);
    return S_OK;
  });
}
HRESULT COMQZREncoder::get_BatteryLevelVolt(FLOAT* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetBatteryLevelVolt(); });
}
HRESULT COMQZREncoder::get_BatteryTimeLeft(LONG*) { return E_NOTIMPL; }
HRESULT COMQZREncoder::get_EventInputState(LONG* out) {
  // Reads the same flag as get_EventOutputState, for the reason given at
  // CQZRLive::get_EventInputState.
  return Get(out, [](CQZREncoder& e) { return e.GetEventOutputState() ? 1 : 0; });
}
HRESULT COMQZREncoder::get_TickRate(FLOAT* out) {
  // Without a protocol there is no tick rate; the client reads 0 with S_OK, so it should test for
  // 0 before dividing by the rate.
  return Get(out, [](CQZREncoder& e) { return e.Protocol() ? e.Protocol()->GetTickRate() : 0.0f; });
}
HRESULT COMQZREncoder::get_StreamQuality(FLOAT* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetStreamQuality(); });
}
HRESULT COMQZREncoder::get_HND(LONG* out) { return Get(out, [](CQZREncoder& e) { return e.GetHandle(); }); }
HRESULT COMQZREncoder::put_HND(LONG handle) {
  std::u16string serial;
  const HRESULT hr = With([&](CQZREncoder& e) {
    // The control assigns handles by serial number, so the serial is copied out under the lock.
    // The local string keeps the text valid after the lock is released, which a pointer into the
    // encoder would not guarantee. A null serial is replaced because a u16string cannot be built
    // from a null pointer.
    serial = e.GetSerialNumber() ? e.GetSerialNumber() : u"";
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  // Runs only after With has succeeded, and outside the encoder lock.
  return CQZRLive::Publish(m_pLive->Control().AssignEncoderHND(serial.c_str(), handle));
}
HRESULT COMQZREncoder::CloseConnection() {
  // Closing goes by handle and not through With, so this thread does not hold the encoder lock
  // from here when the control removes the very encoder this view points to.
  const int32_t handle = Handle();
  if (handle < 0) return Publish(QZRResult(QZRAPI_E_OBJECT_GONE));
  return CQZRLive::Publish(m_pLive->Control().CloseConnection(handle));
}
HRESULT COMQZREncoder::AddChannel(LONG physicalIndex, LONG* channel) {
  const int32_t handle = Handle();
  if (handle < 0) return Publish(QZRResult(QZRAPI_E_OBJECT_GONE));
  return CQZRLive::Publish(m_pLive->Control().AddChannel(handle, physicalIndex, channel));
}
HRESULT COMQZREncoder::StartRecord(BSTR fileName, LONG recordingMode) {
  // The mode is tested before the encoder is touched. E_NOTIMPL is returned directly, without
  // passing through Publish.
  if (recordingMode != QZRAPI_RECM_RAW) return E_NOTIMPL;
  bool started = false;
  const HRESULT hr = With([&](CQZREncoder& e) {
    started = e.StartRecord(fileName);
    return S_OK;
  });
  return FAILED(hr) ? hr : (started ? S_FALSE : S_OK);
}
HRESULT COMQZREncoder::StopRecord() { return E_NOTIMPL; }
HRESULT COMQZREncoder::get_TicksAhead(FLOAT* out) { return Get(out, [](CQZREncoder& e) { return e.GetTicksAhead(); }); }
HRESULT COMQZREncoder::get_TimeoutPeriod(LONG* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetTimeoutPeriod(); });
}
HRESULT COMQZREncoder::put_TimeoutPeriod(LONG milliseconds) {
  return With([&](CQZREncoder& e) {
    e.SetTimeoutPeriod(milliseconds);
    return S_OK;
  });
}
HRESULT COMQZREncoder::get_EventOutputState(LONG* out) {
  return Get(out, [](CQZREncoder& e) { return e.GetEventOutputState() ? 1 : 0; });
}
HRESULT COMQZREncoder::put_EventOutputState(LONG state) {
  return With([&](CQZREncoder& e) {
    e.SetEventOutputState(state != 0);
    return S_OK;
  });
}
HRESULT COMQZREncoder::SendSyncPulse() {
  return With([](CQZREncoder& e) {
    e.SendSyncPulse();
    return S_OK;
  });
}

// ---- Late binding ------------------------------------------------------------------
// Ids follow the members' order, a property's get and put sharing one.

namespace {

// The ids are what a late-bound client may keep after looking a name up, so existing entries must
// keep their numbers and new members take new ones. A writable property needs two entries with
// equal name and id: ModelType appears twice as 6, once to read and once to write. Time and
// TimeAdjustment state VT_DATE explicitly because DATE is a typedef of double, and the parameter
// type alone cannot tell the two apart.
const com::DispatchMember<COMQZREncoder> kEncoderMembers[] = {
    // IQZREncoder
    com::PropGet<&COMQZREncoder::get_BatteryLevelPct>(u"BatteryLevelPct", 1),
    com::PropGet<&COMQZREncoder::get_ConnectionName>(u"ConnectionName", 2),
    com::PropGet<&COMQZREncoder::get_ConnectionType>(u"ConnectionType", 3),
    com::PropGet<&COMQZREncoder::get_PhysicalChannelCount>(u"PhysicalChannelCount", 4),
    com::PropGet<&COMQZREncoder::get_ModelName>(u"ModelName", 5),
    com::PropGet<&COMQZREncoder::get_ModelType>(u"ModelType", 6),
    com::PropPut<&COMQZREncoder::put_ModelType>(u"ModelType", 6),
    com::PropGet<&COMQZREncoder::get_FirmwareVersion>(u"FirmwareVersion", 7),
    com::PropGet<&COMQZREncoder::get_HardwareVersion>(u"HardwareVersion", 8),
    com::PropGet<&COMQZREncoder::get_ProtocolType>(u"ProtocolType", 9),
    com::PropGet<&COMQZREncoder::get_ProtocolName>(u"ProtocolName", 10),
    com::PropGet<&COMQZREncoder::get_State>(u"State", 11),
    com::PropGet<&COMQZREncoder::get_ID>(u"ID", 12),
    com::PropGet<&COMQZREncoder::get_FirstChannelHND>(u"FirstChannelHND", 13),
    com::PropPut<&COMQZREncoder::put_FirstChannelHND>(u"FirstChannelHND", 13),
    com::PropGet<&COMQZREncoder::get_SerialNumber>(u"SerialNumber", 14),
    com::PropGet<&COMQZREncoder::get_SensorStatus>(u"SensorStatus", 15),
    com::PropGet<&COMQZREncoder::get_QZUSB_SN>(u"QZUSB_SN", 16),
    com::PropGet<&COMQZREncoder::get_QZUSB_FirmwareVersion>(u"QZUSB_FirmwareVersion", 17),
    com::PropGet<&COMQZREncoder::get_Time, VT_DATE>(u"Time", 18),
    com::PropGet<&COMQZREncoder::get_TimeAdjustment, VT_DATE>(u"TimeAdjustment", 19),
    com::PropGet<&COMQZREncoder::get_PlaybackMode>(u"PlaybackMode", 20),
    com::PropPut<&COMQZREncoder::put_PlaybackMode>(u"PlaybackMode", 20),
    com::PropGet<&COMQZREncoder::get_PlaybackStart>(u"PlaybackStart", 21),
    com::PropPut<&COMQZREncoder::put_PlaybackStart>(u"PlaybackStart", 21),
    com::PropGet<&COMQZREncoder::get_PlaybackEnd>(u"PlaybackEnd", 22),
    com::PropPut<&COMQZREncoder::put_PlaybackEnd>(u"PlaybackEnd", 22),
    com::PropGet<&COMQZREncoder::get_PlaybackPosition>(u"PlaybackPosition", 23),
    com::PropPut<&COMQZREncoder::put_PlaybackPosition>(u"PlaybackPosition", 23),
    com::PropGet<&COMQZREncoder::get_PlaybackSpeed>(u"PlaybackSpeed", 24),
    com::PropPut<&COMQZREncoder::put_PlaybackSpeed>(u"PlaybackSpeed", 24),
    com::PropGet<&COMQZREncoder::get_SwitchState>(u"SwitchState", 25),
    com::PropPut<&COMQZREncoder::put_SwitchState>(u"SwitchState", 25),
    com::PropGet<&COMQZREncoder::get_BatteryLevelVolt>(u"BatteryLevelVolt", 26),
    com::PropGet<&COMQZREncoder::get_BatteryTimeLeft>(u"BatteryTimeLeft", 27),
    com::PropGet<&COMQZREncoder::get_EventInputState>(u"EventInputState", 28),
    com::PropGet<&COMQZREncoder::get_TickRate>(u"TickRate", 29),
    com::PropGet<&COMQZREncoder::get_StreamQuality>(u"StreamQuality", 30),
    com::PropGet<&COMQZREncoder::get_HND>(u"HND", 31),
    com::PropPut<&COMQZREncoder::put_HND>(u"HND", 31),
    com::Method<&COMQZREncoder::CloseConnection>(u"CloseConnection", 32),
    com::Method<&COMQZREncoder::AddChannel>(u"AddChannel", 33),
    com::Method<&COMQZREncoder::StartRecord>(u"StartRecord", 34),
    com::Method<&COMQZREncoder::StopRecord>(u"StopRecord", 35),
    com::PropGet<&COMQZREncoder::get_TicksAhead>(u"TicksAhead", 36),
    com::PropGet<&COMQZREncoder::get_TimeoutPeriod>(u"TimeoutPeriod", 37),
    com::PropPut<&COMQZREncoder::put_TimeoutPeriod>(u"TimeoutPeriod", 37),
    com::PropGet<&COMQZREncoder::get_EventOutputState>(u"EventOutputState", 38),
    com::PropPut<&COMQZREncoder::put_EventOutputState>(u"EventOutputState", 38),
    com::Method<&COMQZREncoder::SendSyncPulse>(u"SendSyncPulse", 39),
};

}  // namespace

// The returned span points into a constant array with static lifetime, so callers may keep it.
std::span<const com::DispatchMember<COMQZREncoder>> COMQZREncoder::DispatchMembers(std::type_identity<IQZREncoder>) {
  return kEncoderMembers;
}
