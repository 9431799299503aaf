// The movie instrument (type 14): the frame in which the session window
// shows a camera's live or recorded picture, changed as feedback by up to
// four boolean inputs (picture off, blur, brighten, darken), each effect
// moving over its transition time, and switched off while another input
// inhibits it. Without a camera it shows its place mat.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "datafiles/CPictureCtrlEx.h"
#include "datafiles/CTimeRamp.h"
#include "instruments/BooleanInputs.h"
#include "instruments/CInstrument.h"

class ActionConnections;
class CQZVideoCapture;
class CRecMovie;

// The movie action settings, in action order: picture on/off, blur,
// brighten, darken. An input's flag (its inversion) set makes a true input
// give the neutral picture instead of the effect.
struct MovieActions {
  static constexpr int kActions = 4;
  std::array<BooleanInput, kActions> inputs;
  // Seconds, 0 to 20; the first action has none.
  std::array<float, kActions> transitionTimes{};
  CString inhibitText;
  int inhibitByControlId = 0;
  bool inhibitByChannel = false;
};

class CMovieInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7014;
  static constexpr int kType = 14;
  static constexpr int kPlaceMatId = 8039;
  enum Action : int { kVideoOn = 0, kBlur, kBrighten, kDarken };
  enum Ramp : int { kBlurRamp = 0, kBrightenRamp, kDarkenRamp, kRampCount };
  enum Command : int {
    kEditSettings = 8081,
    kEditSettingsKey = 6002,
    kShowConnectionsKey = 6004,
    kEditAllVirtualSettings = 8056,
    kHide = 8066,
    kFirstVirtualSettings = 8084,
  };

  explicit CMovieInstrument(CScreen* host);
  ~CMovieInstrument() override;

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  bool IsEditable() override { return IsDesignMode(); }
  int LoadFromDatabase(int controlId) override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override;
  void ResetDisplay() override;
  int GetInstrumentType() override { return kType; }
  bool GetDataInput(int index, InputDescriptor& input) override;
  void OnChannelSetChanged(int, int) override;
  bool TakeVirtualChannels(const VirtualChannelLookup& lookup) override;
  bool IsInhibited() override;

  void UpdateVirtualChannelEntries(const std::function<std::optional<int>(int channel)>& settingGroup);

  // Called by the session window.
  void AttachVideoWindow(CWnd* window);
  void HideVideoWindow();
  void ShowPlaceMat();

  // One block of action `action` and of the inhibiting input.
  void OnActionBlock(const float* values, int count, int action);
  void UpdateInhibitState(const float* values, int count);
  bool SaveSettings();
  // Every column of the instrument's row.
  void WriteRow(CRecMovie& row) const;

  HMENU BuildContextMenu(CMenu& loaded);
  CString ConnectedChannelsText() const;
  // The settings dialog; true after OK. The screen designer lends the
  // connections, which the dialog then changes too.
  bool OnEditSettings(ActionConnections* connections = nullptr);

  // The camera window of the slot this instrument is in; none when it shows
  // no camera.
  CQZVideoCapture* BoundCamera() const;

  MovieActions m_actions;
  int m_cameraFlag = 0;  // 0 the first camera, 1 the second
  std::array<VirtualChannelEntry, MovieActions::kActions> m_menuEntries;
  std::array<CTimeRamp, kRampCount> m_ramps;
  // 0 idle, 1 inhibited (picture off, ramps frozen), -1 effects running.
  int m_effectState = 0;
  bool m_inhibited = false;
  bool m_storedBrighten = false;
  CInstrument* m_inhibitingInstrument = nullptr;
  CWnd* m_attached = nullptr;
  CPictureCtrlEx m_placeMat{false, true};
  bool m_rowStored = false;

 protected:
  // What the screen designer's half of the class reuses.
  void ReadRow(const CRecMovie& row);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  template <int Action>
  static void ActionCallback(float* values, ConsumerBlockInfo*, int count, intptr_t context);
  static void OnInhibitData(float* values, ConsumerBlockInfo*, int count, intptr_t context);
  static InputCallback CallbackOf(int action);

  void CheckChannels();
  void SetRampTimes();
  void ForEachRamp(void (CTimeRamp::*op)());
  // The camera window when it is the attached one: only it takes effects.
  CQZVideoCapture* AttachedCamera() const;
  // The brighten and darken inputs' states (before inversion) together.
  void ApplyBrightness(bool brightenState, bool darkenState);
  void OnContextMenu(LPARAM position);
  bool OnCommand(UINT id);
};
