// The base of every display and feedback instrument of a screen: a
// modeless dialog on the screen's client window. It holds what all
// instruments share (identity and placement, the display state the screen's
// broadcasts set, thresholds, damping, the selection frame, design-mode
// moving and sizing) and declares the instrument operations, each with the
// default a subclass inherits.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "instruments/AudioFeedback.h"
#include "instruments/CDamperFilter.h"
#include "instruments/InstrumentBlocks.h"
#include "mfc/AfxWin.h"
#include "mfc/CDialog.h"

class CADODatabase;
class CScreen;
class CInstrument;

// What a connection instrument offers the instruments whose output blocks
// it sends: each of them hands it every block it shows.
class OutputForwarder {
 public:
  virtual ~OutputForwarder() = default;
  virtual void QueueOutputBlock(CInstrument* source, const float* values, const BlockHeader& header, int count) = 0;
};

// 1 while the screen designer works on a screen template: instruments then
// take their inputs from computations and sensor types instead of channels.
extern int ConversionMode;

// Default size of each size class; resizing an instrument in design mode
// makes its size the default of its class.
enum SizeClass : int { kSizeClassCount = 6 };
CSize& SizeClassDefault(int sizeClass);

class CInstrument : public CDialog {
 public:
  CInstrument(UINT templateId, CScreen* screen);
  ~CInstrument() override;

  // Creates the modeless dialog; a window that fails while being created
  // leaves the object to the caller.
  BOOL Create(UINT templateId, CWnd* parent) override;
  BOOL OnInitDialog() override;

  // Instrument operations, in their slot order.
  virtual void ResetForNewStep() {}
  virtual void ResetMedia() {}
  virtual void SelectInstrument();
  virtual void DeselectInstrument();
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual bool IsEditable() { return true; }
  virtual int LoadFromDatabase(int /*controlId*/) { return 0; }
  virtual double GetLagDistance() { return 0.0; }
  virtual bool GetGraphOption() { return false; }
  virtual CRect SnapDefaultRect(CRect& rect);
  virtual void UpdateFromInputs() {}
  virtual void OnScreenMoved() {}
  virtual void OnScreenTimer() {}
  virtual void ActivateAfterConversion() {}
  virtual void StartDisplay() { m_running = true; }
  virtual void StopDisplay();
  virtual void PauseDisplay() { m_paused = true; }
  virtual void ResumeDisplay() { m_paused = false; }
  virtual void ResetDisplay() { m_outputActive = false; }
  virtual void ResetHistory() { m_outputActive = false; }
  virtual void Rewind() {}
  virtual void RefreshFromSettings() {}
  virtual void OnTimeWindowChanged() {}
  virtual void SetReviewOption() {}
  virtual void OnDisplayModeChanged() {}
  virtual void ToggleDisplayOption() {}
  virtual void AddEventMarker() {}
  virtual void AddSegment() {}
  virtual void RemoveFoundMarker() {}
  virtual void EndMarkerEdit() {}
  virtual void MoveFoundMarker() {}
  virtual void SetMarkerLabel() {}
  virtual void AddMarkerLine() {}
  virtual void RemoveEventMarker() {}
  virtual void RemoveSegment() {}
  virtual void SelectSegment() {}
  virtual void ClearSegmentSelection() {}
  virtual void RefreshSegments() {}
  virtual void RefreshValue() {}
  virtual void AfterReviewRefresh() {}
  virtual void SetTimeRange() {}
  virtual bool SaveToDatabase() { return true; }
  virtual void ResetTimeAxis() {}
  virtual bool UsesFrameMapping() { return false; }
  virtual int GetFrameForValue() { return 0; }
  // Scans a block for crossings of the threshold (or of the band between
  // two thresholds) and moves an automatic threshold along.
  virtual void FindThresholdCrossings(const float* samples, int count, const BlockHeader& header);
  // The samples between two tested (or drawn) ones, so that a window of
  // windowLength seconds holds about 640 of them: a power of two, and never
  // more than one block's samples.
  static int DecimationStep(double windowLength, double samplePeriod, std::uint32_t rate);
  virtual void DisableThreshold();
  virtual void EnableThreshold();
  virtual void TakeArrayItemValue(const std::int32_t* values, const std::uint8_t* description, int count);
  virtual void SetThresholdValue(float value) { m_threshold1 = value; }
  virtual void SetScaleMinimum(int) {}
  virtual void SetScaleMaximum(int) {}
  virtual int FreeAllocatedItems();
  virtual bool ConfirmSettings() { return true; }
  virtual int GetInstrumentType() = 0;
  virtual bool IsAvailable() { return true; }
  virtual bool AcceptsValue(int) { return true; }
  virtual void SetCaption(CString) {}
  virtual bool HasThreshold() { return false; }
  virtual int GetOptionValue() { return 0; }
  virtual ScaleInfo GetScaleInfo(ScaleInfo& info);
  virtual bool SetScaleInfo(ScaleInfo) { return true; }
  virtual void RedrawFrame();
  virtual void ActivateVideoWindow() {}
  virtual bool IsNonVisual() { return false; }
  virtual bool HasSecondThreshold() { return false; }
  virtual int GetFeedbackColor() { return 0; }
  virtual void GetThresholdBlock(ThresholdInfo& info);
  // A breathing pacer's look and where it is; other instruments leave the
  // records as they are.
  virtual void GetPacerState(PacerState&) {}
  virtual int GetArrayItemIndex() { return 0; }
  virtual void InvalidateDisplay() {}
  // Appends "edit the instrument's settings" (command 8078) to a context
  // menu; true when the item was appended.
  virtual bool AddEditSettingsMenu(CMenu* menu);
  virtual bool IsTransparent() { return false; }
  virtual bool IsOptionEnabled() { return false; }
  virtual bool RegisterMediaFiles() { return true; }
  virtual void RedrawValue() {}
  // Passes a block this instrument has shown to the connection instrument
  // that sends it, when one is attached.
  virtual void ForwardOutputBlock(const float* values, const BlockHeader& header, int count);
  virtual bool GetDataInput(int /*index*/, InputDescriptor& /*input*/) { return false; }
  virtual bool IsOutputActive() { return false; }
  virtual void SetMidiChannel(std::uint8_t channel) { m_midiChannel = channel; }
  virtual bool CheckOutput() { return true; }
  virtual bool HasFixedThreshold() { return false; }
  virtual int GetChannelNumber() { return -1; }
  virtual void OnChannelSetChanged(int, int) { m_editableVirtualChannel = false; }
  // Instruments whose menu offers the virtual channels of several inputs
  // take the session channel set's records of them and answer true; the
  // others offer their one channel (GetChannelNumber) and answer false.
  virtual bool TakeVirtualChannels(const VirtualChannelLookup&) { return false; }
  virtual bool IsInhibited() { return false; }
  virtual void GetPacerTiming(PacerTiming&) {}
  // The stimulation of an evoked-potential instrument, which the session
  // stops while its data cannot be trusted; its setting says whether it
  // stimulates at all.
  virtual void RunStimulation(bool /*run*/) {}
  virtual bool StimulationEnabled() { return false; }

