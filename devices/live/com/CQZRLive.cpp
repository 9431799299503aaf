/*
 * Puts the COM interfaces of the control on top of the engine held in m_Control. A member that
 * takes a handle typically goes through EncoderGet, ChannelGet or one of their Put and Playback
 * relatives, which run a lambda on the engine object inside WithEncoder or WithChannel. Results
 * pass through Publish, which attaches error text to the control's own codes. FinalConstruct
 * connects the engine's events to the two connection points and to the views in m_Views.
 * get_Encoder and get_Channel hand out those views, which register with AddView and leave with
 * RemoveView.
 */
#include "devices/live/com/CQZRLive.h"

#include "devices/live/com/COMQZRChannel.h"
#include "devices/live/com/COMQZREncoder.h"
#include "devices/live/com/SessionPlaybackAccess.h"

#include <cstring>
#include <optional>
#include <vector>

#include "com/Bstr.h"
#include "com/OleDate.h"
#include "com/SafeArray.h"
#include "com/VariantT.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRFilterBanks.h"
#include "devices/live/CQZUSBPort.h"
#include "devices/live/QZRBaseHelpers.h"
#include "win32/HResult.h"
#include "win32/Utf.h"

namespace {

// Tells the control's own error codes from system ones; both ends of the range belong to it. The
// comparison is made unsigned because a failing HRESULT is negative as a signed number.
bool IsControlCode(HRESULT hr) {
  const auto code = static_cast<uint32_t>(hr);
  return code >= kQZRAPIFirstError && code <= kQZRAPILastError;
}

// A handle that names no open encoder names a USB interface unit by its
// index: a client can tell the units apart before it opens one.
std::optional<std::u16string> UnitSerial(LONG index) {
  std::u16string serial;
  // A negative index is refused before the port is asked. An empty optional means that no such
  // unit answered, which the caller turns into its own error.
  if (index < 0 || !CQZUSBPort().GetSerialNumberByIndex(index, serial)) return std::nullopt;
  // Keeps at most the first eight characters; a shorter serial is returned whole.
  return serial.substr(0, 8);
}

// Unlike the serial number, the version needs the unit opened. Index 1 opens the connection named
// "USB:1". If that fails, the out variable is left untouched.
HRESULT UnitFirmwareVersion(LONG index, LONG* out) {
  CQZUSBPort unit;
  if (index < 0 || !unit.Open(win32::FromUtf8("USB:" + std::to_string(index)).c_str()))
    return QZRResult(QZRAPI_E_OPEN_CONNECTION);
  *out = static_cast<LONG>(unit.GetFirmwareVersion(true));
  unit.Close();
  return S_OK;
}

}  // namespace

// Both points are registered here, before FinalConstruct routes events to them, so a client can
// find them through the connection point container.
CQZRLive::CQZRLive() {
  AddConnectionPoint(m_Events);
  AddConnectionPoint(m_InternalEvents);
}

CQZRLive::~CQZRLive() {
  // The connection points go before the control does; its last closing
  // events have nobody left to reach.
  m_Control.SetEventHandler(nullptr);
  m_Control.SetInternalEventHandler(nullptr);
}

// Second stage of construction, where failure can be reported as an HRESULT, which a constructor
// cannot do.
HRESULT CQZRLive::FinalConstruct() {
  // Builds a handler for one connection point. The inner lambda keeps a reference to the point, so
  // the handlers must be removed before the points are destroyed, as the destructor does.
  auto fire = [](com::ConnectionPoint& point) {
    return [&point](int32_t id, const std::vector<int32_t>& arguments) {
      // The vector value-initialises each VARIANT to zero. Every argument then becomes a VT_I4, so
      // the arguments {3, 250} reach clients as two LONG values in the same order.
      std::vector<VARIANT> values(arguments.size());
      for (size_t i = 0; i < arguments.size(); ++i) {
        values[i].vt = VT_I4;
        values[i].lVal = arguments[i];
      }
      point.Fire(id, std::span<const VARIANT>(values.data(), values.size()));
    };
  };
  m_Control.SetEventHandler(fire(m_Events));
  // Internal events have two audiences: clients of the connection point first, then the encoder
  // and channel views, which drop their pointers when their object is destroyed.
  m_Control.SetInternalEventHandler([this, internal = fire(m_InternalEvents)](int32_t id,
                                                                             const std::vector<int32_t>& arguments) {
    internal(id, arguments);
    // The loop walks a copy, so adding or removing a view during a callback does not invalidate
    // its iterators.
    const std::vector<CQZRLiveView*> views = m_Views;
    // The first argument is taken as the handle. Once a view is registered, each internal event
    // therefore needs at least one argument, as at(0) throws on an empty list.
    for (CQZRLiveView* view : views) view->OnEngineDestroyed(id, arguments.at(0));
  });
  // The handlers are in place before the engine starts, so events raised during Initialize are
  // delivered too.
  const HRESULT hr = m_Control.Initialize();
  if (hr != QZRResult(QZRAPI_E_FILE_SYSTEM)) return hr;
  // The worker or the control panel could not be had: the creator is told
  // the system's reason.
  return Publish(CQZRAPI_Exception(u"CQZRLive", u"FinalConstruct", QZRAPI_E_FILE_SYSTEM, 0));
}

