/*
 * Turns the settings block of a virtual channel into rows of name and value and shows them in a
 * two-column list. SettingRows chooses the settings by algorithm code and display mode and lets a
 * SettingList format them; it needs no window, so the rows can be had without opening the dialog.
 * OnInitDialog makes the columns first and then has FillSettingsList copy the rows in. The same
 * block fields serve different settings under different algorithms, so what a field holds depends
 * on the branch that reads it.
 */
#include "dialogs/CNonEditableSettings.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/SettingTexts.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"

namespace {

// The texts are left empty here because OnInitDialog loads them in the current language.
void RegisterNonEditableTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 290;
  dialog.cy = 190;
  dialog.items = {
      DialogItemTemplate{CNonEditableSettings::kHint, u"Static", u"", kLabel, 0, 7, 7, 276, 18},
      ReportListItem(CNonEditableSettings::kList, 7, 28, 276, 134),
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 118, 169, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CNonEditableSettings::IDD), std::move(dialog));
}

CString Whole(int value) {
  CString text;
  text.Format(_T("%d"), value);
  return text;
}

// Two decimals whatever the value: 1.5 is shown as 1.50 and 0.128 as 0.13.
CString Fraction(double value) {
  CString text;
  text.Format(_T("%.2f"), value);
  return text;
}

// The rows of one channel, each a setting's name and its value.
class SettingList {
 public:
  explicit SettingList(const TVirtChannelSettings& block) : b(block) {}

  void Add(int label, const CString& value) { rows.emplace_back(LoadLangString(label), value); }
  void AddText(int label, int valueText) { Add(label, LoadLangString(valueText)); }
  // The value text of a choice: the entry of the value, the last for any
  // value beyond the list.
  void AddChoice(int label, int value, std::initializer_list<int> texts) {
    // With three texts last is 2, so 1 picks the second text while 3 and -1 both pick the third.
    // The list of texts must not be empty.
    const int last = int(texts.size()) - 1;
    AddText(label, texts.begin()[value < 0 || value > last ? last : value]);
  }

  // Option decides how many rows follow: two for 0, a third with the ripple for 1, a fourth with
  // the damping for 2.
  void FilterModel() {
    AddChoice(2523, b.Option, {247, 248, 249});
    Add(2524, Whole(b.Order));
    if (b.Option > 0) Add(288, Fraction(b.Ripple));
    if (b.Option == 2) Add(2525, Fraction(b.Damping));
  }

  void SecondsOption() {
    Add(2518, CString(b.Option == 0 ? _T("1 ") : _T("2 ")) + LoadLangString(2453));
  }

  // The first rows are common to every type. Type 2 then adds one coefficient and ends, type 3
  // adds two and goes on to the rows it shares with type 1, and the other types end after the
  // common rows.
  void ProtocolGenerator() {
    AddChoice(142, b.Type, {1200, 2534, 2535, 2536});
    AddChoice(2518, b.Option, {236, 237});
    Add(2537, b.AveragingFactor == 0 ? LoadLangString(2538) : Whole(b.AveragingFactor));
    // Damping serves as a two-way switch here. Comparing with a half avoids testing a float for
    // equality: 0 lists one period, 1 lists the two cutoff frequencies.
    if (b.Damping < 0.5f) {
      AddText(2539, 218);
      Add(2541, Fraction(b.TimePeriod));
    } else {
      AddText(2539, 2540);
      Add(2542, Fraction(b.LowCutoffFrequency));
      Add(2543, Fraction(b.HighCutoffFrequency));
    }
    if (b.Type == 2) {
      Add(2549, Fraction(b.Coefficient1));
      return;
    }
    if (b.Type == 3) {
      Add(2550, Fraction(b.Coefficient1));
      Add(2551, Fraction(b.Coefficient2));
    }
    if (b.Type != 1 && b.Type != 3) return;
    // Ripple is a switch of the same kind. Below a half the two numbers get a row each; otherwise
    // they share one, so 3 and 2 read "3 : 2".
    if (b.Ripple < 0.5f) {
      AddText(2544, 2545);
      Add(2546, Whole(b.Order));
      Add(2547, Whole(b.NumberOfFilterCoefficients));
    } else {
      AddText(2544, 2540);
      CString ratio;
      ratio.Format(_T("%d : %d"), int(b.Order), int(b.NumberOfFilterCoefficients));
      Add(2548, ratio);
    }
  }

  void EpochStatistics() {
    const int typeTexts[] = {953, 635, 954, 2519, 2520};
    // Keeps the index below within the five texts; a higher type lists nothing.
    if (b.Type > 4) return;
    AddText(142, typeTexts[b.Type]);
    if (b.Type == 3) AddChoice(2518, b.Option, {1110, 111});
  }

  void Spectra(int algorithm) {
    AddChoice(2529, b.Type, {2204, 2250});
    Add(1081, CString(b.TimePeriod < 1.5f ? _T("1") : _T("2")));
    // A type other than 0 ends with its averaging rows; the choices further down belong to type 0
    // alone.
    if (b.Type != 0) {
      Add(2532, Whole(b.AveragingFactor));
      if (algorithm == 68) Add(2533, Fraction(b.HighCutoffFrequency));
      return;
    }
    AddChoice(2311, b.NumberOfFilterCoefficients, {1418, 2530, 1419});
    if (algorithm == 67 || algorithm == 68) {
      const CString hours = LoadLangString(1305);
      const CString frequency = LoadLangString(452);
      Add(2531, b.Order == 0 ? hours : b.Order == 1 ? frequency + _T(" / ") + hours : frequency);
    }
  }

