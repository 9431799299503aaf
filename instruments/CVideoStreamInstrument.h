// The video stream instrument (type 41): plays a play list of the media
// library inside its rectangle, through the render control for local files
// and links or through the web video renderer for YouTube videos, and turns
// six boolean inputs into changes of the picture and sound (size, tunnel,
// volume, playback, blur, pixelation). It remembers per client, channel set,
// screen and instrument which video played and where it stopped.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "datafiles/CPictureCtrlEx.h"
#include "datafiles/CTimeRamp.h"
#include "instruments/BooleanInputs.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextControl.h"
#include "media/VideoBookmarks.h"

class ActionConnections;
class CMediaLibrary;
class CMenu;
class CRecVideoInstrument;
namespace qz {
class render_interface;
}

// What the instrument is built from: the two renderers and the media
// library. The program uses the real ones; tests put their own in.
struct VideoStreamParts {
  using RendererMaker = std::function<std::unique_ptr<qz::render_interface>(CWnd* parent, const CRect& rect)>;
  RendererMaker makeMediaRenderer;
  RendererMaker makeWebRenderer;
  std::function<CMediaLibrary&()> library;
  // The program's parts.
  static VideoStreamParts Program();
};

class CVideoStreamInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7068;
  static constexpr int kType = 41;
  static constexpr int kPlaceMatId = 8039;
  enum Action : int { kSize = 0, kTunnel, kVolume, kPlayback, kBlur, kPixelation, kActionCount };
  enum Source : int { kNoSource = 0, kChannelSource = 1, kInstrumentSource = 2 };
  enum Ramp : int { kPixelationRamp = 0, kTunnelRamp, kBlurRamp, kSizeRamp, kRampCount };
  enum Command : int {
    kEditSettings = 8081,
    kEditSettingsKey = 6002,
    kShowConnections = 8055,
    kShowConnectionsKey = 6004,
    kEditAllVirtualSettings = 8056,
    kEditSelections = 8043,
    kEditBookmark = 8060,
    kConvertToDvd = 8061,
    kHide = 8066,
    kFirstVirtualSettings = 8084,
  };

  explicit CVideoStreamInstrument(CScreen* host);
  ~CVideoStreamInstrument() override;

  // The parts every new instrument is built from.
  static VideoStreamParts& Parts();

  BOOL OnInitDialog() override;
  BOOL DestroyWindow() override;
  int LoadFromDatabase(int controlId) override;
  void ResetForNewStep() override { ResetDisplay(); }
  void OnScreenMoved() override;
  void ActivateAfterConversion() override;
  void StartDisplay() override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override {}
  int GetInstrumentType() override { return kType; }
  void ActivateVideoWindow() override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  void OnChannelSetChanged(int, int) override;
  bool TakeVirtualChannels(const VirtualChannelLookup& lookup) override;
  bool IsInhibited() override;

  // The virtual-channel menu entries from the channel set's settings: the
  // setting group of a virtual channel, or none when the set lacks it.
  void UpdateVirtualChannelEntries(const std::function<std::optional<int>(int channel)>& settingGroup);
  // After the video storage was edited: the hint or the place mat again.
  void RefreshAfterStorageEdit();

  // Bookmarks of this instrument in the client's bookmarks file.
  bool ReadBookmark(VideoBookmark& bookmark);
  bool WriteBookmark(const CString& mediaId, float position);

  // The commands.
  void OnShowConnectedChannels();
  CString ConnectedChannelsText() const;
  // The settings dialog; true after OK. The screen designer lends the
  // connections, which the dialog then changes too.
  bool OnEditSettings(ActionConnections* connections = nullptr);
  void OnEditVideoSelections();
  void OnEditBookmark();
  void OnConvertToDvd();
  // The context menu's popup, built into `loaded`.
  HMENU BuildContextMenu(CMenu& loaded);

  // The feedback of one action on its state and the ramps.
  void ApplyAction(int action);

  using ActionSettings = BooleanInput;
  using MenuEntry = VirtualChannelEntry;

  std::array<ActionSettings, kActionCount> m_actions;
  // Seconds, in ramp order: pixelation, tunnel, blur, size.
  std::array<short, kRampCount> m_transitionTimes = {1, 1, 1, 1};
  short m_lowVolume = 0;
  short m_highVolume = 100;
  CString m_inhibitBy;
  int m_inhibitByControlId = 0;
  bool m_inhibitByChannel = false;
  bool m_channelInhibit = false;
  CInstrument* m_inhibitingInstrument = nullptr;
  int m_inhibitionState = 0;  // 0 not known, 1 inhibited, -1 not inhibited
  std::array<CTimeRamp, kRampCount> m_ramps;
  std::array<MenuEntry, kActionCount> m_menuEntries;

  std::vector<CString> m_playlist;
  bool m_playlistLoaded = false;
  bool m_rowStored = false;  // loaded from the file, or saved since
  CString m_bookmarksPath;
  bool m_windowsCreated = false;

  qz::render_interface* m_renderer = nullptr;
  std::unique_ptr<qz::render_interface> m_mediaRenderer;
  std::unique_ptr<qz::render_interface> m_webRenderer;
  CTextControl m_messageText{true, false};
  CPictureCtrlEx m_placeMat{false, true};

  // Which of the children shows.
  void ShowMessage();
  void ShowPlaceMat();
  void ShowRenderer();
  bool SelectRenderer();
  void LoadPlaylistIntoRenderer();
  void StoreBookmark();
  void SetRampTimes();

 protected:
  // What the screen designer's half of the class reuses.
  void ReadRow(const CRecVideoInstrument& row);
  void ApplyBackgroundColor();
  bool SaveSettings();

 public:
  // The columns of the instrument's row that its settings give.
  void WriteRow(CRecVideoInstrument& row) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static void OnActionBlock(int action, const float* samples, int count, intptr_t context);
  template <int Action>
  static void ActionCallback(float* samples, ConsumerBlockInfo*, int count, intptr_t context) {
    OnActionBlock(Action, samples, count, context);
  }
  static void OnInhibitBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static InputCallback ActionCallbackOf(int action);

  CMediaLibrary& Library() const;
  void CheckChannels();
  void CheckPlaylist(CRecVideoInstrument& row);
  void ShowHint(bool libraryEmpty);
  bool AllEntriesMissing() const;
  bool StorePlaylist();
  void FillClientArea(CWnd* child);
  void HideChild(CWnd* child);
  void MakeRenderers();
  void OnContextMenu(LPARAM position);
  bool OnCommand(UINT id);
  void ResetInhibition() { m_inhibitionState = 0; }
  PositionUnit RendererUnit() const;

  VideoStreamParts m_parts;
  std::recursive_mutex m_lock;
  CBrush m_brush;
};
