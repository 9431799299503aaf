// The dialogs the settings editor opens for one channel: the band table of
// a multi-band channel, the Z-score measures of a Z-score channel and the
// list of what a page cannot change; and what the editor makes of their
// answers in the running set and the channel-set file.
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "ScrollRepaint.h"
#include "VCSettingsFixture.h"
#include "datafiles/ChannelLabels.h"
#include "dialogs/CMultiBandSettings.h"
#include "dialogs/CNeuroGuideProcessingSettings.h"
#include "dialogs/CNonEditableSettings.h"

namespace {

using namespace vcsettingstest;

// The editor's fixture, with the dialogs run on their own.
class AlgorithmDialogs : public VCSettings {
 public:
  void TearDown() override {
    ZScoreTwoSiteMode = false;
    g_bODMultiSetting = false;
    VCSettings::TearDown();
  }

  // Runs a dialog once; drive works it, then it is cancelled if still open.
  template <class Dialog>
  INT_PTR RunOnce(Dialog& shown, const std::function<void(HWND)>& drive) {
    responder.OnDialog(
        Dialog::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          drive(hwnd);
          if (shown.ContinueModal()) ClickButton(hwnd, IDCANCEL);
          return std::nullopt;
        },
        1);
    return shown.DoModal();
  }

  // A click on the upper (up) or lower (down) arrow of the band spin.
  static void Step(HWND dialog, bool up) {
    HWND spin = GetDlgItem(dialog, CMultiBandSettings::kSpin);
    RECT client{};
    GetClientRect(spin, &client);
    const LPARAM at = MAKELPARAM(client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4);
    SendMessage(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(spin, WM_LBUTTONUP, 0, at);
  }

  static void TypeBand(HWND dialog, const char16_t* low, const char16_t* high, const char16_t* gain) {
    SetItem(dialog, CMultiBandSettings::kLow, low);
    SetItem(dialog, CMultiBandSettings::kHigh, high);
    SetItem(dialog, CMultiBandSettings::kGain, gain);
  }

  static std::u16string BandLabel(int band) { return Text(1116) + u": " + std::u16string(1, char16_t(u'0' + band)); }

  static void FillBands(CMultiBandSettings& bands, int count) {
    bands.m_nBandCount = count;
    for (int i = 0; i < count; ++i) {
      bands.m_bandLow[size_t(i)] = 1.0 + i;
      bands.m_bandHigh[size_t(i)] = 2.0 + i;
      bands.m_bandGain[size_t(i)] = 1.0;
    }
  }

  // The flags set after the dialog ends, as a set of indexes.
  static std::set<int> Selected(const std::array<int, CNeuroGuideProcessingSettings::kMeasures>& flags) {
    std::set<int> on;
    for (size_t i = 0; i < flags.size(); ++i) {
      if (flags[i]) on.insert(int(i));
    }
    return on;
  }
  static std::set<int> Ranges(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> on;
    for (auto [first, last] : ranges) {
      for (int i = first; i <= last; ++i) on.insert(i);
    }
    return on;
  }

  // The rows of the channel-set file's band table of a channel, by band.
  std::map<int, std::tuple<float, float, float, int, bool>> BandRows(int channel) {
    CADODatabase file;
    EXPECT_TRUE(file.Open(setPath));
    CRecChannelBands rows(&file);
    CString query;
    query.Format(_T("SELECT * FROM ChannelBands WHERE VChannelNumber = %d"), channel);
    EXPECT_TRUE(rows.Open(CADORecordset::openQuery, query, true));
    std::map<int, std::tuple<float, float, float, int, bool>> bands;
    for (; !rows.IsEOF(); rows.MoveNext()) {
      bands[rows.BandNumber] = {rows.BandLCF, rows.BandHCF, rows.BandGain, int(rows.AlgorithmID),
                                rows.OptionSelection != FALSE};
    }
    return bands;
  }
};

// Each refused band keeps the user on it with what was typed; an accepted
// one is stored as the spin leaves it.
TEST_F(AlgorithmDialogs, TheBandCheckDecidesWhetherTheSpinLeavesTheBand) {
  struct Case {
    const char16_t *low, *high, *gain;
    int refusal;  // 0: accepted
  };
  const Case cases[] = {
      {u"-1", u"5", u"1", 329}, {u"4", u"-5", u"1", 329}, {u"4", u"8", u"0", 2286},
      {u"4", u"4", u"1", 674},  {u"8", u"4", u"1", 674},  {u"4", u"8", u"2.5", 0},
  };
  responder.OnMessageBox(u"", IDOK);
  for (const Case& c : cases) {
    const size_t shown = Messages().size();
    CMultiBandSettings bands(nullptr);
    FillBands(bands, 2);
    const INT_PTR result = RunOnce(bands, [&](HWND hwnd) {
      EXPECT_EQ(DialogItemText(hwnd, CMultiBandSettings::kBandLabel), BandLabel(1));
      EXPECT_EQ(DialogItemText(hwnd, CMultiBandSettings::kCountGroup), Text(2283) + u": 2");
      TypeBand(hwnd, c.low, c.high, c.gain);
      Step(hwnd, true);
      EXPECT_EQ(DialogItemText(hwnd, CMultiBandSettings::kBandLabel), BandLabel(c.refusal ? 1 : 2)) << c.refusal;
      if (c.refusal == 0) Click(hwnd, IDOK);
    });
    if (c.refusal != 0) {
      EXPECT_EQ(result, IDCANCEL);
      ASSERT_EQ(Messages().size(), shown + 1);
      EXPECT_EQ(Messages().back(), Text(c.refusal));
      continue;
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Messages().size(), shown);
    EXPECT_DOUBLE_EQ(bands.m_bandLow[0], 4.0);
    EXPECT_DOUBLE_EQ(bands.m_bandHigh[0], 8.0);
    EXPECT_DOUBLE_EQ(bands.m_bandGain[0], 2.5);
    EXPECT_DOUBLE_EQ(bands.m_bandLow[1], 2.0) << "band 2 as given";
  }
}

TEST_F(AlgorithmDialogs, ASingleBandStaysAndReadOnlyUseStoresNothing) {
  CMultiBandSettings single(nullptr);
  FillBands(single, 1);
  EXPECT_EQ(RunOnce(single,
                    [&](HWND hwnd) {
                      TypeBand(hwnd, u"3", u"9", u"2");
                      Step(hwnd, true);
                      Step(hwnd, false);
                      EXPECT_EQ(DialogItemText(hwnd, CMultiBandSettings::kBandLabel), BandLabel(1));
                      Click(hwnd, IDOK);
                    }),
            IDOK);
  EXPECT_DOUBLE_EQ(single.m_bandHigh[0], 9.0) << "OK stores band 1 after its check";

  CMultiBandSettings browsed(nullptr);
  FillBands(browsed, 3);
  browsed.m_bReadOnly = true;
  RunOnce(browsed, [&](HWND hwnd) {
    EXPECT_FALSE(Enabled(hwnd, IDOK));
    TypeBand(hwnd, u"-7", u"0", u"0");  // would be refused, and is never checked
    Step(hwnd, true);
    EXPECT_EQ(DialogItemText(hwnd, CMultiBandSettings::kBandLabel), BandLabel(2));
    EXPECT_EQ(DialogItemText(hwnd, CMultiBandSettings::kLow), u"2");
    Step(hwnd, false);
    EXPECT_EQ(DialogItemText(hwnd, CMultiBandSettings::kLow), u"1") << "nothing typed was stored";
  });
  EXPECT_TRUE(Messages().empty());
}

// Select all fills the chosen location's three rows of flags, in the layout
// of four sites or of two.
TEST_F(AlgorithmDialogs, SelectAllSetsTheFlagsOfTheChosenLocation) {
  struct Case {
    bool twoSites;
    int location;
    std::set<int> flags;
  };
  const Case cases[] = {
      {false, 0, Ranges({{0, 7}, {32, 39}, {64, 73}})},
      {false, 9, Ranges({{144, 151}, {192, 199}, {240, 247}})},
      {true, 1, Ranges({{8, 15}, {24, 31}, {42, 51}})},
      {true, 4, Ranges({{52, 75}})},
  };
  AddVirtual({150});
  StampFiles();
  responder.OnMessageBox(u"", IDOK);  // channel 101 is not in the channel set
  for (const Case& c : cases) {
    ZScoreTwoSiteMode = c.twoSites;
    CNeuroGuideProcessingSettings measures(nullptr, 101);
    EXPECT_EQ(RunOnce(measures,
                      [&](HWND hwnd) {
                        EXPECT_EQ(DialogItemText(hwnd, CNeuroGuideProcessingSettings::kFirstSiteHeader), u"");
                        Click(hwnd, CNeuroGuideProcessingSettings::kFirstLocation + c.location);
                        Click(hwnd, CNeuroGuideProcessingSettings::kSelectAll);
                        Click(hwnd, IDOK);
                      }),
              IDOK);
    EXPECT_EQ(Selected(measures.m_zscoreSelected), c.flags) << c.twoSites << " " << c.location;
    EXPECT_EQ(Messages().back(), Text(1103));
  }
}

// Boxes ticked on one location come back when it is chosen again; the
// two-site layout hides what it does not have and hands back no flag
// beyond its 76; read-only use browses without storing.
TEST_F(AlgorithmDialogs, LocationsKeepTheirBoxesAndTheLayoutBoundsTheFlags) {
  StampFiles();
  const int firstBox = CNeuroGuideProcessingSettings::kRowFirstBox[0];
  const int firstPairBox = CNeuroGuideProcessingSettings::kRowFirstBox[3];
  const int site2 = CNeuroGuideProcessingSettings::kFirstLocation + 1;
  const int pair12 = CNeuroGuideProcessingSettings::kFirstLocation + 4;
  ZScoreTwoSiteMode = true;
  CNeuroGuideProcessingSettings measures(nullptr, 101);
  measures.m_zscoreSelected[200] = 1;
  EXPECT_EQ(RunOnce(measures,
                    [&](HWND hwnd) {
                      EXPECT_FALSE(Visible(hwnd, CNeuroGuideProcessingSettings::kFirstLocation + 2));
                      EXPECT_FALSE(Visible(hwnd, CNeuroGuideProcessingSettings::kFirstLocation + 5));
                      EXPECT_TRUE(Visible(hwnd, pair12));
                      EXPECT_FALSE(Visible(hwnd, firstPairBox)) << "a site shows the power rows";
                      Click(hwnd, firstBox + 3);
                      Click(hwnd, pair12);
                      EXPECT_TRUE(Visible(hwnd, firstPairBox));
                      EXPECT_FALSE(Visible(hwnd, firstBox));
                      Click(hwnd, firstPairBox);
                      Click(hwnd, site2);
                      Click(hwnd, CNeuroGuideProcessingSettings::kFirstLocation);
                      EXPECT_EQ(IsDlgButtonChecked(hwnd, firstBox + 3), BST_CHECKED);
                      Click(hwnd, IDOK);
                    }),
            IDOK);
  EXPECT_EQ(Selected(measures.m_zscoreSelected), (std::set<int>{3, 52}));

  ZScoreTwoSiteMode = false;
  CNeuroGuideProcessingSettings browsed(nullptr, 101);
  browsed.m_bReadOnly = true;
  browsed.m_zscoreSelected[8] = 1;
  RunOnce(browsed, [&](HWND hwnd) {
    for (int id : {int(IDOK), int(CNeuroGuideProcessingSettings::kSelectAll),
                   int(CNeuroGuideProcessingSettings::kClearAll)}) {
      EXPECT_FALSE(Enabled(hwnd, id)) << id;
    }
    Click(hwnd, firstBox);
    Click(hwnd, site2);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, firstBox), BST_CHECKED) << "site 2's first flag";
    Click(hwnd, CNeuroGuideProcessingSettings::kFirstLocation);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, firstBox), BST_UNCHECKED) << "the tick was not stored";
  });
}

