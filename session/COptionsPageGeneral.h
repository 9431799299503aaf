// The General page of the preferences: file names, pacer, force,
// temperature and current units, mains notch filtering and the report
// format.
#pragma once

#include "session/COptionsPage.h"

class COptionsPageGeneral : public COptionsPage {
 public:
  enum { IDD = 3192 };
  enum ControlId {
    kFileNamesGroup = 4590, kHideFileNames = 4591, kShowFileNames = 4592,
    kPacerGroup = 4593, kPacerSeconds = 4594, kPacerPercent = 4595,
    kForceGroup = 4596, kKilograms = 4597, kPounds = 4598,
    kTemperatureGroup = 4599, kCelsius = 4600, kFahrenheit = 4601,
    kCurrentGroup = 4602, kAmperes = 4603, kMilliamperes = 4604,
    kReportGroup = 4605, kSignalTypeLabel = 4606, kNotchGroup = 4607,
    kHtml = 4608, kPdf = 4609, kWord = 4610,
    kNotchEEG = 4307, kNotchEKG = 4308, kNotchEMG = 4309,
    kFifty = 4311, kSixty = 4312, kFrequencyLabel = 8174,
  };

  explicit COptionsPageGeneral(CWnd* parent = nullptr) : COptionsPage(IDD, parent) {}
  void LoadTexts() override;

  int m_nFileNames = 0;
  int m_nPacerUnits = 0;
  int m_nForceUnits = 0;
  int m_nTemperatureScale = 0;
  int m_nCurrentUnits = 0;
  int m_nNotchFrequency = 0;
  int m_nReportFormat = 0;
  int m_bNotchEEG = 0;
  int m_bNotchEKG = 0;
  int m_bNotchEMG = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnNotchClicked(UINT id);
  DECLARE_MESSAGE_MAP()
};
