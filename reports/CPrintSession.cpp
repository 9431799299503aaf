/*
 * Shows a modal dialog that offers the parts of a session report and leaves the choice in public
 * members for the caller to read. The constructor turns an availability mask into flags and
 * registers the in-memory dialog template once. The caller then sets the preset members, and they
 * must be in place before the dialog opens, because OnInitDialog reads them to hide, enable and
 * check the controls. Click handlers keep the dependent size boxes and time options in step with
 * their family's box. OK and Cancel both gather the check boxes into option bits, but only OK
 * reads the time options, questions an empty choice and prepares the Word template.
 */
#include "reports/CPrintSession.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/TextNumbers.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextCaption = 365;
constexpr int kTextIntro = 368;
constexpr int kTextSessionNotes = 580;
constexpr int kTextStatistics = 367;
constexpr int kTextMarkers = 821;
constexpr int kTextFilters = 2099;
constexpr int kTextSensorLocations = 2697;
constexpr int kTextGraphOptions = 659;
constexpr int kTextGraphs = 366;
constexpr int kTextGraphsGroup = 825;
constexpr int kTextWholeSession = 643;
constexpr int kTextByActivity = 642;
constexpr int kTextGraphsOpenDisplay = 826;
constexpr int kTextHistogramsOpenDisplay = 2092;
constexpr int kTextOriginalSize = 698;
constexpr int kTextHistograms = 2068;
constexpr int kTextHistogramsGroup = 796;
constexpr int kTextSea = 2565;
constexpr int kTextLissajous = 2569;
constexpr int kTextSeaGroup = 2568;
constexpr int kTextNothingChosen = 648;
constexpr int kTextPrintOk = 1005;
constexpr DWORD kHelpContext = 55;

// Builds the dialog in code and stores it under the same IDD that the constructor hands to
// CDialog. The captions stay empty here because InitControls and its two helpers fill them from
// the language texts.
void RegisterPrintSessionTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using Dlg = CPrintSession;
  // Controls that depend on a family box start disabled, so the init code only has to enable them
  // when the saved options check that box.
  constexpr DWORD kOff = WS_DISABLED;
  win32::DialogTemplate dialog;
  dialog.cx = 290;
  dialog.cy = 250;
  // The order of the items is also the tab order, and DDX_Radio walks it from the first radio of a
  // pair, so the two radios of a pair must stay adjacent. The kUnusedSizeId item must exist
  // because DoDataExchange binds a member to it, though no code in this class shows, enables or
  // reads it.
  dialog.items = {
      DialogItemTemplate{Dlg::kIntroId, u"Static", u"", kLabel, 0, 7, 7, 276, 10},
      DialogItemTemplate{Dlg::kNotesId, u"Button", u"", kCheckBox, 0, 7, 20, 120, 10},
      DialogItemTemplate{Dlg::kStatisticsId, u"Button", u"", kCheckBox, 0, 7, 32, 120, 10},
      DialogItemTemplate{Dlg::kMarkersId, u"Button", u"", kCheckBox, 0, 7, 44, 120, 10},
      DialogItemTemplate{Dlg::kFiltersId, u"Button", u"", kCheckBox, 0, 130, 20, 153, 10},
      DialogItemTemplate{Dlg::kSensorLocationsId, u"Button", u"", kCheckBox, 0, 130, 32, 153, 10},
      DialogItemTemplate{Dlg::kGraphOptionsGroupId, u"Button", u"", kGroupBox, 0, 7, 58, 276, 160},
      DialogItemTemplate{Dlg::kGraphsGroupId, u"Button", u"", kGroupBox, 0, 14, 70, 128, 72},
      DialogItemTemplate{Dlg::kGraphsId, u"Button", u"", kCheckBox, 0, 20, 81, 118, 10},
      DialogItemTemplate{Dlg::kGraphWholeId, u"Button", u"", kFirstRadio | kOff, 0, 20, 93, 118, 10},
      DialogItemTemplate{Dlg::kGraphSecondId, u"Button", u"", kRadio | kOff, 0, 20, 105, 118, 10},
      DialogItemTemplate{Dlg::kGraphSizeId, u"Button", u"", kCheckBox | kOff, 0, 20, 117, 118, 10},
      DialogItemTemplate{Dlg::kUnusedSizeId, u"Button", u"", BS_AUTOCHECKBOX | kOff, 0, 20, 129, 118, 10},
      DialogItemTemplate{Dlg::kHistogramsGroupId, u"Button", u"", kGroupBox, 0, 148, 70, 128, 72},
      DialogItemTemplate{Dlg::kHistogramsId, u"Button", u"", kCheckBox, 0, 154, 81, 116, 10},
      DialogItemTemplate{Dlg::kHistogramWholeId, u"Button", u"", kFirstRadio | kOff, 0, 154, 93, 116, 10},
      DialogItemTemplate{Dlg::kHistogramSecondId, u"Button", u"", kRadio | kOff, 0, 154, 105, 116, 10},
      DialogItemTemplate{Dlg::kHistogramSizeId, u"Button", u"", kCheckBox | kOff, 0, 154, 117, 116, 10},
      DialogItemTemplate{Dlg::kSeaGroupId, u"Button", u"", kGroupBox, 0, 14, 146, 262, 66},
      DialogItemTemplate{Dlg::kSeaId, u"Button", u"", kCheckBox, 0, 20, 157, 118, 10},
      DialogItemTemplate{Dlg::kLissajousId, u"Button", u"", kCheckBox, 0, 154, 157, 116, 10},
      DialogItemTemplate{Dlg::kSeaWholeId, u"Button", u"", kFirstRadio, 0, 20, 169, 250, 10},
      DialogItemTemplate{Dlg::kSeaSecondId, u"Button", u"", kRadio, 0, 20, 181, 250, 10},
      DialogItemTemplate{Dlg::kSeaSizeId, u"Button", u"", kCheckBox | kOff, 0, 20, 193, 250, 10},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 161, 226, 62, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 229, 226, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CPrintSession::IDD), std::move(dialog));
}

}  // namespace

