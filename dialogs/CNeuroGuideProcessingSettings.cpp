/*
 * Lets the user tick Z-score measures for one location at a time, a location being a single site
 * or a pair of sites. All ticks live in one flat flag array, and RowStart alone knows where the
 * flags of a location's row begin, in either the four-site or the two-site layout. Changing
 * location stores the boxes under the old location, swaps the visible rows if needed and loads the
 * boxes of the new one. OK stores the location on screen before closing.
 */
#include "dialogs/CNeuroGuideProcessingSettings.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DialogItems.h"
#include "mfc/MessageMap.h"

namespace {

constexpr int kSites = 4;
constexpr int kRows = 6;
constexpr int kBandsPerRow = 8;
constexpr int kRatiosPerSite = 10;
constexpr int kTwoSitePair = 4;  // the pair 1-2, the only pair of two sites
constexpr int kTextLocation = 2215;
constexpr int kTextPair = 1417;
constexpr int kRowTexts[kRows] = {1104, 1105, 1106, 1107, 1108, 1109};
constexpr int kRatioRow = 2;
constexpr int kRatioMeasure = 2;  // the power-ratio names, "A / B"
constexpr DWORD kNeuroGuideHelpContext = 126;

// Locations 0 to 3 are the single sites and 4 to 9 the pairs, so subtracting kSites gives a pair's
// own index.
bool IsPair(int location) { return location >= kSites; }

void RegisterNeuroGuideTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 520;
  dialog.cy = 190;
  auto& items = dialog.items;
  for (int s = 0; s < kSites; ++s) {
    items.push_back({CNeuroGuideProcessingSettings::kFirstSiteHeader + s, u"Static", u"", kLabel, 0, 7, short(7 + 10 * s), 500, 9});
  }
  items.push_back({CNeuroGuideProcessingSettings::kLocationGroup, u"Button", u"", kGroupBox, 0, 7, 48, 506, 42});
  for (int l = 0; l < CNeuroGuideProcessingSettings::kLocations; ++l) {
    const bool pair = IsPair(l);
    // Sites and pairs stand on two lines, and each line starts again at the left: pair 4 has the
    // same x as site 0.
    const short x = short(14 + 62 * (pair ? l - kSites : l));
    items.push_back({CNeuroGuideProcessingSettings::kFirstLocation + l, u"Button", u"", l == 0 ? kFirstRadio : kRadio, 0, x,
                     short(pair ? 74 : 60), 60, 10});
  }
  for (int row = 0; row < kRows; ++row) {
    // Rows 3 to 5 lie exactly over rows 0 to 2: row 4 gets y = 98 + 16 * 1 = 114, as row 1 does.
    // So only one of the two sets may be visible at a time.
    const bool pairRow = row >= 3;
    const short y = short(98 + 16 * (row % 3));
    // The pairs' rows start hidden: location 0 is a site.
    const DWORD hidden = pairRow ? DWORD(WS_VISIBLE) : 0;
    items.push_back({CNeuroGuideProcessingSettings::kFirstRowLabel + row, u"Static", u"", kLabel & ~hidden, 0, 7, y, 80, 9});
    // A ratio's name ("Theta / Beta alta") is wider than its box: it takes
    // two lines, in the room before the buttons below.
    const bool ratios = row % 3 == kRatioRow;
    const DWORD lines = ratios ? DWORD(BS_MULTILINE) : 0;
    for (int box = 0; box < CNeuroGuideProcessingSettings::kRowBoxes[row]; ++box) {
      // A box is found everywhere as the row's first id plus its index, so the ids of a row must
      // be consecutive and must not run into those of another row.
      items.push_back({CNeuroGuideProcessingSettings::kRowFirstBox[row] + box, u"Button", u"", (kCheckBox & ~hidden) | lines,
                       0, short(90 + 42 * box), y, 41, short(ratios ? 19 : 10)});
    }
  }
  items.push_back({CNeuroGuideProcessingSettings::kSelectAll, u"Button", u"", kButton, 0, 7, 150, 80, 14});
  items.push_back({CNeuroGuideProcessingSettings::kClearAll, u"Button", u"", kButton, 0, 92, 150, 80, 14});
  items.push_back({IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 400, 170, 55, 14});
  items.push_back({IDCANCEL, u"Button", u"", kButton, 0, 458, 170, 55, 14});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CNeuroGuideProcessingSettings::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CNeuroGuideProcessingSettings, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, CNeuroGuideProcessingSettings::kFirstLocation,
                   CNeuroGuideProcessingSettings::kFirstLocation + CNeuroGuideProcessingSettings::kLocations - 1,
                   &CNeuroGuideProcessingSettings::OnLocation)
  ON_BN_CLICKED(CNeuroGuideProcessingSettings::kSelectAll, &CNeuroGuideProcessingSettings::OnSelectAll)
  ON_BN_CLICKED(CNeuroGuideProcessingSettings::kClearAll, &CNeuroGuideProcessingSettings::OnClearAll)
  ON_MESSAGE(WM_HELP, &CNeuroGuideProcessingSettings::OnHelpRequest)
