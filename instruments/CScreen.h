// The frame window that shows one screen: it holds the screen's
// instruments, routes window events to them and broadcasts session events
// (start, stop, pause, review time, markers, segments) through the review
// state. Its virtual host operations are how instruments reach the
// session; each has a default here and the session window overrides them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "instruments/InstrumentBlocks.h"
#include "instruments/ReviewState.h"
#include "mfc/AfxWin.h"
#include "mfc/CFrameWnd.h"

class CADODatabase;
class CClientWnd;
class CDC;
class CRect;
class CInstrument;
class CPictureHolder;
class CRecComponents;
class CRecControlInfo;
class CRecFeedback;
class CRecPhysChan;
class CRecScreenInfo;
class CRecSignalAsThreshold;
class CADORecordset;
class CRecVirtChan;
struct InputChannelChoice;

class CScreen : public CFrameWnd {
 public:
  // The screen timer: one tick after a stop or pause lets child bar graphs
  // and numeric children settle.
  static constexpr UINT_PTR kScreenTimerId = 11;
  static constexpr UINT kScreenTimerPeriod = 1000;

  // Results of CheckInstrumentChannel.
  enum ChannelCheck : int { kChannelUnchanged = 0, kChannelMissing = 1, kChannelRenamed = 2 };

  CScreen();
  ~CScreen() override;

  // Host operations, in their slot order.
  virtual CWnd* GetStatusBar() { return nullptr; }
  virtual bool CreateSessionBars() { return true; }
  virtual int UnusedHookD(int) { return 0; }
  virtual bool IsInstrumentHidden(int /*controlId*/) { return false; }
  virtual const CString& GetChannelSetName() = 0;
  virtual bool CanEditWithoutWarning() { return false; }
  virtual int GetElapsedMilliseconds() { return 0; }
  // Every stored rejection segment shown again on every instrument.
  virtual void ReplaySegments();
  virtual void OnInstrumentModified() {}
  virtual void OnInstrumentModeChanged(int) {}
  virtual void ShowScaleInfo(const ScaleInfo&) {}
  virtual void UpdateThresholdControls(const ScaleInfo&) {}
  virtual void StoreScaleInfo(const ScaleInfo&) {}
  virtual void OnInstrumentSelected(CInstrument* /*previous*/) {}
  virtual void ClearSelection(int) { DropCurrentInstrument(); }
  virtual void OnInstrumentSetCursor(int, int, int) {}
  // Where an instrument moved or sized on the designer's canvas is going
  // (its parent's coordinates), and the current instrument's id: the
  // canvas shows them in its status bar, a session shows nothing.
  virtual void ShowInstrumentSize(int /*width*/, int /*height*/) {}
  virtual void ShowInstrumentPosition(int /*x*/, int /*y*/) {}
  virtual void ShowInstrumentId(int /*controlId*/) {}
  virtual bool HandleKey(UINT key, UINT repeat, UINT flags);
  virtual void SetMarkerText(int, CString) {}
  virtual bool StoreSessionEvents() { return false; }
  virtual bool EditMarkerLabel(CWnd*, CString&, int, std::int64_t) { return false; }
  virtual void SetReviewTime(double seconds, bool refreshPending);
  virtual void FinishReviewRefresh();
  virtual int DeliverPendingData() = 0;
  virtual double GetCurrentSessionTime() = 0;
  virtual void HideInstrument(int controlId) = 0;
  virtual void MarkScreenModified() {}
  virtual double GetSamplePeriod() = 0;
  virtual double GetChannelValue(int /*channel*/, double /*time*/) { return 0.0; }
  virtual bool ResolveChannelInput(int channel, bool& direct, int& resolved);
  virtual bool GetChannelBuffer(int, const float*&, int&, int&) { return true; }
  virtual const float* GetChannelBlock(int, double, double, int&, BlockHeader&, int, float&) { return nullptr; }
  virtual bool GetVirtChannelParameter(int, int, float&, float&) { return false; }
  virtual void SetEncoderSwitch(int, bool) {}
  virtual void ExportDataRange(double, double) {}
  virtual void EnableReviewButton() {}
  virtual void ShowReviewTime(const double*) {}
  virtual void UpdateReviewPosition(const double*) {}
  virtual void EditVirtChannelSettings(int) {}
  virtual void EnableMainControls(bool) {}
  virtual void RefreshAtCurrentTime() {}
  virtual bool HasActiveProtocol() = 0;
  virtual void UpdateScaleControls() {}
  virtual void SyncSessionTime() {}
  virtual bool GetVirtChannelSettings(int, void*, int&, bool, float&) { return false; }
  virtual int GetClientID() = 0;
  virtual const CString& GetScreenName() = 0;
  virtual bool PrepareDvdDrive() { return false; }
  // The screen's own drive check, whatever host it serves.
  bool IsDvdReady() { return CScreen::PrepareDvdDrive(); }
  virtual void ReleaseDvd() {}
  virtual void SetUpDvdPlayer() {}
  virtual void RefreshDvdInstrument() {}
  // The instrument's sound settings were loaded anew: a host that lists
  // the feedback stream's tracks builds that list again.
  virtual void RebuildFeedbackStreamMenu() {}
  virtual void ReplaceDataCallbacks(CInstrument*, const InputCallback*, CInstrument*, const InputCallback*) {}