// SEA and Lissajous share one handler because they share a size box and a radio pair. OK and
// Cancel need no entries, since CDialog's own map routes them to the virtual OnOK and OnCancel.
BEGIN_MESSAGE_MAP(CPrintSession, CDialog)
  ON_BN_CLICKED(CPrintSession::kGraphsId, &CPrintSession::OnGraphsClicked)
  ON_BN_CLICKED(CPrintSession::kHistogramsId, &CPrintSession::OnHistogramsClicked)
  ON_BN_CLICKED(CPrintSession::kSeaId, &CPrintSession::OnSeaOrLissajousClicked)
  ON_BN_CLICKED(CPrintSession::kLissajousId, &CPrintSession::OnSeaOrLissajousClicked)
  ON_MESSAGE(WM_HELP, &CPrintSession::OnHelpRequest)
END_MESSAGE_MAP()

CPrintSession::CPrintSession(CWnd* parent, WORD availability, bool openDisplaySession)
    : CDialog(IDD, parent),
      m_bGraphsAvailable(availability & kGraphs),
      m_bStatisticsAvailable(availability & kStatistics),
      m_bMarkersAvailable(availability & kMarkers),
      m_bHistogramsAvailable(availability & kHistograms),
      m_bFiltersAvailable(availability & kFilters),
      m_bSeaAvailable(availability & kSea),
      m_bLissajousAvailable(availability & kLissajous),
      m_bSensorLocationsAvailable(availability & kSensorLocations),
      m_bOpenDisplaySession(openDisplaySession) {
  // The static initialiser runs on the first construction only, and the comma operator turns the
  // void call into a value to store. It runs in the constructor because the template must be
  // registered before the dialog window is created.
  static const bool registered = (RegisterPrintSessionTemplate(), true);
  (void)registered;
}

