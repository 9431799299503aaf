// QZStimulux2: the stimulus presentation control of evoked-potential
// measurements. The host sets up to four stimuli (pictures, sounds and
// durations), chooses a protocol and paces it cycle by cycle; a protocol
// thread shows the pictures and plays the sounds with millisecond waits,
// in the control's window or on the full-screen "Stim Window", publishes
// each shown picture's name for the computation library and writes the
// timing log.
//
// The members are spread over files by subject: this class's members
// (CQZStimulux2.cpp), the display, the stimulus window and the signals to
// other programs (StimWindow.cpp), the sounds (StimSounds.cpp) and the
// protocols with their waits (StimProtocol.cpp).
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "com/ControlFrame.h"
#include "controls/Stimulux/IQZStimulux2.h"
#include "controls/Stimulux/media/CStimDisplay.h"
#include "controls/Stimulux/media/CStimSoundSystem.h"

#define WM_STIM_ENDED 0x8005

class CQZStimulux2 final : public com::Control<IQZStimulux2, CQZStimulux2, IStimuluxProbe> {
 public:
  enum Protocol : SHORT { kSingle = 0, kSingleGoNogo = 1, kDual = 2, kDualGoNogo = 3 };
  enum Timer : UINT_PTR { kRebuildTimer = 1, kRedrawTimer = 2, kCodecTimer = 3 };
  static constexpr int kSlots = 4;
  static constexpr int kPictures = 9;
  static constexpr SHORT kLogIndex = 99;

  CQZStimulux2();
  ~CQZStimulux2() override;

  static std::span<const com::DispatchMember<CQZStimulux2>> DispatchMembers(std::type_identity<IQZStimulux2>);

  // IQZStimulux2
  HRESULT GetFileName(SHORT index, BSTR* name) override;
  HRESULT get_ProtocolType(SHORT* type) override { return ReadValue(protocolType_.load(), type); }
  HRESULT put_ProtocolType(SHORT type) override;
  HRESULT Play() override;
  HRESULT Stop() override;
  HRESULT Pause() override;
  HRESULT Resume() override;
  HRESULT Reset() override;
  HRESULT get_BgColor(LONG* color) override { return ReadValue(static_cast<LONG>(bgColor_.load()), color); }
  HRESULT put_BgColor(LONG color) override;
  HRESULT get_Stretch(VARIANT_BOOL* stretch) override { return ReadValue(stretch_, stretch); }
  HRESULT put_Stretch(VARIANT_BOOL stretch) override;
  HRESULT get_KeepRatio(VARIANT_BOOL* keep) override { return ReadValue(keepRatio_, keep); }
  HRESULT put_KeepRatio(VARIANT_BOOL keep) override;
  HRESULT get_Status(VARIANT_BOOL* status) override;
  HRESULT GetAudioFileName(SHORT index, BSTR* name) override;
  HRESULT get_StimDuration(SHORT index, FLOAT* seconds) override;
  HRESULT put_StimDuration(SHORT index, FLOAT seconds) override;
  HRESULT SetCycleData(VARIANT_BOOL lastCycle, VARIANT_BOOL targetType, FLOAT iri, FLOAT isi) override;
  HRESULT get_VisualStimOption(SHORT index, SHORT* option) override;
  HRESULT put_VisualStimOption(SHORT index, SHORT option) override;
  HRESULT get_NumberOfCycles(SHORT index, SHORT* cycles) override;
  HRESULT put_NumberOfCycles(SHORT index, SHORT cycles) override;
  HRESULT get_StimType(SHORT index, SHORT* type) override;
  HRESULT put_StimType(SHORT index, SHORT type) override;
  HRESULT CreateLogFile(VARIANT_BOOL create) override;
  HRESULT SetFullScreenMode(VARIANT_BOOL fullScreen, VARIANT_BOOL* result) override;
  HRESULT GetVidMemAvail(LONG* percent) override;
  HRESULT SystemMemUsed(SHORT index, VARIANT_BOOL* used) override;
  HRESULT SetStartInFullScreen(VARIANT_BOOL start) override;
  HRESULT PlayGeneratedSound(SHORT audioType, FLOAT toneFreq, FLOAT duration, FLOAT repetitionFreq) override;
  HRESULT put_GeneratedSound(SHORT index, SHORT audioType, FLOAT toneFreq, FLOAT duration,
                             FLOAT repetitionFreq) override;
  HRESULT ValidateWaveFile(BSTR fileName, VARIANT_BOOL* valid) override;
  HRESULT GetDirectXError(SHORT* error) override { return ReadValue(directXError_.load(), error); }
  HRESULT SetAudioFileName(SHORT index, BSTR name, VARIANT_BOOL* loaded) override;
  HRESULT SetFileName(SHORT index, BSTR name, VARIANT_BOOL* loaded) override;
  HRESULT get_DelayPeriod(FLOAT* seconds) override { return ReadValue(delayPeriod_, seconds); }
  HRESULT put_DelayPeriod(FLOAT seconds) override;
  HRESULT get_EPInitStatus(VARIANT_BOOL* status) override;
  HRESULT ReinitDirectSound(VARIANT_BOOL useAVSyncOnly, VARIANT_BOOL* done) override;
  HRESULT GetCurrentImage(BSTR* name) override;
  HRESULT SetNumberOfGroupImages(SHORT stim, SHORT count) override;
  HRESULT SetGroupFileName(SHORT stim, SHORT index, BSTR name, VARIANT_BOOL* loaded) override;
  HRESULT SetVisualStimSelection(SHORT stim, SHORT selection) override;
  HRESULT SetRandomSeed(SHORT stim, LONG seed) override;
  HRESULT SetSessionMode(SHORT mode) override;

