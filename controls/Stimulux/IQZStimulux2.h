// The stimulus presentation control's class, dual interface and events,
// and the interface through which a host (a test) hears the control's
// sounds in memory and sees where its protocol thread waits.
#pragma once

#include "com/ControlSite.h"

DEFINE_GUID(CLSID_QZStimulux2, 0x8137771F, 0xDA46, 0x4DF9, 0xBF, 0x0B, 0xE7, 0xF7, 0x11, 0x92, 0xDD, 0x20);
DEFINE_GUID(LIBID_STIMULUX2Lib, 0xDBDFD98D, 0x3BCE, 0x4E33, 0xA1, 0xE0, 0xFF, 0x1A, 0xA2, 0x53, 0xDD, 0x20);
DEFINE_GUID(IID_IQZStimulux2, 0x233AFFA7, 0x8CB2, 0x4A87, 0x86, 0xF5, 0x83, 0x3F, 0x0D, 0x4F, 0xDD, 0x20);
DEFINE_GUID(DIID__IQZStimulux2Events, 0x9813E245, 0xD6E9, 0x4E56, 0x8D, 0xF2, 0x6A, 0x72, 0xEE, 0x0F, 0xDD, 0x20);
DEFINE_GUID(IID_IStimuluxProbe, 0x5D2C6B1E, 0x7A43, 0x4F0B, 0x9C, 0x21, 0x3E, 0x8A, 0x55, 0x17, 0x6B, 0x90);

inline constexpr const char16_t* kStimuluxProgId = u"Stimulux2.QZStimulux2.1";
inline constexpr const char16_t* kStimuluxIndependentProgId = u"Stimulux2.QZStimulux2";

struct IQZStimulux2 : IDispatch {
  virtual HRESULT GetFileName(SHORT index, BSTR* name) = 0;
  virtual HRESULT get_ProtocolType(SHORT* type) = 0;
  virtual HRESULT put_ProtocolType(SHORT type) = 0;
  virtual HRESULT Play() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Resume() = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT get_BgColor(LONG* color) = 0;
  virtual HRESULT put_BgColor(LONG color) = 0;
  virtual HRESULT get_Stretch(VARIANT_BOOL* stretch) = 0;
  virtual HRESULT put_Stretch(VARIANT_BOOL stretch) = 0;
  virtual HRESULT get_KeepRatio(VARIANT_BOOL* keep) = 0;
  virtual HRESULT put_KeepRatio(VARIANT_BOOL keep) = 0;
  virtual HRESULT get_Status(VARIANT_BOOL* status) = 0;
  virtual HRESULT GetAudioFileName(SHORT index, BSTR* name) = 0;
  virtual HRESULT get_StimDuration(SHORT index, FLOAT* seconds) = 0;
  virtual HRESULT put_StimDuration(SHORT index, FLOAT seconds) = 0;
  virtual HRESULT SetCycleData(VARIANT_BOOL lastCycle, VARIANT_BOOL targetType, FLOAT iri, FLOAT isi) = 0;
  virtual HRESULT get_VisualStimOption(SHORT index, SHORT* option) = 0;
  virtual HRESULT put_VisualStimOption(SHORT index, SHORT option) = 0;
  virtual HRESULT get_NumberOfCycles(SHORT index, SHORT* cycles) = 0;
  virtual HRESULT put_NumberOfCycles(SHORT index, SHORT cycles) = 0;
  virtual HRESULT get_StimType(SHORT index, SHORT* type) = 0;
  virtual HRESULT put_StimType(SHORT index, SHORT type) = 0;
  virtual HRESULT CreateLogFile(VARIANT_BOOL create) = 0;
  virtual HRESULT SetFullScreenMode(VARIANT_BOOL fullScreen, VARIANT_BOOL* result) = 0;
  virtual HRESULT GetVidMemAvail(LONG* percent) = 0;
  virtual HRESULT SystemMemUsed(SHORT index, VARIANT_BOOL* used) = 0;
  virtual HRESULT SetStartInFullScreen(VARIANT_BOOL start) = 0;
  virtual HRESULT PlayGeneratedSound(SHORT audioType, FLOAT toneFreq, FLOAT duration, FLOAT repetitionFreq) = 0;
  virtual HRESULT put_GeneratedSound(SHORT index, SHORT audioType, FLOAT toneFreq, FLOAT duration,
                                     FLOAT repetitionFreq) = 0;
  virtual HRESULT ValidateWaveFile(BSTR fileName, VARIANT_BOOL* valid) = 0;
  virtual HRESULT GetDirectXError(SHORT* error) = 0;
  virtual HRESULT SetAudioFileName(SHORT index, BSTR name, VARIANT_BOOL* loaded) = 0;
  virtual HRESULT SetFileName(SHORT index, BSTR name, VARIANT_BOOL* loaded) = 0;
  virtual HRESULT get_DelayPeriod(FLOAT* seconds) = 0;
  virtual HRESULT put_DelayPeriod(FLOAT seconds) = 0;
  virtual HRESULT get_EPInitStatus(VARIANT_BOOL* status) = 0;
  virtual HRESULT ReinitDirectSound(VARIANT_BOOL useAVSyncOnly, VARIANT_BOOL* done) = 0;
  virtual HRESULT GetCurrentImage(BSTR* name) = 0;
  virtual HRESULT SetNumberOfGroupImages(SHORT stim, SHORT count) = 0;
  virtual HRESULT SetGroupFileName(SHORT stim, SHORT index, BSTR name, VARIANT_BOOL* loaded) = 0;
  virtual HRESULT SetVisualStimSelection(SHORT stim, SHORT selection) = 0;
  virtual HRESULT SetRandomSeed(SHORT stim, LONG seed) = 0;
  virtual HRESULT SetSessionMode(SHORT mode) = 0;

 protected:
  ~IQZStimulux2() = default;
};

// UseMemoryOutput makes the control's sound system again so that its
// sounds are mixed into the caller's buffers by Mix (48000 frames a second,
// interleaved stereo) instead of playing on an audio device. ProtocolWait tells whether the
// protocol thread is held in a timed wait, and until when (the
// multimedia-timer milliseconds at which it would go on; -1 while a pause
// holds it without end); a host stepping a clock moves it there.
struct IStimuluxProbe : IUnknown {
  virtual HRESULT UseMemoryOutput() = 0;
  virtual HRESULT Mix(float* stereo, UINT frames) = 0;
  virtual HRESULT ProtocolWait(BOOL* waiting, LONG* until) = 0;

 protected:
  ~IStimuluxProbe() = default;
};

COM_INTERFACE_ID(IQZStimulux2, IDispatch, IID_IQZStimulux2);
COM_INTERFACE_ID(IStimuluxProbe, IUnknown, IID_IStimuluxProbe);
