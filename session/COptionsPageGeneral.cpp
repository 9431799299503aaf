#include "session/COptionsPageGeneral.h"

#include "datafiles/LanguageTexts.h"
#include "mfc/CDataExchange.h"
#include "datafiles/GlobalOptions.h"

namespace {

struct GeneralControlText {
  int id;
  int text;
};

const GeneralControlText kGeneralTexts[] = {
    {COptionsPageGeneral::kFileNamesGroup, 2475},
    {COptionsPageGeneral::kHideFileNames, 2477},
    {COptionsPageGeneral::kShowFileNames, 2476},
    {COptionsPageGeneral::kPacerGroup, 2266},
    {COptionsPageGeneral::kPacerSeconds, 2267},
    {COptionsPageGeneral::kPacerPercent, 2268},
    {COptionsPageGeneral::kForceGroup, 2111},
    {COptionsPageGeneral::kKilograms, 2112},
    {COptionsPageGeneral::kPounds, 2113},
    {COptionsPageGeneral::kTemperatureGroup, 557},
    {COptionsPageGeneral::kCelsius, 555},
    {COptionsPageGeneral::kFahrenheit, 556},
    {COptionsPageGeneral::kCurrentGroup, 2115},
    {COptionsPageGeneral::kAmperes, 2116},
    {COptionsPageGeneral::kMilliamperes, 2117},
    {COptionsPageGeneral::kNotchGroup, 2008},
    {COptionsPageGeneral::kSignalTypeLabel, 2489},
    {COptionsPageGeneral::kReportGroup, 2628},
    {COptionsPageGeneral::kHtml, 2629},
    {COptionsPageGeneral::kPdf, 2630},
    {COptionsPageGeneral::kWord, 2631},
};

}  // namespace

BEGIN_MESSAGE_MAP(COptionsPageGeneral, COptionsPage)
  ON_CONTROL_RANGE(BN_CLICKED, COptionsPageGeneral::kNotchEEG, COptionsPageGeneral::kNotchEMG,
                   &COptionsPageGeneral::OnNotchClicked)
END_MESSAGE_MAP()

void COptionsPageGeneral::LoadTexts() {
  m_strCaption = LoadLangString(2456);
  SetWindowText(m_strCaption);
  for (const GeneralControlText& entry : kGeneralTexts) SetDlgItemText(entry.id, LoadLangString(entry.text));
  SetDlgItemText(kFrequencyLabel, LoadLangString(452) + _T(":"));
  SetDlgItemText(kFifty, _T("50 ") + LoadLangString(254));
  SetDlgItemText(kSixty, _T("60 ") + LoadLangString(254));
}

BOOL COptionsPageGeneral::OnInitDialog() {
  COptionsPage::OnInitDialog();
  const TGlobalOptions& options = GlobalOptions;
  m_nFileNames = options.ShowFileNames;
  m_nPacerUnits = options.PacerUnits;
  m_nForceUnits = options.AlgoUnits;
  m_nTemperatureScale = options.TemperatureScale;
  m_nCurrentUnits = options.StimUnits;
  m_nNotchFrequency = options.NotchFilters;
  m_bNotchEEG = options.NotchEEG != 0;
  m_bNotchEKG = options.NotchEKG != 0;
  m_bNotchEMG = options.NotchEMG != 0;
  m_nReportFormat = options.ReportFormat;
  // The current units are carried through unchanged, never shown.
  for (int id : {kCurrentGroup, kAmperes, kMilliamperes}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  UpdateData(FALSE);
  return TRUE;
}

void COptionsPageGeneral::DoDataExchange(CDataExchange* pDX) {
  COptionsPage::DoDataExchange(pDX);
  DDX_Radio(pDX, kHideFileNames, m_nFileNames);
  DDX_Radio(pDX, kPacerSeconds, m_nPacerUnits);
  DDX_Radio(pDX, kKilograms, m_nForceUnits);
  DDX_Radio(pDX, kCelsius, m_nTemperatureScale);
  DDX_Radio(pDX, kAmperes, m_nCurrentUnits);
  DDX_Radio(pDX, kFifty, m_nNotchFrequency);
  DDX_Radio(pDX, kHtml, m_nReportFormat);
  DDX_Check(pDX, kNotchEEG, m_bNotchEEG);
  DDX_Check(pDX, kNotchEKG, m_bNotchEKG);
  DDX_Check(pDX, kNotchEMG, m_bNotchEMG);
}

// Reading the page stores the clicked box's state in its notch member.
void COptionsPageGeneral::OnNotchClicked(UINT) { UpdateData(TRUE); }
