/*
 * Exposes one engine channel as a COM object, each call being forwarded to the CQZRChannel behind
 * m_pChannel. Most members go through With, which takes the channel lock, checks that the channel
 * still exists and turns engine exceptions into published HRESULTs; Get adds the null check and
 * the store for simple reads. The object can outlive its channel: OnEngineDestroyed clears the
 * pointer, and calls that need the channel then report QZRAPI_E_OBJECT_GONE. A table at the end
 * offers the same members for late binding.
 */
#include "devices/live/com/COMQZRChannel.h"

#include <cstring>
#include <vector>

#include "com/DispatchBind.h"
#include "com/SafeArray.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "win32/HResult.h"

// Registers this object as a view of the live engine; the destructor must undo it with the same
// pointer, or the engine would keep one to a destroyed object.
COMQZRChannel::COMQZRChannel(CQZRLive* live, CQZRChannel* channel)
    : m_pLiveRef(live), m_pLive(live), m_pChannel(channel) {
  m_pLive->AddView(this);
}

COMQZRChannel::~COMQZRChannel() { m_pLive->RemoveView(this); }

// The handle is compared because the notice may concern another channel. Once cleared, the pointer
// is not set again, so this object does not attach to a later channel.
void COMQZRChannel::OnEngineDestroyed(int32_t kind, int32_t handle) {
  if (kind == kQZRInternalChannelDestroyed && m_pChannel && m_pChannel->GetHandle() == handle) m_pChannel = nullptr;
}

// Success codes pass through unchanged; a failure is published under this object's interface and
// class ids.
HRESULT COMQZRChannel::Publish(HRESULT hr) const {
  if (SUCCEEDED(hr)) return hr;
  return CQZRLive::Publish(hr, IID_IQZRChannel, CLSID_QZRChannel);
}

// The action must return an HRESULT and runs with the channel lock held, so it should be short. A
// CQZRAPI_Exception ends here, as C++ exceptions must not cross a COM interface.
template <class Action>
HRESULT COMQZRChannel::With(Action action) {
  // The null test and the action share one hold of the lock; testing before locking would let the
  // channel go away in between.
  std::lock_guard guard(m_pLive->Control().ChannelLock());
  if (!m_pChannel) return Publish(QZRResult(QZRAPI_E_OBJECT_GONE));
  try {
    return Publish(action(*m_pChannel));
  } catch (const CQZRAPI_Exception& error) {
    return CQZRLive::Publish(error, IID_IQZRChannel, CLSID_QZRChannel);
  }
}

// The value is stored after the read has succeeded, so a missing channel or an exception leaves
// the caller's variable as it was. The cast fits the engine's type to the interface's LONG or
// FLOAT.
template <class T, class Read>
HRESULT COMQZRChannel::Get(T* out, Read read) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  return With([&](CQZRChannel& c) {
    *out = static_cast<T>(read(c));
    return S_OK;
  });
}

// Returns -1 when the channel is gone. The lock is released on return, which Drop relies on.
int32_t COMQZRChannel::Handle() {
  std::lock_guard guard(m_pLive->Control().ChannelLock());
  return m_pChannel ? m_pChannel->GetHandle() : -1;
}

