// The launcher's download option: sessions come from the wearable recorder
// (choice 0) or from an encoder's memory card (choice 1).
#pragma once

#include "mfc/CDialog.h"

class CSelectOption : public CDialog {
 public:
  enum { IDD = 3248 };
  enum ControlId { kLabelId = 8248, kGroupId = 4645, kWearableId = 1122, kCardId = 1123, kThirdId = 1124 };
  enum Choice : int { kWearableRecorder = 0, kMemoryCard = 1 };

  CSelectOption(CWnd* parent, int mode);

  int m_nOption = kWearableRecorder;
  int m_nMode;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