void CPrintSession::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // DDX_Control attaches a member to its window on the first exchange, which is what lets the init
  // code and handlers call SetCheck and GetCheck directly.
  const std::pair<int, CButton*> boxes[] = {
      {kNotesId, &m_btnNotes},         {kGraphsId, &m_btnGraphs},       {kStatisticsId, &m_btnStatistics},
      {kHistogramsId, &m_btnHistograms}, {kSeaId, &m_btnSea},           {kLissajousId, &m_btnLissajous},
      {kMarkersId, &m_btnMarkers},     {kFiltersId, &m_btnFilters},     {kSensorLocationsId, &m_btnSensorLocations},
      {kGraphSizeId, &m_btnGraphSize}, {kUnusedSizeId, &m_btnUnusedSize}, {kHistogramSizeId, &m_btnHistogramSize},
      {kSeaSizeId, &m_btnSeaSize}};
  for (const auto& [id, box] : boxes) DDX_Control(pDX, id, *box);
  // A radio pair is exchanged as a zero-based index counted from its first button: 0 is the whole
  // session, 1 the second choice. Only the first id is named, so a radio inserted into a pair
  // would shift the stored meaning.
  DDX_Radio(pDX, kGraphWholeId, m_nGraphMode);
  DDX_Radio(pDX, kHistogramWholeId, m_nHistogramMode);
  DDX_Radio(pDX, kSeaWholeId, m_nSeaLissajousMode);
}

BOOL CPrintSession::OnInitDialog() {
  // The base call must come first: it runs the exchange that attaches the button members, and
  // InitControls uses them at once.
  CDialog::OnInitDialog();
  InitControls();
  UpdateData(FALSE);
  return TRUE;
}

void CPrintSession::InitControls() {
  SetWindowText(LoadLangString(kTextCaption));
  SetDialogTexts(*this, {{kIntroId, kTextIntro}, {kNotesId, kTextSessionNotes}, {kGraphsId, kTextGraphs},
                         {kFiltersId, kTextFilters}, {kSensorLocationsId, kTextSensorLocations},
                         {kGraphOptionsGroupId, kTextGraphOptions}, {kStatisticsId, kTextStatistics},
                         {kMarkersId, kTextMarkers}, {IDOK, kTextPrintOk}, {IDCANCEL, kTextCancel}});
  m_btnNotes.SetCheck((m_nSavedOptions & kNotes) ? BST_CHECKED : BST_UNCHECKED);
  // A box that stays hidden is not checked here either, so CollectOptions reads it as not chosen
  // even when the saved options contain its bit.
  const bool filters = m_bFiltersAvailable && !m_bMultiSettingsReview;
  m_btnFilters.ShowWindow(filters ? SW_SHOW : SW_HIDE);
  if (filters) m_btnFilters.SetCheck((m_nSavedOptions & kFilters) ? BST_CHECKED : BST_UNCHECKED);
  m_btnSensorLocations.ShowWindow(m_bSensorLocationsAvailable ? SW_SHOW : SW_HIDE);
  if (m_bSensorLocationsAvailable)
    m_btnSensorLocations.SetCheck((m_nSavedOptions & kSensorLocations) ? BST_CHECKED : BST_UNCHECKED);
  ShowDlgItems(*this, {kGraphOptionsGroupId},
               m_bGraphsAvailable || m_bHistogramsAvailable || m_bSeaAvailable || m_bLissajousAvailable);
  // Segment mode hides the time options before the families are set up. InitGraphFamilies never
  // shows a control again, and InitSeaLissajous asks SeaRadiosUsed, which is false in this mode,
  // so they stay hidden.
  if (m_bSegmentMode)
    ShowDlgItems(*this, {kMarkersId, kGraphWholeId, kGraphSecondId, kHistogramWholeId, kHistogramSecondId,
                         kSeaWholeId, kSeaSecondId},
                 false);
  InitGraphFamilies();
  InitSeaLissajous();
  // Statistics and markers are greyed and unchecked when unavailable, unlike filters and sensor
  // locations, which disappear.
  m_btnStatistics.EnableWindow(m_bStatisticsAvailable);
  m_btnStatistics.SetCheck(m_bStatisticsAvailable && (m_nSavedOptions & kStatistics) ? BST_CHECKED : BST_UNCHECKED);
  m_btnMarkers.EnableWindow(m_bMarkersAvailable);
  m_btnMarkers.SetCheck(m_bMarkersAvailable && (m_nSavedOptions & kMarkers) ? BST_CHECKED : BST_UNCHECKED);
}