  // IStimuluxProbe
  HRESULT UseMemoryOutput() override;
  HRESULT Mix(float* stereo, UINT frames) override;
  HRESULT ProtocolWait(BOOL* waiting, LONG* until) override;

  // The owner of the stimulus window's procedure.
  LRESULT OnStimWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  void OnDraw(HDC hdc, const RECT& bounds) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnWindowMade() override;

 private:
  struct Slot {
    SHORT stimType = -1;
    SHORT visualOption = 0;
    float duration = 0.0f;
    SHORT cycles = 0;
    SHORT selection = 0;
    LONG seed = 0;
    std::u16string audioFile;
    SHORT audioType = 0;
    float toneFreq = 0.0f;
    float toneDuration = 0.0f;
    float repetition = 0.0f;
    std::vector<std::u16string> groupNames;
    std::vector<std::unique_ptr<CStimPicture>> groupPictures;
    size_t position = 0;
    std::unique_ptr<CStimWaveSound> wave;
    std::unique_ptr<CStimToneSound> tone;
  };
  // Slot index 0..3 (A1, A2, B1, B2) and the index of its first picture.
  static constexpr int kA1 = 0, kA2 = 1, kB1 = 2, kB2 = 3;
  static int FirstPicture(int slot) { return 1 + 2 * slot; }
  static const char* SlotName(int slot);
  static bool ValidSlot(SHORT index) { return index >= 1 && index <= kSlots; }

  // CQZStimulux2.cpp
  void OnCreateControl();
  void LogLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  HRESULT StorePicture(std::unique_ptr<CStimPicture>& place, std::u16string& name, BSTR given, VARIANT_BOOL* loaded);

  // StimWindow.cpp
  HRESULT BuildDisplay(HWND window, bool windowed);
  HWND FindTopLevelParent() const;
  void ShowPicture(const CStimPicture* picture, bool markerOn);
  void ShowFocus();
  void ClearScreen(COLORREF colour);
  HRESULT PresentFrame(bool onlyWhenVisible = true);
  void RedrawIdle();
  bool LoadPicture(std::unique_ptr<CStimPicture>& place, const std::u16string& name);
  void ReloadAllPictures();
  void DeleteAllPictures();
  void PublishPictureName(const std::u16string& name);
  void Broadcast(UINT message);
  void DestroyStimWindow();
  void LeaveFullScreen();
  void OnTimerControl(UINT_PTR id);
  void RebuildFullScreen();
  void CodecCheck();
  void ChooseMonitorSize();

  // StimSounds.cpp
  bool InitSound(bool useCodec);
  void LoadStimulusSounds();
  void BuildToneSound(Slot& slot);
  bool LoadWaveSound(Slot& slot);
  void ReleaseAllSounds();
  void StartStimulusSound(int slot);
  void StopStimulusSound(int slot);
  void StopCurrentSound();
  void PauseCurrentSound();
  void ResumeCurrentSound();
  void ClearCurrentSound();
  bool HasStimulusSound() const;