HRESULT COMQZRChannel::get_AutoZero(FLOAT* out) { return Get(out, [](CQZRChannel& c) { return c.GetAutoZero(); }); }
HRESULT COMQZRChannel::put_AutoZero(FLOAT seconds) {
  return With([&](CQZRChannel& c) {
    c.SetAutoZero(seconds);
    return S_OK;
  });
}
// Flags are returned as 1 and 0, not as the -1 of VARIANT_TRUE.
HRESULT COMQZRChannel::get_Active(LONG* out) { return Get(out, [](CQZRChannel& c) { return c.IsActive() ? 1 : 0; }); }
// Only the flag changes; the channel's delivery follows at its next update.
HRESULT COMQZRChannel::put_Active(LONG active) {
  return With([&](CQZRChannel& c) {
    // The lowest bit decides: 1 and -1 activate, 0 and 2 deactivate.
    c.StoreActive((active & 1) != 0);
    return S_OK;
  });
}
HRESULT COMQZRChannel::get_EncoderHND(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.GetEncoderHandle(); });
}
HRESULT COMQZRChannel::get_PhysicalIndex(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.GetPhysicalIndex(); });
}
HRESULT COMQZRChannel::get_NominalSampleRate(FLOAT* out) {
  return Get(out, [](CQZRChannel& c) { return c.GetNominalSampleRate(); });
}
HRESULT COMQZRChannel::get_Notification(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.GetNotification(); });
}
HRESULT COMQZRChannel::put_Notification(LONG samples) {
  return With([&](CQZRChannel& c) {
    c.SetNotification(samples);
    return S_OK;
  });
}
HRESULT COMQZRChannel::get_SamplesAvailable(LONG* out) {
  // While the control holds data back the answer is 0, in line with ReadData, which then returns
  // no samples.
  return Get(out, [&](CQZRChannel& c) { return m_pLive->Control().IsHoldingData() ? 0 : c.SamplesAvailable(); });
}
HRESULT COMQZRChannel::get_SensorConnected(LONG* out) {
  // State 1 and above count as connected; get_SensorState gives the state itself.
  return Get(out, [](CQZRChannel& c) { return c.Sensor().GetState() >= 1 ? 1 : 0; });
}
HRESULT COMQZRChannel::get_UnitType(LONG* out) { return Get(out, [](CQZRChannel& c) { return c.GetUnitType(); }); }
HRESULT COMQZRChannel::put_UnitType(LONG unit) {
  return With([&](CQZRChannel& c) {
    c.SetUnitType(unit);
    return S_OK;
  });
}
HRESULT COMQZRChannel::get_SensorID(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.Sensor().GetSensorID(); });
}
HRESULT COMQZRChannel::get_SensorState(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.Sensor().GetState(); });
}
HRESULT COMQZRChannel::get_ForceSensor(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.IsForced() ? 1 : 0; });
}
HRESULT COMQZRChannel::put_ForceSensor(LONG forced) {
  return With([&](CQZRChannel& c) {
    // Any nonzero value forces the sensor, unlike put_Active, which looks at one bit.
    c.SetForced(forced != 0);
    return S_OK;
  });
}
HRESULT COMQZRChannel::get_Offset(FLOAT* out) { return Get(out, [](CQZRChannel& c) { return c.GetUserOffset(); }); }
HRESULT COMQZRChannel::put_Offset(FLOAT offset) {
  return With([&](CQZRChannel& c) {
    c.SetUserOffset(offset);
    return S_OK;
  });
}
HRESULT COMQZRChannel::get_SensorType(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.Sensor().GetSensorType(); });
}
HRESULT COMQZRChannel::put_SensorType(LONG sensor) {
  return With([&](CQZRChannel& c) {
    c.SetSensorType(sensor);
    return S_OK;
  });
}
HRESULT COMQZRChannel::get_ImpCheckAge(FLOAT* out) {
  return Get(out, [](CQZRChannel& c) { return c.ImpCheck().GetAge(); });
}
HRESULT COMQZRChannel::get_ImpCheckResults(LONG index, FLOAT* out) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  return With([&](CQZRChannel& c) {
    // Valid indexes are 0 to 6. The check sits inside the action, so for a channel that is gone
    // the caller learns that first, whatever the index.
    if (index < 0 || index > 6) return QZRResult(QZRAPI_E_INDEX_RANGE);
    *out = c.ImpCheck().GetResult(index);
    return S_OK;
  });
}
// Returns the reciprocal of the engine's value: a GetUserScale of 4 reads as 0.25.
HRESULT COMQZRChannel::get_Scale(FLOAT* out) { return Get(out, [](CQZRChannel& c) { return 1.0 / c.GetUserScale(); }); }
HRESULT COMQZRChannel::put_Scale(FLOAT scale) {
  return With([&](CQZRChannel& c) {
    c.SetUserScale(scale);
    return S_OK;
  });
}
// Does not use With: the handle is fetched first and the lock released, so DropChannel starts
// without this method holding it. Passing the handle instead of the pointer also means that a
// channel removed in the meantime is not touched through a stale address.
HRESULT COMQZRChannel::Drop() {
  const int32_t handle = Handle();
  if (handle < 0) return Publish(QZRResult(QZRAPI_E_OBJECT_GONE));
  return CQZRLive::Publish(m_pLive->Control().DropChannel(handle));
}
// On input count is the room in the buffer, in samples. Both count and stoppedAtEvent are
// required, even for an empty read.
HRESULT COMQZRChannel::ReadData(FLOAT* buffer, LONG* count, LONG* stoppedAtEvent) {
  if (!count || !stoppedAtEvent) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  // Asking for nothing succeeds before the buffer and the channel are looked at, so a null buffer
  // is accepted here.
  if (*count == 0) {
    *stoppedAtEvent = 0;
    return S_OK;
  }
  if (!buffer) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  return With([&](CQZRChannel& c) {
    *stoppedAtEvent = 0;
    // Held data is reported as an empty success rather than an error, so a polling client can
    // simply try again.
    if (m_pLive->Control().IsHoldingData()) {
      *count = 0;
      return S_OK;
    }
    // The event flag is looked up when the engine's read returns true; otherwise it keeps the 0
    // set above.
    if (c.ReadData(buffer, *count)) *stoppedAtEvent = c.Queue().PeekFirstEvent() ? 1 : 0;
    return S_OK;
  });
}
// Gives the samples as a SAFEARRAY of floats, for clients that cannot pass a raw buffer. The
// caller owns the array afterwards and releases it with VariantClear.
HRESULT COMQZRChannel::ReadDataVT(LONG maximum, VARIANT* samples) {
  if (!samples) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  return With([&](CQZRChannel& c) {
    const bool held = m_pLive->Control().IsHoldingData();
    // A negative maximum or held data leads to an empty array, so a successful call still returns
    // a valid array.
    const auto size = static_cast<ULONG>(held ? 0 : std::max<LONG>(maximum, 0));
    SAFEARRAY* array = SafeArrayCreateVector(VT_R4, 0, size);
    if (!array) return E_UNEXPECTED;
    void* data = nullptr;
    // An empty array has no elements to fill. A successful access locks the array and needs the
    // matching unaccess, since a locked array cannot be destroyed.
    if (size > 0 && SUCCEEDED(SafeArrayAccessData(array, &data))) {
      auto count = static_cast<int32_t>(size);
      c.ReadData(static_cast<float*>(data), count);
      SafeArrayUnaccessData(array);
    }
    // The previous content is overwritten without being cleared, so the VARIANT passed in must not
    // own anything.
    samples->vt = VT_ARRAY | VT_R4;
    samples->parray = array;
    return S_OK;
  });
}
HRESULT COMQZRChannel::get_NextSampleTicks(LONG* out) {
  return Get(out, [&](CQZRChannel& c) { return m_pLive->Control().IsHoldingData() ? 0 : c.NextSampleTicks(); });
}
HRESULT COMQZRChannel::PeekFirstEvent(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.Queue().PeekFirstEvent() ? 1 : 0; });
}
HRESULT COMQZRChannel::PeekNextEvent(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.Queue().PeekNextEvent() ? 1 : 0; });
}
HRESULT COMQZRChannel::get_EventHorizon(LONG mode, LONG* out) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  return With([&](CQZRChannel& c) {
    // The queue works in ticks and the sample mode converts: 100 ticks at 8 per sample read as 12,
    // the remainder being cut off. The lower limit of 1 prevents a division by zero.
    const int32_t ticks = c.Queue().GetEventHorizon();
    if (mode == QZRAPI_EHM_TICKS) *out = ticks;
    else if (mode == QZRAPI_EHM_SAMPLES) *out = ticks / std::max<int32_t>(c.GetTicksPerSample(), 1);
    else return QZRResult(QZRAPI_E_INVALID_PROPERTY);
    return S_OK;
  });
}
// The reverse conversion: 12 samples at 8 ticks each set 96 ticks. An unknown mode is refused and
// the horizon stays as it was.
HRESULT COMQZRChannel::put_EventHorizon(LONG mode, LONG horizon) {
  return With([&](CQZRChannel& c) {
    if (mode == QZRAPI_EHM_TICKS) c.Queue().SetEventHorizon(horizon);
    else if (mode == QZRAPI_EHM_SAMPLES) c.Queue().SetEventHorizon(horizon * c.GetTicksPerSample());
    else return QZRResult(QZRAPI_E_INVALID_PROPERTY);
    return S_OK;
  });
}
// The type, ticks and length of an event come from the run at the queue's cursor. Without a cursor
// the type is 0.
HRESULT COMQZRChannel::get_EventType(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.Queue().HasCursor() ? c.Queue().CursorRun().subKind : 0; });
}
HRESULT COMQZRChannel::get_EventCount(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.Queue().EventsInserted(); });
}
HRESULT COMQZRChannel::get_EventTicks(LONG* out) {
  // Here -1 stands for no cursor, because 0 can be a real tick.
  return Get(out, [](CQZRChannel& c) { return c.Queue().HasCursor() ? c.Queue().CursorRun().tick : -1; });
}
HRESULT COMQZRChannel::get_EventLength(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.Queue().HasCursor() ? c.Queue().CursorRun().count : -1; });
}
HRESULT COMQZRChannel::get_HND(LONG* out) { return Get(out, [](CQZRChannel& c) { return c.GetHandle(); }); }
HRESULT COMQZRChannel::get_ShortReadMask(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.Queue().GetShortReadMask(); });
}
HRESULT COMQZRChannel::put_ShortReadMask(LONG mask) {
  return With([&](CQZRChannel& c) {
    // The cast keeps the bit pattern, so a client passing -1 sets all 32 bits.
    c.Queue().SetShortReadMask(static_cast<uint32_t>(mask));
    return S_OK;
  });
}
HRESULT COMQZRChannel::get_EventInsertionMask(LONG* out) {
  return Get(out, [](CQZRChannel& c) { return c.Queue().GetEventInsertionMask(); });
}
HRESULT COMQZRChannel::put_EventInsertionMask(LONG mask) {
  return With([&](CQZRChannel& c) {
    c.Queue().SetEventInsertionMask(static_cast<uint32_t>(mask));
    return S_OK;
  });
}