  // Design-time operations: what the screen designer's canvas asks of an
  // instrument it edits. The defaults are those of an instrument that has
  // no design-time half of its own.
  // Makes a new instrument on the canvas: kLoaded, kLoadNoWindow, or
  // kCreateCancelled when no input was chosen.
  virtual int CreateAtDesignTime() { return kLoaded; }
  // The modal choice of the instrument's inputs; true when accepted.
  virtual bool ChooseInputs() { return false; }
  virtual bool HasInputsConnected() { return true; }
  // False when this instrument takes an input from that instrument.
  virtual bool IsIndependentOf(int /*controlId*/) { return true; }
  virtual void OnSourceRenamed(int /*controlId*/, const CString& /*name*/) {}
  // Asks the user, lets the canvas check that no instrument takes input
  // from this one, and takes it off the canvas with its rows; false, with
  // nothing changed, when the user or the canvas refuses or a table cannot
  // be written.
  virtual bool DeleteAtDesignTime();
  // The rows of the instrument's own tables; a design-time half deletes
  // them (a failure throws), inside the deletion's one transaction.
  virtual void DeleteOwnRows(CADODatabase& /*screen*/) {}
  // The outputs other instruments may take as a source.
  virtual int GetOutputCount() { return 0; }
  virtual CString GetOutputName() { return CString(); }

