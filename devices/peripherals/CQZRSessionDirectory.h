// A folder of single session files (".ssf"), each a session of its own.
#pragma once

#include "devices/peripherals/CQZRRootLocation.h"

class CQZRSessionDirectory : public CQZRRootLocation {
 public:
  CQZRSessionDirectory();

  // Removes the selected session from the list and deletes its file.
  void DeleteSession() override;
  void DeleteSessions() override;
  // A folder has no header: 192 zero bytes.
  void GetMSFH(T_MSFH2* header) const override;
  // Loads every ".ssf" file of the folder; files that are no sessions are
  // left out.
  void Open(const TCHAR* path) override;
  void TranscribeSession(const TCHAR* destination, int32_t mode) override;
  // Copies each session to the prefix followed by its file name.
  void TranscribeSessions(const TCHAR* prefix, int32_t mode) override;

 private:
  void Copy(const CQZRSession& session, const std::u16string& destination, int32_t mode);
};