// Graphs and histograms: each family's box, its group, its two time options
// and its "Original size" box, shown only when the screen has the family.
void CPrintSession::InitGraphFamilies() {
  // The second radio keeps its id and its index 1 in both kinds of session; only its caption
  // changes, so a stored mode of 1 must be read together with the kind of session.
  const int secondGraph = m_bOpenDisplaySession ? kTextGraphsOpenDisplay : kTextByActivity;
  const int secondHistogram = m_bOpenDisplaySession ? kTextHistogramsOpenDisplay : kTextByActivity;
  SetDialogTexts(*this, {{kGraphsGroupId, kTextGraphsGroup}, {kGraphSizeId, kTextOriginalSize},
                         {kGraphWholeId, kTextWholeSession}, {kGraphSecondId, secondGraph},
                         {kHistogramsId, kTextHistograms}, {kHistogramsGroupId, kTextHistogramsGroup},
                         {kHistogramSizeId, kTextOriginalSize}, {kHistogramWholeId, kTextWholeSession},
                         {kHistogramSecondId, secondHistogram}});
  if (!m_bGraphsAvailable)
    ShowDlgItems(*this, {kGraphsId, kGraphsGroupId, kGraphWholeId, kGraphSecondId, kGraphSizeId}, false);
  const bool graphs = (m_nSavedOptions & kGraphs) != 0;
  m_btnGraphs.SetCheck(graphs ? BST_CHECKED : BST_UNCHECKED);
  // The size box shows a check only while its family is chosen; a preset of 1 with graphs not
  // chosen leaves it clear and disabled.
  m_btnGraphSize.SetCheck(graphs && m_nGraphOriginalSize == 1 ? BST_CHECKED : BST_UNCHECKED);
  EnableDlgItems(*this, {kGraphSizeId}, graphs);
  if (graphs) EnableDlgItems(*this, {kGraphWholeId, kGraphSecondId}, true);

  if (!m_bHistogramsAvailable)
    ShowDlgItems(*this, {kHistogramsId, kHistogramsGroupId, kHistogramWholeId, kHistogramSecondId, kHistogramSizeId},
                 false);
  // No else branch is needed, because the template creates the dependent controls disabled and the
  // boxes unchecked.
  if (m_nSavedOptions & kHistograms) {
    m_btnHistograms.SetCheck(BST_CHECKED);
    m_btnHistogramSize.SetCheck(m_nHistogramOriginalSize == 1 ? BST_CHECKED : BST_UNCHECKED);
    EnableDlgItems(*this, {kHistogramSizeId, kHistogramWholeId, kHistogramSecondId}, true);
  }
}

