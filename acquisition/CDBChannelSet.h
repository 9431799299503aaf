// The program's channel set with the files of its session recording:
// "Session.dat" mapped whole into memory while a live session writes it or
// a replay reads it, and the continuation segments that take over when it
// is full. (Loading from a channel-set database joins this class later.)
#pragma once

#include "acquisition/CChannelSet.h"
#include "acquisition/SessionRecordingLayout.h"
#include "mfc/CString.h"

class CDBChannelSet : public CChannelSet {
 public:
  CDBChannelSet() = default;
  ~CDBChannelSet() override;

  // 0 created and mapped, 1 a file is mapped already, 2 the file, 3 the
  // mapping, 4 the view could not be made (systemError and systemMessage
  // then tell why).
  int CreateSessionDataFile(int& systemError, CString& systemMessage, LPCTSTR path);
  bool CreateDataFile(LPCTSTR path, uint64_t size);
  // Maps an existing recording read-only; callers test IsMapped afterwards.
  void OpenDataFile(LPCTSTR path);
  // True when nothing had to be reported. truncate cuts the file to the
  // recorded length; reportEmpty reports a recording that never started.
  bool CloseDataFile(bool truncate, bool reportEmpty);
  int StartNextSegment() override;
  bool IsMapped() const { return mappedView != nullptr; }

  // Size of new recording files; tests make it small to see segments roll over.
  uint64_t segmentFileSize = acq::kSessionFileSize;

 private:
  int MapNewFile(LPCTSTR path, uint64_t size, int& systemError);

  uint8_t* mappedView = nullptr;
  HANDLE file = INVALID_HANDLE_VALUE;
  HANDLE mapping = nullptr;
};
