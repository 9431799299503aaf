// The text instrument: one class for the screen's one-line text kinds
// (prompt, label, numeric read-out, counters, numeric child), loaded from
// [TextInstr] and its kind's table. The numeric read-outs show the value
// of a channel or of one element of an array channel (type 2), or the
// value of a parent instrument (type 33); the counters count the blocks in
// which another instrument's output is on (types 3, 19 and 23). The text it
// shows is kept in Text() and shown by its text control.
#pragma once

#include <cstdint>
#include <vector>

#include "instruments/CInstrument.h"
#include "instruments/CTargetBuddy.h"
#include "instruments/CTextControl.h"
#include "mfc/CMenu.h"
#include "mfc/CSpinButtonCtrl.h"

class CRecCounter;
class CRecLabelInfo;
class CRecNumericChild;
class CRecNumericInfo;
class CRecTargetCounter;
class CRecTextInstr;
class CRecTimeAboveCounter;

class CTextInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7001;
  static constexpr int kTextControlId = 8002;
  static constexpr int kTargetBuddyId = 8044;
  static constexpr int kTargetSpinId = 8045;
  enum Kind : int { kPrompt = 0, kLabel = 1, kNumeric = 2, kCounter = 3, kTargetCounter = 19,
                    kTimeAbove = 23, kNumericChild = 33 };

  CTextInstrument(CScreen* host, unsigned type);
  // The window's template, registered once.
  static void RegisterTemplate();

  // Commands of the context menu.
  enum Command : int { kReset = 5019, kEditSound = 8043, kDesignEditSound = 6006, kShowConnection = 8055,
                       kDesignShowConnection = 6004, kEditVirtualSettings = 8056,
                       kHide = 8066, kSettings = 8081, kSelectItem = 8083, kMute = 8589 };
  // The context menu (resource 3174): the kind's items, named, greyed and
  // checked for the instrument's and the session's state; the caller owns
  // the returned popup's menu.
  static constexpr UINT kContextMenuId = 3174;
  HMENU BuildContextMenu(CMenu& menu);
  // Opens the menu at the cursor (or just inside the instrument when the
  // cursor is elsewhere); the chosen command arrives as WM_COMMAND.
  void OnContextMenu();
  static constexpr UINT_PTR kStopTimerId = 1;

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  void ResetMedia() override { ResetDisplay(); }
  bool IsEditable() override { return IsDesignMode(); }
  int LoadFromDatabase(int controlId) override;
  void DeselectInstrument() override;
  void StartDisplay() override;
  int GetInstrumentType() override { return Kind; }
  int GetChannelNumber() override { return Kind == kNumeric ? SourceID : -1; }
  bool GetDataInput(int index, InputDescriptor& input) override;
  void RefreshValue() override;
  void ResetDisplay() override;
  void RefreshFromSettings() override;
  void OnScreenTimer() override {
    if (!m_paused) RefreshChildValue(false);
  }
  void OnScreenMoved() override { RefreshChildValue(false); }
  bool SaveToDatabase() override;
  bool HasThreshold() override { return Kind == kTargetCounter; }
  bool HasFixedThreshold() override { return Kind == kTargetCounter; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  int GetFeedbackColor() override;
  void GetThresholdBlock(ThresholdInfo& info) override;
  bool IsOutputActive() override { return TargetChanged; }
  bool IsTransparent() override { return Transparent == 1; }
  // The screen repainted its background under a transparent instrument:
  // the text is drawn on it again.
  void InvalidateDisplay() override;
  // A transparent instrument's frame is the one-pixel ring of its client
  // area, which its own paint draws.
  void RedrawFrame() override;

  // Counters.
  void ResetCounter();
  void CountBlock();
  void SaveSoundSettings();
  // The target after a spin of the target control, kept within 1..10000.
  void SpinTarget(int position, int delta);
  // Label editing: the text control takes the focus; the text is written
  // back when the instrument is deselected.
  void StartLabelEdit();
  bool SaveLabelText();
  // While the label's text or the target counter's target is typed, the
  // keys belong to the typing.
  bool IsEditingText() const { return TextControl.Editing || TargetBuddy.Editing; }
  bool OnTextCommand(int command);
  // Command 8081 of the numeric read-out: its decimals and damping, written
  // into its row.
  void EditNumericSettings();

  void ResetNumeric();
  void ShowValue(float value);
  bool RefreshChildValue(bool force);
  // The numeric read-out of an array channel shows one element of each
  // sample of itemsPerSample elements.
  void UseArrayElement(int item, int itemsPerSample);

  const CString& Text() const { return m_text; }
  // What the instrument shows now: its text control's text, which the user
  // may be editing, or the stored text while there is no window.
  CString ShownText();
  void SetText(const CString& text, bool repaintBackground = true);

  int Align = 0;
  COLORREF TextColor = 0;
  CString SourceName;
  int SourceID = 0;
  int Transparent = 0;
  std::uint8_t Precision = 2;
  bool InversedReset = false;
  CString ResetName;
  int ResetID = 0;
  CString CounterName;
  std::uint32_t Count = 0;
  int ShownCount = 0;
  float ShownValue;
  std::int16_t TargetValue = 1;
  std::int16_t LastTarget = 1;
  bool TargetChanged = false;
  UINT_PTR StopTimer = 0;
  CInstrument* InputInstrument = nullptr;
  CInstrument* ResetInstrument = nullptr;
  int ShowTarget = 1;
  COLORREF FeedbackColor = 0;
  std::uint32_t BlockCount = 0;
  CInstrument* ParentInstrument = nullptr;
  COLORREF ParentColor = 0;
  bool UseArrayItem = false;
  std::uint8_t AlgorithmID = 0;
  int ArrayItem = -1;
  int ItemsPerSample = 0;
  int ElementAlgorithm = 0;
  bool HasValue = false;
  int Kind;
  float FeedbackValue;
  LOGFONT Font = {};
  int CaretHideCount = 1;
  CTargetBuddy TargetBuddy;
  CSpinButtonCtrl TargetSpin;
  CTextControl TextControl;

 protected:
  // What the screen designer's half of the class reuses.
  int LoadCommon(int controlId);
  int LoadPrompt(int controlId);
  int LoadLabel(int controlId);
  int LoadNumeric(int controlId);
  int LoadNumericChild(int controlId);
  int LoadCounter(int controlId);
  // The rows, from the members: what the loaders read ([TextInstr] and
  // the kind's own row; a prompt's row holds its control id only).
  void WriteRow(CRecTextInstr& row) const;
  void WriteRow(CRecLabelInfo& row) const;
  void WriteRow(CRecNumericInfo& row) const;
  void WriteRow(CRecNumericChild& row) const;
  void WriteRow(CRecCounter& row) const;
  void WriteRow(CRecTargetCounter& row) const;
  void WriteRow(CRecTimeAboveCounter& row) const;
  // Where the menu opens for a pointer at `pointer` (screen coordinates):
  // there while it is on the instrument, else just inside its corner.
  CPoint MenuPointFor(CPoint pointer);
  // The edit's transparency from the member.
  void ApplyTransparency();
  // The screen repaints what lies behind the instrument, which a
  // transparent instrument shows through.
  void InvalidateScreenBehind();
  // The text over the client area, below the target controls when a
  // target counter shows them.
  void LayOut();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static void CountingBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  bool HasSound() const;
  CString CounterConnectionText() const;
  // What the kind's input is, in the connected-channels window.
  void ShowConnection();
  static void NumericBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void ChildBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void TakeNumericBlock(const float* samples, const ConsumerBlockInfo& info, int count);
  void ShowShownValue();
  // A transparent instrument draws a dashed frame while it is the current
  // instrument (in the designer, always); otherwise nothing, and the
  // screen shows around its text.
  void PaintTransparent(CDC& dc);
  // The text's caret hidden once more, as CaretHideCount counts.
  void HideTextCaret();
  void TakeFocus();

  CString m_text;
  // A block's values and the shown value's text, their room kept from
  // block to block.
  std::vector<float> m_blockValues;
  CString m_shownText;
};