// SEA and Lissajous share one group, one "Original size" box and one pair
// of time options; an open-display session has no time options for them.
void CPrintSession::InitSeaLissajous() {
  SetDialogTexts(*this, {{kSeaId, kTextSea}, {kLissajousId, kTextLissajous}, {kSeaGroupId, kTextSeaGroup},
                         {kSeaSizeId, kTextOriginalSize}, {kSeaWholeId, kTextWholeSession},
                         {kSeaSecondId, kTextByActivity}});
  m_btnSea.ShowWindow(m_bSeaAvailable ? SW_SHOW : SW_HIDE);
  m_btnLissajous.ShowWindow(m_bLissajousAvailable ? SW_SHOW : SW_HIDE);
  const bool either = m_bSeaAvailable || m_bLissajousAvailable;
  ShowDlgItems(*this, {kSeaGroupId, kSeaSizeId}, either);
  // Three conditions must hold for these radios to show: one of the two families is available, the
  // session is no open-display session, and segment mode is off.
  ShowDlgItems(*this, {kSeaWholeId, kSeaSecondId}, either && SeaRadiosUsed());
  EnableDlgItems(*this, {kSeaWholeId, kSeaSecondId}, SeaRadiosUsed());
  m_btnSea.SetCheck((m_nSavedOptions & kSea) ? BST_CHECKED : BST_UNCHECKED);
  m_btnLissajous.SetCheck((m_nSavedOptions & kLissajous) ? BST_CHECKED : BST_UNCHECKED);
  // One saved family is enough to enable the shared size box, so the two bits are tested together.
  if (m_nSavedOptions & (kSea | kLissajous)) {
    m_btnSeaSize.SetCheck(m_nSeaLissajousOriginalSize == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_btnSeaSize.EnableWindow(TRUE);
  }
}

void CPrintSession::OnGraphsClicked() {
  const bool checked = m_btnGraphs.GetCheck() == BST_CHECKED;
  // Checking the box again brings back the size preset, since the member is not changed by clicks.
  // With a preset of 1, clearing Graphs clears the size box and checking it restores the check.
  m_btnGraphSize.SetCheck(checked && m_nGraphOriginalSize == 1 ? BST_CHECKED : BST_UNCHECKED);
  EnableDlgItems(*this, {kGraphSizeId, kGraphWholeId, kGraphSecondId}, checked);
}

void CPrintSession::OnHistogramsClicked() {
  const bool checked = m_btnHistograms.GetCheck() == BST_CHECKED;
  // Unlike for graphs, checking the box again does not restore the size check; the user has to set
  // it anew.
  if (!checked) m_btnHistogramSize.SetCheck(BST_UNCHECKED);
  EnableDlgItems(*this, {kHistogramSizeId, kHistogramWholeId, kHistogramSecondId}, checked);
}

// Clearing one of the two boxes while the other stays checked changes
// nothing; the shared box goes only when both are clear.
void CPrintSession::OnSeaOrLissajousClicked() {
  const bool either = m_btnSea.GetCheck() == BST_CHECKED || m_btnLissajous.GetCheck() == BST_CHECKED;
  if (!either) m_btnSeaSize.SetCheck(BST_UNCHECKED);
  m_btnSeaSize.EnableWindow(either);
  // The radios are left alone when this session does not use them, so a click cannot enable
  // options that were ruled out at the start.
  if (SeaRadiosUsed()) EnableDlgItems(*this, {kSeaWholeId, kSeaSecondId}, either);
}

// Rebuilds the option bits from the boxes as they stand. Notes, statistics and Lissajous checked,
// for instance, give 0x001 | 0x004 | 0x080 = 0x085. The buttons must still have their windows, so
// this has to run before EndDialog.
void CPrintSession::CollectOptions() {
  const std::pair<int, const CButton*> boxes[] = {
      {kNotes, &m_btnNotes},           {kGraphs, &m_btnGraphs}, {kStatistics, &m_btnStatistics},
      {kMarkers, &m_btnMarkers},       {kHistograms, &m_btnHistograms}, {kSea, &m_btnSea},
      {kLissajous, &m_btnLissajous},   {kFilters, &m_btnFilters}, {kSensorLocations, &m_btnSensorLocations}};
  m_nOptions = 0;
  for (const auto& [bit, box] : boxes)
    if (box->GetCheck() == BST_CHECKED) m_nOptions |= bit;
  m_nGraphOriginalSize = m_btnGraphSize.GetCheck() == BST_CHECKED ? 1 : 0;
  // For histograms and for SEA with Lissajous the earlier size setting survives when the family is
  // not chosen, whereas the graph size is rewritten in any case.
  if (m_nOptions & kHistograms) m_nHistogramOriginalSize = m_btnHistogramSize.GetCheck() == BST_CHECKED ? 1 : 0;
  if (m_nOptions & (kSea | kLissajous))
    m_nSeaLissajousOriginalSize = m_btnSeaSize.GetCheck() == BST_CHECKED ? 1 : 0;
}

void CPrintSession::OnOK() {
  if (!UpdateData(TRUE)) return;
  CollectOptions();
  // No is the default button, and any answer but Yes returns without EndDialog, leaving the dialog
  // open for another choice.
  if (m_nOptions == 0 &&
      ShowAppMessage(m_hWnd, LoadLangString(kTextNothingChosen), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  // The copy is made while the dialog is still open, so a failed copy returns the user to it with
  // the choices intact.
  if (SessionReportOutput() == kOutputWord &&
      !CopyReportTemplate(m_hWnd, _T("SessionReportTemplate.docx"), SessionReportCopyPath(kOpenSessionReport)))
    return;
  EndDialog(IDOK);
}

// Cancel keeps the check boxes and sizes too, so the caller must look at the dialog result before
// acting on m_nOptions. It skips UpdateData, so the time options keep their preset values.
void CPrintSession::OnCancel() {
  CollectOptions();
  EndDialog(IDCANCEL);
}

LRESULT CPrintSession::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }
