// A live encoder control whose encoders, inputs and channels a test sets up:
// the members the calibration control, the bridge's channel connection and
// the quick scan program use answer from that script (and count their
// calls), every other member answers E_NOTIMPL. A channel delivers v × scale − offset of the values the
// test queues.
#pragma once

#include <deque>
#include <stdexcept>
#include <map>
#include <string>
#include <vector>

#include "com/Bstr.h"
#include "NoDispatch.h"
#include "devices/live/IQZRLive.h"

// Tests fill encoders and channels, then hand the object to the code under test. Getters read
// those lists and setters write back into them, so a test sees the effect of a call in the same
// fields. The helpers Answer, Store, Count and Walk carry the common path: count the call, fail if
// it is the member named in failing, else do the work. A member that answers E_NOTIMPL is not
// counted. Looking up an unknown handle throws out_of_range instead of returning an HRESULT, so a
// wrong script does not pass for a device error.
class ScriptedLive final : public NoDispatchObject<IQZRLive2> {
 public:
  // The first four fields have no default, so a test can give just those by position, as in {1,
  // u"A", 0, 4}, and leave the rest. A new field put among them shifts the meaning of such lists;
  // one added further down needs a default of its own.
  struct Encoder {
    LONG handle;
    std::u16string serial;
    LONG sensorMask;
    LONG inputs;
    // The connection name that opens it (OpenConnection), and its
    // properties.
    std::u16string connectionName = u"USB:0";
    LONG model = 5;
    LONG hardware = 0x00010002;
    LONG firmware = 0x02030004;
    LONG protocol = 6;
    LONG state = 2;
    LONG id = 1;
    FLOAT batteryVolts = 2.5f;
    FLOAT batteryPercent = 80.0f;
    // A DATE holds days since 1899-12-30 in its whole part and the time of day in its fraction:
    // 0.37847222 × 24 is 9.0833 hours, hence 09:05.
    DATE time = 39629.37847222222;  // 2008-06-30 09:05:00
    FLOAT tickRate = 2048.0f;
    LONG playbackPosition = 0;
    FLOAT playbackSpeed = 0.0f;
    LONG playbackMode = 0;
  };
  // The encoder field holds the owning Encoder's handle, not its place in the list, and nothing
  // checks that such an encoder exists until a call looks it up. As in Encoder, the fields without
  // defaults come first so that they can be given by position.
  struct Channel {
    LONG handle;
    LONG encoder;
    LONG physical;
    LONG sensorType;
    LONG unitType;
    FLOAT rate = 256.0f;
    FLOAT scale = 1.0f;
    FLOAT offset = 0.0f;
    std::deque<float> raw;  // v: the values before scale and offset
    // The sensor the input reports, and the type the encoder's status
    // update gives the channel right after the host sets one (-1: none).
    LONG sensorId = 0;
    // While this is -1, put_SensorType stores the type the caller asked for. Any other value wins
    // over the caller's, which lets a test play an encoder that sees a different sensor.
    LONG reportedType = -1;
    LONG sensorState = 1;
    LONG connected = 1;
    LONG forced = 0;
    FLOAT autoZero = 0.0f;
    FLOAT impedanceAge = 0.0f;
    FLOAT impedance[6] = {};
  };

  std::vector<Encoder> encoders;
  std::vector<Channel> channels;
  // A member name whose calls fail with E_FAIL.
  std::string failing;
  bool started = false;
  LONG version = 0x01020003;
  LONG clientThread = 0;
  LONG notificationMask = 0;
  LONG impCheckType = 0;

  // Tests use this too, to queue values or look at what was stored. The reference points into the
  // channels vector, so it must not be kept across an addition to that list. With duplicate
  // handles the first channel is the one found.
  Channel& ChannelOf(LONG handle) {
    for (Channel& channel : channels)
      if (channel.handle == handle) return channel;
    throw std::out_of_range("no such channel");
  }

