/*
 * Creates, maps, closes and chains the data files of a session recording, each seen by the base
 * class as one block of memory. A new file is mapped at its full size up front and cut to the
 * recorded length only when closed with truncation; an existing one is mapped read-only. Failures
 * after the file is open end in CloseDataFile, which accepts a half-built state, so file, mapping
 * and view are released together.
 */
#include "acquisition/CDBChannelSet.h"

#include "acquisition/AcquisitionThread.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "db/ProgramObjects.h"
#include "win32/FileApi.h"
#include "win32/FileMapping.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

// The system's own wording of an error, for the boxes that name it.
CString SystemErrorText(DWORD error) { return CString(win32::FromUtf8(win32::SystemErrorText(error)).c_str()); }

void ReportNumbered(int textNumber, std::initializer_list<MessageInsert> inserts) {
  ShowAppMessage(nullptr, FormatMessageText(LoadLangString(textNumber), inserts), MB_OK | MB_ICONWARNING);
}

// A failed unmap or truncation: text 119 with the step that failed, the
// system's error and its wording.
void ReportReleaseFailure(long long step) {
  // Read before anything else runs, since loading the text could replace the thread's last error.
  const DWORD error = GetLastError();
  ReportNumbered(119, {step, (long long)error, SystemErrorText(error)});
}

}  // namespace

CDBChannelSet::~CDBChannelSet() {
  // The set's data pointer goes with the view.
  if (mappedView || file != INVALID_HANDLE_VALUE) CloseDataFile(false, false);
}

int CDBChannelSet::MapNewFile(LPCTSTR path, uint64_t size, int& systemError) {
  file = CreateFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_ARCHIVE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    systemError = int(GetLastError());
    return 2;
  }
  // The size goes in as two 32-bit halves, 5 GiB as 1 and 0x40000000, and the mapping extends the
  // new, empty file to that size. A size of 0 fails here, as Windows cannot map an empty file.
  mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, DWORD(size >> 32), DWORD(size), nullptr);
  if (!mapping) {
    // Saved before CloseDataFile, whose own system calls could overwrite the error.
    systemError = int(GetLastError());
    CloseDataFile(false, true);
    return 3;
  }
  mappedView = static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, SIZE_T(size)));
  if (!mappedView) {
    systemError = int(GetLastError());
    CloseDataFile(false, true);
    return 4;
  }
  SetDataBuffer(mappedView, size);
  return 0;
}

int CDBChannelSet::CreateSessionDataFile(int& systemError, CString& systemMessage, LPCTSTR path) {
  if (mappedView) return 1;
  const int result = MapNewFile(path, segmentFileSize, systemError);
  if (result != 0) systemMessage = SystemErrorText(DWORD(systemError));
  return result;
}

bool CDBChannelSet::CreateDataFile(LPCTSTR path, uint64_t size) {
  if (mappedView) return false;
  int systemError = 0;
  return MapNewFile(path, size, systemError) == 0;
}

void CDBChannelSet::OpenDataFile(const CString& path) {
  if (mappedView) return;
  file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  LARGE_INTEGER size{};
  // An empty file is turned away because it cannot be mapped; CloseDataFile then shows message
  // 2309. If the file did not open at all, CloseDataFile returns at once without a message.
  if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size) || size.QuadPart <= 0) {
    CloseDataFile(false, true);
    return;
  }
  mapping = CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  mappedView = mapping ? static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
  if (!mappedView) {
    CloseDataFile(false, true);
    return;
  }
  SetDataBuffer(mappedView, uint64_t(size.QuadPart));
}

bool CDBChannelSet::CloseDataFile(bool truncate, bool reportEmpty) {
  if (!mappedView && !mapping && file == INVALID_HANDLE_VALUE) return true;
  // Unmapping a large recording and cutting it to its length takes a while.
  ScopedWaitCursor wait;
  bool quiet = true;
  if (mappedView) {
    if (truncate && reportEmpty && HeaderIsEmpty()) {
      ReportNumbered(460, {3LL});
      quiet = false;
    }
    if (!UnmapViewOfFile(mappedView)) {
      ReportReleaseFailure(1);
      quiet = false;
    }
    mappedView = nullptr;
    data = nullptr;
  } else {
    // A file that is open without its view could not be mapped.
    ReportNumbered(2309, {});
    quiet = false;
  }
  // The mapping has to go before the truncation: Windows refuses to shorten a file that still has
  // a mapped section.
  if (mapping) CloseHandle(mapping);
  mapping = nullptr;
  if (truncate && file != INVALID_HANDLE_VALUE) {
    LARGE_INTEGER end;
    end.QuadPart = LONGLONG(position);
    if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
      ReportReleaseFailure(2);
      quiet = false;
    } else if (reportEmpty && position < segmentStart) {
      ReportNumbered(460, {2LL});
      quiet = false;
    }
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
  return quiet;
}

int CDBChannelSet::StartNextSegment() {
  // Adds the seconds of the segment being closed, at 4 bytes a value: 10240 bytes at 256 values
  // per second are 10 s. This must come before segmentStart is set to 0 below.
  if (valuesPerSecond) earlierSegmentsTime += double(position - segmentStart) / (4.0 * valuesPerSecond);
  CloseDataFile(true, segmentNumber == 1);
  CString path;
  path.Format(_T("%s\\Clients\\%d\\Sess%04d\\Session%d.dat"), static_cast<LPCTSTR>(g_strDataRoot), g_nCurrentClientID,
              g_nCurrentSessionID, segmentNumber);
  ++segmentNumber;
  // Stays 1 when the new file cannot be made, as only the success path clears it; the old segment
  // is closed by then.
  continuingSegment = 1;
  int systemError = 15000;
  CString systemMessage;
  const int result = CreateSessionDataFile(systemError, systemMessage, path);
  if (result != 0) {
    ReportNumbered(717, {(long long)result, (long long)systemError, systemMessage});
    return 2;
  }
  continuingSegment = 0;
  segmentStart = 0;
  acq::ClearRunPositions();
  return 0;
}