// Changing the list needs both locks, so code that holds either one sees a stable list. The order
// is encoder lock, then channel lock, here and in RemoveView; taking them the other way round
// elsewhere could deadlock.
void CQZRLive::AddView(CQZRLiveView* view) {
  std::lock_guard encoderGuard(m_Control.EncoderLock());
  std::lock_guard channelGuard(m_Control.ChannelLock());
  m_Views.push_back(view);
}

// Called from a view's destructor. Removing a view that is not in the list does nothing.
void CQZRLive::RemoveView(CQZRLiveView* view) {
  std::lock_guard encoderGuard(m_Control.EncoderLock());
  std::lock_guard channelGuard(m_Control.ChannelLock());
  m_Views.erase(std::remove(m_Views.begin(), m_Views.end(), view), m_Views.end());
}

// Lists the three interfaces for which this class publishes error information. An interface added
// to the class needs to be added here as well, or clients will not look for its error text.
HRESULT CQZRLive::InterfaceSupportsErrorInfo(REFIID riid) {
  return riid == IID_IQZRLive || riid == IID_IQZRLive2 || riid == IID_IQZRSampleDelayAdj ? S_OK : S_FALSE;
}

// The source a client reads is the publishing class's ProgID (none for the
// encoder and channel views, which are not registered).
HRESULT CQZRLive::Publish(HRESULT hr, REFIID iid, REFCLSID clsid) {
  // Successes and codes outside the control's range, such as those of the system, go back without
  // error information from here.
  if (SUCCEEDED(hr) || !IsControlCode(hr)) return hr;
  const char* text = QZRAPIErrorTableText(static_cast<uint32_t>(hr));
  // A code within the range may have no table entry; the null text is replaced before conversion.
  return ReportErrorText(clsid, iid, hr, win32::FromUtf8(text ? text : ""));
}

HRESULT CQZRLive::Publish(const CQZRAPI_Exception& error, REFIID iid, REFCLSID clsid) {
  return ReportException(clsid, iid, error);
}

// For values that belong to the whole control. The argument is evaluated before the call, so the
// engine has been asked even when out turns out to be null.
template <class T>
HRESULT CQZRLive::Get(T* out, T value) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  *out = value;
  return S_OK;
}

// Shared by the string properties. A null text is replaced because SysAllocString answers null for
// null input, which would look the same as running out of memory. The caller must have checked
// out; the client frees the string.
HRESULT CQZRLive::NewText(BSTR* out, const TCHAR* text) {
  *out = SysAllocString(text ? text : u"");
  return *out ? S_OK : E_UNEXPECTED;
}

// Finds the encoder by handle and reads one property inside WithEncoder. An unknown handle leaves
// the out variable untouched and comes back as the engine's error. For BSTR the text is copied
// before WithEncoder returns, so no pointer into the encoder escapes.
template <class T, class Read>
HRESULT CQZRLive::EncoderGet(LONG handle, T* out, Read read) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  return Publish(m_Control.WithEncoder(handle, [&](CQZREncoder& encoder) -> HRESULT {
    if constexpr (std::is_same_v<T, BSTR>) {
      return NewText(out, read(encoder));
    } else {
      *out = static_cast<T>(read(encoder));
      return S_OK;
    }
  }));
}

// The channel form of EncoderGet. It has no string branch, so T must be a type that static_cast
// can produce.
template <class T, class Read>
HRESULT CQZRLive::ChannelGet(LONG handle, T* out, Read read) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  return Publish(m_Control.WithChannel(handle, [&](CQZRChannel& channel) -> HRESULT {
    *out = static_cast<T>(read(channel));
    return S_OK;
  }));
}

// A setter in the engine may throw CQZRAPI_Exception to refuse a value. It is caught here because
// a C++ exception must not cross a COM interface; the client receives an HRESULT with error
// information.
template <class Write>
HRESULT CQZRLive::ChannelPut(LONG handle, Write write) {
  try {
    return Publish(m_Control.WithChannel(handle, [&](CQZRChannel& channel) {
      write(channel);
      return S_OK;
    }));
  } catch (const CQZRAPI_Exception& error) {
    return Publish(error);
  }
}

// Same contract as ChannelPut, for encoders. The write lambda returns nothing, so throwing is its
// only way to report a refusal.
template <class Write>
HRESULT CQZRLive::EncoderPut(LONG handle, Write write) {
  try {
    return Publish(m_Control.WithEncoder(handle, [&](CQZREncoder& encoder) {
      write(encoder);
      return S_OK;
    }));
  } catch (const CQZRAPI_Exception& error) {
    return Publish(error);
  }
}

// ---- IQZRLive: counts and encoder properties ------------------------------------

