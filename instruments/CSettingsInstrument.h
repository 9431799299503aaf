// The settings instrument (type 22): the current processing settings of
// one channel as a small text (the cut-offs of a filter, the edges of a
// spectral band, the constants of a virtual channel, or a general
// constant's value), read again at every refresh. A right-click opens the
// matching modeless editor.
#pragma once

#include <cstdint>

#include "dialogs/CSettingsEditor.h"
#include "instruments/CColorStaticST.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextControl.h"

class CADODatabase;
class CMenu;

class CSettingsInstrument : public CInstrument, public ISettingsEditorOwner {
 public:
  static constexpr UINT kTemplateId = 7019;
  static constexpr int kType = 22;
  static constexpr int kTextId = 8046;
  static constexpr int kFocusButtonId = 8021;
  enum Kind : int { kCutoffs = 0, kConstant = 1, kBandEdges = 2, kLimits = 3, kGeneralConstant = 4 };

  explicit CSettingsInstrument(CScreen* host);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  void StopDisplay() override;
  void RefreshFromSettings() override { RefreshValue(); }
  void RefreshValue() override;
  int GetInstrumentType() override { return kType; }
  void InvalidateDisplay() override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  int GetChannelNumber() override { return ChannelNumber; }

  // Stores and shows new values of the instrument's kind of setting.
  void SetValues(float value1, float value2) override;
  void SetFrequencyStep(double step);
  void ClearEditorDialog() override { EditorDialog = nullptr; }
  void OpenEditor();
  // A general constant: 0 found (its value into *value when asked), 1 not
  // there or unreadable, 2 found under another description (taken).
  int CheckGeneralConstant(float* value);
  // The file whose general constants count: the session's settings copy.
  virtual CString GeneralConstantsFile() const;
  // Opens that file as the session opens its data files (their checks and
  // their own messages).
  virtual bool OpenGeneralConstants(CADODatabase& database) const;
  // The text shown, without the description line.
  CString ValueTextFor(int filterKind, float low, float high) const;
  CString Text() const;

  COLORREF ForeColor = 0;
  CString Description;
  int ChannelNumber = 0;
  float LowCutoffFrequency = 0.0f;
  float HighCutoffFrequency = 0.0f;
  float Constant1 = 1e38f;
  float Constant2 = 0.0f;
  int FrequencyLimit = 0;
  std::int16_t FilterKind = 0;
  int SettingsType = kCutoffs;
  double FrequencyStep = 0.0;
  BOOL HideDescription = FALSE;
  CSettingsEditor* EditorDialog = nullptr;
  CTextControl ValueText;
  CFakeButton FocusButton;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // What the screen designer's half reuses: the settings shown as the
  // screen reads them.
  void ShowChannelSettings(bool limits);
  void ShowConstantValues();
  // The setting of the instrument's kind, each by its own reader.
  void ShowSetting();
  // The designer reads a general constant from the channel set itself, and
  // names the file it could not open.
  virtual void ShowGeneralConstant() { ShowConstantValues(); }
  // The text in the instrument's colours.
  void ApplyColors();
  // The screen could not give the computation's settings (a constant's
  // when `constant`): the text stays as it was, and the user is told.
  virtual void TellSettingsUnavailable(bool constant);
  // A general constant that has left the set: the screen cannot show the
  // instrument, so the load fails; the designer keeps it, unconnected.
  virtual bool KeepMissingConstant() { return false; }
  // Whether the load checks the stored channel or constant against the set
  // and shows its setting: the designer's template work gives the
  // instrument its setting instead.
  virtual bool ReadsStoredSetting() const { return true; }

 private:
  static void OnChannelBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void ShowText(const CString& values);
  CString LimitsText() const;
  void RaiseCutoffsToStep();
  bool OnCommand(int command);
  void OnContextMenu(LPARAM position);
};