  // A new, unloaded instrument of the stored type number, or null for a
  // number nobody serves. The session's screens take the program's
  // factory; the screen designer's canvas makes its own classes.
  virtual CInstrument* CreateInstrument(int type);
  // An instrument whose window could not be made while it loaded.
  virtual void ReportInstrumentNotCreated(CInstrument* instrument);

  // What the design-time operations of an instrument need of the canvas
  // that edits it. A screen that edits nothing refuses each of them, so an
  // instrument outside the designer changes no file through them.
  // The user's yes to deleting the instrument.
  virtual bool ConfirmInstrumentDeletion(CInstrument* /*instrument*/) { return false; }
  virtual bool CanRemoveInstrument(CInstrument* /*instrument*/) { return false; }
  virtual bool DeleteInstrumentRecord(CInstrument* /*instrument*/) { return false; }
  virtual void SetCopiedInstrument(CInstrument* /*instrument*/) {}
  virtual bool PasteInstrument() { return false; }
  // Whether the instrument being loaded is a pasted copy.
  virtual bool IsPastingCopy() const { return false; }
  virtual void SetCopyOffset(int /*left*/, int /*top*/) {}
  // What a design screen does with templates: 0 nothing, or one of these.
  static constexpr int kBecomingTemplate = 1;
  static constexpr int kTemplateBeingApplied = 2;
  virtual int GetTemplateState() { return 0; }
  virtual bool ShowComputations(int /*kind*/, int /*controlId*/, int /*group*/, bool /*sensors*/, bool /*required*/,
                                bool /*header*/, int /*subKind*/) {
    return false;
  }
  virtual int GetSensorTypeOfChannel(int /*channel*/) { return 0; }
  // Fills channel and description from the instrument's input connections
  // of the group; true when they changed.
  virtual bool ResolveInputConnections(int /*controlId*/, int /*group*/, int& /*channel*/,
                                       CString& /*description*/) {
    return false;
  }
  virtual void BroadcastSourceRenamed(int /*controlId*/, const CString& /*name*/) {}
  // The modal choice of one input channel of the instrument; false, with
  // the choice as it was, when the user cancels.
  virtual bool ChooseInputChannel(CInstrument& /*instrument*/, InputChannelChoice& /*choice*/) { return false; }

  // Turns the DVD instrument of the control id into a video stream
  // instrument and back: the screen file's row moves to the other table and
  // [ControlInfo] takes the new type, in one transaction (a failure leaves
  // the file as it was), and on the running screen the new instrument takes
  // the old one's place, rectangle and inputs. False when it could not.
  bool ConvertDvdToVideoStream(int controlId, CInstrument* old);
  bool ConvertVideoStreamToDvd(int controlId, CInstrument* old);

  // Whether the session's reviewed recording has media to keep in step.
  virtual bool HasSynchronisedMedia() { return false; }
  // A replay that runs at normal speed from its start; a live session or a
  // review answers true. The evoked-potential stimuli follow nothing else.
  virtual bool IsNormalSpeedReplay() { return true; }
  // The session window shows a recorded camera video, which a full-screen
  // stimulus window would cover.
  virtual bool ShowsRecordedCameraVideo() { return false; }

