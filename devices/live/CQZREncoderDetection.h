// Detection of one connection name on its own thread: opens the connection
// with a new encoder engine, runs its probe steps until the engine signals
// that detection ended, and keeps the encoder when a protocol was found.
#pragma once

#include <memory>
#include <string>

#include "devices/live/CQZREncoder.h"
#include "devices/live/CQZRWorkerThread5.h"

class CQZREncoderDetection : public CQZRWorkerThread5 {
 public:
  CQZREncoderDetection(const TCHAR* connectionName, const TCHAR* dumpFilePrefix, int32_t forcedProtocol,
                       int32_t pollingInterval);
  ~CQZREncoderDetection() override;

  void Run() override;
  void SetDetectSettings(const QZRDetectSettings& settings) { m_Settings = settings; }

  // The command bit of the name when the port opened (scanned) or an encoder
  // was found (detected), else 0.
  uint32_t GetScannedBit() const { return m_bPortOpened ? CommandBitOf(m_szConnectionName.c_str()) : 0; }
  uint32_t GetDetectedBit() const { return m_pDetected ? CommandBitOf(m_szConnectionName.c_str()) : 0; }
  // Hands the detected encoder over; an owner that cannot keep it (its
  // handle table is full) lets it go, which closes it and frees its port.
  std::unique_ptr<CQZREncoder> TakeDetectedEncoder() { return std::move(m_pDetected); }
  const CQZREncoder* DetectedEncoder() const { return m_pDetected.get(); }
  static uint32_t CommandBitOf(const TCHAR* connectionName);
  // The dump file for a prefix and a name: ".", ":" and "\" become "_".
  static std::u16string DumpFileName(const std::u16string& prefix, const std::u16string& connectionName);

 private:
  std::unique_ptr<CQZREncoder> m_pDetected;
  std::u16string m_szConnectionName;
  std::u16string m_szDumpFilePrefix;
  int32_t m_liPollingInterval;
  bool m_bPortOpened = false;
  int32_t m_liForcedProtocol;
  QZRDetectSettings m_Settings;
};