HRESULT CQZRLive::get_EncoderCount(LONG* count) { return Get<LONG>(count, m_Control.EncoderCount()); }
HRESULT CQZRLive::get_ChannelCount(LONG* count) { return Get<LONG>(count, m_Control.ChannelCount()); }
// The file version, as the control panel shows it.
HRESULT CQZRLive::get_Version(LONG* version) {
  if (!version) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  DWORD packed = 0;
  const HRESULT hr = GetModuleVersion(CLSID_QZRLive, IID_IQZRLive, &packed, nullptr);
  // The client's variable is written only on success. GetModuleVersion receives the class and
  // interface ids itself, so its result is returned without Publish.
  if (SUCCEEDED(hr)) *version = static_cast<LONG>(packed);
  return hr;
}
HRESULT CQZRLive::get_BatteryLevelPct(LONG h, FLOAT* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetBatteryLevelPct(); });
}
HRESULT CQZRLive::get_ConnectionName(LONG h, BSTR* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetConnectionName(); });
}
HRESULT CQZRLive::get_ConnectionType(LONG h, LONG* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetConnectionType(); });
}
HRESULT CQZRLive::get_EncoderChannelCount(LONG h, LONG* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetPhysicalChannelCount(); });
}
HRESULT CQZRLive::get_EncoderModelName(LONG h, BSTR* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetModelName(); });
}
HRESULT CQZRLive::get_EncoderModelType(LONG h, LONG* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetModelType(); });
}
HRESULT CQZRLive::get_FirmwareVersion(LONG h, LONG* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetFirmwareVersion(); });
}
HRESULT CQZRLive::get_HardwareVersion(LONG h, LONG* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetHardwareVersion(); });
}
HRESULT CQZRLive::get_ProtocolType(LONG h, LONG* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetProtocolType(); });
}
HRESULT CQZRLive::get_SensorStatus(LONG h, LONG* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetSensorStatus(); });
}
HRESULT CQZRLive::get_SerialNumber(LONG h, BSTR* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetSerialNumber(); });
}
HRESULT CQZRLive::get_EncoderID(LONG h, LONG* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetEncoderID(); });
}
HRESULT CQZRLive::get_EncoderState(LONG h, LONG* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetState(); });
}
HRESULT CQZRLive::get_SwitchState(LONG h, LONG* out) {
  // Reported as 1 or 0, whereas the setter below takes any nonzero value as on.
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetSwitchState() ? 1 : 0; });
}
HRESULT CQZRLive::put_SwitchState(LONG h, LONG state) {
  return EncoderPut(h, [&](CQZREncoder& e) { e.SetSwitchState(state != 0); });
}
HRESULT CQZRLive::get_BatteryLevelVolt(LONG h, FLOAT* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetBatteryLevelVolt(); });
}
HRESULT CQZRLive::get_BatteryTimeLeft(LONG, LONG*) { return E_NOTIMPL; }
// The encoder reports its event input in the same status bit that confirms
// its event output.
HRESULT CQZRLive::get_EventInputState(LONG h, LONG* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetEventOutputState() ? 1 : 0; });
}
HRESULT CQZRLive::get_TickRate(LONG h, FLOAT* out) {
  // An encoder without a protocol object reports a rate of 0 with S_OK instead of an error.
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.Protocol() ? e.Protocol()->GetTickRate() : 0.0f; });
}
HRESULT CQZRLive::get_ProtocolName(LONG h, BSTR* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.Protocol() ? e.Protocol()->GetProtocolName() : u""; });
}
HRESULT CQZRLive::put_EncoderModelType(LONG h, LONG model) {
  // Unlike the encoder view, which tests the model types itself, this leaves the decision to the
  // engine and publishes its answer.
  return Publish(m_Control.SetEncoderModelType(h, model));
}
HRESULT CQZRLive::get_EncoderTime(LONG h, DATE* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) {
    SYSTEMTIME time{};
    DATE date = 0;
    // If the encoder gives no time, date keeps its 0, which as a DATE is midnight on 30 December
    // 1899, and the call still succeeds.
    if (e.GetEncoderTime(time)) SystemTimeToVariantTime(&time, &date);
    return date;
  });
}
HRESULT CQZRLive::get_EncoderTimeAdjustment(LONG h, DATE* out) {
  return EncoderGet(h, out, [](CQZREncoder& e) { return e.GetEncoderTimeAdjustment(); });
}
HRESULT CQZRLive::StartRecord(LONG h, BSTR fileName) {
  bool started = false;
  const HRESULT hr = m_Control.WithEncoder(h, [&](CQZREncoder& e) {
    started = e.StartRecord(fileName);
    return S_OK;
  });
  return FAILED(hr) ? Publish(hr) : (started ? S_FALSE : S_OK);
}
HRESULT CQZRLive::StopRecord(LONG h) {
  bool stopped = false;
  const HRESULT hr = m_Control.WithEncoder(h, [&](CQZREncoder& e) {
    stopped = e.StopRecord();
    return S_OK;
  });
  return FAILED(hr) ? Publish(hr) : (stopped ? S_FALSE : S_OK);
}

// The session playback of an encoder by handle (an encoder that plays no
// session answers as one standing still).
template <class T, class Read>
HRESULT CQZRLive::PlaybackGet(LONG handle, T* out, Read read, T still) {
  // The pointer is checked before the handle, so a call with both wrong reports the pointer.
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  return Publish(m_Control.WithEncoder(
      handle, [&](CQZREncoder& encoder) { return ReadSessionPlayback(encoder, out, still, read); }));
}

// Shares WriteSessionPlayback with the encoder view, so both ways of changing playback follow the
// same rules.
template <class Write>
HRESULT CQZRLive::PlaybackPut(LONG handle, Write write) {
  return Publish(
      m_Control.WithEncoder(handle, [&](CQZREncoder& encoder) { return WriteSessionPlayback(encoder, write); }));
}