// The site headers name each site and the input that carries it, through
// the channel the Z-score processing takes its input from.
TEST_F(AlgorithmDialogs, TheSiteHeadersNameTheInputs) {
  ZScoreTwoSiteMode = true;
  ZScoreSiteNames = {CString(_T("F3")), CString(_T("F4")), CString(), CString()};
  for (const auto& [number, description] : {std::pair{1, _T("left")}, std::pair{2, _T("right")}}) {
    acqtest::AddRow<CRecPhysChan>(setPath, [&, number = number, description = description](CRecPhysChan& r) {
      r.PChannelNumber = short(number);
      r.Description = description;
    });
  }
  acqtest::AddRow<CRecVirtChan>(setPath, [](CRecVirtChan& r) {
    r.VChannelNumber = 102;
    r.AlgorithmID = 57;
    r.Input1 = 1;
    r.Input2 = 2;
  });
  acqtest::AddRow<CRecVirtChan>(setPath, [](CRecVirtChan& r) {
    r.VChannelNumber = 101;
    r.AlgorithmID = 87;
    r.Input1 = 102;
  });
  StampFiles();
  CNeuroGuideProcessingSettings measures(nullptr, 101);
  RunOnce(measures, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CNeuroGuideProcessingSettings::kFirstSiteHeader), Text(2215) + u"1: F3 (left)");
    EXPECT_EQ(DialogItemText(hwnd, CNeuroGuideProcessingSettings::kFirstSiteHeader + 1),
              Text(2215) + u"2: F4 (right)");
    EXPECT_EQ(DialogItemText(hwnd, CNeuroGuideProcessingSettings::kFirstSiteHeader + 2), u"");
  });
  EXPECT_TRUE(Messages().empty());
  ZScoreSiteNames = {};
}

// What the list shows of a block, by algorithm and by how the channel is
// tied.
TEST_F(AlgorithmDialogs, TheListShowsTheSettingsTheAlgorithmHas) {
  struct Case {
    const char* what;
    int algorithm;
    short mode;
    std::function<void(TVirtChannelSettings&)> set;
    std::vector<std::pair<int, std::u16string>> rows;  // label text, value (a number: that text)
  };
  const auto text = [](int number) { return Text(number); };
  const Case cases[] = {
      {"statistics", 78, 0, [](TVirtChannelSettings&) {}, {{2528, text(953)}}},
      {"fed by a constant", 25, CNonEditableSettings::kStatisticsInput, [](TVirtChannelSettings&) {},
       {{2528, text(953)}}},
      {"Butterworth", 20, 0, [](TVirtChannelSettings& b) { b.Order = 4; },
       {{2521, text(239)}, {2523, text(247)}, {2524, u"4"}}},
      {"Chebyshev", 20, 0,
       [](TVirtChannelSettings& b) {
         b.Option = 1;
         b.Ripple = 0.5f;
       },
       {{2521, text(239)}, {2523, text(248)}, {2524, u"0"}, {288, u"0.50"}}},
      {"elliptic", 99, 0,
       [](TVirtChannelSettings& b) {
         b.Option = 2;
         b.Type = 1;
         b.Damping = 40.0f;
       },
       {{2521, text(240)}, {2523, text(249)}, {2524, u"0"}, {288, u"0.00"}, {2525, u"40.00"}}},
      {"random intervals", 64, 0,
       [](TVirtChannelSettings& b) {
         b.Damping = 1.0f;
         b.LowCutoffFrequency = 2.0f;
         b.HighCutoffFrequency = 4.5f;
       },
       {{142, text(1200)}, {2518, text(236)}, {2537, text(2538)}, {2539, text(2540)}, {2542, u"2.00"},
        {2543, u"4.50"}}},
      {"paired random sequence", 64, 0,
       [](TVirtChannelSettings& b) {
         b.Type = 3;
         b.AveragingFactor = 12;
         b.TimePeriod = 1.5f;
         b.Coefficient1 = 0.25f;
         b.Ripple = 1.0f;
         b.Order = 3;
         b.NumberOfFilterCoefficients = 1;
       },
       {{142, text(2536)}, {2518, text(236)}, {2537, u"12"}, {2539, text(218)}, {2541, u"1.50"},
        {2550, u"0.25"}, {2551, u"1.00"}, {2544, text(2540)}, {2548, u"3 : 1"}}},
      {"coherence in seconds", 47, CNonEditableSettings::kSeconds,
       [](TVirtChannelSettings& b) { b.Option = 1; }, {{2518, u"2 " + text(2453)}}},
      {"an IIR band table fed by a constant", 82, CNonEditableSettings::kConstantInput,
       [](TVirtChannelSettings& b) {
         b.Type = 7;
         b.AveragingFactor = 5;
         b.InputMax = 1.0f;
         b.OutputMax = 25.0f;
       },
       {{2522, text(1520) + u". " + text(241)}, {2523, text(247)}, {2524, u"0"}, {2283, u"5"},
        {2527, std::u16string(GetAlgorithmName(25).GetString())}, {2528, text(953)}}},
      {"no settings to show", 1, 0, [](TVirtChannelSettings&) {}, {}},
  };
  for (const Case& c : cases) {
    TVirtChannelSettings block = NewVirtChannelSettings();
    c.set(block);
    CNonEditableSettings list(nullptr);
    list.m_settings = block;
    list.m_nAlgorithm = c.algorithm;
    list.m_nDisplayMode = c.mode;
    RunOnce(list, [&](HWND hwnd) {
      ASSERT_EQ(SendDlgItemMessage(hwnd, CNonEditableSettings::kList, LVM_GETITEMCOUNT, 0, 0), LRESULT(c.rows.size()))
          << c.what;
      for (size_t row = 0; row < c.rows.size(); ++row) {
        EXPECT_EQ(RowText(hwnd, CNonEditableSettings::kList, int(row), 0), Text(c.rows[row].first)) << c.what;
        EXPECT_EQ(RowText(hwnd, CNonEditableSettings::kList, int(row), 1), c.rows[row].second) << c.what;
      }
      Click(hwnd, IDOK);
    });
  }
}

