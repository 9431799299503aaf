#pragma once

#include "dialogs/CSettingsEditor.h"

// The constants of a channel: mode 0 one value, 1 the two limits of a
// constant-type channel, 2 the two limits of a range channel.
class CVCConstant : public CSettingsEditor {
 public:
  enum { IDD = 7041 };
  CVCConstant(ISettingsEditorOwner* owner, int mode);
  int Mode;

 protected:
  void NameItems() override;
};
