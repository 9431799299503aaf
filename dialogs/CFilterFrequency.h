#pragma once

#include "dialogs/CSettingsEditor.h"

// The cut-off frequencies of a filter channel (filter kind 0 or 1: one
// cut-off; 2 and up: two) or the edges of a spectral band (kind 4).
class CFilterFrequency : public CSettingsEditor {
 public:
  enum { IDD = 7039 };
  CFilterFrequency(ISettingsEditorOwner* owner, int filterKind);
  int FilterKind;

 protected:
  void NameItems() override;
};
