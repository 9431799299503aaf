// One physical input of one encoder as a client sees it: the sensor on it,
// the conversion of raw counts into the client's unit (with an optional
// drifting-baseline removal), and the queue of converted samples and events.
#pragma once

#include <memory>

#include "devices/live/CQZRBase.h"
#include "devices/live/CQZRDataRuns.h"
#include "devices/live/CQZRImpCheck.h"
#include "devices/live/CQZRSampleDelayAdj.h"
#include "devices/live/CQZRSensor.h"

class CQZREncoderIntimate;
class CQZRLiveIntimate;

class CQZRChannel : public CQZRBase {
 public:
  CQZRChannel();
  ~CQZRChannel() override;
  std::ostream& Dump(std::ostream& out) const override;
  // False when no queue could be made.
  virtual bool Init(float sampleRate, int32_t physicalIndex, CQZREncoderIntimate* encoder, CQZRLiveIntimate* live);
  // The encoder lets go of the channel (it closes or the channel is removed
  // from it): the channel no longer reads from it.
  void DetachFromEncoder();

  bool AddSample(float raw);
  // Reads up to count values; count becomes the number read. True when
  // reading stopped at an event.
  bool ReadData(float* buffer, int32_t& count);
  void InsertEvent(int32_t eventType, int32_t value) { m_lpData->InsertEvent(eventType, value); }
  void AddGap(int32_t sampleCount) { m_lpData->AppendGap(sampleCount); }
  // Fills a gap given in global ticks; the part of a sample left over is
  // carried to the next fill, so slow channels stay in step.
  void FillTicks(int32_t ticks);
  int32_t SamplesAvailable() const { return m_lpData->SamplesAvailable(); }
  int32_t NextSampleTicks() const { return m_lpData->NextSampleTicks(); }
  int32_t FreeSpace() const { return m_lpData->FreeSpace(); }
  CQZRDataRuns& Queue() { return *m_lpData; }

  void SetUnitType(int32_t unit);
  void SetSensorType(int32_t type);
  void SetSensorState(int32_t state);
  int32_t SetSensorID(int32_t id);
  // What the encoder reports for this input. A connected sensor's type
  // becomes the channel's sensor ID, which clients check the sensor they
  // expect against; an unconnected or offline input keeps the ID its state
  // gives, whatever stale type byte the encoder still sends. The reported
  // type also becomes the type in use; setting it resets the unit, so an
  // unchanged type is left alone.
  void ReportSensor(int32_t state, int32_t type);
  void MarkUnconnected();
  void StartImpedanceCheck();
  void SetAutoZero(double seconds);
  void SetUserScale(double factor);
  void SetUserOffset(double value);
  void SetPhysicalChannelGain(double gain);
  void SetPhysicalChannelOffset(double counts);
  void SetZeroOffset(double counts, int32_t slot);
  void ResetForStart();
  void NotifyIfDue();
  void UpdateAllGo();
  // The value a raw count converts to (without queueing it).
  double Convert(double raw);

  void SetHandle(int32_t handle) { m_liChannelHND = handle; }
  int32_t GetHandle() const { return m_liChannelHND; }
  int32_t GetPhysicalIndex() const { return m_liPhysicalIndex; }
  int32_t GetUnitType() const { return m_liUnitType; }
  void SetForced(bool forced) { m_bForced = forced; UpdateAllGo(); }
  void SetActive(bool active) { m_bActive = active; UpdateAllGo(); }
  // Stores the flag only; delivery follows at the next UpdateAllGo.
  void StoreActive(bool active) { m_bActive = active; }
  bool IsActive() const { return m_bActive; }
  bool IsAllGo() const { return m_bAllGo; }
  void SetNotification(int32_t samples) { m_liNotification = samples; m_liSampleCount = 0; }
  float GetNominalSampleRate() const { return m_fNominalSampleRate; }
  int32_t GetTicksPerSample() const { return m_liTicksPerSample; }
  double GetChannelScale() const { return m_lfChannelScale; }
  double GetChannelOffset() const { return m_lfChannelOffset; }
  const CQZRSensor& Sensor() const { return m_Sensor; }
  CQZRImpCheck& ImpCheck() { return m_ImpCheck; }
  const CQZRImpCheck& ImpCheck() const { return m_ImpCheck; }
  CQZRSampleDelayAdj<float, 8>& SampleDelay() { return m_SampleDelay; }
  const CQZRSampleDelayAdj<float, 8>& SampleDelay() const { return m_SampleDelay; }
  // What the live control's properties read back.
  double GetAutoZero() const { return m_lfAutoZero; }
  int32_t GetNotification() const { return m_liNotification; }
  bool IsForced() const { return m_bForced; }
  double GetUserOffset() const { return m_lfUserOffset; }
  double GetUserScale() const { return m_lfUserScale; }
  int32_t GetEncoderHandle() const;

 private:
  void RecomputeScale();
  double EncoderGain() const;

  double m_lfChannelScale = 1.0;
  double m_lfChannelOffset = 0.0;
  double m_lfPhysicalChannelGain = 1.0;
  double m_lfPhysicalChannelOffset = 0.0;
  double m_lfUnitScale = 1.0;
  double m_lfUnitOffset = 0.0;
  double m_lfUserScale = 1.0;
  double m_lfUserOffset = 0.0;
  bool m_bForced = false;
  int32_t m_liChannelHND = -1;
  int32_t m_liPhysicalIndex = -1;
  int32_t m_liUnitType = 10;
  int32_t m_liNotification = 0;
  float m_fNominalSampleRate = 0;
  bool m_bAllGo = false;
  bool m_bActive = true;
  bool m_bOverflowSent = false;
  double m_lfLPFalpha = 0.001;
  double m_lfAutoZero = 0.0;
  int32_t m_liSampleCount = 0;
  int32_t m_liTicksPerSample = 1;
  int32_t m_liGapTicks = 0;
  CQZRLiveIntimate* m_lpQZRLiveIntimate = nullptr;
  CQZREncoderIntimate* m_lpParentEncoder = nullptr;
  std::unique_ptr<CQZRDataRuns> m_lpData;
  CQZRSampleDelayAdj<float, 8> m_SampleDelay;
  CQZRImpCheck m_ImpCheck;
  CQZRSensor m_Sensor;
};
