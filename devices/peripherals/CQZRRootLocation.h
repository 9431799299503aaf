// Where recorded sessions are found: a card's master session file or a folder
// of single session files. Keeps the list of sessions and the selected one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/live/CQZRBase.h"
#include "devices/live/CQZRSession.h"
#include "devices/peripherals/CQZRMSFH.h"

class CQZRRootLocation : public CQZRBase {
 public:
  enum RootType : int32_t { kNoRoot = -1, kDirectory = 1, kMasterSessionFile = 2 };

  CQZRRootLocation();
  ~CQZRRootLocation() override;

  // Writes an empty master session file; only a card can.
  virtual void Format(const TCHAR* path, uint32_t unused, int32_t mode);
  virtual void DeleteSession() = 0;
  virtual void DeleteSessions() = 0;
  virtual void GetMSFH(T_MSFH2* header) const = 0;
  virtual CQZRSession* GetSelectedSession() const;
  virtual bool SelectNextSession();
  virtual bool SelectPreviousSession();
  virtual int32_t GetSessionCount() const;
  // An index outside the list raises 0x800400EC.
  virtual void SelectSession(int32_t index);
  virtual void Open(const TCHAR* path) = 0;
  virtual void TranscribeSession(const TCHAR* destination, int32_t mode) = 0;
  virtual void TranscribeSessions(const TCHAR* destination, int32_t mode) = 0;
  // Raises the control error with this object's class name.
  [[noreturn]] virtual void Throw(const TCHAR* method, uint32_t code, DWORD systemError = 0);
  virtual void RemoveAllSessions();
  virtual void RemoveSelectedSession();
  virtual void Reset();

  int32_t GetType() const { return m_type; }
  int32_t GetSelectedIndex() const { return m_selected; }
  CQZRSession* GetSession(int32_t index) const { return m_sessions.at(index).get(); }
  const std::u16string& GetPath() const { return m_path; }
  DWORD GetLastSystemError() const { return m_lastError; }

 protected:
  std::vector<std::unique_ptr<CQZRSession>> m_sessions;
  int32_t m_selected = -1;
  std::u16string m_path;
  DWORD m_lastError = 0;
  int32_t m_type = kNoRoot;
};
