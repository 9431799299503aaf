// The register side of the Zentr frame stream: collects the device
// description from the register cycle, keeps a frame counter against the
// device's own, and resolves the gap after a lost synchronisation or a
// counter mismatch into a number of frames.
#pragma once

#include <cstdint>

#include "devices/live/BatteryLevelMonitor.h"
#include "devices/live/ZentrDeviceInfo.h"
#include "devices/live/ZentrFrame.h"
#include "devices/live/ZentrFrameCallbacks.h"

namespace com_veltrane_zentr_parser {

// The owner moves the parser through these states; ZentrPacket itself just reads the state to
// choose between collecting and checking.
enum ZentrParserState : int32_t {
  ZENTR_PST_UNINITIALIZED = 0,
  ZENTR_PST_WAITING_FRAME_SYNC = 1,
  ZENTR_PST_WAITING_FIELDS = 2,
  ZENTR_PST_NORMAL = 3,
};

// These values arrive as the index byte of a frame. SN1 to SN4 are handled as one range, so 24 and
// 25 need no names here.
enum ZentrRegisterIndex : uint8_t {
  ZENTR_RR_INDEX_NFR = 1,
  ZENTR_RR_INDEX_SC = 2,
  ZENTR_RR_INDEX_TEMP = 3,
  ZENTR_RR_INDEX_APP_FLAGS = 4,
  ZENTR_RR_INDEX_REV = 5,
  ZENTR_RR_INDEX_PROT = 6,
  ZENTR_RR_INDEX_CONFIG = 7,
  ZENTR_RR_INDEX_FRAME_COUNT = 8,
  ZENTR_RR_INDEX_EMPTY = 12,
  ZENTR_RR_INDEX_RAW_SC = 13,
  ZENTR_RR_INDEX_RAW_TEMP = 14,
  ZENTR_RR_INDEX_NFRD = 15,
  ZENTR_RR_INDEX_BATT_LEVEL = 16,
  ZENTR_RR_INDEX_ACC_DATA1 = 17,
  ZENTR_RR_INDEX_ACC_DATA2 = 18,
  ZENTR_RR_INDEX_CPU_USAGE_CNT = 19,
  ZENTR_RR_INDEX_STACK_REMAINING_CNT = 20,
  ZENTR_RR_INDEX_ENCODER_ID = 21,
  ZENTR_RR_INDEX_GROUP_ID = 22,
  ZENTR_RR_INDEX_SN1 = 23,
  ZENTR_RR_INDEX_SN4 = 26,
  ZENTR_RR_INDEX_BVP_BIAS = 27,
  ZENTR_RR_INDEX_RAW_BATT_LEVEL = 28,
};

const char* ZentrRegisterName(int32_t index);
const char* ZentrParserStateName(int32_t state);

class ZentrPacket : public ZentrFrame {
 public:
  // The owner is kept as a plain pointer and called during parsing, so it must outlive this
  // object.
  ZentrPacket(ZentrFrameCallbacks* owner, int32_t acceptedType) : ZentrFrame(acceptedType), m_pOwner(owner) {}

  int32_t GetState() const { return m_liState; }
  void SetState(int32_t state);
  // The description, once complete (the source of rates and revisions).
  const ZentrDeviceInfo& CompletedInfo() const { return m_CompletedInfo; }
  // Stays true once set, also through later sync losses.
  bool IsInfoComplete() const { return m_bInfoTraced; }
  // True from the first collected frame count until a mismatch or a lost sync clears it.
  bool HasRunningCounter() const { return m_Current.counterValid && m_Current.timeValid; }
  uint16_t GetBatteryLevel() const { return m_wBatteryLevel; }
  const BatteryLevelMonitor& Battery() const { return m_Battery; }
  // Samples per second of a parser channel (6, the bias, runs with 2).
  double getNominalSampleRate(int32_t channel) const;
  // This and RegisterValue read the current window, so they are meaningful while a whole frame is
  // in it, before the base class removes that frame.
  int32_t RegisterIndex() const;
  uint16_t RegisterValue() const;

  void SetPacketTrace(bool on) { m_bPacketTrace = on; }
  void SetCpuUsageTrace(bool on) { m_bCpuTrace = on; }
  void SetStackTrace(bool on) { m_bStackTrace = on; }

 protected:
  void processSyncLost() override;
  void processFrame() override;
  void processSyncFound() override;

 private:
  // A snapshot of the counter with the time it was taken. It is copied whole, so count and time of
  // a saved context belong to the same frame.
  struct CounterContext {
    int64_t frameCount = 0;
    int64_t frameCountAtFirst = 0;
    // The count the device should report for the latest frame.
    uint16_t expected = 0;
    bool counterValid = false;
    int64_t timeStamp = 0;
    bool timeValid = false;
    bool firstValid = false;
    // The count that started the current numbering; frameCountAtFirst holds the frames seen since
    // then.
    int64_t first = 0;
    bool IsValid() const { return counterValid && timeValid && firstValid; }
  };

  void AdvanceCounter();
  void Collect(uint8_t index, uint16_t value);
  void Check(uint8_t index, uint16_t value);
  void BatteryFlags(uint16_t flags);
  void ResolveGap();
  void processFrameCountMismatch(uint16_t value);
  int64_t Now() const { return static_cast<int64_t>(m_Clock.Now()); }

  ZentrFrameCallbacks* m_pOwner;
  int32_t m_liState = ZENTR_PST_WAITING_FRAME_SYNC;
  // Filled register by register; copied to m_CompletedInfo when it first becomes complete, so
  // readers do not see a half-filled description.
  ZentrDeviceInfo m_Info;
  ZentrDeviceInfo m_CompletedInfo;
  bool m_bInfoTraced = false;
  CounterContext m_Current;
  // Saved when a reported count equals the prediction.
  CounterContext m_LastGoodCounter;
  // Survives a lost sync, which resets m_Current, and so marks where the gap began.
  CounterContext m_LastNormalFrame;
  uint16_t m_wBatteryLevel = 0;
  BatteryLevelMonitor m_Battery;
  // Both flags stay set across the collecting state until ResolveGap can use them.
  bool m_bCountMismatchPending = false;
  bool m_bSyncLostPending = false;
  bool m_bPacketTrace = false;
  bool m_bCpuTrace = false;
  bool m_bStackTrace = false;
  com_veltrane::QZRTime m_Clock;
};

}  // namespace com_veltrane_zentr_parser