HRESULT CQZRLive::get_PlaybackMode(LONG h, LONG* out) {
  return PlaybackGet(h, out, [](CQZRProtocolSSFRecorded& p) { return p.GetPlaybackMode(); });
}
HRESULT CQZRLive::put_PlaybackMode(LONG h, LONG mode) {
  // Valid modes are 0 to 2. The test runs before the lookup, so -1 is refused with
  // QZRAPI_E_INVALID_PROPERTY whatever the handle.
  if (mode < 0 || mode > 2) return Publish(QZRResult(QZRAPI_E_INVALID_PROPERTY));
  return PlaybackPut(h, [&](CQZRProtocolSSFRecorded& p) { p.SetPlaybackMode(mode); });
}
HRESULT CQZRLive::get_PlaybackStart(LONG h, LONG* out) {
  return PlaybackGet(h, out, [](CQZRProtocolSSFRecorded& p) { return p.GetPlaybackStartPosition(); });
}
HRESULT CQZRLive::put_PlaybackStart(LONG h, LONG tick) {
  return PlaybackPut(h, [&](CQZRProtocolSSFRecorded& p) { p.SetPlaybackStartPosition(tick); });
}
HRESULT CQZRLive::get_PlaybackEnd(LONG h, LONG* out) {
  return PlaybackGet(h, out, [](CQZRProtocolSSFRecorded& p) { return p.GetPlaybackEndPosition(); });
}
HRESULT CQZRLive::put_PlaybackEnd(LONG h, LONG tick) {
  return PlaybackPut(h, [&](CQZRProtocolSSFRecorded& p) { p.SetPlaybackEndPosition(tick); });
}
HRESULT CQZRLive::get_PlaybackPosition(LONG h, LONG* out) {
  return PlaybackGet(h, out, [](CQZRProtocolSSFRecorded& p) { return p.GetPlaybackPosition(); });
}
HRESULT CQZRLive::put_PlaybackPosition(LONG h, LONG tick) {
  return PlaybackPut(h, [&](CQZRProtocolSSFRecorded& p) { p.SetPlaybackPosition(tick); });
}
HRESULT CQZRLive::get_PlaybackSpeed(LONG h, FLOAT* out) {
  // An encoder that plays no session reports normal speed, 1, since 0 would be misleading for a
  // rate.
  return PlaybackGet(h, out, [](CQZRProtocolSSFRecorded& p) { return p.GetPlaybackSpeed(); }, 1.0f);
}
HRESULT CQZRLive::put_PlaybackSpeed(LONG h, FLOAT speed) {
  return PlaybackPut(h, [&](CQZRProtocolSSFRecorded& p) { p.SetPlaybackSpeed(speed); });
}

// ---- IQZRLive: channel properties ---------------------------------------------------

HRESULT CQZRLive::get_AutoZero(LONG h, FLOAT* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.GetAutoZero(); });
}
HRESULT CQZRLive::put_AutoZero(LONG h, FLOAT seconds) {
  return ChannelPut(h, [&](CQZRChannel& c) { c.SetAutoZero(seconds); });
}
HRESULT CQZRLive::get_ChannelActive(LONG h, LONG* out) {
  // The flag is turned into 1 or 0 here, as LONG has no boolean meaning of its own.
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.IsActive() ? 1 : 0; });
}
// Goes to the engine by handle instead of through ChannelPut, because activation returns an
// HRESULT that has to reach the client.
HRESULT CQZRLive::put_ChannelActive(LONG h, LONG active) { return Publish(m_Control.SetChannelActive(h, active)); }
HRESULT CQZRLive::get_ChannelEncoderHND(LONG h, LONG* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.GetEncoderHandle(); });
}
HRESULT CQZRLive::get_ChannelPhysicalIndex(LONG h, LONG* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.GetPhysicalIndex(); });
}
HRESULT CQZRLive::get_NominalSampleRate(LONG h, FLOAT* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.GetNominalSampleRate(); });
}
HRESULT CQZRLive::get_Notification(LONG h, LONG* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.GetNotification(); });
}
HRESULT CQZRLive::put_Notification(LONG h, LONG samples) {
  return ChannelPut(h, [&](CQZRChannel& c) { c.SetNotification(samples); });
}
HRESULT CQZRLive::get_SamplesAvailable(LONG h, LONG* out) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  // The engine counts the samples by handle and writes the result itself; only the pointer check
  // is done here.
  return Publish(m_Control.SamplesAvailable(h, out));
}
HRESULT CQZRLive::get_SensorConnected(LONG h, LONG* out) {
  // Any sensor state from 1 up counts as connected: state 2 gives 1, while 0 or a negative state
  // gives 0. Use get_SensorState for the exact value.
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.Sensor().GetState() >= 1 ? 1 : 0; });
}
HRESULT CQZRLive::get_UnitType(LONG h, LONG* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.GetUnitType(); });
}
HRESULT CQZRLive::put_UnitType(LONG h, LONG unit) {
  return ChannelPut(h, [&](CQZRChannel& c) { c.SetUnitType(unit); });
}
HRESULT CQZRLive::get_EventInsertionMask(LONG h, LONG* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.Queue().GetEventInsertionMask(); });
}
HRESULT CQZRLive::put_EventInsertionMask(LONG h, LONG mask) {
  // The cast keeps all 32 bits, so a client that passes -1 sets every bit, 0xFFFFFFFF.
  return ChannelPut(h, [&](CQZRChannel& c) { c.Queue().SetEventInsertionMask(static_cast<uint32_t>(mask)); });
}
HRESULT CQZRLive::get_SensorID(LONG h, LONG* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.Sensor().GetSensorID(); });
}
HRESULT CQZRLive::get_SensorState(LONG h, LONG* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.Sensor().GetState(); });
}
HRESULT CQZRLive::get_ForceSensor(LONG h, LONG* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.IsForced() ? 1 : 0; });
}
HRESULT CQZRLive::put_ForceSensor(LONG h, LONG forced) { return Publish(m_Control.SetForceSensor(h, forced)); }
HRESULT CQZRLive::get_ChannelOffset(LONG h, FLOAT* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.GetUserOffset(); });
}
HRESULT CQZRLive::put_ChannelOffset(LONG h, FLOAT offset) {
  return ChannelPut(h, [&](CQZRChannel& c) { c.SetUserOffset(offset); });
}
HRESULT CQZRLive::get_SensorType(LONG h, LONG* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.Sensor().GetSensorType(); });
}
HRESULT CQZRLive::put_SensorType(LONG h, LONG sensor) {
  return ChannelPut(h, [&](CQZRChannel& c) { c.SetSensorType(sensor); });
}
HRESULT CQZRLive::get_ChannelScale(LONG h, FLOAT* out) {
  // The client sees the reciprocal of the channel's user scale: a GetUserScale of 0.5 is reported
  // as 2. The division is done in double and narrowed to FLOAT by ChannelGet.
  return ChannelGet(h, out, [](CQZRChannel& c) { return 1.0 / c.GetUserScale(); });
}
HRESULT CQZRLive::put_ChannelScale(LONG h, FLOAT scale) {
  return ChannelPut(h, [&](CQZRChannel& c) { c.SetUserScale(scale); });
}
HRESULT CQZRLive::get_ImpCheckType(LONG* out) { return Get<LONG>(out, m_Control.ImpCheckType()); }
HRESULT CQZRLive::put_ImpCheckType(LONG type) { return Publish(m_Control.SetImpCheckType(type)); }
HRESULT CQZRLive::get_ImpCheckAge(LONG h, FLOAT* out) {
  return ChannelGet(h, out, [](CQZRChannel& c) { return c.ImpCheck().GetAge(); });
}
HRESULT CQZRLive::get_ImpCheckResults(LONG h, LONG index, FLOAT* out) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  // An empty lookup that only tests the handle, so that a bad handle is reported ahead of a bad
  // index.
  const HRESULT hr = m_Control.WithChannel(h, [](CQZRChannel&) { return S_OK; });
  if (FAILED(hr)) return Publish(hr);
  // There are six results, numbered 0 to 5. Index 6 is refused before GetResult is called.
  if (index < 0 || index > 5) return Publish(QZRResult(QZRAPI_E_INDEX_RANGE));
  return m_Control.WithChannel(h, [&](CQZRChannel& c) {
    *out = c.ImpCheck().GetResult(index);
    return S_OK;
  });
}

