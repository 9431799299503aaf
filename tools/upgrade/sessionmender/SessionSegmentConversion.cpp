// The old segment file of a session folder, headerless 16-byte records of
// start and end in seconds, becomes the event store's segment file: one
// 24-byte record per segment, for all channels (-1).
#include <cstring>
#include <vector>

#include "CSessionMenderDlg.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventRecords.h"
#include "mfc/CFile.h"
#include "win32/FileApi.h"

namespace {

constexpr int kAllChannels = -1;

struct OldSegment {
  double start;
  double end;
};
static_assert(sizeof(OldSegment) == 16);

std::vector<uint8_t> ConvertedSegments(const CString& oldPath) {
  std::vector<uint8_t> bytes;
  CFile file;
  if (!file.Open(oldPath, CFile::modeRead)) return bytes;
  try {
    OldSegment old;
    while (file.Read(&old, sizeof old) == sizeof old) {
      TSessionSegment segment{};
      segment.start = old.start;
      segment.end = old.end;
      segment.channel = kAllChannels;
      const auto* raw = reinterpret_cast<const uint8_t*>(&segment);
      bytes.insert(bytes.end(), raw, raw + sizeof segment);
    }
  } catch (CFileException* e) {
    e->Delete();
  }
  file.Close();
  return bytes;
}

}  // namespace

// The new file is written whole before the old one goes: a write that
// fails keeps Segments.dat for a later run. An old file without a whole
// record leaves an existing ChannelSegments.dat as it is.
void CSessionMenderDlg::ConvertSessionSegments(const CString& folder) {
  const CString oldPath = folder + _T("\\Segments.dat");
  std::vector<uint8_t> bytes = ConvertedSegments(oldPath);
  if (!bytes.empty() && !ReplaceSessionFile(folder + _T("\\") + kSegmentsFileName, std::move(bytes))) return;
  DeleteFile(oldPath);
}