  // Audio feedback: the decision for each new value and the sound of the
  // side it falls on.
  void UpdateFeedback(double value);
  virtual int ProcessFeedback(float value, bool sideChanged);
  void StopFeedback();
  void ResetFeedback();
  // The above/below decision as a fresh display starts it: the next value
  // counts as the first and each side's sequence begins at its first file.
  void ResetFeedbackDecision();
  void ForgetMidiNote();
  void LoadFeedbackSounds();
  bool OpenAudioCdStream();
  bool StartFeedbackSound();
  bool PauseFeedbackSound();
  bool StopFeedbackSound();
  bool SetFeedbackVolume(int percent);
  bool SetFeedbackPan(int option);
  void SetToneFrequency(int side, double value);
  void PlayMidiNote(int note, int patch);
  static CString GetSoundFolder(int kind);
  void OnFeedbackDelayTimer(UINT_PTR id);
  static FMOD_RESULT FeedbackChannelCallback(FMOD_CHANNEL* channel, FMOD_CHANNEL_CALLBACKTYPE type, void*, void*);
  // The volume in percent the side's settings give for the value.
  int FeedbackVolume(double value, const ScaleInfo& scale) const;
  // Frees the feedback's sounds and oscillators.
  void ReleaseFeedbackSounds();
  // The sound feedback dialog for this instrument, told how its condition
  // is decided. After OK the audio-feedback flag says whether the
  // instrument has sound feedback now and its feedback is loaded again;
  // the caller then saves the flag in its own row.
  bool EditSoundFeedback(int thresholdInput, int dualThreshold, std::uint8_t targetCounter = 0,
                         std::uint8_t timeAboveCounter = 0, int booleanInput = 0);

  // Results of LoadFromDatabase.
  enum LoadResult : int { kLoaded = 0, kLoadNoTable = 1, kLoadMissingRow = 2, kLoadNoWindow = 3, kCreateCancelled = 4 };

  // The rows, the list entry and the window, after the question and the
  // check: all or (false) nothing.
  bool RemoveAtDesignTime();

  // The parent of the instrument's design-time dialogs: the instrument
  // when it runs in a window of its own, else its screen.
  CWnd* GetDialogOwner();

  // The window that lists what the instrument is connected to; one at a
  // time for the whole program.
  void ShowConnectedChannels(const CString& text, int flag);
  // Destroys the window when one is open, whichever instrument opened it.
  static void CloseConnectedChannelsWindow();
  static void ForgetConnectedChannelsWindow();
  // The texts of that window: the channel an instrument shows (with the
  // element of an array channel it shows, when it has one), or the
  // instrument it follows.
  CString ChannelConnectionText(int channel, const CString& description, int algorithm, int item) const;
  static CString InstrumentConnectionText(const CString& name);
  // The hide command: the host keeps the instrument hidden.
  void HideFromScreen();
  // The element command of an array channel: the user picks another
  // element of `channel`; true when `item` took it. A negative pick is
  // refused with a message.
  bool ChooseArrayItem(int algorithm, int channel, int inputAlgorithm, int& item);
  // The element command of a group of up to four inputs on one array
  // channel (group 1 or 2): the elements move together; a choice that adds
  // or drops an element is refused with a message.
  enum class ItemChoice { kCancelled, kRefused, kUnchanged, kChanged };
  ItemChoice ChooseArrayItemGroup(int algorithm, int channel, int inputAlgorithm, int group, std::array<int, 4>& items);

  // The user-interface name of the instrument's type, for messages.
  CString GetTypeName();
  // The line naming the instrument by its control id in its dialogs.
  CString IdText() const;
  bool IsDesignMode() const;
  void MarkModified();
  // A threshold switched off: the sound that followed it goes.
  void ResetThresholdFeedback(int controlId);
  void SyncScaleInfo();
  // Flips an automatic-scaling switch, the display option of the scaled
  // instruments: the session window's scale follows for the current
  // instrument, and the screen learns of the change.
  void ToggleAutoScaling(bool& autoScaling);
  void PublishScaleInfo();
  void ShowThresholdInfo();
  void SetDampingEnabled(int input, bool on);
  void SetDampingPeriod(int input, double seconds);

  // First-order smoothing of a block in place with the period of input Y1
  // (input 1) or Y2 (any other input). Samples without data pass as the
  // no-data value; the first valid sample after a gap of k samples moves
  // the state k + 1 steps, so a gap does not slow the smoothing down.
  void SmoothBlock(float* samples, std::uint32_t rate, int count, int input);

  // Moves threshold 1 after the value x by the threshold type's rule.
  void UpdateAutoThreshold(double x);
  // New scale limits for the scale-range commands; n is the instrument's
  // scale resolution in units of 0.0001.
  void ComputeBandAroundValue(unsigned n, double& low, double& high, bool allowNegative) const;
  void ComputeRangeAroundValue(unsigned n, double& low, double& high, bool allowNegative) const;
  static void ComputeNarrowedRange(unsigned n, double& low, double& high);
  static void ComputeWidenedRange(unsigned n, double& low, double& high, bool allowNegative);

  // The design-mode hit test of an instrument at rect for a point in the
  // screen's client coordinates: a 4-pixel sizing border with 16-pixel
  // corners; everything else (and every sizing code of a non-visual
  // instrument) drags the instrument as a caption.
  static LRESULT DesignHitTest(const CRect& rect, CPoint point, bool nonVisual);
  // The size an instrument of a class takes when it is resized without a
  // stored geometry; records the new size as the class default once the
  // instrument is initialised.
  static void ApplySizeClass(int sizeClass, int type, bool initialised, int& width, int& height);

