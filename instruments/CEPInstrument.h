// The evoked-potential instrument (type 31): the auditory and visual
// stimuli of an evoked-potential measurement, played by the stimulus
// presentation control in its own (usually full-screen) stimulus window.
// The timing comes from an evoked-potential virtual channel: the instrument
// reads that channel's cycle records and hands each new cycle to the
// control. Idle, and in review, it shows a place mat; in review the place
// mat shows the picture that was on screen at the review time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "datafiles/CPictureCtrlEx.h"
#include "dialogs/CQZStimulux.h"
#include "instruments/CInstrument.h"

class CRecEPInstrument;

// Stimulus slots A1, A2, B1, B2; the control and the tables number them 1
// to 4 in this order.
enum EPSlot : int { kSlotA1 = 0, kSlotA2, kSlotB1, kSlotB2, kEPSlots };

// Protocol types: 0 single (A1), 1 dual (A1, B1), 2 single go/no-go (A1
// then A2), 3 dual go/no-go (both pairs).
enum EPProtocol : int { kEPSingle = 0, kEPDual, kEPSingleGoNoGo, kEPDualGoNoGo };

// One slot's stimulus: its type (-1 not set, 0 audio, 1 visual, 2 both),
// its sound and its pictures.
struct EPSlotSettings {
  int stimType = -1;
  int visualOption = 0;     // 0 one picture, 1 two alternating, 2 one of a group
  int visualSelection = 0;  // option 2: 0 in sequence, 1 at random
  std::vector<CString> group;
  float pictureDuration = 0.0f;  // seconds
  float frequency = 0.0f;        // alternations per second (option 1)
  int cycles = 0;                // alternation cycles (option 1)
  CString waveFile;
  std::array<CString, 2> pictures;
  int audioType = 1;  // 0 wave file, 1 clicks, 2 continuous tone, 3 tone bursts
  float toneFrequency = 0.0f;
  float audioDuration = 0.0f;  // seconds
  float repetitionFrequency = 0.0f;

  bool HasAudio() const { return stimType == 0 || stimType == 2; }
  bool HasPictures() const { return stimType > 0; }
  // Takes the other slot's sound, or its pictures and their timing.
  void TakeAudioOf(const EPSlotSettings& other);
  void TakePicturesOf(const EPSlotSettings& other);
};

// What the settings dialog edits and the screen file stores.
struct EPSettings {
  int protocolType = kEPSingle;
  bool aSame = false;
  bool bSame = false;
  std::array<EPSlotSettings, kEPSlots> slots;
  CString focusPicture;
  float delay = 5.0f;  // onset delay, seconds
  bool startFullScreen = true;

  bool AnyPictures() const;
  bool AnyAudio() const;
};

// The slot's name in messages: "A1", "A2", "B1" or "B2".
const char16_t* EPSlotName(int slot);

// Program-wide state of the evoked-potential instruments, reset by the
// session window: the once-only messages. (The random seed they give the
// control is the script run's stimulus seed, which the session window
// keeps with a recorded session.)
struct EPProgramState {
  bool directXErrorMayShow = true;
  bool replayNoticeShown = false;
  bool syncDeviceWarningShown = false;
};
EPProgramState& TheEPProgramState();

// The stimulus control as the instrument holds it: outside review its keys
// and double clicks go to the instrument, and it asks for every key.
class CEPStimulusControl : public CQZStimulux {
 public:
  CWnd* m_forwardTo = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CEPInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7029;
  static constexpr int kType = 31;
  static constexpr int kControlId = 8080;
  static constexpr int kPlaceMatId = 8039;
  // Values of one output unit of the evoked-potential channel; its first
  // five are the cycle record.
  static constexpr int kUnitValues = 60;
  enum Command : int {
    kShowConnections = 8055,
    kShowConnectionsKey = 6004,
    kEditVirtualSettings = 8056,
    kHide = 8066,
    kEditSettings = 8081,
  };

  explicit CEPInstrument(CScreen* host);
  ~CEPInstrument() override;

  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  void OnScreenMoved() override;
  void StartDisplay() override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override;
  void ResetDisplay() override;
  void RefreshValue() override;
  bool ConfirmSettings() override;
  int GetInstrumentType() override { return kType; }
  bool RegisterMediaFiles() override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  int GetChannelNumber() override { return m_channel; }
  void RunStimulation(bool start) override;
  bool StimulationEnabled() override { return m_settings.startFullScreen; }

  bool SaveSettings();
  void SetHidden(bool hidden);
  void StopWithNotice();
  // Compares the settings with the channel's generator settings and fills
  // the four stimulus intervals; false (after its message) when they do not
  // fit.
  bool CheckChannelProtocol();
  // The protocol the channel's generator settings give; none when the
  // channel set holds no settings for it.
  std::optional<int> ChannelProtocol() const;
  void ApplySettingsToControl();
  // One block of the evoked-potential channel.
  void OnCycleBlock(const float* values, ConsumerBlockInfo* block, int count);
  HMENU BuildContextMenu(CMenu& loaded);
  CString ConnectedChannelsText() const;
  void OnEditSettings();

  static CString StimulusFolder();

  int m_channel = 0;
  CString m_channelDescription;
  EPSettings m_settings;
  // The time each slot has, from the channel's generator settings.
  std::array<float, kEPSlots> m_intervals{};
  std::uint32_t m_lastCycle = 0;
  struct PendingCycle {
    bool waiting = false;
    bool last = false;
    bool target = false;
    float iti = 0.0f;
    float isi = 0.0f;
  } m_pending;
  bool m_audioOnly = false;
  bool m_hidden = false;
  bool m_rowStored = false;
  CEPStimulusControl m_control;
  CPictureCtrlEx m_placeMat{false, true};

 protected:
  // What the screen designer's half of the class reuses.
  void ReadRow(const CRecEPInstrument& row);
  void WriteRow(CRecEPInstrument& row) const;
  // The stimulus files of the settings as the screen's components.
  void RegisterStimulusFiles();
  // The four picture groups from [EPGroupImages], and back (the pictures
  // of every slot that shows one of a group).
  bool ReadGroupPictures();
  bool WriteGroupPictures();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The question asked before the settings open (null: none), which the
  // screen designer asks in its own words and not while it applies a template.
  virtual std::optional<CString> SettingsQuestion();

 private:
  static void InputCallback(float* values, ConsumerBlockInfo* block, int count, intptr_t context);

  // Loading's device start check: false when the control reports an error.
  bool CheckStartDevices();
  void CheckVisualDevices();
  void UpdateAudioOnly();
  bool SetPicture(short index, const CString& name, bool& failed);
  void TakeCycle(const float* values);
  void HandOverPending();
  void ForgetCycles();
  void ShowPlaceMat(bool show);
  void LayoutChildren();
  bool OnCommand(UINT id);
};
