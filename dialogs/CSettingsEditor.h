// The modeless editors a settings instrument opens on its channel: the
// cut-off frequencies of a filter or band (CFilterFrequency) and the
// constants of a channel (CVCConstant). Each shows the values it edits and
// tells its instrument when it closes. Applying new values to the channel
// is not offered yet: the editors show the channel's values and close.
#pragma once

#include "mfc/CDialog.h"

// What an editor asks of the settings instrument that opened it.
class ISettingsEditorOwner {
 public:
  // The editor has gone: the instrument may open another.
  virtual void ClearEditorDialog() = 0;

 protected:
  ~ISettingsEditorOwner() = default;
};

class CSettingsEditor : public CDialog {
 public:
  // Made and shown modeless over `parent`; false when the window could
  // not be made (the caller then deletes the editor).
  bool Open(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override { Close(); }
  void OnCancel() override { Close(); }

  // The two values shown: the cut-offs or the constants. The second is
  // left out when only one is shown.
  float Value1 = 0.0f;
  float Value2 = 0.0f;
  bool ShowsTwo = true;

 protected:
  enum : int { kValue1Id = 4260, kValue2Id = 4261, kValue1LabelId = 4262, kValue2LabelId = 4263 };
  CSettingsEditor(UINT templateId, ISettingsEditorOwner* owner);
  // Captions of the dialog and its two values.
  virtual void NameItems() = 0;
  void PostNcDestroy() override;
  static void RegisterTemplate(UINT templateId);

 private:
  void Close();
  ISettingsEditorOwner* m_owner;
  UINT m_templateId;
};