  // The cursor is set inside the argument, before Walk decides the result, so a First call that is
  // made to fail still rewinds and a failing Next call still advances. With two encoders, First
  // gives the first handle, Next the second, and the Next after that -1 with S_OK. A Next with no
  // First before it starts at the second entry.
  HRESULT GetFirstEncoderHND(LONG* encoder) override { return Walk("GetFirstEncoderHND", encoderAt_ = 0, encoders, encoder); }
  HRESULT GetNextEncoderHND(LONG* encoder) override { return Walk("GetNextEncoderHND", ++encoderAt_, encoders, encoder); }
  HRESULT GetFirstChannelHND(LONG* channel) override { return Walk("GetFirstChannelHND", channelAt_ = 0, channels, channel); }
  HRESULT GetNextChannelHND(LONG* channel) override { return Walk("GetNextChannelHND", ++channelAt_, channels, channel); }
  // The caller owns the returned string and frees it with SysFreeString. On E_FAIL the out
  // parameter is left as it was.
  HRESULT get_SerialNumber(LONG encoder, BSTR* serial) override {
    if (Fails("SerialNumber")) return E_FAIL;
    *serial = SysAllocString(EncoderOf(encoder).serial.c_str());
    return S_OK;
  }
  // EncoderOf runs while the arguments are built, before Answer counts the call, so an unknown
  // handle throws without leaving a trace in Calls. The other one-line getters that look up a
  // handle behave alike.
  HRESULT get_SensorStatus(LONG encoder, LONG* status) override { return Answer("SensorStatus", EncoderOf(encoder).sensorMask, status); }
  HRESULT get_EncoderChannelCount(LONG encoder, LONG* count) override { return Answer("EncoderChannelCount", EncoderOf(encoder).inputs, count); }
  HRESULT get_ChannelEncoderHND(LONG channel, LONG* encoder) override { return Answer("ChannelEncoderHND", ChannelOf(channel).encoder, encoder); }
  HRESULT get_ChannelPhysicalIndex(LONG channel, LONG* index) override { return Answer("ChannelPhysicalIndex", ChannelOf(channel).physical, index); }
  HRESULT get_SensorType(LONG channel, LONG* sensor) override { return Answer("SensorType", ChannelOf(channel).sensorType, sensor); }
  HRESULT get_UnitType(LONG channel, LONG* unit) override { return Answer("UnitType", ChannelOf(channel).unitType, unit); }
  HRESULT get_NominalSampleRate(LONG channel, FLOAT* rate) override { return Answer("NominalSampleRate", ChannelOf(channel).rate, rate); }
  // The count is what is still queued, since ReadChannelData removes what it delivers. The cast is
  // needed because Answer deduces one type from both the value and the out pointer.
  HRESULT get_SamplesAvailable(LONG channel, LONG* count) override {
    return Answer("SamplesAvailable", static_cast<LONG>(ChannelOf(channel).raw.size()), count);
  }
  // On entry count is the room in the buffer, on return the number of values delivered, which is 0
  // for an empty queue and still S_OK. It does not look at started, so a test can read without
  // starting the channels. On E_FAIL the buffer, the count and the queue stay untouched.
  HRESULT ReadChannelData(LONG handle, FLOAT* buffer, LONG* count, LONG* stoppedAtEvent) override {
    if (Fails("ReadChannelData")) return E_FAIL;
    Channel& channel = ChannelOf(handle);
    LONG copied = 0;
    for (; copied < *count && !channel.raw.empty(); ++copied) {
      // Scale and offset apply at the moment of reading, so changing them affects values already
      // queued. With scale 2 and offset 1, raw values 3, 4, 5 and room for two, the caller gets 5
      // and 7, and the 5 stays in the queue for the next read.
      buffer[copied] = channel.raw.front() * channel.scale - channel.offset;
      channel.raw.pop_front();
    }
    *count = copied;
    if (stoppedAtEvent) *stoppedAtEvent = 0;
    return S_OK;
  }
  HRESULT StartChannels() override {
    // The flag changes before the result is decided, so it is true even when StartChannels is made
    // to fail. StopChannels and CloseConnections clear it in the same way.
    started = true;
    return Count("StartChannels");
  }
  HRESULT StopChannels() override {
    started = false;
    return Count("StopChannels");
  }
  HRESULT get_ChannelScale(LONG channel, FLOAT* scale) override { return Answer("ChannelScale", ChannelOf(channel).scale, scale); }
  // Here the call is counted before the channel is looked up, unlike the setters that go through
  // Store. A failing call leaves the old scale in force for later reads.
  HRESULT put_ChannelScale(LONG channel, FLOAT scale) override {
    if (Fails("put_ChannelScale")) return E_FAIL;
    ChannelOf(channel).scale = scale;
    return S_OK;
  }
  HRESULT get_ChannelOffset(LONG channel, FLOAT* offset) override { return Answer("ChannelOffset", ChannelOf(channel).offset, offset); }
  HRESULT put_ChannelOffset(LONG channel, FLOAT offset) override {
    if (Fails("put_ChannelOffset")) return E_FAIL;
    ChannelOf(channel).offset = offset;
    return S_OK;
  }