// ---- IQZRLive: handles, connections and acquisition ----------------------------------

HRESULT CQZRLive::RegisterClientThreadId(LONG threadId) {
  return Publish(m_Control.RegisterClientThreadId(static_cast<uint32_t>(threadId)));
}
HRESULT CQZRLive::AssignEncoderHND(BSTR serial, LONG handle) {
  return Publish(m_Control.AssignEncoderHND(serial, handle));
}
HRESULT CQZRLive::CloseConnection(LONG h) { return Publish(m_Control.CloseConnection(h)); }
HRESULT CQZRLive::CloseConnections() { return Publish(m_Control.CloseConnections()); }
HRESULT CQZRLive::GetFirstEncoderHND(LONG* h) { return Publish(m_Control.GetFirstEncoderHND(h)); }
HRESULT CQZRLive::GetNextEncoderHND(LONG* h) { return Publish(m_Control.GetNextEncoderHND(h)); }
HRESULT CQZRLive::OpenConnection(BSTR name, LONG interval, LONG* h) {
  // A null BSTR is a legal way to pass no text in COM, so it is replaced and the engine receives a
  // valid pointer.
  return Publish(m_Control.OpenConnection(name ? name : u"", interval, h));
}
HRESULT CQZRLive::OpenConnections(LONG command, LONG interval, LONG* scanned, LONG* detected) {
  // LONG and uint32_t are both 32 bits wide here, so the engine writes its counts straight into
  // the client's variables.
  return Publish(m_Control.OpenConnections(static_cast<uint32_t>(command), interval,
                                           reinterpret_cast<uint32_t*>(scanned), reinterpret_cast<uint32_t*>(detected)));
}
HRESULT CQZRLive::AddChannel(LONG encoder, LONG index, LONG* channel) {
  return Publish(m_Control.AddChannel(encoder, index, channel));
}
HRESULT CQZRLive::AutoSetupChannels() { return Publish(m_Control.AutoSetupChannels()); }
HRESULT CQZRLive::DropChannel(LONG h) { return Publish(m_Control.DropChannel(h)); }
HRESULT CQZRLive::DropChannels() { return Publish(m_Control.DropChannels()); }
HRESULT CQZRLive::GetFirstChannelHND(LONG* h) { return Publish(m_Control.GetFirstChannelHND(h)); }
HRESULT CQZRLive::GetNextChannelHND(LONG* h) { return Publish(m_Control.GetNextChannelHND(h)); }
HRESULT CQZRLive::ReadChannelData(LONG h, FLOAT* buffer, LONG* count, LONG* atEvent) {
  return Publish(m_Control.ReadChannelData(h, buffer, count, atEvent));
}
// Returns samples as a VARIANT array for clients that cannot pass a float buffer. It asks how many
// samples are waiting, reads at most that many into a vector and copies them into a SAFEARRAY.
// Whether the read stopped at an event is not passed on.
HRESULT CQZRLive::ReadChannelDataVT(LONG h, LONG maximum, VARIANT* samples) {
  if (!samples) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  int32_t available = 0;
  if (const HRESULT hr = m_Control.SamplesAvailable(h, &available); FAILED(hr)) return Publish(hr);
  // The size is the smaller of the request and what is available, and never below 0. With 120
  // samples waiting, a maximum of 500 gives 120, a maximum of 50 gives 50 and a maximum of -1
  // gives 0. Without the lower bound a negative number would become a huge size_t.
  std::vector<float> values(static_cast<size_t>(std::max<int32_t>(0, std::min<int32_t>(maximum, available))));
  auto count = static_cast<int32_t>(values.size());
  int32_t atEvent = 0;
  // With nothing to read the engine is not called, and the client gets an empty array with S_OK
  // instead of an error.
  if (count > 0) {
    if (const HRESULT hr = m_Control.ReadChannelData(h, values.data(), &count, &atEvent); FAILED(hr)) return Publish(hr);
  }
  // count goes into the read as the capacity and comes back as the number delivered, so the array
  // is sized from it and not from the vector.
  SAFEARRAY* array = SafeArrayCreateVector(VT_R4, 0, static_cast<ULONG>(count));
  if (!array) return E_UNEXPECTED;
  void* data = nullptr;
  if (count > 0 && SUCCEEDED(SafeArrayAccessData(array, &data))) {
    // The array data is reached through SafeArrayAccessData, which locks the array; the unaccess
    // call below must follow, or the client could not destroy it.
    std::memcpy(data, values.data(), static_cast<size_t>(count) * sizeof(float));
    SafeArrayUnaccessData(array);
  }
  // Overwrites the VARIANT without clearing it, as is usual for an out parameter, so the client
  // must not pass one that still owns something. The array then belongs to the client, and
  // VariantClear frees it.
  samples->vt = VT_ARRAY | VT_R4;
  samples->parray = array;
  return S_OK;
}
HRESULT CQZRLive::StartChannels() { return Publish(m_Control.StartChannels()); }
HRESULT CQZRLive::StopChannels() { return Publish(m_Control.StopChannels()); }
HRESULT CQZRLive::get_FirstChannelHND(LONG h, LONG* out) {
  return Publish(m_Control.GetFirstChannelHNDOfEncoder(h, out));
}
HRESULT CQZRLive::put_FirstChannelHND(LONG h, LONG start) { return Publish(m_Control.SetFirstChannelHND(h, start)); }
HRESULT CQZRLive::get_NotificationMask(LONG* out) { return Get<LONG>(out, m_Control.NotificationMask()); }
HRESULT CQZRLive::put_NotificationMask(LONG mask) {
  // The engine's setter returns nothing, so there is no failure to publish and any mask gives
  // S_OK.
  m_Control.SetNotificationMask(mask);
  return S_OK;
}