  // How many instruments of the type the screen holds; the limited
  // instruments' tool bar buttons follow these counts.
  int CountInstrumentsOfType(int type) const;
  int CountMovieInstruments() const;

  // Instrument list.
  void AddInstrument(CInstrument* instrument);
  void RemoveInstrument(CInstrument* instrument);
  CInstrument* FindInstrument(int type, int controlId, bool match) const;
  const std::vector<CInstrument*>& Instruments() const { return m_instruments; }
  // Calls op on every instrument of the list as it was when the walk began;
  // an instrument removed by an earlier call is skipped.
  void ForEachInstrument(void (CInstrument::*op)());
  void DeleteAllInstruments();

  // Loads a new instrument under its stored control id and places it at
  // its rectangle; an instrument that does not load is removed and
  // deleted (false). In check mode a loaded instrument is neither moved nor
  // shown.
  bool PlaceInstrument(CInstrument* instrument, int controlId, int left, int top, int width, int height,
                       bool check);

  // Screen file. The host opens the screen database (and [ScreenInfo] for
  // ApplyScreenInfo) before loading; the factory opens the session's
  // channel-set file itself and closes it again.
  bool ApplyScreenInfo();
  void LoadBackgroundPicture();
  // A picture of the Pictures folder becomes the background, drawn in the
  // display mode (2 in its ratio, 3 filling the screen); false, with the
  // background as it was, when the picture cannot be read.
  bool TakeBackgroundPicture(const CString& name, int displayMode);
  // The instrument factory: creates every [ControlInfo] row's instrument by
  // its type (CreateInstrument) and places it; rows of types that do not
  // exist are skipped. In design mode the row of an instrument that does
  // not load leaves the (working) file too.
  void LoadScreenInstruments(bool check, bool openChannels);
  // Compares an instrument's stored channel with the channel set: 0 the
  // same, 1 missing or of another kind (description emptied), 2 found under
  // another description (description replaced). In design mode every
  // channel is present: the designer keeps what the screen says and the
  // session checks it against the set it runs with.
  int CheckInstrumentChannel(int channel, int required, CString& description);
  // The [InputSamplingRate] of a virtual channel of the channel set; 0
  // when the set has no such channel or cannot be read. The set is opened
  // for the call when closed (a load closes it when done) and closed again.
  short GetVirtChannelInputRate(int channel);
  // The algorithm of the first input of a virtual channel, as the
  // channel-set file records it; 0 when it cannot be read.
  int GetVirtChannelInputAlgorithm(int channel);
  bool HasSettingsInstrumentFor(int channel) const;
  // Whether a menu may open the settings of a virtual signal channel the
  // channel set holds: not one of the settings algorithms that a settings
  // instrument of the screen shows, which edits it there.
  bool MayEditVirtualSignal(int channel, const VirtualChannelRecord& record) const;
  // The same for an instrument's channel by number: physical channels and
  // channels the set does not hold are never editable.
  bool MayEditVirtualSignal(int channel, const VirtualChannelLookup& lookup) const;
  void RegisterComponent(const CString& fileName);
  int RegisterSoundComponents();
  // Every instrument adds its own media files to the Components table; a
  // database failure of one is reported and the others still register.
  void RegisterInstrumentMediaFiles();
  // Rebuilds the Components table of the open screen file from what the
  // screen uses now (its sounds, background picture and instruments'
  // media), keeping the template and description rows; false when
  // [Components] or [Sound] cannot be opened.
  bool RebuildComponents();
  // Every modified instrument writes its row; a database failure of one is
  // reported (its changes are not kept) and the others are still saved.
  void SaveModifiedInstruments();
  // An open connected-channels window shows the current instrument's
  // connections again, after a step or a settings change.
  void UpdateConnectedChannelsWindow();