  // Failed calls count as well. The name must be spelt as the member passes it to the helpers: a
  // property read goes by its bare name, such as "ChannelScale", a write by "put_ChannelScale". A
  // name that was never counted gives 0, so a misspelt one looks like a member nobody called.
  int Calls(const std::string& member) const {
    const auto it = calls_.find(member);
    return it == calls_.end() ? 0 : it->second;
  }

  HRESULT get_EncoderCount(LONG*) override { return E_NOTIMPL; }
  HRESULT get_ChannelCount(LONG* count) override { return Answer("ChannelCount", static_cast<LONG>(channels.size()), count); }
  HRESULT get_Version(LONG* value) override { return Answer("Version", version, value); }
  HRESULT get_BatteryLevelPct(LONG encoder, FLOAT* value) override { return Answer("BatteryLevelPct", EncoderOf(encoder).batteryPercent, value); }
  HRESULT get_ConnectionName(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_ConnectionType(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_EncoderModelName(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_EncoderModelType(LONG encoder, LONG* value) override { return Answer("EncoderModelType", EncoderOf(encoder).model, value); }
  HRESULT get_FirmwareVersion(LONG encoder, LONG* value) override { return Answer("FirmwareVersion", EncoderOf(encoder).firmware, value); }
  HRESULT get_HardwareVersion(LONG encoder, LONG* value) override { return Answer("HardwareVersion", EncoderOf(encoder).hardware, value); }
  HRESULT get_ProtocolType(LONG encoder, LONG* value) override { return Answer("ProtocolType", EncoderOf(encoder).protocol, value); }
  HRESULT get_AutoZero(LONG, FLOAT*) override { return E_NOTIMPL; }
  // The matching getter is not scripted, so a test checks the stored seconds in the channel's
  // autoZero field.
  HRESULT put_AutoZero(LONG channel, FLOAT seconds) override { return Store("put_AutoZero", ChannelOf(channel).autoZero, seconds); }
  HRESULT get_ChannelActive(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT put_ChannelActive(LONG, LONG) override { return Count("put_ChannelActive"); }
  HRESULT get_Notification(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT put_Notification(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT get_SensorConnected(LONG channel, LONG* value) override { return Answer("SensorConnected", ChannelOf(channel).connected, value); }
  HRESULT put_UnitType(LONG channel, LONG unit) override {
    if (Fails("put_UnitType")) return E_FAIL;
    ChannelOf(channel).unitType = unit;
    return S_OK;
  }
  HRESULT RegisterClientThreadId(LONG thread) override { return Store("RegisterClientThreadId", clientThread, thread); }
  HRESULT AssignEncoderHND(BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT CloseConnection(LONG) override { return E_NOTIMPL; }
  HRESULT CloseConnections() override {
    started = false;
    return Count("CloseConnections");
  }
  // A name that matches no encoder, or a null one, gives handle -1 with S_OK, so a caller has to
  // look at the handle and not just at the result. The loop does not stop at a match: if two
  // encoders share a name, the later one is opened.
  HRESULT OpenConnection(BSTR name, LONG, LONG* encoder) override {
    if (Fails("OpenConnection")) return E_FAIL;
    *encoder = -1;
    for (const Encoder& e : encoders)
      if (name && e.connectionName == name) *encoder = e.handle;
    return S_OK;
  }
  // The out parameters are not written, so a caller that reads them sees its own initial values.
  HRESULT OpenConnections(LONG, LONG, LONG*, LONG*) override { return Count("OpenConnections"); }
  HRESULT AddChannel(LONG, LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT AutoSetupChannels() override { return Count("AutoSetupChannels"); }
  HRESULT DropChannel(LONG) override { return E_NOTIMPL; }
  HRESULT DropChannels() override { return E_NOTIMPL; }
  HRESULT ReadChannelDataVT(LONG, LONG, VARIANT*) override { return E_NOTIMPL; }
  HRESULT get_FirstChannelHND(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT put_FirstChannelHND(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT get_EncoderID(LONG encoder, LONG* value) override { return Answer("EncoderID", EncoderOf(encoder).id, value); }
  HRESULT get_NotificationMask(LONG*) override { return E_NOTIMPL; }
  HRESULT put_NotificationMask(LONG mask) override { return Store("put_NotificationMask", notificationMask, mask); }
  HRESULT get_EventInsertionMask(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT put_EventInsertionMask(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT get_SensorID(LONG channel, LONG* sensor) override { return Answer("SensorID", ChannelOf(channel).sensorId, sensor); }
  HRESULT get_SensorState(LONG channel, LONG* value) override { return Answer("SensorState", ChannelOf(channel).sensorState, value); }
  HRESULT get_EncoderState(LONG encoder, LONG* value) override { return Answer("EncoderState", EncoderOf(encoder).state, value); }
  HRESULT get_ForceSensor(LONG channel, LONG* value) override { return Answer("ForceSensor", ChannelOf(channel).forced, value); }
  HRESULT put_ForceSensor(LONG channel, LONG forced) override { return Store("put_ForceSensor", ChannelOf(channel).forced, forced); }
  // With reportedType 7, a caller that sets 3 gets S_OK and then reads 7 back from get_SensorType.
  // That is how a test shows whether the caller reads the type again after setting it.
  HRESULT put_SensorType(LONG channel, LONG sensor) override {
    if (Fails("put_SensorType")) return E_FAIL;
    Channel& c = ChannelOf(channel);
    c.sensorType = c.reportedType != -1 ? c.reportedType : sensor;
    return S_OK;
  }
  HRESULT get_ImpCheckType(LONG*) override { return E_NOTIMPL; }
  HRESULT put_ImpCheckType(LONG type) override { return Store("put_ImpCheckType", impCheckType, type); }
  HRESULT get_ImpCheckAge(LONG channel, FLOAT* value) override { return Answer("ImpCheckAge", ChannelOf(channel).impedanceAge, value); }
  HRESULT get_ImpCheckResults(LONG channel, LONG index, FLOAT* value) override {
    // The range follows the six entries of Channel::impedance. An index outside it is refused
    // before the helpers run, so such a call is neither counted nor subject to failing.
    if (index < 0 || index > 5) return E_INVALIDARG;
    return Answer("ImpCheckResults", ChannelOf(channel).impedance[index], value);
  }
  HRESULT StartRecord(LONG, BSTR) override { return E_NOTIMPL; }
  HRESULT StopRecord(LONG) override { return E_NOTIMPL; }
  HRESULT get_EncoderTime(LONG encoder, DATE* value) override { return Answer("EncoderTime", EncoderOf(encoder).time, value); }
  HRESULT get_EncoderTimeAdjustment(LONG, DATE*) override { return E_NOTIMPL; }
  HRESULT get_PlaybackMode(LONG, LONG*) override { return E_NOTIMPL; }
  // The mode and the speed are kept on the encoder for the test to read there; their getters
  // answer E_NOTIMPL.
  HRESULT put_PlaybackMode(LONG encoder, LONG mode) override { return Store("put_PlaybackMode", MutableEncoder(encoder).playbackMode, mode); }
  HRESULT get_PlaybackStart(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT put_PlaybackStart(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT get_PlaybackEnd(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT put_PlaybackEnd(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT get_PlaybackPosition(LONG encoder, LONG* value) override { return Answer("PlaybackPosition", EncoderOf(encoder).playbackPosition, value); }
  HRESULT put_PlaybackPosition(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT get_PlaybackSpeed(LONG, FLOAT*) override { return E_NOTIMPL; }
  HRESULT put_PlaybackSpeed(LONG encoder, FLOAT speed) override { return Store("put_PlaybackSpeed", MutableEncoder(encoder).playbackSpeed, speed); }
  HRESULT get_SwitchState(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT put_SwitchState(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT get_BatteryLevelVolt(LONG encoder, FLOAT* value) override { return Answer("BatteryLevelVolt", EncoderOf(encoder).batteryVolts, value); }
  HRESULT get_BatteryTimeLeft(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_EventInputState(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_TickRate(LONG encoder, FLOAT* value) override { return Answer("TickRate", EncoderOf(encoder).tickRate, value); }
  HRESULT put_EncoderModelType(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT get_ProtocolName(LONG, BSTR*) override { return E_NOTIMPL; }
  // IQZRLive2's own members.
  HRESULT get_GlobalTickRate(LONG*) override { return E_NOTIMPL; }
  HRESULT get_MasterEncoderHND(LONG*) override { return E_NOTIMPL; }
  HRESULT put_MasterEncoderHND(LONG) override { return E_NOTIMPL; }
  HRESULT get_GapFillValue(FLOAT*) override { return E_NOTIMPL; }
  HRESULT put_GapFillValue(FLOAT) override { return E_NOTIMPL; }
  HRESULT get_QZUSB_SN(LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT get_QZUSB_FirmwareVersion(LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT get_MinTicksAvailable(LONG*) override { return E_NOTIMPL; }
  HRESULT get_ShortReadMask(LONG*) override { return E_NOTIMPL; }
  HRESULT put_ShortReadMask(LONG) override { return E_NOTIMPL; }
  HRESULT get_Channel(LONG, IQZRChannel**) override { return E_NOTIMPL; }
  HRESULT get_Encoder(LONG, IQZREncoder**) override { return E_NOTIMPL; }
  HRESULT get_ForcedProtocol(LONG*) override { return E_NOTIMPL; }
  HRESULT put_ForcedProtocol(LONG) override { return E_NOTIMPL; }
  HRESULT get_SyncState(LONG*) override { return E_NOTIMPL; }
  HRESULT get_GapChannelFill(LONG*) override { return E_NOTIMPL; }
  HRESULT put_GapChannelFill(LONG) override { return E_NOTIMPL; }
  HRESULT get_GapChannelForceFill(LONG*) override { return E_NOTIMPL; }
  HRESULT put_GapChannelForceFill(LONG) override { return E_NOTIMPL; }
  HRESULT get_GapEncoderFill(LONG*) override { return E_NOTIMPL; }
  HRESULT put_GapEncoderFill(LONG) override { return E_NOTIMPL; }
  HRESULT get_GapEncoderOfflineFill(LONG*) override { return E_NOTIMPL; }
  HRESULT put_GapEncoderOfflineFill(LONG) override { return E_NOTIMPL; }
  HRESULT get_GapEncoderLateFill(LONG*) override { return E_NOTIMPL; }
  HRESULT put_GapEncoderLateFill(LONG) override { return E_NOTIMPL; }
  HRESULT get_GapLateFillLatency(LONG*) override { return E_NOTIMPL; }
  HRESULT put_GapLateFillLatency(LONG) override { return E_NOTIMPL; }
  HRESULT get_SyncSendTrigger(LONG*) override { return E_NOTIMPL; }
  HRESULT put_SyncSendTrigger(LONG) override { return E_NOTIMPL; }
  HRESULT get_SyncWaitTrigger(LONG*) override { return E_NOTIMPL; }
  HRESULT put_SyncWaitTrigger(LONG) override { return E_NOTIMPL; }
  HRESULT get_SyncSendPeriodic(LONG*) override { return E_NOTIMPL; }
  HRESULT put_SyncSendPeriodic(LONG) override { return E_NOTIMPL; }
  HRESULT get_SyncProcessPeriodic(LONG*) override { return E_NOTIMPL; }
  HRESULT put_SyncProcessPeriodic(LONG) override { return E_NOTIMPL; }
  HRESULT get_SyncSendPeriodicInterval(LONG*) override { return E_NOTIMPL; }
  HRESULT put_SyncSendPeriodicInterval(LONG) override { return E_NOTIMPL; }
  HRESULT get_SyncTimeout(LONG*) override { return E_NOTIMPL; }
  HRESULT put_SyncTimeout(LONG) override { return E_NOTIMPL; }
  HRESULT get_MasterEncoder(IQZREncoder**) override { return E_NOTIMPL; }
  HRESULT get_DebugBuild(LONG*) override { return E_NOTIMPL; }
  HRESULT GetFirstChannel(IQZRChannel**) override { return E_NOTIMPL; }
  HRESULT GetNextChannel(IQZRChannel**) override { return E_NOTIMPL; }
  HRESULT GetFirstEncoder(IQZREncoder**) override { return E_NOTIMPL; }
  HRESULT GetNextEncoder(IQZREncoder**) override { return E_NOTIMPL; }

 private:
  // It counts first and compares after, so calls that are made to fail show up in Calls. Because
  // it counts, it must run exactly once for each call of a member. Only one member can fail at a
  // time, and it fails on each call until the test changes failing.
  bool Fails(const std::string& member) {
    ++calls_[member];
    return member == failing;
  }
  // For members whose arguments do not matter to a test: the call leaves its count and the
  // scripted result.
  HRESULT Count(const std::string& member) { return Fails(member) ? E_FAIL : S_OK; }
  template <class T>
  HRESULT Answer(const std::string& member, T value, T* out) {
    if (Fails(member)) return E_FAIL;
    *out = value;
    return S_OK;
  }
  template <class T>
  HRESULT Store(const std::string& member, T& field, T value) {
    // The field keeps its old value on failure. The reference was bound before this check, so the
    // handle has already been looked up.
    if (Fails(member)) return E_FAIL;
    field = value;
    return S_OK;
  }
  // EncoderOf is const and hands out a const reference; the setters need this one to write to the
  // encoder.
  Encoder& MutableEncoder(LONG handle) {
    for (Encoder& encoder : encoders)
      if (encoder.handle == handle) return encoder;
    throw std::out_of_range("no such encoder");
  }
  template <class List>
  HRESULT Walk(const std::string& member, size_t at, const List& list, LONG* handle) {
    // Works for both lists because it needs only a size and elements with a handle. The position
    // is checked against the list as it is now, so a test that shortens the list in the middle of
    // a walk gets -1 and no read past the end.
    if (Fails(member)) return E_FAIL;
    *handle = at < list.size() ? list[at].handle : -1;
    return S_OK;
  }
  const Encoder& EncoderOf(LONG handle) const {
    for (const Encoder& encoder : encoders)
      if (encoder.handle == handle) return encoder;
    throw std::out_of_range("no such encoder");
  }

  // Encoders and channels have a cursor each, so a caller may walk the channels inside a walk of
  // the encoders. Two nested walks of the same list would disturb each other.
  size_t encoderAt_ = 0;
  size_t channelAt_ = 0;
  std::map<std::string, int> calls_;
};
