/*
 * Reads one fixed-size record and accepts it only when the file ends right after it and its stamp
 * equals the channel set asked for.
 */
#include "datafiles/ChannelOffsetFile.h"

#include <algorithm>

#include "win32/FileApi.h"

bool ReadChannelOffsets(const CString& path, const CString& channelSet, TChannelOffsetRecord& record) {
  // A refused file may still leave its bytes here, so the record counts only after true.
  record = TChannelOffsetRecord{};
  const HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD read = 0;
  const BOOL ok = ReadFile(file, &record, sizeof(record), &read, nullptr);
  // A file of another length holds no record of this layout.
  char beyond = 0;
  DWORD more = 0;
  // At the end of a file ReadFile succeeds with zero bytes.
  const BOOL ended = ok && ReadFile(file, &beyond, 1, &more, nullptr) && more == 0;
  CloseHandle(file);
  if (!ended || read != sizeof(record)) return false;
  // A name without a zero unit is refused.
  const char16_t* end = std::find(std::begin(record.channelSet), std::end(record.channelSet), u'\0');
  return end != std::end(record.channelSet) && channelSet == CString(record.channelSet, static_cast<int>(end - record.channelSet));
}