END_MESSAGE_MAP()

CNeuroGuideProcessingSettings::CNeuroGuideProcessingSettings(CWnd* parent, int channelNumber)
    : CDialog(IDD, parent), m_nChannelNumber(channelNumber) {
  static const bool registered = (RegisterNeuroGuideTemplate(), true);
  (void)registered;
}

int CNeuroGuideProcessingSettings::RowStart(int location, int row, bool twoSites) {
  // The row must be 0 to 5, which is not tested here. Rows 0 to 2 belong to sites and rows 3 to 5
  // to pairs; any other combination gives -1, which callers take as a row to skip.
  if (location < 0 || location >= kLocations || IsPair(location) != (row >= 3)) return -1;
  if (twoSites) {
    // The two-site layout is packed: absolute power at 0 to 15, relative power at 16 to 31, ratios
    // at 32 to 51, then three blocks of eight for the pair. Coherence, row 4, starts at 52 + 8 =
    // 60, and phase ends at 75.
    if (location == kTwoSitePair) return 52 + (row - 3) * kBandsPerRow;
    if (location > 1) return -1;
    const int singleStarts[3] = {location * kBandsPerRow, 16 + location * kBandsPerRow, 32 + location * kRatiosPerSite};
    return singleStarts[row];
  }
  // The pairs' flags follow the 104 of the sites. As location is 4 for the first pair, the base is
  // 72: 72 + 4 * 8 = 104. Each measure takes 48 flags for six pairs, so location 9 in row 5 starts
  // at 72 + 96 + 72 = 240 and ends at 247, the last flag.
  if (IsPair(location)) return 72 + (row - 3) * 48 + location * kBandsPerRow;
  const int singleStarts[3] = {location * kBandsPerRow, 32 + location * kBandsPerRow,
                               64 + location * kRatiosPerSite};
  return singleStarts[row];
}

BOOL CNeuroGuideProcessingSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  // The mode is copied once, before the headers and flags are handled, so that one layout holds
  // for as long as the box is open.
  m_bTwoSites = ZScoreTwoSiteMode;
  SetTexts();
  if (m_bTwoSites) {
    // Only sites 1 and 2 and their pair keep their buttons: locations 0, 1 and 4.
    for (int l = 2; l < kLocations; ++l) {
      if (l != kTwoSitePair) GetDlgItem(kFirstLocation + l)->ShowWindow(SW_HIDE);
    }
  }
  ShowSiteHeaders();
  // The template already shows the site rows, so starting at location 0 needs no call to
  // ShowRowsOf.
  m_nLocation = 0;
  CheckRadioButton(kFirstLocation, kFirstLocation + kLocations - 1, kFirstLocation);
  ShowLocation();
  if (m_bReadOnly) {
    for (int id : {int(IDOK), int(kSelectAll), int(kClearAll)}) GetDlgItem(id)->EnableWindow(FALSE);
  }
  return TRUE;
}

void CNeuroGuideProcessingSettings::SetTexts() {
  SetWindowText(LoadLangString(2214));
  SetDialogTexts(*this, {{kLocationGroup, 2482}, {kSelectAll, 6128}, {kClearAll, 2505}, {IDOK, 1002},
                         {IDCANCEL, 1003}});
  for (int l = 0; l < kLocations; ++l) {
    CString text;
    if (IsPair(l)) {
      text = LoadLangString(kTextPair) + GetZScoreSitePairSuffix(l - kSites);
    } else {
      text.Format(_T("%s%d"), LoadLangString(kTextLocation).GetString(), l + 1);
    }
    SetDlgItemText(kFirstLocation + l, text);
  }
  for (int row = 0; row < kRows; ++row) {
    SetDlgItemText(kFirstRowLabel + row, LoadLangString(kRowTexts[row]));
    // Only the ratio row takes the ratio names; the other five rows share the plain band names.
    const uint8_t measure = row == kRatioRow ? kRatioMeasure : 0;
    for (int box = 0; box < kRowBoxes[row]; ++box) {
      SetDlgItemText(kRowFirstBox[row] + box, GetZScoreBandName(uint8_t(box), measure));
    }
  }
}

