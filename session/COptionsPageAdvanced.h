// The Advanced page of the preferences: how an open-display session applies
// channel-setting changes, pausing, screen resizing and its background
// picture, the DVD playback engine and the code pages of text and Excel
// reports.
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CButton.h"
#include "mfc/CComboBox.h"
#include "session/COptionsPage.h"

class COptionsPageAdvanced : public COptionsPage {
 public:
  enum { IDD = 3193 };
  enum ControlId {
    kProcessingInPause = 4502, kAutoResizing = 4503, kAutoPause = 4504,
    kMultiSettings = 4573, kFinalSettings = 4574, kOpenDisplayGroup = 4575,
    kKeepPicture = 4576, kTextCodePageLabel = 4577, kTextCodePage = 4578, kExcelCodePageLabel = 4579,
    kExcelCodePage = 4580, kStretchPicture = 4581, kDvdCodecs = 4588, kPauseGroup = 4620,
    kResizingGroup = 4621, kPeriod = 4622, kPeriodLabel = 4623, kPeriodUnit = 4624, kPictureGroup = 4625,
    kVlcDvd = 4630, kCodecDvd = 4631, kDvdGroup = 4641,
  };

  explicit COptionsPageAdvanced(CWnd* parent = nullptr) : COptionsPage(IDD, parent) {}
  void LoadTexts() override;

  bool IsAutoPauseChecked() const { return IsDlgButtonChecked(kAutoPause) == BST_CHECKED; }
  double GetPeriod() const { return m_editPeriod.GetValue(); }

  int m_nOpenDisplayMode = 0;  // 0 final settings only, 1 every change
  int m_nTextCodePage = 0;
  int m_nExcelCodePage = 0;
  int m_bProcessingInPause = 0;
  int m_bAutoResizing = 0;
  int m_nDvdMode = 0;
  int m_nBackgroundPicture = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnAutoPauseClicked();
  afx_msg void OnProcessingInPauseClicked();
  afx_msg void OnAutoResizingClicked();
  afx_msg void OnMultiSettingsClicked();
  afx_msg void OnFinalSettingsClicked();
  afx_msg void OnDvdModeChanged();
  afx_msg void OnDvdCodecs();
  afx_msg void OnTextCodePageChanged();
  afx_msg void OnExcelCodePageChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowPeriod(float period);
  void UpdatePauseControls();
  void UpdateBackgroundPictureControls();
  // Fills a list with the first `count` code pages and selects the stored
  // one; a value not listed selects ANSI and becomes 0.
  void FillCodePages(CComboBox& list, int count, int& codePage);

  CNumEdit m_editPeriod;
  CComboBox m_listTextCodePage;
  CComboBox m_listExcelCodePage;
  CButton m_btnDvdCodecs;
};