// Stale rows never stay: the settings list is drawn anew at once as it
// scrolls.
TEST_F(AlgorithmDialogs, TheSettingsListIsRedrawnAtOnceAsItScrolls) {
  CNonEditableSettings list(nullptr);
  list.m_nAlgorithm = 64;
  list.m_settings.Type = 3;
  RunOnce(list, [&](HWND hwnd) {
    HWND rows = ::GetDlgItem(hwnd, CNonEditableSettings::kList);
    RECT client{};
    ::GetClientRect(rows, &client);
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(rows, rows, POINT{client.right / 2, client.bottom - 4}));
    Click(hwnd, IDOK);
  });
}

// The editor opens the list over the running set's block: in seconds for a
// coherence channel, the statistics option alone for statistics fed by a
// constant; a channel without settings opens nothing.
TEST_F(AlgorithmDialogs, TheEditorListsTheRunningBlock) {
  Channel coherence{101, 47, 13};
  coherence.block.Option = 1;
  Add(coherence);
  Channel statistics{102, 25, 3};
  Add(statistics);  // its second input is a constant (0): connection 8
  Add({103, 1, 0});
  std::vector<std::pair<short, std::u16string>> opened;
  responder.OnDialog(CNonEditableSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    opened.emplace_back(short(SendDlgItemMessage(hwnd, CNonEditableSettings::kList, LVM_GETITEMCOUNT, 0, 0)),
                        RowText(hwnd, CNonEditableSettings::kList, 0, 1));
    return IDOK;
  });
  Run([&](HWND hwnd) {
    for (int row : {0, 1, 2}) {
      ClickRow(hwnd, CVCSettings::kList, row);
      ClickButton(hwnd, CVCSettings::kNonEditable);
    }
  });
  const std::vector<std::pair<short, std::u16string>> expected{{1, u"2 " + Text(2453)}, {1, Text(953)}};
  EXPECT_EQ(opened, expected);
}

// The band table's dialog starts from the channel's band count; OK marks
// the editor changed and lets it write the running set's bands into the
// bands the channel-set file has; Cancel changes nothing; recorded
// changes in review make it read-only.
TEST_F(AlgorithmDialogs, BandTablesReachTheChannelSetFile) {
  Channel multiBand{101, 82, 18};
  multiBand.block.AveragingFactor = 3;
  for (int i = 0; i < 3; ++i) {
    multiBand.block.BandLCF[i] = 4.0f * float(i + 1);
    multiBand.block.BandHCF[i] = 4.0f * float(i + 2);
    multiBand.block.BandGain[i] = 0.5f;
  }
  Add(multiBand);
  for (int band : {1, 2}) AddBand(setPath, 101, 82, band, 1.0f, 2.0f, 1.0f, false);
  set.mode = acq::kModeStored;
  struct Case {
    bool recordedChanges;
    INT_PTR answer;
    bool readOnly, saved;
  };
  const Case cases[] = {{false, IDCANCEL, false, false}, {true, IDCANCEL, true, false}, {false, IDOK, false, true}};
  for (const Case& c : cases) {
    g_bODMultiSetting = c.recordedChanges;
    bool readOnly = false;
    std::u16string count;
    responder.OnDialog(
        CMultiBandSettings::IDD,
        [&](HWND bands) -> win32::ModalAnswer {
          readOnly = !Enabled(bands, IDOK);
          count = DialogItemText(bands, CMultiBandSettings::kCountGroup);
          return c.answer;
        },
        1);
    bool offered = false;
    Run([&](HWND hwnd) {
      ClickRow(hwnd, CVCSettings::kList, 0);
      ClickButton(hwnd, CVCSettings::kAlgorithmSettings);
      offered = Enabled(hwnd, CVCSettings::kSaveOriginal);
      Click(hwnd, CVCSettings::kSaveOriginal);
    });
    EXPECT_EQ(count, Text(2283) + u": 3");
    EXPECT_EQ(readOnly, c.readOnly);
    EXPECT_EQ(offered, c.saved);
    EXPECT_EQ(dialog->m_bSettingsChanged, c.saved);
    dialog.reset();
  }
  const auto rows = BandRows(101);
  ASSERT_EQ(rows.size(), 2u) << "a band the file lacks is not added";
  EXPECT_EQ(rows.at(1), std::make_tuple(4.0f, 8.0f, 0.5f, 82, false));
  EXPECT_EQ(rows.at(2), std::make_tuple(8.0f, 12.0f, 0.5f, 82, false));
}

// A Z-score channel's rows follow the running set's measures: a row per
// selected measure, none for the others, none beyond 76 in the two-site
// layout.
TEST_F(AlgorithmDialogs, ZScoreMeasuresBecomeTheChannelsBandRows) {
  responder.OnMessageBox(u"", IDOK);  // the channel's inputs are not named
  responder.OnDialog(CNeuroGuideProcessingSettings::IDD, IDOK);
  struct Case {
    bool twoSites;
    std::set<int> rows;
  };
  const Case cases[] = {{false, {1, 3, 100}}, {true, {1, 3}}};
  set.mode = acq::kModeStored;
  for (int number : {101, 102}) {
    Channel zscore{number, 87, 19};
    for (int measure : {1, 3, 100}) zscore.block.OptionSelection[measure - 1] = 1;
    Add(zscore);
    for (int band : {1, 2, 80}) AddBand(setPath, number, 0, band, 0.0f, 0.0f, 3.0f, false);
  }
  int number = 101;
  for (const Case& c : cases) {
    ZScoreTwoSiteMode = c.twoSites;
    Run([&](HWND hwnd) {
      ClickRow(hwnd, CVCSettings::kList, number - 101);
      ClickButton(hwnd, CVCSettings::kAlgorithmSettings);
      Click(hwnd, CVCSettings::kSaveOriginal);
    });
    dialog.reset();
    const auto rows = BandRows(number);
    std::set<int> bands;
    for (const auto& [band, row] : rows) {
      bands.insert(band);
      EXPECT_EQ(row, std::make_tuple(0.0f, 0.0f, 1.0f, 87, true)) << band;
    }
    EXPECT_EQ(bands, c.rows) << c.twoSites;
    ++number;
  }
}

}  // namespace
