// The modeless editors a settings instrument opens on its channel: the
// cut-off frequencies of a filter or band (CFilterFrequency) and the
// constants of a channel (CVCConstant). Each opens at the mouse cursor,
// shows the instrument's values, hands new ones at once to the session's
// running channel set on Apply (a live session also records the change
// with its time, for the review to apply at the same moment) and tells its
// instrument when it closes.
#pragma once

#include "datafiles/TVirtChannelSettings.h"
#include "mfc/CDialog.h"

class CDBChannelSet;

// What an editor asks of the settings instrument that opened it.
class ISettingsEditorOwner {
 public:
  // The editor has gone: the instrument may open another.
  virtual void ClearEditorDialog() = 0;
  // The channel the instrument shows, asked again at every Apply.
  virtual int GetChannelNumber() = 0;
  // The instrument stores and shows the values just applied.
  virtual void SetValues(float value1, float value2) = 0;

 protected:
  ~ISettingsEditorOwner() = default;
};

class CSettingsEditor : public CDialog {
 public:
  enum : int { kApplyId = 4116, kCloseId = 4033 };
  static constexpr DWORD kHelpContext = 118;

  // Made under `parent`, filled, put at the mouse cursor and shown; false
  // when the window could not be made (the caller then deletes the editor).
  bool Open(CWnd* parent);
  // Enter applies; Escape and the close box close.
  void OnOK() override { Apply(); }
  void OnCancel() override { Close(); }
  // Hands the edited values to the running channel set.
  virtual void Apply() = 0;

  // The instrument's two values when it opened the editor: the cut-offs,
  // or its first and second constant.
  float Value1 = 0.0f;
  float Value2 = 0.0f;

 protected:
  CSettingsEditor(UINT templateId, ISettingsEditorOwner* owner);
  void PostNcDestroy() override;
  // The channel's block and algorithm afresh from the running set into
  // `m_block` and `m_algorithm`; on failure both stay as they were.
  bool ReadChannelBlock(int number);
  // A live session keeps the change in its list of timed changes; while a
  // review replays recorded changes every channel starts again from it.
  void RecordChange(double time, int number, int kind, const TVirtChannelSettings& block, float value);
  afx_msg void OnApplyButton() { Apply(); }
  afx_msg void OnCloseButton() { Close(); }
  afx_msg void OnClose() { Close(); }
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  ISettingsEditorOwner* m_owner;
  CDBChannelSet& m_channelSet;
  TVirtChannelSettings m_block = NewVirtChannelSettings();
  int m_algorithm = 0;
  int m_channel = 0;

 private:
  void Close();
  UINT m_templateId;
};
