// A recorder's memory card: one large file with a header, then the sessions
// one after the other. The file is opened only for the length of one
// operation, exclusively, so the recorder or another program may use the card
// in between.
#pragma once

#include <string>

#include "com/ComTypes.h"
#include "devices/peripherals/CQZRMSFH.h"
#include "devices/peripherals/CQZRRootLocation.h"

class CQZRMasterSessionFile : public CQZRRootLocation {
 public:
  CQZRMasterSessionFile();
  ~CQZRMasterSessionFile() override;

  void Format(const TCHAR* path, uint32_t unused, int32_t mode) override;
  // A card keeps its sessions: deleting one is not supported.
  void DeleteSession() override;
  void DeleteSessions() override;
  void GetMSFH(T_MSFH2* header) const override;
  // Reads and checks the header and every session; an empty path forgets
  // everything.
  void Open(const TCHAR* path) override;
  void TranscribeSession(const TCHAR* destination, int32_t mode) override;
  void TranscribeSessions(const TCHAR* prefix, int32_t mode) override;
  void Reset() override;

  void SaveMSFH();

  // The request to set the recorder's clock; every change is written at once.
  int32_t GetRTCMode() const { return m_msfh.Header().sRTCUpdate.enumUpdateMode; }
  void SetRTCMode(int32_t mode);
  // Absolute: the local date and time; relative: the offset in days; none: 0.
  DATE GetRTCValue() const;
  void SetRTCValue(DATE value);
  std::u16string GetRTCSerial() const;
  void SetRTCSerial(const std::u16string& serial);

  // The name TranscribeSessions gives a session: prefix, recording time,
  // serial number.
  static std::u16string TranscriptName(const std::u16string& prefix, const CQZRSession& session);

 private:
  // The card opened for reading and writing, shared with nobody.
  HANDLE OpenCard(const TCHAR* method, bool create = false);
  void WriteHeader(const TCHAR* method);

  CQZRMSFH m_msfh;
  uint64_t m_fileSize = 0;
};
