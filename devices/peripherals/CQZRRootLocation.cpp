/*
 * Owns the list of recorded sessions and keeps the selection as an index into it, with -1 for no
 * selection. Selecting, removing and resetting keep the two in step, and errors leave through
 * Throw under the object's own class name.
 */
#include "devices/peripherals/CQZRRootLocation.h"

#include "devices/live/CQZRAPI_Exception.h"

CQZRRootLocation::CQZRRootLocation() { SetClassName(u"CQZRRootLocation"); }

CQZRRootLocation::~CQZRRootLocation() = default;

void CQZRRootLocation::Format(const TCHAR*, uint32_t, int32_t) {
  Throw(u"Format(TCHAR*,T_LONG,T_DWORD)", QZRAPI_E_NOT_SUPPORTED);
}

CQZRSession* CQZRRootLocation::GetSelectedSession() const {
  if (m_selected < 0 || m_selected >= GetSessionCount()) return nullptr;
  return m_sessions[m_selected].get();
}

bool CQZRRootLocation::SelectNextSession() {
  // From -1 the first call selects session 0; at the last session the selection stays.
  if (m_selected + 1 >= GetSessionCount()) return false;
  ++m_selected;
  return true;
}

bool CQZRRootLocation::SelectPreviousSession() {
  if (m_selected <= 0) return false;
  --m_selected;
  return true;
}

int32_t CQZRRootLocation::GetSessionCount() const { return static_cast<int32_t>(m_sessions.size()); }

void CQZRRootLocation::SelectSession(int32_t index) {
  if (index < 0 || index >= GetSessionCount()) Throw(u"SelectSession(T_LONG)", QZRAPI_E_INDEX);
  m_selected = index;
}

void CQZRRootLocation::Throw(const TCHAR* method, uint32_t code, DWORD systemError) {
  if (code == QZRAPI_E_FILE_SYSTEM) m_lastError = systemError;
  throw CQZRAPI_Exception(GetClassName(), method, code, systemError);
}

void CQZRRootLocation::RemoveAllSessions() {
  // Destroys the sessions, so pointers from GetSelectedSession or GetSession end here.
  m_sessions.clear();
  m_selected = -1;
}

// The selection stays at its index, or moves to the last session when the
// index has run past the end.
void CQZRRootLocation::RemoveSelectedSession() {
  if (!GetSelectedSession()) return;
  m_sessions.erase(m_sessions.begin() + m_selected);
  // Removing index 2 of three sessions selects 1; removing the only one gives -1.
  if (m_selected >= GetSessionCount()) m_selected = GetSessionCount() - 1;
}

void CQZRRootLocation::Reset() {
  RemoveAllSessions();
  m_path.clear();
  m_lastError = 0;
}
