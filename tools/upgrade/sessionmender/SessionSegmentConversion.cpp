// The old segment file of a session folder, headerless 16-byte records of
// start and end in seconds, becomes the event store's segment file: one
// 24-byte record per segment, for all channels (-1).
#include <cstring>
#include <optional>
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

// The converted records; nothing when the file cannot be opened or read
// to its end.
std::optional<std::vector<uint8_t>> ConvertedSegments(const CString& oldPath) {
  std::vector<uint8_t> bytes;
  CFile file;
  if (!file.Open(oldPath, CFile::modeRead)) return std::nullopt;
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
    file.Abort();
    return std::nullopt;
  }
  file.Close();
  return bytes;
}

// An old file that cannot be read holds segments nobody else has: it is
// kept aside under a name of its own, so no later run trips on it again,
// and the log says where.
CString KeepUnreadableAside(const CString& oldPath) {
  const CString aside = oldPath + _T(".unreadable");
  CString line;
  if (MoveFileEx(oldPath, aside, MOVEFILE_WRITE_THROUGH))
    line.Format(_T("Cannot read file %s, kept as %s\n"), oldPath.GetString(), aside.GetString());
  else
    line.Format(_T("Cannot read file %s\n"), oldPath.GetString());
  return line;
}

}  // namespace

// The new file is written whole before the old one goes: a write that
// fails keeps Segments.dat for a later run. An old file without a whole
// record leaves an existing ChannelSegments.dat as it is.
CString CSessionMenderDlg::ConvertSessionSegments(const CString& folder) {
  const CString oldPath = folder + _T("\\Segments.dat");
  std::optional<std::vector<uint8_t>> bytes = ConvertedSegments(oldPath);
  if (!bytes) return KeepUnreadableAside(oldPath);
  if (!bytes->empty() && !ReplaceSessionFile(folder + _T("\\") + kSegmentsFileName, std::move(*bytes))) return {};
  DeleteFile(oldPath);
  return {};
}
