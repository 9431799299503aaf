// The MIDI player control's class, dual interface and events, and the
// interface through which a host (a test) hears the control's sound in
// memory instead of on the audio device.
#pragma once

#include "com/ControlSite.h"

DEFINE_GUID(CLSID_CQZMidiforge2, 0xFDC7B7C5, 0x0351, 0x4761, 0x94, 0xD7, 0xF4, 0xF4, 0x46, 0x18, 0xDD, 0x20);
DEFINE_GUID(LIBID_MIDIFORGE2Lib, 0x72177F8F, 0xE63F, 0x4BDB, 0xB9, 0x5E, 0x59, 0xF9, 0x11, 0xD7, 0xDD, 0x20);
DEFINE_GUID(IID_ICQZMidiforge2, 0x88E70A6A, 0xD814, 0x4B8E, 0x9B, 0x66, 0x3C, 0x38, 0x19, 0xFF, 0xDD, 0x20);
DEFINE_GUID(DIID__ICQZMidiforge2Events, 0x0461516C, 0xEF56, 0x4427, 0xBE, 0xEE, 0xDC, 0x93, 0xC9, 0xB9, 0xDD, 0x20);
DEFINE_GUID(IID_IMidiforgeMemoryOutput, 0x3C0E51A2, 0x6F4B, 0x4D19, 0xA8, 0x0C, 0x52, 0x7B, 0x91, 0xE4, 0x0A, 0x77);

inline constexpr const char16_t* kMidiforgeProgId = u"Midiforge2.CQZMidiforge2.1";
inline constexpr const char16_t* kMidiforgeIndependentProgId = u"Midiforge2.CQZMidiforge2";

struct ICQZMidiforge2 : IDispatch {
  virtual HRESULT GetFileName(BSTR* name) = 0;
  virtual HRESULT Play() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT get_InstrumentCount(SHORT* count) = 0;
  virtual HRESULT MuteInstrument(SHORT index, LONG mode) = 0;
  virtual HRESULT get_InstrumentMuted(SHORT index, LONG* muted) = 0;
  virtual HRESULT get_Length(DOUBLE* seconds) = 0;
  virtual HRESULT get_InstrumentName(SHORT index, BSTR* name) = 0;
  virtual HRESULT get_DrumsMuted(LONG* muted) = 0;
  virtual HRESULT put_DrumsMuted(LONG muted) = 0;
  virtual HRESULT get_Tempo(FLOAT* factor) = 0;
  virtual HRESULT put_Tempo(FLOAT factor) = 0;
  virtual HRESULT get_Repeats(LONG* repeats) = 0;
  virtual HRESULT put_Repeats(LONG repeats) = 0;
  virtual HRESULT SetFileName(BSTR name, VARIANT_BOOL* loaded) = 0;

 protected:
  ~ICQZMidiforge2() = default;
};

// Chosen before the control first makes its sound system: the sound is
// mixed into the caller's buffers by Mix (48000 frames a second,
// interleaved stereo) instead of playing on the audio device.
struct IMidiforgeMemoryOutput : IUnknown {
  virtual HRESULT UseMemoryOutput() = 0;
  virtual HRESULT Mix(float* stereo, UINT frames) = 0;

 protected:
  ~IMidiforgeMemoryOutput() = default;
};

COM_INTERFACE_ID(ICQZMidiforge2, IDispatch, IID_ICQZMidiforge2);
COM_INTERFACE_ID(IMidiforgeMemoryOutput, IUnknown, IID_IMidiforgeMemoryOutput);
