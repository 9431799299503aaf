// A wearable session file from outside: the listing of its folder, the
// header read and the export into float channel data, for a file with and
// without sensors the caller adds.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "devices/wearable/files/RecordedSessionList.h"
#include "devices/wearable/files/SessionExport.h"
#include "win32/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("session.zsw", data, size);
  const std::u16string wide = win32::FromUtf8(path);

  QZR::Orvo::Files::RecordedSessionList list;
  list.Begin(win32::FromUtf8(fuzz::ScratchFolder().string()));
  if (const auto* entry = list.Entry(0)) (void)entry->header.samplesCountRaw;
  list.End();
  OrvoSessionHeader header{};
  QZR::Orvo::Files::ReadSessionHeader(wide, &header);

  const std::u16string output = win32::FromUtf8((fuzz::ScratchFolder() / "export.dat").string());
  uint32_t samples = 0;
  for (const auto& types : {std::pair{1000, 1001}, std::pair{0, 1001}}) {
    QZR::Orvo::Files::ExportRequest request{wide, output, false, &samples, nullptr, nullptr, types.first,
                                            types.second};
    QZR::Orvo::Files::ExportRecordedSession(request);
  }
  return 0;
}
