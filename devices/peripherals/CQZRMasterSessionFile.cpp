#include "devices/peripherals/CQZRMasterSessionFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "com/OleDate.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "win32/CodePage.h"
#include "win32/FileApi.h"
#include "win32/Time.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

constexpr const TCHAR* kOpenMethod = u"Open(TCHAR*)";
constexpr const TCHAR* kFormatMethod = u"Format(TCHAR*,T_LONG,T_DWORD)";
constexpr double kSecondsPerDay = 86400.0;

// Closes the card when the operation ends, however it ends.
class CardHandle {
 public:
  explicit CardHandle(HANDLE handle) : handle_(handle) {}
  ~CardHandle() { CloseHandle(handle_); }
  CardHandle(const CardHandle&) = delete;
  CardHandle& operator=(const CardHandle&) = delete;
  operator HANDLE() const { return handle_; }

 private:
  HANDLE handle_;
};

// Lends a session the card's handle for one transcription.
class LentHandle {
 public:
  LentHandle(CQZRSession& session, HANDLE card) : session_(session) { session_.AttachFile(card); }
  ~LentHandle() { session_.AttachFile(nullptr); }

 private:
  CQZRSession& session_;
};

DATE ClockEpoch() {
  com::DateFields epoch;
  epoch.year = 2050;
  epoch.month = 1;
  epoch.day = 1;
  DATE date = 0;
  com::DateFromFields(epoch, date);
  return date;
}

std::u16string MasterFolderOf(const std::u16string& path) {
  const size_t separator = path.find_last_of(u"\\/");
  if (separator == std::u16string::npos) return u".";
  return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

}  // namespace

CQZRMasterSessionFile::CQZRMasterSessionFile() {
  SetClassName(u"CQZRMasterSessionFile");
  m_type = kMasterSessionFile;
}

CQZRMasterSessionFile::~CQZRMasterSessionFile() = default;

HANDLE CQZRMasterSessionFile::OpenCard(const TCHAR* method, bool create) {
  const HANDLE card = CreateFile(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 create ? OPEN_ALWAYS : OPEN_EXISTING, 0, nullptr);
  if (card == INVALID_HANDLE_VALUE) Throw(method, QZRAPI_E_FILE_SYSTEM, GetLastError());
  return card;
}

void CQZRMasterSessionFile::Reset() {
  CQZRRootLocation::Reset();
  m_fileSize = 0;
}

