// The electrode impedance check of a live session: the set's inputs whose
// sensors measure impedance (Kelvra, Kelvra3, Pellun-Z), their six results
// in kilo-ohms as the device reports them, and for the selected input the
// electrodes and electrode pairs in traffic-light colours against two
// thresholds the user may change.
//
// While it is open its window is the program's one impedance receiver:
// the application relays the device's result notices to it.
#pragma once

#include <array>

#include "dialogs/CDeviceInputsDialog.h"
#include "mfc/CBrush.h"
#include "mfc/CFont.h"

class CChannelSet;

class CImpedanceChecking : public CDeviceInputsDialog {
 public:
  enum { IDD = 3029 };
  enum : int {
    kListId = 4115, kPicture = 8197, kIndividual = 4088, kPairs = 4089, kBoth = 4090, kResistive = 4091, kTotal = 4092,
    kColoursYellow = 4094, kColoursWhite = 4095, kIndividualUpper = 4102, kIndividualLower = 4103, kPairsUpper = 4104,
    kPairsLower = 4105, kApply = 4116, kDefault = 4119, kReport = 4052, kSwatchRed = 4097, kSwatchAmber = 4098,
    kSwatchGreen = 4099, kZeroLabel = 4108, kIndividualTitle = 4100, kPairsTitle = 4101, kColoursGroup = 1066,
    kTypeGroup = 1065, kRepresentationGroup = 4093, kThresholdsGroup = 8427,
  };
  // The value labels in the device's result order: +, -, ground, + with
  // ground, - with ground, + with -.
  static constexpr int kValueLabels[6] = {4109, 4110, 4111, 4113, 4114, 4112};
  static constexpr UINT kResultsMessage = 32774;
  static constexpr COLORREF kWhite = 0xFFFFFF, kRed = 0x0000FF, kAmber = 0x00D2FF, kGreen = 0x008F00;

  CImpedanceChecking(CWnd* parent, CChannelSet& channelSet);
  ~CImpedanceChecking() override;

  // What a label shows and its colour, for tests and the picture.
  CString ValueText(int index) const { return m_values[size_t(index)]; }
  COLORREF ValueColour(int index) const { return m_colours[size_t(index)]; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnResults(WPARAM handle, LPARAM);
  afx_msg void OnApply();
  afx_msg void OnDefault();
  afx_msg void OnCalculationType();
  afx_msg void OnRepresentation();
  afx_msg void OnElectrodeColours();
  afx_msg void OnItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg void OnPaint();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM lParam);
  afx_msg void OnGenerateReport();
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  bool FillImpedanceList();
  void RefreshPicture();
  COLORREF ColourOf(const CString& text, bool pair) const;
  void ShowThresholds(bool individual, bool pairs);
  void SendCalculationType() const;
  // The report document of the list as shown, rendered in the program's
  // report output kind.
  void BuildImpedanceReport();

  CChannelSet& m_channelSet;
  bool m_bReady = false;
  int m_nElectrodeColours = 0;
  int m_nCalculationType = 0;
  int m_nRepresentation = 0;
  bool m_bPellunMode = false;
  double m_dIndividualLower = 5, m_dIndividualUpper = 7, m_dPairsLower = 10, m_dPairsUpper = 15;
  std::array<CString, 6> m_values;
  std::array<COLORREF, 6> m_colours{kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};
  CBrush m_white{kWhite}, m_red{kRed}, m_amber{kAmber}, m_green{kGreen};
  CFont m_valueFont;
};