  void MultiBand(short displayMode) {
    Add(2522, LoadLangString(b.Type == 7 ? 1520 : 1519) + _T(". ") + LoadLangString(241));
    if (b.Type == 1) {
      Add(2184, GetWindowTypeName(b.Option));
      Add(290, Whole(b.NumberOfFilterCoefficients));
    } else {
      FilterModel();
    }
    Add(2283, Whole(b.AveragingFactor));
    // InputMin and InputMax act as on/off switches, and OutputMin and OutputMax carry algorithm
    // codes, hence the casts back to int.
    if (b.InputMin > 0.5f) Add(2526, GetAlgorithmName(int(b.OutputMin)));
    if (b.InputMax > 0.5f) Statistics(int(b.OutputMax), displayMode);
  }

  void Statistics(int algorithm, short displayMode) {
    Add(2527, GetAlgorithmName(algorithm));
    if (displayMode == CNonEditableSettings::kConstantInput) AddText(2528, 953);
  }

  std::vector<CNonEditableSettings::SettingRow> rows;

 private:
  // Held by reference, so the block must outlive the list.
  const TVirtChannelSettings& b;
};

}  // namespace

BEGIN_MESSAGE_MAP(CNonEditableSettings, CDialog)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CNonEditableSettings::CNonEditableSettings(CWnd* parent) : CDialog(IDD, parent) {
  // The static's initialiser runs once, at the first construction, so later dialogs reuse the
  // registered template.
  static const bool registered = (RegisterNonEditableTemplate(), true);
  (void)registered;
}

void CNonEditableSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_list);
}

BOOL CNonEditableSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(2513));
  const int hint = m_nDisplayMode == kFilterBankInstrument ? 2522 : m_nDisplayMode == kComparatorInstrument ? 2177 : 0;
  SetDlgItemText(kHint, hint ? LoadLangString(hint) : CString());
  SetDlgItemText(IDOK, LoadLangString(1004));
  m_list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_list.InsertColumn(0, LoadLangString(2516), LVCFMT_LEFT, 278);
  m_list.InsertColumn(1, LoadLangString(336), LVCFMT_LEFT, 130);
  SubclassListForRepaint(m_list, *this);
  if (!FillSettingsList()) EndDialog(IDCANCEL);
  return TRUE;
}

// The list's rows are drawn anew at once whenever it scrolls.
void CNonEditableSettings::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(m_list); }

bool CNonEditableSettings::FillSettingsList() {
  for (const auto& [name, value] : SettingRows(m_settings, m_nAlgorithm, m_nDisplayMode)) {
    // Inserting at the current count appends, which keeps the order of SettingRows.
    const int item = m_list.InsertItem(m_list.GetItemCount(), name);
    m_list.SetItemText(item, 1, value);
  }
  return true;
}

std::vector<CNonEditableSettings::SettingRow> CNonEditableSettings::SettingRows(const TVirtChannelSettings& block,
                                                                                int algorithm, short displayMode) {
  SettingList list(block);
  // Tested before the switch, so the display mode overrides the algorithm: algorithm 82 under
  // kStatisticsInput gets this single row and not its band rows.
  if (algorithm == 78 || algorithm == 89 || displayMode == kStatisticsInput) {
    list.AddText(2528, 953);
    return list.rows;
  }
  switch (algorithm) {
    case 4: list.AddChoice(2518, block.Option, {2552, 2553}); break;
    case 5:
    case 12: list.AddChoice(2271, block.Type, {1200, 2535}); break;
    case 19:
      list.Add(2522, GetFilterTypeName(block.Type));
      list.Add(2184, GetWindowTypeName(block.Option));
      list.Add(290, Whole(block.NumberOfFilterCoefficients));
      break;
    case 20:
    case 99:
      list.Add(2521, GetFilterTypeName(block.Type));
      list.FilterModel();
      break;
    case 28:
    // The option is an index, not the number shown: 0 gives 1, 1 gives 2 and anything else 64.
    case 29: list.Add(2087, Whole(block.Option == 0 ? 1 : block.Option == 1 ? 2 : 64)); break;
    case 47:
    case 62:
    case 79:
    case 80:
      // Under kSeconds only the row of SecondsOption remains of the three.
      if (displayMode != kSeconds) list.AddChoice(142, block.Type, {540, 541});
      list.SecondsOption();
      if (displayMode != kSeconds) list.Add(1081, Fraction(block.TimePeriod));
      break;
    case 54:
    case 71:
      list.AddChoice(2518, block.Option, {222, 166});
      list.AddChoice(142, block.Type, {298, 299});
      break;
    case 59: list.Add(800, _T("0")); break;
    case 64: list.ProtocolGenerator(); break;
    case 65: list.EpochStatistics(); break;
    case 67:
    case 68:
    case 69:
    case 70: list.Spectra(algorithm); break;
    case 82: list.MultiBand(displayMode); break;
    case 95: list.AddText(2518, 2446); break;
    // AveragingFactor holds an algorithm code here, which Statistics turns into a name.
    case 96: list.Statistics(block.AveragingFactor, displayMode); break;
    // An algorithm without a case yields no rows, and the dialog opens with an empty list.
    default: break;
  }
  return list.rows;
}