  // Audio feedback settings of [Sound]: every row onto its instrument when
  // a screen opens live (false when the table cannot be opened), one
  // instrument again after its sounds were edited.
  bool LoadFeedbackRecords();
  // Every instrument's feedback stopped (paused where it can go on) with
  // the MIDI output closed and the mixer unpaused: at a stop, a replay's
  // end and an activity's end.
  void StopAllFeedback();
  // Every instrument's feedback state forgotten (channels let go, sounds
  // stopped) with the MIDI output closed: at pause and when the program's
  // sound is switched off.
  void ResetAllFeedbackStates();
  void LoadInstrumentFeedback(CInstrument* instrument);
  void ApplyFeedbackRecord(const CRecFeedback& row, CInstrument* instrument, int* midiChannel);
  void AssignMidiChannels();
  int CountMidiFeedbackRows(bool* found, int controlId);
  CADODatabase& ScreenDatabase() { return *m_screenDatabase; }
  CADODatabase& ChannelSetDatabase() { return *m_channelSetDatabase; }
  CRecScreenInfo& ScreenInfoRecord() { return *m_screenInfo; }
  CRecComponents& ComponentsRecord() { return *m_components; }
  const CPictureHolder& BackgroundPicture() const { return *m_backgroundPicture; }

  // ---- Client window and background ----
  // The child window below the control bar that holds the instruments;
  // the host makes it from its creation handler (false when it fails).
  bool CreateClientWindow();
  // Fits the client window between the control bar and the status bar.
  void LayoutClientWindow(bool repaint);
  int GetControlBarHeight() const;
  // The window the instruments are children of: the client window once it
  // exists, else the screen itself.
  CWnd* ClientWindow();
  // The background colour or picture within `rect` (client-window pixels),
  // painted only where the DC's update region reaches; transparent
  // instruments over the painted part are asked to draw themselves again.
  void PaintBackground(CDC& dc, const CRect& rect);
  void DrawBackgroundPicture(CDC& dc, const CRect& rect, const CRect& update);
  void RedrawClient();
  // The host's top tool bar, when it has one; the client window starts
  // below it.
  CWnd* m_controlBar = nullptr;

  // Selection.
  bool SelectInstrumentById(int controlId);
  bool SelectNextInstrument();
  void DropCurrentInstrument();
  void DeselectAll();
  // The designer's selection of every instrument, and how many are
  // selected (the current one included).
  void SelectAll();
  int CountSelectedInstruments() const;

  // The designer's copies of an instrument's rows under a new control id.
  // The current [SignalAsThreshold] row again; the copied instrument's
  // [ControlInfo] row at the point; its own [MultiBandSubsets] rows (32
  // at most); any table's current row with every column, and for a name
  // kind above 0 the name in "Name" (kind kLinkNameKind: "LinkName").
  static constexpr int kLinkNameKind = 3;
  void CopyChannelRow(CRecSignalAsThreshold& source, int newControlId);
  void AddCopyControlInfoRow(CInstrument& copied, CPoint point, int newControlId, int width, int height);
  void CopyMultiBandSubsets(int sourceControlId, int newControlId);
  void DuplicateCurrentRow(CADORecordset& rows, int newControlId, const CString& name, int kind);

  // Session broadcasts.
  void StartInstruments();
  void StopInstruments();
  void PauseInstruments();
  void ResumeInstruments();
  void ResetInstruments();
  void ResetInstrumentHistory();
  void ResetInstrumentTimeAxes();
  void ResetInstrumentsForNewStep();
  void RefreshAllInstruments();
  // The program's sound switch was turned: a MIDI splitter plays while it
  // is on and the session runs unpaused, and is stopped otherwise.
  void UpdateSplitterSound();
  // The sounds command: the sound manager over this screen, or, when a
  // MIDI splitter gives the sound, a note that it does (the caller's text
  // from its own language library).
  void OpenSoundManager(const CString& splitterText);
  void BeginInstrumentUpdates();
  void EndInstrumentUpdates();
  void BeginBatchRedraw();
  void EndBatchRedraw();
  void StartScreenTimer();
  void KillScreenTimer();

