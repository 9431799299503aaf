// The DVD instrument (type 28): shows the session's DVD player window in its
// rectangle and lets up to six boolean inputs act on that player (picture
// size, zoom, volume, play or pause, brightness, saturation), with a seventh
// that inhibits them all. The session window owns the player and publishes
// it (TheSessionDvd); the instrument only drives it. The player plays
// through libvlc: the inputs scale, brighten and desaturate the picture, and
// a chosen chapter is played at once.
#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <optional>

#include "datafiles/CPictureCtrlEx.h"
#include "datafiles/CTimeRamp.h"
#include "instruments/BooleanInputs.h"
#include "instruments/CInstrument.h"

class ActionConnections;
class CQZDVDMain;
class CRecDVDInstrument;

class CDVDInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7026;
  static constexpr int kType = 28;
  static constexpr int kPlaceMatId = 8039;
  static constexpr int kWaitPictureId = 8613;
  static constexpr UINT_PTR kReadyTimer = 1;
  static constexpr UINT kReadyPeriod = 50;
  enum Input : int { kSize = 0, kZoom, kVolume, kPlay, kBrightness, kSaturation, kInputCount };
  enum Ramp : int { kSizeRamp = 0, kZoomRamp, kBrightnessRamp, kSaturationRamp, kRampCount };
  enum Command : int {
    kEditSettings = 8081,
    kEditSettingsKey = 6002,
    kShowConnections = 8055,
    kShowConnectionsKey = 6004,
    kEditAllVirtualSettings = 8056,
    kChapterSelection = 8043,
    kRootMenu = 8060,
    kAspect169 = 8102,
    kAspect43 = 8103,
    kAspectGreyed = 33088,
    kHide = 8066,
    kConvertToVideoStream = 8061,
    kFirstVirtualSettings = 8084,
  };

  explicit CDVDInstrument(CScreen* host);
  ~CDVDInstrument() override;

  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  void ResetForNewStep() override { ResetDisplay(); }
  void OnScreenMoved() override;
  void StartDisplay() override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override;
  void ResetDisplay() override;
  int GetInstrumentType() override { return kType; }
  bool GetDataInput(int index, InputDescriptor& input) override;
  void OnChannelSetChanged(int, int) override;
  bool TakeVirtualChannels(const VirtualChannelLookup& lookup) override;
  bool IsInhibited() override;

  // "DVD_Mode" of [ADVANCED_OPTIONS] in the data root's "Focusline.ini"
  // (-1 when the file or the key is missing; the file is only read): any
  // value but 0 and -1 lets the size and zoom inputs both be connected.
  static bool IsAlternativeDvdMode();

  // The virtual-channel menu entries from the channel set's settings: the
  // setting group of a virtual channel, or none when the set lacks it.
  void UpdateVirtualChannelEntries(const std::function<std::optional<int>(int channel)>& settingGroup);

  // Called by the session window as it parks, stops and shows the player.
  void ShowPlaceMat();
  void ShowWaitPicture();
  int AttachPlayerWindow(CWnd* window);
  void ResetPlayerLayout();
  // The place mat shrunk to nothing, when it shows.
  void HidePlaceMat();
  // The whole picture over the whole instrument.
  void ShowFullSize();

  // One block of input `input` (the action callbacks, under the input lock).
  void OnInputBlock(const float* values, int count, int input);
  void UpdateInhibitState(const float* values, int count);
  // Turns the input's state into player actions.
  void ApplyInput(int input);
  bool SaveSettings();
  // Every column of the instrument's row.
  void WriteRow(CRecDVDInstrument& row) const;

  // The commands.
  HMENU BuildContextMenu(CMenu& loaded);
  CString ConnectedChannelsText() const;
  // The settings dialog; true after OK. The screen designer lends the
  // connections, which the dialog then changes too.
  bool OnEditSettings(ActionConnections* connections = nullptr);
  void OnChapterSelection();
  void OnShowRootMenu();
  void OnAspect(int ratio);
  void OnConvertToVideoStream();

  std::array<BooleanInput, kInputCount> m_inputs;
  std::array<VirtualChannelEntry, kInputCount> m_menuEntries;
  // Seconds.
  int m_sizeStep = 1, m_zoomStep = 1, m_brightnessStep = 1, m_saturationStep = 1;
  // Percent.
  int m_lowVolume = 0, m_highVolume = 100;
  CString m_inhibitBy;
  int m_inhibitByControlId = 0;
  bool m_inhibitByChannel = false;
  bool m_inhibited = false;
  CInstrument* m_inhibitingInstrument = nullptr;
  // 0 neutral, 1 the inhibition paused the player, -1 it was lifted.
  int m_inhibitTransition = 0;
  bool m_pausedByPlay = false;
  // The published player's readiness as the instrument last took it.
  bool m_playerReady = false;
  bool m_rowStored = false;
  std::array<CTimeRamp, kRampCount> m_ramps;

  CWnd* m_child = nullptr;
  CPictureCtrlEx m_placeMat{false, true};
  CPictureCtrlEx m_waitPicture{false, true};

 protected:
  // What the screen designer's half of the class reuses.
  void ReadRow(const CRecDVDInstrument& row);
  // The player has one scale for size and zoom; the designer keeps both
  // inputs where the DVD mode lets a player use both.
  bool m_keepSizeAndZoom = false;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  template <int Input>
  static void InputCallbackFor(float* values, ConsumerBlockInfo*, int count, intptr_t context);
  static void OnInhibitData(float* values, ConsumerBlockInfo*, int count, intptr_t context);
  static InputCallback CallbackOf(int input);

  static CQZDVDMain* Player();
  void CheckChannels();
  void SetRampTimes();
  void SetUpPlayer();
  void ApplyInitialVolume();
  // The ramp's value once its direction is set; started from 0 the first
  // time.
  int RampValue(int ramp, bool rising);
  void ForEachRamp(void (CTimeRamp::*op)());
  void ShowPicture(CPictureCtrlEx& picture, int id, const char16_t* file, CPictureCtrlEx& other);
  static void Collapse(CWnd& window);
  // The child at the top-left corner with the client size, z-order kept.
  void PlaceChildOverClient();
  void Repaint();
  void OnContextMenu(LPARAM position);
  bool OnCommand(UINT id);
  void OnTimer(UINT_PTR id);
  void OnSize();

  std::recursive_mutex m_lock;
  CBrush m_brush;
  UINT_PTR m_timer = 0;
};