// Each site's header names the EEG site and the input that carries it; a
// channel that cannot be found leaves the headers empty.
void CNeuroGuideProcessingSettings::ShowSiteHeaders() {
  const CString& channelSet = Program().m_strCurrentChannelSetFile;
  std::array<CString, 4> inputs;
  const int found = GetVirtChannelInputNames(m_hWnd, channelSet, m_nChannelNumber, true, inputs);
  if (found == 2) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + channelSet, MB_OK | MB_ICONWARNING);
  } else if (found == 3) {
    ShowAppMessage(m_hWnd, LoadLangString(1103), MB_OK | MB_ICONWARNING);
  }
  // Any result other than 0 ends here, also one without a message of its own, because the input
  // names are used only after a 0.
  if (found != 0) return;
  const CString location = LoadLangString(kTextLocation);
  for (int s = 0; s < (m_bTwoSites ? 2 : kSites); ++s) {
    CString header;
    header.Format(_T("%s%d: %s (%s)"), location.GetString(), s + 1, ZScoreSiteNames[size_t(s)].GetString(),
                  inputs[size_t(s)].GetString());
    SetDlgItemText(kFirstSiteHeader + s, header);
  }
}

void CNeuroGuideProcessingSettings::ShowRowsOf(int location) {
  for (int row = 0; row < kRows; ++row) {
    const int show = IsPair(location) == (row >= 3) ? SW_SHOW : SW_HIDE;
    GetDlgItem(kFirstRowLabel + row)->ShowWindow(show);
    for (int box = 0; box < kRowBoxes[row]; ++box) GetDlgItem(kRowFirstBox[row] + box)->ShowWindow(show);
  }
}

void CNeuroGuideProcessingSettings::StoreLocation() {
  // Without this, browsing in read-only use would write the boxes back to the flags.
  if (m_bReadOnly) return;
  for (int row = 0; row < kRows; ++row) {
    // The three hidden rows get -1 here, so their boxes do not overwrite flags of another kind of
    // location.
    const int start = RowStart(m_nLocation, row, m_bTwoSites);
    if (start < 0) continue;
    for (int box = 0; box < kRowBoxes[row]; ++box) {
      m_zscoreSelected[size_t(start + box)] = IsDlgButtonChecked(kRowFirstBox[row] + box) == BST_CHECKED ? 1 : 0;
    }
  }
}

void CNeuroGuideProcessingSettings::ShowLocation() {
  for (int row = 0; row < kRows; ++row) {
    const int start = RowStart(m_nLocation, row, m_bTwoSites);
    if (start < 0) continue;
    for (int box = 0; box < kRowBoxes[row]; ++box) {
      // Any flag other than 0 counts as ticked, and StoreLocation later writes it back as 1.
      CheckDlgButton(kRowFirstBox[row] + box, m_zscoreSelected[size_t(start + box)] ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void CNeuroGuideProcessingSettings::SetLocationFlags(int value) {
  for (int row = 0; row < kRows; ++row) {
    const int start = RowStart(m_nLocation, row, m_bTwoSites);
    if (start < 0) continue;
    // Only the flags of the location on screen change: 26 for a site, 24 for a pair. The boxes are
    // then redrawn from the flags, so both agree.
    for (int box = 0; box < kRowBoxes[row]; ++box) m_zscoreSelected[size_t(start + box)] = value;
  }
  ShowLocation();
}

void CNeuroGuideProcessingSettings::OnLocation(UINT id) {
  const int location = int(id) - kFirstLocation;
  // A click on the button already chosen changes nothing, so the ticks on screen are left alone.
  if (location == m_nLocation) return;
  // This must come before m_nLocation changes, or the old location's ticks would land in the new
  // location's flags.
  StoreLocation();
  m_nLocation = location;
  ShowRowsOf(location);
  ShowLocation();
}

void CNeuroGuideProcessingSettings::OnSelectAll() { SetLocationFlags(1); }
void CNeuroGuideProcessingSettings::OnClearAll() { SetLocationFlags(0); }

void CNeuroGuideProcessingSettings::OnOK() {
  StoreLocation();
  // The two-site layout uses the first 76 flags, so the rest are cleared; otherwise ticks handed
  // in from a four-site selection would be returned as chosen.
  if (m_bTwoSites) std::fill(m_zscoreSelected.begin() + kTwoSiteMeasures, m_zscoreSelected.end(), 0);
  EndDialog(IDOK);
}

LRESULT CNeuroGuideProcessingSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, kNeuroGuideHelpContext);
}