  // Review state setters and their broadcasts.
  void SetTimeWindow(unsigned seconds);
  void SetDisplayMode(int mode);
  void SetReviewOption(std::uint8_t option);
  void SetInstrumentsTimeRange(double start, double end);
  void BroadcastEventMarker(double time, int type, CString label);
  void BroadcastRemoveEventMarker(double time, int type, CString label);
  void BroadcastMarkerLine(double time, int previousType, int newType);
  void BroadcastMarkerLabel(double time, CString label);
  void BroadcastMoveFoundMarker(double time, CString label);
  void BroadcastRemoveFoundMarker(double time, CString label);
  void BroadcastEndMarkerEdit();
  void BroadcastSegment(double start, double end, int channel);
  void BroadcastRemoveSegment();
  void BroadcastSelectSegment();
  void BroadcastClearSegmentSelection();
  void BroadcastRefreshSegments(int channel);
  static void SetRunningFlag() { TheReviewState().running = true; }
  static void ClearRunningFlag() { TheReviewState().running = false; }
  static void SetPausedFlag() { TheReviewState().paused = true; }
  static void ClearPausedFlag() { TheReviewState().paused = false; }
  static void SetFrozenFlag() { TheReviewState().frozen = true; }
  static void ClearFrozenFlag() { TheReviewState().frozen = false; }
  static void ClearReviewChangedFlag() { TheReviewState().reviewChanged = false; }
  static void ResetSessionFlags();
  void SetOpenDisplaySession(bool on);
  static void SetEPDefaultValue(float value) { TheReviewState().evokedPotentialDefault = value; }

  bool MayRunEvokedPotentials(int playbackPerMille, double replayPosition) const;

  double m_reviewWindowStart = 0.0;
  bool m_checkMode = false;
  bool m_batchRedraw = false;
  // Set while a spectral instrument's new visible frequency range has the
  // current replay position delivered and drawn again.
  bool m_visibleRangeRedraw = false;
  bool m_timerInstruments = false;
  // Set by the designer when a trend instrument is placed or loaded.
  bool m_trendInstruments = false;
  bool m_deletingWindows = false;
  UINT_PTR m_screenTimer = 0;
  bool m_openDisplaySession = false;
  bool m_newStep = false;
  // The evoked-potential instruments draw a new random seed: set when a
  // live session starts and at every new script step.
  bool m_newSeed = false;
  bool m_spectralHistory = false;
  bool m_designMode = false;    // only the screen designer's window sets it
  bool m_hidingMode = false;    // the host's instrument-hiding mode
  // The user changed the sounds or media of an instrument of the shown
  // screen: its Components table is rebuilt before the screen is left.
  bool m_componentsChanged = false;

  // Of [ScreenInfo].
  std::uint32_t m_monitorWord = 0;
  int m_backgroundType = 1;  // 1 solid colour, 0 picture
  int m_backgroundDisplayMode = 3;
  COLORREF m_backgroundColor = 0xC08B6B;
  CString m_pictureName;
  int m_maxControlId = 0;
  int m_screenType = 0;
  short m_reviewTimeFrame = 0;
  int m_monitors = 0;
  int m_dualMonitor = 0;
  COLORREF m_defaultInstrumentColor = 0;
  // The program's option to stretch every background picture, set by the
  // host from its advanced options.
  bool m_stretchBackgrounds = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ForEachInstrumentWithControlInfo(const std::function<void(CInstrument&)>& op);
  void SaveInstruments(bool modifiedOnly);
  void BroadcastMarker(double time, CString label, void (CInstrument::*op)());
  void BroadcastSegmentChange(void (CInstrument::*op)());

  // The session's channel-set file in the Channels folder of the data root.
  CString ChannelSetPath();
  int CheckVirtualChannel(int required, CString& description);
  int EffectiveOutputType(int required);
  // The current [ControlInfo] table's row of the control id, deleted.
  void DeleteControlInfoRow(int controlId);

  std::vector<CInstrument*> m_instruments;
  std::unique_ptr<CADODatabase> m_screenDatabase;
  std::unique_ptr<CADODatabase> m_channelSetDatabase;
  std::unique_ptr<CRecControlInfo> m_controlInfo;
  std::unique_ptr<CRecScreenInfo> m_screenInfo;
  std::unique_ptr<CRecComponents> m_components;
  std::unique_ptr<CRecPhysChan> m_physicalChannels;
  std::unique_ptr<CRecVirtChan> m_virtualChannels;
  std::unique_ptr<CPictureHolder> m_backgroundPicture;
  std::unique_ptr<CClientWnd> m_clientWindow;
};