// ---- IQZRLive2 -------------------------------------------------------------------

HRESULT CQZRLive::get_GlobalTickRate(LONG* out) { return Get<LONG>(out, m_Control.GlobalTickRate()); }
HRESULT CQZRLive::get_MasterEncoderHND(LONG* out) { return Get<LONG>(out, m_Control.GetMasterEncoderHND()); }
HRESULT CQZRLive::put_MasterEncoderHND(LONG h) { return Publish(m_Control.SetMasterEncoderHND(h)); }
HRESULT CQZRLive::get_GapFillValue(FLOAT* out) { return Get<FLOAT>(out, m_Control.GapFillValue()); }
HRESULT CQZRLive::put_GapFillValue(FLOAT value) {
  m_Control.SetGapFillValue(value);
  return S_OK;
}
HRESULT CQZRLive::get_QZUSB_SN(LONG h, BSTR* out) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  // Calls WithEncoder directly and not EncoderGet, so that an unknown handle is not published as
  // an error before the USB unit has been tried.
  const HRESULT hr = m_Control.WithEncoder(h, [&](CQZREncoder& e) { return NewText(out, e.GetUSBSerial().c_str()); });
  // Only an unknown handle leads to the fallback. Success and any other failure end here, so an
  // open encoder takes precedence over a unit whose index equals its handle.
  if (hr != QZRResult(QZRAPI_E_ILLEGAL_ENCODER_HND)) return Publish(hr);
  const std::optional<std::u16string> serial = UnitSerial(h);
  // With no open encoder 0, a handle of 0 gives the serial of unit 0. If that unit does not exist
  // either, the client is told the index is out of range.
  return Publish(serial ? NewText(out, serial->c_str()) : QZRResult(QZRAPI_E_INDEX_RANGE), IID_IQZRLive2);
}
HRESULT CQZRLive::get_QZUSB_FirmwareVersion(LONG h, LONG* out) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  const HRESULT hr = m_Control.WithEncoder(h, [&](CQZREncoder& e) {
    *out = static_cast<LONG>(e.GetUSBFirmwareVersion());
    return S_OK;
  });
  // Follows the same order as get_QZUSB_SN, but a unit that cannot be opened gives
  // QZRAPI_E_OPEN_CONNECTION and not an index error.
  if (hr != QZRResult(QZRAPI_E_ILLEGAL_ENCODER_HND)) return Publish(hr);
  return Publish(UnitFirmwareVersion(h, out), IID_IQZRLive2);
}
HRESULT CQZRLive::get_MinTicksAvailable(LONG* out) { return Get<LONG>(out, m_Control.MinTicksAvailable()); }
HRESULT CQZRLive::get_ShortReadMask(LONG* out) { return Get<LONG>(out, m_Control.ShortReadMask()); }
HRESULT CQZRLive::put_ShortReadMask(LONG mask) {
  m_Control.SetShortReadMask(mask);
  return S_OK;
}
HRESULT CQZRLive::get_Channel(LONG h, IQZRChannel** object) {
  if (!object) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER), IID_IQZRLive2);
  *object = nullptr;
  CQZRChannel* channel = nullptr;
  const HRESULT hr = m_Control.WithChannel(h, [&](CQZRChannel& c) {
    channel = &c;
    return S_OK;
  });
  if (FAILED(hr)) return Publish(hr, IID_IQZRLive2);
  // The view receives this control as well as the channel, and its own reference on the control
  // lets it outlive the client's pointer to the control.
  return com::CreateObject<COMQZRChannel>(IID_IQZRChannel, reinterpret_cast<void**>(object), this, channel);
}
// Errors here name IQZRLive2 as their source. An unknown handle leaves the client with a null
// object and a failing HRESULT, in contrast to GetFirstEncoder, where null with S_OK means there
// is none.
HRESULT CQZRLive::get_Encoder(LONG h, IQZREncoder** object) {
  if (!object) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER), IID_IQZRLive2);
  *object = nullptr;
  CQZREncoder* encoder = nullptr;
  const HRESULT hr = m_Control.WithEncoder(h, [&](CQZREncoder& e) {
    encoder = &e;
    return S_OK;
  });
  if (FAILED(hr)) return Publish(hr, IID_IQZRLive2);
  return com::CreateObject<COMQZREncoder>(IID_IQZREncoder, reinterpret_cast<void**>(object), this, encoder);
}
HRESULT CQZRLive::get_ForcedProtocol(LONG* out) { return Get<LONG>(out, m_Control.ForcedProtocol()); }
HRESULT CQZRLive::put_ForcedProtocol(LONG protocol) {
  return Publish(m_Control.SetForcedProtocol(protocol), IID_IQZRLive2);
}
HRESULT CQZRLive::get_SyncState(LONG* out) { return Get<LONG>(out, m_Control.SyncState()); }
HRESULT CQZRLive::get_GapChannelFill(LONG* out) { return Get<LONG>(out, m_Control.GapChannelFill() ? 1 : 0); }
HRESULT CQZRLive::put_GapChannelFill(LONG on) {
  m_Control.SetGapChannelFill(on);
  return S_OK;
}
HRESULT CQZRLive::get_GapChannelForceFill(LONG* out) {
  return Get<LONG>(out, m_Control.GapChannelForceFill() ? 1 : 0);
}
HRESULT CQZRLive::put_GapChannelForceFill(LONG on) {
  m_Control.SetGapChannelForceFill(on);
  return S_OK;
}
HRESULT CQZRLive::get_GapEncoderFill(LONG* out) { return Get<LONG>(out, m_Control.GapEncoderFill() ? 1 : 0); }
HRESULT CQZRLive::put_GapEncoderFill(LONG on) {
  m_Control.SetGapEncoderFill(on);
  return S_OK;
}
HRESULT CQZRLive::get_GapEncoderOfflineFill(LONG* out) {
  return Get<LONG>(out, m_Control.GapEncoderOfflineFill() ? 1 : 0);
}
HRESULT CQZRLive::put_GapEncoderOfflineFill(LONG on) {
  m_Control.SetGapEncoderOfflineFill(on);
  return S_OK;
}
HRESULT CQZRLive::get_GapEncoderLateFill(LONG* out) {
  return Get<LONG>(out, m_Control.GapEncoderLateFill() ? 1 : 0);
}
HRESULT CQZRLive::put_GapEncoderLateFill(LONG on) {
  m_Control.SetGapEncoderLateFill(on);
  return S_OK;
}
HRESULT CQZRLive::get_GapLateFillLatency(LONG* out) { return Get<LONG>(out, m_Control.GapLateFillLatency()); }
HRESULT CQZRLive::put_GapLateFillLatency(LONG ms) {
  m_Control.SetGapLateFillLatency(ms);
  return S_OK;
}
HRESULT CQZRLive::get_SyncSendTrigger(LONG* out) { return Get<LONG>(out, m_Control.SyncSendTrigger()); }
HRESULT CQZRLive::put_SyncSendTrigger(LONG on) {
  m_Control.SetSyncSendTrigger(on);
  return S_OK;
}
HRESULT CQZRLive::get_SyncWaitTrigger(LONG* out) {
  // Written out instead of using Get so that a null pointer is reported under IQZRLive2.
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER), IID_IQZRLive2);
  *out = m_Control.SyncWaitTrigger();
  return S_OK;
}
HRESULT CQZRLive::put_SyncWaitTrigger(LONG on) {
  m_Control.SetSyncWaitTrigger(on);
  return S_OK;
}
HRESULT CQZRLive::get_SyncSendPeriodic(LONG* out) { return Get<LONG>(out, m_Control.SyncSendPeriodic()); }
HRESULT CQZRLive::put_SyncSendPeriodic(LONG on) {
  m_Control.SetSyncSendPeriodic(on);
  return S_OK;
}
HRESULT CQZRLive::get_SyncProcessPeriodic(LONG* out) { return Get<LONG>(out, m_Control.SyncProcessPeriodic()); }
HRESULT CQZRLive::put_SyncProcessPeriodic(LONG on) {
  m_Control.SetSyncProcessPeriodic(on);
  return S_OK;
}
HRESULT CQZRLive::get_SyncSendPeriodicInterval(LONG* out) {
  return Get<LONG>(out, m_Control.SyncSendPeriodicInterval());
}
HRESULT CQZRLive::put_SyncSendPeriodicInterval(LONG ms) {
  // The engine can refuse an interval, so its answer is published; the switches around it cannot
  // fail.
  return Publish(m_Control.SetSyncSendPeriodicInterval(ms), IID_IQZRLive2);
}
HRESULT CQZRLive::get_SyncTimeout(LONG* out) { return Get<LONG>(out, m_Control.SyncTimeout()); }
HRESULT CQZRLive::put_SyncTimeout(LONG ms) {
  m_Control.SetSyncTimeout(ms);
  return S_OK;
}
HRESULT CQZRLive::get_MasterEncoder(IQZREncoder** object) {
  if (!object) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  *object = nullptr;
  const int32_t master = m_Control.GetMasterEncoderHND();
  // A negative handle means no master is set. That is a normal state, so the client gets S_OK and
  // a null object and must test the pointer.
  return master < 0 ? S_OK : get_Encoder(master, object);
}
HRESULT CQZRLive::get_DebugBuild(LONG* out) { return Get<LONG>(out, 0); }
// The engine's result is not used: h starts at -1 and ViewOf reads that as no channel, so an empty
// control gives S_OK and a null object.
HRESULT CQZRLive::GetFirstChannel(IQZRChannel** object) {
  int32_t h = -1;
  m_Control.GetFirstChannelHND(&h);
  return ViewOf(h, object, &CQZRLive::get_Channel);
}
HRESULT CQZRLive::GetNextChannel(IQZRChannel** object) {
  int32_t h = -1;
  // h is always -1 on entry, so the position of the walk is kept in the engine and not by the
  // client. Start with GetFirstChannel and stop at the first null object.
  m_Control.GetNextChannelHND(&h);
  return ViewOf(h, object, &CQZRLive::get_Channel);
}
HRESULT CQZRLive::GetFirstEncoder(IQZREncoder** object) {
  int32_t h = -1;
  m_Control.GetFirstEncoderHND(&h);
  return ViewOf(h, object, &CQZRLive::get_Encoder);
}
HRESULT CQZRLive::GetNextEncoder(IQZREncoder** object) {
  int32_t h = -1;
  // Asks for the next handle before ViewOf checks the client's pointer, so even a call with a null
  // pointer has already asked the engine to step.
  m_Control.GetNextEncoderHND(&h);
  return ViewOf(h, object, &CQZRLive::get_Encoder);
}

