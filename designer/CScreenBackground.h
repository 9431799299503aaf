// "Select Screen Background" (dialog 7000): a picture of the data root's
// "Pictures" folder with its layout, or a plain colour, and the screen
// colour. The caller hands in the four values and reads them after OK.
#pragma once

#include "datafiles/CPictureCtrlEx.h"
#include "mfc/CBrush.h"
#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"

class CScreenBackground : public CDialog {
 public:
  enum { IDD = 7000 };
  static constexpr int kPictureRadioId = 1012;
  static constexpr int kColorRadioId = 1013;
  static constexpr int kSwatchId = 1015;
  static constexpr int kColorButtonId = 1011;
  static constexpr int kLayoutComboId = 1017;
  static constexpr int kPictureListId = 1008;
  static constexpr int kPreviewId = 8197;
  enum Kind : int { kPicture = 0, kColor = 1 };

  explicit CScreenBackground(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  int m_kind = kPicture;
  int m_layout = 3;
  CString m_pictureName;
  COLORREF m_screenColor = 0;

  CPictureCtrlEx& Preview() { return m_preview; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnPictureKind();
  afx_msg void OnColorKind();
  afx_msg void OnPictureSelected();
  afx_msg void OnLayoutChanged();
  afx_msg void OnScreenColor();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void FillPictures();
  void FillLayouts();
  void EnablePictureChoice(bool enable);
  void SelectPictureName();
  void LoadSelectedPicture();

  CPictureCtrlEx m_preview;
  CComboBox m_layouts;
  CListBox m_pictures;
  CBrush m_brush;
};
