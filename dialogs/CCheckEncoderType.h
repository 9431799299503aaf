// Confirming the model of each of the session's encoders, for protocols
// that cannot tell it: one row per encoder with its serial number, a choice
// of models and the chosen model's picture. The choice and whether to ask
// at every start go into the client database's Settings row and the
// program-wide confirmed models.
#pragma once

#include <array>

#include "mfc/CBitmap.h"
#include "mfc/CButton.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CStatic.h"

class CCheckEncoderType : public CDialog {
 public:
  enum { IDD = 3141 };
  enum : int { kExplanationId = 8248, kDoNotShowId = 4389 };
  static constexpr int kLabelIds[4] = {4379, 4380, 4384, 4387};
  static constexpr int kSerialIds[4] = {4382, 4386, 4390, 4391};
  static constexpr int kModelIds[4] = {4010, 4012, 4014, 4016};
  static constexpr int kPictureIds[4] = {4381, 4383, 4385, 4388};
  // 0 while a session window opens, 1 from its menu, 2 a preview from the
  // preferences that stores nothing.
  enum Mode { kSessionOpening = 0, kSessionMenu = 1, kPreview = 2 };

  CCheckEncoderType(int mode, CWnd* pParent);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnModelChange(UINT id);
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  // Mode 0 stores the session's configuration; mode 2 previews the stored
  // one. Answers each encoder's stored model.
  std::array<int, 4> TakeSettingsRow();
  void ShowPicture(int row);
  void LayOutRows();
  int SelectedModel(int row);

  int mode_;
  std::array<CBitmap, 4> pictures_;
  CButton doNotShow_;
  std::array<CComboBox, 4> models_;
  std::array<CStatic, 4> pictureStatics_;
  bool initialised_ = false;
};
