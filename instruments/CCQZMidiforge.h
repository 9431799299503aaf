// The MIDI player control as its container sees it: a window holding the
// Midiforge control, whose methods are late-bound calls by dispatch id.
// A failing call throws the dispatch exception of the control site.
#pragma once

#include "mfc/AfxWin.h"

class CCQZMidiforge : public CWnd {
 public:
  // The control's class id, as a dialog template names it.
  static constexpr const char16_t* kClassId = u"{FDC7B7C5-0351-4761-94D7-F4F44618DD20}";

  BOOL SetFileName(LPCTSTR path);
  void Play();
  void Stop();
  void MuteInstrument(short part, long mode);
  CString GetInstrumentName(short part);
  short GetInstrumentCount();
  void SetRepeats(long repeats);
};