  // Identity and placement.
  int m_controlId = 0;
  CString m_name;
  int m_sizeClass = 2;
  int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
  bool m_geometryGiven = false;
  bool m_initialised = false;
  bool m_bModified = false;
  // Cleared while one of the instrument's own modal interactions runs; the
  // canvas's keyboard commands leave such an instrument alone.
  bool m_bReady = true;
  // Selected with the others by the designer's "select all"; the current
  // instrument counts as selected without it.
  bool m_bSelected = false;
  // The instrument has its row in the screen's [ControlInfo].
  bool m_bHasRecord = false;
  // Placed on the designer's canvas in this run rather than loaded.
  bool m_bNew = false;
  // The instrument shows in a window of its own rather than on the screen.
  bool m_bOwnWindow = false;
  COLORREF m_backgroundColor = RGB(255, 255, 255);
  COLORREF m_selectionColor = 0xFF00FF;
  CPoint m_contextMenuPoint;
  bool m_bMenuShown = false;  // while the instrument's context menu is tracked
  bool m_autoDelete = true;
  CScreen* m_screen = nullptr;

  // Display state.
  bool m_running = false;
  bool m_paused = false;
  bool m_outputActive = false;
  std::int32_t m_muted = 0;
  BOOL m_audioFeedback = FALSE;
  bool m_editableVirtualChannel = false;
  // Output forwarding: shown blocks go to the attached output forwarder.
  bool m_thresholdEnabled = false;
  bool m_thresholdDisabled = false;
  // No reward of a target counter is still playing out.
  bool m_aboveSequenceFinished = true;

  // Values and thresholds.
  double m_threshold1 = 0.0;
  double m_threshold2 = 0.0;
  // The threshold settings the threshold dialog edits: the second
  // threshold, the lag of a following threshold (per cent of the scale)
  // and the delay of the automatic ones (seconds).
  bool m_dualThreshold = false;
  double m_lagValue = 0.0;
  double m_period = 0.0;
  double* m_threshold1Source = &m_threshold1;
  double* m_threshold2Source = &m_threshold2;
  float m_currentValue = 0.0f;
  float m_displayedValue;

  // Damping.
  std::int32_t m_dampingOn[2] = {};
  double m_dampingPeriod[2] = {};
  float m_smoothState = 0.0f;
  std::int32_t m_gapCount = 1;
  bool m_smoothStarted = false;
  bool m_restart = true;
  CDamperFilter m_damper;

  // The connection instrument this instrument's blocks go to, or none.
  OutputForwarder* m_outputForwarder = nullptr;

  std::uint8_t m_midiChannel = 0;
  AudioFeedback m_feedback;
  // Animations and palettes may feed their raw value rather than its frame.
  bool m_feedbackOnValue = false;

  // Threshold crossings of the last block, read by linked instruments.
  enum ThresholdType : int { kNoThreshold, kFixed, kFollowing, kAboveValue, kBelowValue, kSignal };
  static constexpr int kMaxCrossings = 1024;
  using CrossingTest = bool (*)(CInstrument*, float);
  std::int32_t m_thresholdType = kNoThreshold;
  CrossingTest m_crossingTest = nullptr;
  ThresholdCrossing m_crossings[kMaxCrossings] = {};
  std::int32_t m_crossingCount = 0;
  std::uint8_t m_blockStartState = 0;
  std::int32_t m_lastState = 2;  // 0 off, 1 on, 2 unknown
  std::int32_t m_decimation = 1;
  double m_lastLowerThreshold = 0.0;
  double m_lastUpperThreshold = 0.0;

  // Array items queued while running, taken by the subclass on its next
  // delivery.
  struct QueuedItem {
    std::vector<std::int32_t> values;
    std::uint8_t description[40] = {};
  };
  std::list<QueuedItem> m_queuedItems;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  CRect FrameRing() const;
  void EraseInBackgroundColour(HDC dc);
  // The border's colour: the selection colour for the current instrument,
  // else the background colour (in the designer, the system's frame).
  void ColourFrame();
  // Tells the screen where a move or size of the instrument in design mode
  // is taking it (a screen rectangle).
  void ShowTrackedPlace(bool sizing, const RECT& tracked);
  void ReleaseHeldNote();
  void PlayMidiValue(double value, bool sideChanged, const ScaleInfo& scale);
  void RetriggerHeldNote(int patch);
  bool IsOscillatorChannel(FMOD::Channel* channel) const;
  void ForgetOscillatorChannels();
  void StartDelayTimer(double seconds);
  void KillDelayTimer();
};