// Turns an enumerated handle into a view. The member pointer selects get_Channel or get_Encoder,
// and View is deduced to match. A handle of -1 ends the walk with S_OK; any other handle goes
// through the normal lookup, so an object that has vanished meanwhile gives a real error.
template <class View>
HRESULT CQZRLive::ViewOf(int32_t handle, View** object, HRESULT (CQZRLive::*make)(LONG, View**)) {
  if (!object) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER));
  *object = nullptr;
  return handle == -1 ? S_OK : (this->*make)(handle, object);
}

// ---- IQZRSampleDelayAdj ------------------------------------------------------------

HRESULT CQZRLive::get_Active(LONG h, LONG* out) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER), IID_IQZRSampleDelayAdj);
  // The sample delay members pass their own interface id, so that error information names
  // IQZRSampleDelayAdj and not the main interface.
  return Publish(m_Control.GetSampleDelayActive(h, out), IID_IQZRSampleDelayAdj);
}
HRESULT CQZRLive::put_Active(LONG h, LONG active) {
  // Starts as no error, so that a failure which never reaches the filter bank is reported by its
  // HRESULT alone.
  int32_t status = QZRFB_NO_ERROR;
  const HRESULT hr = m_Control.SetSampleDelayActive(h, active, &status);
  return PublishFilterBank(hr, status);
}
HRESULT CQZRLive::LoadFilterBank(BSTR fileName) {
  int32_t status = QZRFB_NO_ERROR;
  const HRESULT hr = m_Control.LoadFilterBank(fileName, &status);
  return PublishFilterBank(hr, status);
}
// A filter bank failure carries the bank status's own text.
HRESULT CQZRLive::PublishFilterBank(HRESULT hr, int32_t status) {
  // Both conditions are needed. E_FAIL with a bank status gets that status's text; E_FAIL without
  // one, or any other code, takes the usual path through Publish, and so does success.
  if (hr == E_FAIL && status != QZRFB_NO_ERROR)
    return ReportErrorText(CLSID_QZRLive, IID_IQZRSampleDelayAdj, hr, CQZRFilterBanks::StatusText(status));
  return Publish(hr, IID_IQZRSampleDelayAdj);
}
HRESULT CQZRLive::get_SDASyncMode(LONG* out) {
  if (!out) return Publish(QZRResult(QZRAPI_E_INVALID_POINTER), IID_IQZRSampleDelayAdj);
  *out = m_Control.SDASyncMode();
  return S_OK;
}
HRESULT CQZRLive::put_SDASyncMode(LONG mode) {
  return Publish(m_Control.SetSDASyncMode(mode), IID_IQZRSampleDelayAdj);
}
