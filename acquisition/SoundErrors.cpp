/*
 * Turns a sound library result code into one error box; FMOD_OK returns before any text is loaded.
 */
#include "acquisition/SoundErrors.h"

#include "datafiles/MessageBoxes.h"
#include "sound/FmodTypes.h"
#include "win32/Utf.h"

void ShowSoundError(int code) {
  if (code == FMOD_OK) return;
  // The library describes its errors in UTF-8, so that text is converted before it fills the
  // CString.
  const CString detail = code == FMOD_ERR_OUTPUT_INIT
                             ? LoadLangString(6250)
                             : CString(win32::FromUtf8(FMOD_ErrorString(static_cast<FMOD_RESULT>(code))).c_str());
  CString text;
  text.Format(LoadLangString(6274), code, detail.GetString());
  ShowAppMessage(nullptr, text, MB_OK | MB_ICONERROR);
}
