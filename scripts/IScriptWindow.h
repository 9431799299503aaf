// What a running script asks of the session window that runs it: its
// channel set and screen, its time, players, progress bar and status line,
// and the dialogs it shows over itself. The session window implements it;
// tests give the script a fake.
#pragma once

#include <array>

#include "datafiles/StatisticItems.h"
#include "mfc/CString.h"
#include "win32/UserTypes.h"

class CChannelSet;
class CWnd;
class IRunningProtocol;
class IScriptScreen;

// The session window's statistics lists of a live run: activity n in slot
// n, activities 0 to 99. (The stored-session reader's table, and the file
// "Statistics.dat", keep activity n in slot n - 1 of 99.)
inline constexpr int kRunStatisticSlotCount = 100;
using TRunStatisticLists = std::array<CStatisticItemList*, kRunStatisticSlotCount>;

// Session modes as the session window keeps them.
enum ScriptSessionMode : int { kScriptLive = 0, kScriptStoredSession = 1, kScriptReplay = 2 };

class IScriptWindow {
 public:
  virtual ~IScriptWindow() = default;

  // ---- What the window holds ----
  virtual CWnd* Window() = 0;
  virtual CChannelSet* ChannelSet() = 0;
  virtual IScriptScreen& Screen() = 0;
  virtual int SessionMode() = 0;
  virtual TRunStatisticLists& StatisticLists() = 0;

  // ---- Time and position ----
  // Seeks the channel set to the time and makes it the window's current time.
  virtual void SeekSessionTime(double time) = 0;
  // The window's current time and its replay time.
  virtual void SetCurrentTimes(double time) = 0;
  // Starts the acquisition thread for a phase: it reports the activity end
  // and the phase end (session seconds, 0 for none) to the window, which
  // then calls AdvanceScript. (0, 0) for an instruction step.
  virtual bool StartPhaseAcquisition(double activityEnd, double phaseEnd, bool reset) = 0;
  // Informs (or asks) when the script did not complete; false when the user
  // keeps recording.
  virtual bool StopLiveSession(bool informOnly) = 0;

  // ---- Screen and texts ----
  virtual bool SwitchToScreen(const CString& screen) = 0;
  virtual bool ScreenHasEPInstrument(const CString& screen) = 0;
  virtual void ShowStepLabel(const CString& label) = 0;
  virtual void SendPromptText(const CString& text) = 0;
  virtual void PlayPromptSound(const CString& voice) = 0;
  virtual void SetStatusPane3(const CString& text) = 0;
  virtual void SetScriptPicture(const CString& name, bool keepRatio) = 0;

  // ---- Switches and buttons ----
  virtual void EnablePauseFreeze(bool enable) = 0;
  virtual bool InstructionStepMark() = 0;
  virtual void SetInstructionStepMark(bool on) = 0;
  virtual bool ShowWhilePaused() = 0;
  virtual void SetShowWhilePaused(bool on) = 0;
  virtual bool FreezeOn() = 0;
  virtual void SetEarlyEndingDisplay(bool on) = 0;
  virtual void ShowSessionClock(bool on) = 0;
  virtual void ResetDisplay() = 0;
  virtual void LeavePausedDisplay(bool flag) = 0;
  virtual void ResetFreeze() = 0;
  virtual void CancelModes() = 0;

  // ---- Activity progress bar (milliseconds) ----
  virtual void SetActivityProgressRange(int milliseconds) = 0;
  virtual void SetActivityProgressPos(int milliseconds) = 0;
  virtual void RepaintActivityProgress() = 0;

  // ---- Cameras and media players ----
  virtual bool CameraRecorded() = 0;
  virtual void SyncCameraVideos(double time) = 0;
  virtual void SetVideoPosition(double time, bool flag) = 0;
  virtual void SetCameraSpan(double start, double end) = 0;
  virtual void StopCameraPlayers(bool hide) = 0;
  virtual void PauseCameraRecording(bool hide) = 0;
  virtual void ResumeCameraRecording(bool flag) = 0;
  virtual void PauseMediaWindow(bool hide) = 0;
  virtual void RestartMediaPlayers() = 0;
  virtual void CloseCameraPlayers() = 0;
  virtual void CloseMediaPlayers() = 0;
  virtual void SeekCameraPlayers(double time) = 0;

  // ---- Seeds ----
  virtual int SeededVirtChannel() = 0;
  virtual void SetSeededVirtChannel(int channel) = 0;
  virtual int32_t GetVirtChannelSeed(int channel) = 0;

  // ---- Dialogs over the window ----
  // The statistics of the activity, with Repeat (IDOK), Close (IDOK) and
  // Continue (IDCANCEL).
  virtual INT_PTR ShowActivityStatistics(int activity) = 0;
  // The virtual channel settings editor in that mode, owned by parent.
  virtual void EditVirtChannelSettings(int mode, CWnd* parent) = 0;
  // The threshold calculation over the running script, offered after its
  // test activity.
  virtual void CalculateThresholds(IRunningProtocol& protocol) = 0;
};