void CQZRMasterSessionFile::Open(const TCHAR* path) {
  Reset();
  if (!path || !*path) return;
  m_path = path;
  CardHandle card(OpenCard(kOpenMethod));
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(card, &size)) Throw(kOpenMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  const auto fileSize = static_cast<uint64_t>(size.QuadPart);
  uint8_t probe[CQZRMSFH::kProbeSize] = {};
  DWORD read = 0;
  if (!ReadFile(card, probe, sizeof probe, &read, nullptr)) Throw(kOpenMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  const bool known = (read >= sizeof(T_MSFH2) && m_msfh.Accept(probe)) || m_msfh.ConvertLegacyHeader(probe, fileSize);
  const T_MSFH2& header = m_msfh.Header();
  // Every session takes a sector at least: a larger count is a damaged card.
  if (!known || header.dwSessionsStoredNum > fileSize / kQZRSectorSize)
    Throw(u"ReadMSFH(void)", QZRAPI_E_MSF_CORRUPT);

  uint64_t sector = header.dwSessionAreaAddrOffset;
  for (uint32_t i = 0; i < header.dwSessionsStoredNum; ++i) {
    const bool legacy = header.sHID.sFormatVersion.byMajor == 1;
    const uint64_t position = legacy ? (uint64_t{header.dwSessionAreaAddrOffset} * 32 + i) * 16 : sector * kQZRSectorSize;
    auto session = std::make_unique<CQZRSession>();
    session->Open(card, position);
    const uint32_t allocated = session->GetHeader().dwSectorAllocated;
    if (!legacy && allocated == 0) Throw(kOpenMethod, QZRAPI_E_BAD_SESSION);
    sector += allocated;
    session->AttachFile(nullptr);
    m_sessions.push_back(std::move(session));
  }
  m_selected = m_sessions.empty() ? -1 : 0;
  m_fileSize = fileSize;
}

void CQZRMasterSessionFile::DeleteSession() { Throw(u"DeleteSession(void)", QZRAPI_E_NOT_SUPPORTED); }

void CQZRMasterSessionFile::DeleteSessions() {
  RemoveAllSessions();
  T_MSFH2& header = m_msfh.Header();
  header.dwSessionsStoredNum = 0;
  header.dwLastSessionHeaderOffset = header.dwSessionAreaAddrOffset;
  WriteHeader(u"DeleteSessions(void)");
}

void CQZRMasterSessionFile::GetMSFH(T_MSFH2* header) const { *header = m_msfh.Header(); }

void CQZRMasterSessionFile::SaveMSFH() { WriteHeader(u"SaveMSFH(void)"); }

void CQZRMasterSessionFile::WriteHeader(const TCHAR* method) {
  CardHandle card(OpenCard(method));
  DWORD written = 0;
  if (!WriteFile(card, &m_msfh.Header(), sizeof(T_MSFH2), &written, nullptr) || written != sizeof(T_MSFH2) ||
      !FlushFileBuffers(card))
    Throw(method, QZRAPI_E_FILE_SYSTEM, GetLastError());
}

void CQZRMasterSessionFile::Format(const TCHAR* path, uint32_t, int32_t mode) {
  if (mode != QZRAPI_RBM_QUICK && mode != QZRAPI_RBM_FULL) Throw(kFormatMethod, QZRAPI_E_INTERNAL);
  Reset();
  m_path = path ? path : u"";
  CardHandle card(OpenCard(mode == QZRAPI_RBM_QUICK ? kOpenMethod : kFormatMethod, mode == QZRAPI_RBM_FULL));
  if (mode == QZRAPI_RBM_FULL) {
    // The card takes all the room its file system offers the user.
    ULARGE_INTEGER available{};
    LARGE_INTEGER length{};
    if (!GetDiskFreeSpaceEx(MasterFolderOf(m_path).c_str(), &available, nullptr, nullptr))
      Throw(kFormatMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
    length.QuadPart = static_cast<LONGLONG>(available.QuadPart);
    if (!SetFilePointerEx(card, length, nullptr, FILE_BEGIN) || !SetEndOfFile(card))
      Throw(kFormatMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(card, &size)) Throw(kFormatMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  m_msfh.Init(static_cast<uint64_t>(size.QuadPart));
  LARGE_INTEGER start{};
  DWORD written = 0;
  if (!SetFilePointerEx(card, start, nullptr, FILE_BEGIN) ||
      !WriteFile(card, &m_msfh.Header(), sizeof(T_MSFH2), &written, nullptr) || !FlushFileBuffers(card))
    Throw(kFormatMethod, QZRAPI_E_FILE_SYSTEM, GetLastError());
  m_fileSize = static_cast<uint64_t>(size.QuadPart);
}

void CQZRMasterSessionFile::TranscribeSession(const TCHAR* destination, int32_t mode) {
  CQZRSession* session = GetSelectedSession();
  if (!session) return;
  CardHandle card(OpenCard(u"TranscribeSession(TCHAR*,T_LONG)"));
  LentHandle lent(*session, card);
  session->TranscribeSession(destination, mode);
}

void CQZRMasterSessionFile::TranscribeSessions(const TCHAR* prefix, int32_t mode) {
  const std::u16string base = prefix ? prefix : u"";
  const int32_t selected = m_selected;
  for (int32_t i = 0; i < GetSessionCount(); ++i) {
    m_selected = i;
    try {
      TranscribeSession(TranscriptName(base, *m_sessions[i]).c_str(), mode);
    } catch (const CQZRAPI_Exception& failure) {
      if (mode != QZRAPI_TSM_SKIP || failure.m_eErrorCode != QZRAPI_E_FILE_SYSTEM) {
        m_selected = selected;
        throw;
      }
    }
  }
  m_selected = selected;
}

std::u16string CQZRMasterSessionFile::TranscriptName(const std::u16string& prefix, const CQZRSession& session) {
  T_DATETIME when{};
  if (session.FindTuple(QZR_TID_DT_G_DTTMREC)) {
    when = session.GetRecordedDateTime();
  } else {
    SYSTEMTIME now;
    GetLocalTime(&now);
    when = {{now.wYear, static_cast<uint8_t>(now.wMonth), static_cast<uint8_t>(now.wDay)},
            {static_cast<uint8_t>(now.wHour), static_cast<uint8_t>(now.wMinute), static_cast<uint8_t>(now.wSecond), 0}};
  }
  std::string serial = "xxxxxxxx";
  if (const T_TupleHead* tuple = session.FindTuple(QZR_TID_SZ_G_ENCSERIAL)) {
    serial.assign(reinterpret_cast<const char*>(CQZRSession::TupleData(tuple)), CQZRSession::TupleDataSize(tuple));
    for (char& c : serial) {
      const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
      if (!kept) c = ' ';
    }
  }
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", when.date.woYear, when.date.byMonth, when.date.byDay,
                when.time.byHour, when.time.byMin, when.time.bySec);
  return prefix + win32::FromUtf8(stamp) + win32::FromUtf8(serial) + u".ssf";
}

// ---- Clock update ------------------------------------------------------------

void CQZRMasterSessionFile::SetRTCMode(int32_t mode) {
  m_msfh.Header().sRTCUpdate.enumUpdateMode = mode;
  WriteHeader(u"put_RTCSettingState(LONG)");
}

DATE CQZRMasterSessionFile::GetRTCValue() const {
  const int32_t seconds = m_msfh.Header().sRTCUpdate.lUpdateDateTime;
  switch (GetRTCMode()) {
    case QZR_RTCUM_ABSOLUTE: return com::LinearToDate(com::DateToLinear(ClockEpoch()) + seconds / kSecondsPerDay);
    case QZR_RTCUM_RELATIVE: return seconds / kSecondsPerDay;
    default: return 0;
  }
}

void CQZRMasterSessionFile::SetRTCValue(DATE value) {
  constexpr const TCHAR* kMethod = u"put_RTCSettingValue(DATE)";
  double seconds = 0;
  if (GetRTCMode() == QZR_RTCUM_ABSOLUTE) {
    com::DateFields fields;
    if (!com::SplitDate(value, com::DateRounding::Millisecond, fields)) Throw(kMethod, QZRAPI_E_VALUE_RANGE);
    if (fields.year < 2000) fields.year = 2000;
    // The recorder's clock counts whole seconds: the part of a second goes.
    fields.millisecond = 0;
    DATE clamped = 0;
    if (!com::DateFromFields(fields, clamped)) Throw(kMethod, QZRAPI_E_VALUE_RANGE);
    seconds = std::round((com::DateToLinear(clamped) - com::DateToLinear(ClockEpoch())) * kSecondsPerDay);
  } else if (GetRTCMode() == QZR_RTCUM_RELATIVE) {
    seconds = std::trunc(value * kSecondsPerDay + 0.5);
  } else {
    return;
  }
  // The field is a signed 32-bit number of seconds: about 68 years either way.
  if (!(seconds >= std::numeric_limits<int32_t>::min() && seconds <= std::numeric_limits<int32_t>::max()))
    Throw(kMethod, QZRAPI_E_VALUE_RANGE);
  m_msfh.Header().sRTCUpdate.lUpdateDateTime = static_cast<int32_t>(seconds);
  WriteHeader(kMethod);
}

std::u16string CQZRMasterSessionFile::GetRTCSerial() const {
  const char* serial = m_msfh.Header().sRTCUpdate.szSerialNumber;
  return win32::FromCodePage(std::string_view(serial, strnlen(serial, 8)), CP_THREAD_ACP);
}

void CQZRMasterSessionFile::SetRTCSerial(const std::u16string& serial) {
  const std::string bytes = win32::ToCodePage(std::u16string_view(serial).substr(0, 8), CP_THREAD_ACP);
  char* field = m_msfh.Header().sRTCUpdate.szSerialNumber;
  std::memset(field, 0, 8);
  std::memcpy(field, bytes.data(), std::min<size_t>(bytes.size(), 8));
  WriteHeader(u"put_RTCSettingESN(BSTR)");
}
