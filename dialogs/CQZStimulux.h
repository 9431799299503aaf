// The stimulus presentation control's wrapper: the control made by its class
// id as a child window (or bound from a dialog item that names it), driven
// through its dispatch interface by dispatch id. Slots are 1 to 4 (A1, A2,
// B1, B2); picture index 0 is the focus picture, 1 to 8 the two pictures of
// each slot and 99 the control's timing log.
#pragma once

#include "mfc/CWnd.h"

class CQZStimulux : public CWnd {
 public:
  // {8137771F-DA46-4DF9-BF0B-E7F71192DD20}
  static const CLSID& GetClsid();
  static constexpr const char16_t* kClassId = u"{8137771F-DA46-4DF9-BF0B-E7F71192DD20}";

  BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetProtocolType(short type) { Put(2, VT_I2, type); }
  void Play() { Call(3); }
  void Stop() { Call(4); }
  void Pause() { Call(5); }
  void Resume() { Call(6); }
  void Reset() { Call(7); }
  void SetBgColor(COLORREF color) { Put(8, VT_I4, static_cast<LONG>(color)); }
  // Ready to take the next cycle.
  BOOL GetStatus() const { return GetBool(11); }
  void SetStimDuration(short slot, float seconds);
  void SetCycleData(BOOL lastCycle, BOOL targetType, float iri, float isi);
  void SetVisualStimOption(short slot, short option) { PutIndexed(15, slot, option); }
  void SetNumberOfCycles(short slot, short cycles) { PutIndexed(16, slot, cycles); }
  void SetStimType(short slot, short type) { PutIndexed(17, slot, type); }
  // False when the window cannot go full screen.
  BOOL SetFullScreenMode(BOOL on);
  // True when pictures had to go to system memory.
  BOOL SystemMemUsed(short index);
  void SetStartInFullScreen(BOOL on);
  void PlayGeneratedSound(short audioType, float toneHz, float durationMs, float repetitionHz);
  void SetGeneratedSound(short slot, short audioType, float toneHz, float durationMs, float repetitionHz);
  short GetDirectXError();
  BOOL SetAudioFileName(short slot, const CString& path) { return CallWithPath(27, slot, path); }
  BOOL SetFileName(short index, const CString& path) { return CallWithPath(28, index, path); }
  void SetDelayPeriod(float seconds) { Put(29, VT_R4, static_cast<double>(seconds)); }
  BOOL GetEPInitStatus() const { return GetBool(30); }
  // False when the synchronisation device is not found.
  BOOL ReinitDirectSound(BOOL useAVSyncOnly);
  void SetNumberOfGroupImages(short slot, short count);
  BOOL SetGroupFileName(short slot, short index, const CString& path);
  void SetVisualStimSelection(short slot, short selection);
  void SetRandomSeed(short slot, LONG seed);
  void SetSessionMode(short mode);

 private:
  // A control that refuses a call (or a wrapper without its control)
  // answers as the control does for a failure: nothing done, false.
  void Call(DISPID id);
  void Put(DISPID id, VARTYPE type, ...);
  void PutIndexed(DISPID id, short slot, short value);
  BOOL GetBool(DISPID id) const;
  BOOL CallWithPath(DISPID id, short index, const CString& path);
};