// ---- Late binding ------------------------------------------------------------------
// Ids follow the members' order, a property's get and put sharing one.

namespace {

// Clients may have stored these ids, so existing numbers must not move; a new member takes the
// next free one, and 19 stays reserved. MethodResult is used where the last parameter is the value
// handed back to the caller.
const com::DispatchMember<COMQZRChannel> kChannelMembers[] = {
    // IQZRChannel
    com::PropGet<&COMQZRChannel::get_AutoZero>(u"AutoZero", 1),
    com::PropPut<&COMQZRChannel::put_AutoZero>(u"AutoZero", 1),
    com::PropGet<&COMQZRChannel::get_Active>(u"Active", 2),
    com::PropPut<&COMQZRChannel::put_Active>(u"Active", 2),
    com::PropGet<&COMQZRChannel::get_EncoderHND>(u"EncoderHND", 3),
    com::PropGet<&COMQZRChannel::get_PhysicalIndex>(u"PhysicalIndex", 4),
    com::PropGet<&COMQZRChannel::get_NominalSampleRate>(u"NominalSampleRate", 5),
    com::PropGet<&COMQZRChannel::get_Notification>(u"Notification", 6),
    com::PropPut<&COMQZRChannel::put_Notification>(u"Notification", 6),
    com::PropGet<&COMQZRChannel::get_SamplesAvailable>(u"SamplesAvailable", 7),
    com::PropGet<&COMQZRChannel::get_SensorConnected>(u"SensorConnected", 8),
    com::PropGet<&COMQZRChannel::get_UnitType>(u"UnitType", 9),
    com::PropPut<&COMQZRChannel::put_UnitType>(u"UnitType", 9),
    com::PropGet<&COMQZRChannel::get_SensorID>(u"SensorID", 10),
    com::PropGet<&COMQZRChannel::get_SensorState>(u"SensorState", 11),
    com::PropGet<&COMQZRChannel::get_ForceSensor>(u"ForceSensor", 12),
    com::PropPut<&COMQZRChannel::put_ForceSensor>(u"ForceSensor", 12),
    com::PropGet<&COMQZRChannel::get_Offset>(u"Offset", 13),
    com::PropPut<&COMQZRChannel::put_Offset>(u"Offset", 13),
    com::PropGet<&COMQZRChannel::get_SensorType>(u"SensorType", 14),
    com::PropPut<&COMQZRChannel::put_SensorType>(u"SensorType", 14),
    com::PropGet<&COMQZRChannel::get_ImpCheckAge>(u"ImpCheckAge", 15),
    com::PropGet<&COMQZRChannel::get_ImpCheckResults>(u"ImpCheckResults", 16),
    com::PropGet<&COMQZRChannel::get_Scale>(u"Scale", 17),
    com::PropPut<&COMQZRChannel::put_Scale>(u"Scale", 17),
    com::Method<&COMQZRChannel::Drop>(u"Drop", 18),
    // 19 ReadData: not late-bound; a raw buffer cannot travel in a VARIANT.
    com::MethodResult<&COMQZRChannel::ReadDataVT>(u"ReadDataVT", 20),
    com::PropGet<&COMQZRChannel::get_NextSampleTicks>(u"NextSampleTicks", 21),
    com::MethodResult<&COMQZRChannel::PeekFirstEvent>(u"PeekFirstEvent", 22),
    com::MethodResult<&COMQZRChannel::PeekNextEvent>(u"PeekNextEvent", 23),
    com::PropGet<&COMQZRChannel::get_EventHorizon>(u"EventHorizon", 24),
    com::PropPut<&COMQZRChannel::put_EventHorizon>(u"EventHorizon", 24),
    com::PropGet<&COMQZRChannel::get_EventType>(u"EventType", 25),
    com::PropGet<&COMQZRChannel::get_EventCount>(u"EventCount", 26),
    com::PropGet<&COMQZRChannel::get_EventTicks>(u"EventTicks", 27),
    com::PropGet<&COMQZRChannel::get_EventLength>(u"EventLength", 28),
    com::PropGet<&COMQZRChannel::get_HND>(u"HND", 29),
    com::PropGet<&COMQZRChannel::get_ShortReadMask>(u"ShortReadMask", 30),
    com::PropPut<&COMQZRChannel::put_ShortReadMask>(u"ShortReadMask", 30),
    com::PropGet<&COMQZRChannel::get_EventInsertionMask>(u"EventInsertionMask", 31),
    com::PropPut<&COMQZRChannel::put_EventInsertionMask>(u"EventInsertionMask", 31),
};

}  // namespace

// The unnamed parameter merely names the interface whose table is wanted. The span refers to a
// static array and stays valid for the life of the module.
std::span<const com::DispatchMember<COMQZRChannel>> COMQZRChannel::DispatchMembers(std::type_identity<IQZRChannel>) {
  return kChannelMembers;
}