  // StimProtocol.cpp
  void StartProtocolThread();
  void JoinProtocolThread();
  void WakeProtocol();
  void RunProtocol(SHORT protocol);
  void PostEnded();
  void WriteHeader(SHORT protocol);
  void OptionLines(int slot, bool secondLevel, bool singleStyle);
  bool WaitForCycleData();
  void WaitMilliseconds(int32_t ms);
  void WaitWhileHidden();
  bool Playing() const { return playing_.load(); }
  // Which picture a stimulus shows: one of the control's own pictures, or
  // a member of a slot's group. The protocol keeps this, never the picture,
  // across its waits and finds the picture again each time it draws: a
  // display rebuilt during a wait (Escape, a minimised window, a codec
  // unplugged) or a picture the host replaced has deleted the one shown.
  struct PictureChoice {
    int picture = -1;  // index into pictures_
    int slot = -1;     // else the slot whose group holds it
    size_t member = 0;
  };
  PictureChoice ChoosePicture(int slot);
  // The picture chosen as it stands now; the caller holds displayLock_.
  const CStimPicture* Resolve(const PictureChoice& choice) const;
  void PublishChosenName(const PictureChoice& choice);
  uint32_t RandomIndex(uint32_t n);
  void PresentStimulus(int slot);
  void PicturePart(int slot);
  void CloseCycle(int slot, float iri);
  void FirstOfDual(int slot, float isi);
  void SoundOffset(int slot);
  float UsedSeconds(int slot) const;
  void ShowAndPresent(const PictureChoice& choice, bool markerOn);
  void FocusAndPresent();
  const CStimPicture* Picture(int index) const { return pictures_[index].get(); }
  void OnProtocolEnded();
  bool CheckCycleData(bool target, float iri, float isi);

  // Settings.
  std::array<Slot, kSlots> slots_;
  std::array<std::u16string, kPictures> pictureNames_;
  std::array<std::unique_ptr<CStimPicture>, kPictures> pictures_;
  std::atomic<SHORT> protocolType_{0};
  float delayPeriod_ = 0.0f;
  std::atomic<COLORREF> bgColor_{0xFFFFFF};
  HBRUSH background_ = nullptr;
  VARIANT_BOOL stretch_ = 1;
  VARIANT_BOOL keepRatio_ = 0;
  VARIANT_BOOL startInFullScreen_ = 1;
  std::atomic<LONG> sessionMode_{0};
  std::atomic<bool> logEnabled_{true};
  std::u16string logFileName_;

  // Cycle data of the latest accepted SetCycleData.
  bool lastCycle_ = false;
  bool target_ = true;
  float iri_ = 0.0f;
  float isi_ = 0.0f;

  // State.
  std::atomic<bool> windowed_{true};
  bool displayBuilt_ = false;
  std::unique_ptr<CStimDisplay> display_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> playing_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> endedByWindow_{false};
  std::atomic<bool> waitingForCycleData_{true};
  std::atomic<bool> epInitStatus_{false};
  std::atomic<bool> windowVisible_{true};
  std::atomic<bool> windowRedrawn_{true};
  std::atomic<SHORT> directXError_{0};
  bool firstResize_ = false;
  int primaryWidth_ = 0, primaryHeight_ = 0, secondaryWidth_ = 0, secondaryHeight_ = 0;
  UINT msgFullScreen_ = 0, msgNotFullScreen_ = 0, msgAvSyncLost_ = 0;

  // Sound.
  bool memoryOutput_ = false;
  bool soundInitialised_ = false;
  bool useCodec_ = false;
  std::atomic<bool> previewActive_{false};
  std::unique_ptr<CStimSoundSystem> soundSystem_;
  CStimWaveSound* currentWave_ = nullptr;
  CStimToneSound* currentTone_ = nullptr;

  // The protocol thread, its waits and its pause.
  std::thread thread_;
  std::mutex waitLock_;
  std::condition_variable waitChanged_;
  bool cycleDataReady_ = false;
  bool inWait_ = false;
  uint64_t signal_ = 0;  // counts the changes a waiting thread looks at
  std::atomic<bool> threadDone_{false};
  DWORD waitStart_ = 0;
  DWORD waitDue_ = 0;
  DWORD requested_ = 0;
  DWORD pauseTime_ = 0;
  DWORD releaseAt_ = 0;
  bool releasePending_ = false;
  std::mt19937 generator_;

  // Shared memory of the shown picture's name.
  HANDLE mapping_ = nullptr;
  HANDLE mutex_ = nullptr;
  std::u16string currentName_;

  std::recursive_mutex displayLock_;
  std::recursive_mutex soundLock_;
  std::mutex nameLock_;
};
