// Recorder cards and session files: the input is opened as a master session
// file (header, every session's header, tuples and channel table), each
// session is described and transcribed, and the input is opened again as a
// single session file.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "devices/live/CQZRAPI_Exception.h"
#include "devices/live/CQZRSession.h"
#include "devices/peripherals/CQZRMasterSessionFile.h"
#include "win32/Path.h"

namespace {

template <class F>
void Tolerate(F&& call) {
  try {
    call();
  } catch (const CQZRAPI_Exception&) {
    // A damaged card answers with its code.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string card = win32::WindowsPath(fuzz::WriteScratchFile("card.msf", data, size));
  const std::u16string copy = win32::WindowsPath((fuzz::ScratchFolder() / "copy.ssf").string());
  CQZRMasterSessionFile msf;
  Tolerate([&] { msf.Open(card.c_str()); });
  for (int32_t i = 0; i < msf.GetSessionCount(); ++i) {
    msf.SelectSession(i);
    const CQZRSession& session = *msf.GetSelectedSession();
    Tolerate([&] { session.GetLength(); });
    Tolerate([&] { msf.TranscribeSession(copy.c_str(), QZRAPI_TSM_OVERWRITE); });
  }
  CQZRSession single;
  Tolerate([&] { single.Open(card.c_str()); });
  return 0;
}
