// The fit test of the windows a running or reviewed session fills: every
// form of the statistics dialog (live and in review, of a script session
// and of an open-display one) over a script, its working copy and the
// statistics of its activities; the connected-channels window with the
// texts its openers give it, from the instruments and from the session
// window's warnings; the dialogs over the channel set's inputs (zeroing,
// the removed offset, impedances), the session's sensor locations and a
// conditional step's thresholds; and the windows an instrument or the
// session window opens with what it hands in (the evoked-potential
// settings, the event colours, the step control, the favourites editor).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "DialogTextFit.h"
#include "EveryDialogRows.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/StatisticItems.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CSelectColors.h"
#include "dialogs/CSessionSensorLocations.h"
#include "dialogs/CTesting.h"
#include "dialogs/CVCRControl.h"
#include "dialogs/CZeroCheck.h"
#include "db/ChannelSetRecords.h"
#include "instruments/CEPInstrument.h"
#include "instruments/CEPSettings.h"
#include "instruments/CShowConnectedChannels.h"
#include "library/CFavouritesEditor.h"
#include "review/CShowStatistics.h"
#include "scripts/CStepConditionThresholds.h"
#include "scripts/IScriptWindow.h"
#include "scripts/ScriptTables.h"
#include "session/CImpedanceChecking.h"
#include "testsupport/DatabaseRows.h"
#include "win32/DialogState.h"

namespace dialogtextfitsession {

namespace fs = std::filesystem;
using everydialog::DialogRow;

// An owner of the step control that steps nowhere.
struct QuietSteps : StepControlled {
  void ShowStep(int) override {}
  void OnStepControlClosed() override {}
};

// What the rows show: the open-display session's one list of statistics
// and a script session's lists by activity, a conditional step, the owner
// of the step control and the evoked-potential instrument of the settings.
struct SessionSources {
  CStatisticItemList openDisplay;
  TRunStatisticLists activities{};
  CADODatabase stepFile;
  CRecStep step{&stepFile};
  QuietSteps steps;
  std::unique_ptr<CEPInstrument> evoked;
};

SessionSources* g_sources = nullptr;

DialogRow Statistics(const char* name, bool script, bool review, int16_t activity) {
  return {name,
          [=](CMainFrame& frame, CInstrument&, CChannelSet& set) -> std::unique_ptr<CDialog> {
            return std::make_unique<CShowStatistics>(&frame, script ? nullptr : &g_sources->openDisplay,
                                                     script ? g_sources->activities.data() : nullptr, script,
                                                     review, activity, &set);
          },
          CShowStatistics::IDD, 0};
}

// The instrument's form, at its menu point or centred.
DialogRow Connections(const char* name, std::function<CString(CInstrument&)> text, bool centre = false) {
  return {name,
          [=](CMainFrame& frame, CInstrument& instrument, CChannelSet&) -> std::unique_ptr<CDialog> {
            auto window = std::make_unique<CShowConnectedChannels>(&frame, &instrument, text(instrument));
            window->Centre = centre;
            return window;
          },
          CShowConnectedChannels::IDD, 0, true};
}

// The session window's form, with the caption of its warning.
DialogRow Warning(const char* name, std::function<CString()> text, int caption) {
  return {name,
          [=](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
            return std::make_unique<CShowConnectedChannels>(&frame, text(), LoadLangString(caption), [] {});
          },
          CShowConnectedChannels::IDD, 0, true};
}

// A dialog made over the session window alone.
template <class Dialog, class... Args>
DialogRow Over(const char* name, Args... args) {
  return {name,
          [=](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
            return std::make_unique<Dialog>(&frame, args...);
          },
          Dialog::IDD, 0};
}

// The evoked-potential settings of the protocol that shows all four slots,
// each with a tone and two alternating pictures.
std::unique_ptr<CDialog> EvokedPotentialSettings(CMainFrame& frame) {
  g_sources->evoked = std::make_unique<CEPInstrument>(&frame);
  EPSettings& settings = g_sources->evoked->m_settings;
  settings.protocolType = kEPDualGoNoGo;
  settings.focusPicture = u"Cruz de fijación.bmp";
  for (EPSlotSettings& slot : settings.slots) {
    slot.stimType = 2;
    slot.audioType = 3;
    slot.toneFrequency = 1000.0f;
    slot.audioDuration = 0.25f;
    slot.visualOption = 1;
    slot.pictures = {u"Círculo rojo.bmp", u"Cuadrado azul.bmp"};
    slot.pictureDuration = 0.5f;
  }
  return std::make_unique<CEPSettings>(kEPDualGoNoGo, g_sources->evoked.get());
}

// Live, a script session shows the activities up to the one just ended
// (slot 2 here), in review all of them. The connected-channels texts are
// those the instruments and the session window give: the longest ones
// come from the language library.
const DialogRow kSessionDialogs[] = {
    Statistics("live statistics of a script session", true, false, 2),
    Statistics("statistics of a script session in review", true, true, -1),
    Statistics("live statistics of an open-display session", false, false, 0),
    Statistics("statistics of an open-display session in review", false, true, -1),
    Connections("connected channel",
                [](CInstrument& instrument) {
                  return instrument.ChannelConnectionText(1, u" Temperatura de la mano izquierda", 0, -1);
                }),
    Connections("connected instrument",
                [](CInstrument&) { return CInstrument::InstrumentConnectionText(u"Gráfico de barras del EMG"); }),
    Connections("no connection",
                [](CInstrument& instrument) { return instrument.ChannelConnectionText(0, u"", 0, -1); }),
    Connections("stimulus instrument stopped", [](CInstrument&) { return LoadLangString(1423); }),
    Connections("another flash movie", [](CInstrument&) { return LoadLangString(1428); }, true),
    Warning("data error", [] { return LoadLangString(835) + u"\n"; }, 504),
    Warning("processor load", [] { return LoadLangString(847); }, 429),
    Over<CZeroCheck>("zero check of the inputs"),
    Over<CTesting>("removed offset of the inputs"),
    {"impedances of the inputs",
     [](CMainFrame& frame, CInstrument&, CChannelSet& set) -> std::unique_ptr<CDialog> {
       return std::make_unique<CImpedanceChecking>(&frame, set);
     },
     CImpedanceChecking::IDD, 0},
    {"sensor locations of the session",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
       return std::make_unique<CSessionSensorLocations>(&frame, [] {});
     },
     CSessionSensorLocations::IDD, 0, true,
     [](CDialog& dialog, CMainFrame&) { return static_cast<CSessionSensorLocations&>(dialog).CreateAndFill(); }},
    {"step condition thresholds",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
       return std::make_unique<CStepConditionThresholds>(&g_sources->step, &frame);
     },
     CStepConditionThresholds::IDD, 0},
    {"evoked potential settings",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return EvokedPotentialSettings(frame); }, CEPSettings::IDD,
     0},
    Over<CSelectColors>("event colour", nullptr, CSelectColors::kEventEnded),
    Over<CSelectColors>("sync event colours", nullptr, 0),
    {"step control",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
       return std::make_unique<CVCRControl>(&frame, &g_sources->steps, 1, 10, 2);
     },
     CVCRControl::IDD, 0, true, [](CDialog& dialog, CMainFrame&) { return static_cast<CVCRControl&>(dialog).Create(); }},
    Over<CFavouritesEditor>("favourites editor", CFavouritesEditor::SaveDialogRunner{}),
};

CString CopyTemplate(const char* name, const fs::path& target) {
  fs::create_directories(target.parent_path());
  fs::copy_file(sessiontest::AppFolder() / name, target, fs::copy_options::overwrite_existing);
  return sessiontest::SuitePath(target);
}

class DialogTextFitOfSession : public everydialog::DialogFixture {
 protected:
  void SetUp() override {
    everydialog::DialogFixture::SetUp();
    const CString channelSet = CopyTemplate("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / "set.chs");
    ASSERT_NO_FATAL_FAILURE(MakeInputs(channelSet));
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, channelSet, true));
    Program().m_strCurrentChannelSetFile = u"set.chs";
    ASSERT_NO_FATAL_FAILURE(MakeScript());
    ASSERT_NO_FATAL_FAILURE(MakeOpenDisplayStatistics());
    MakeConditionalStep();
    sessiontest::OpenClientDatabaseWith(0, u"Vidal");
    g_sources = &sources;
  }
  void TearDown() override {
    g_sources = nullptr;
    sources.evoked.reset();
    FreeStatisticItemLists(sources.activities);
    DeleteStatisticItemList(&sources.openDisplay);
    Program().m_dbClients.Close();
    Program().m_strCurrentChannelSetFile.Empty();
    Program().m_strCurrentScriptFile.Empty();
    everydialog::DialogFixture::TearDown();
  }

  // The script "s.prt" of three activities and its two statistics, and the
  // working copy with the activities' and their steps' descriptions; each
  // of the first three slots holds both statistics of step 1.
  void MakeScript() {
    const CString script = CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / "s.prt");
    Program().m_strCurrentScriptFile = u"s.prt";
    fixture::AddRow<CRecProtocol>(script, [](CRecProtocol& r) { r.NumberOfActivities = 3; }, false);
    for (const auto& statistic : {std::pair{7, u"Media del EMG"}, {8, u"Pico del EMG"}})
      fixture::AddRow<CRecStatistic>(script, [&statistic](CRecStatistic& r) {
        r.StatisticID = statistic.first;
        r.ChannelDescription = statistic.second;
      }, false);
    const CString working = CopyTemplate("Protocol.emp", sessiontest::DataRoot() / "Protocol.dat");
    for (short number : {1, 2, 3}) {
      fixture::AddRow<CRecActivityCycles>(working, [number](CRecActivityCycles& r) {
        r.ActivityNumber = number;
        r.ActivityDescription = u"Relajación";
        r.ActivityDuration = 60.0f;
      });
      fixture::AddRow<CRecStepDurations>(working, [number](CRecStepDurations& r) {
        r.ActivityNumber = number;
        r.StepNumber = 1;
        r.StepDescription = u"Respiración";
      });
    }
    ASSERT_TRUE(WriteScriptTrailer(TScriptFileInfo{}, script, true));
    ASSERT_TRUE(WriteSessionFileTrailer(working, true, true));
    for (size_t slot = 0; slot < 3; ++slot) {
      sources.activities[slot] = new CStatisticItemList;
      for (int statistic : {7, 8})
        sources.activities[slot]->AddTail(new TStatisticItem{.step = 1, .statisticId = statistic, .value = 2.5f});
    }
  }

  // An input of each kind the device dialogs test (EMG zeroed, one with a
  // removable offset and impedances, an EEG with impedances) and the
  // virtual channel 101.
  void MakeInputs(const CString& channelSet) {
    const struct {
      short number;
      short sensor;
      const char16_t* description;
    } inputs[] = {{1, 1, u"EMG del trapecio izquierdo"}, {2, 19, u"EMG del trapecio derecho"},
                  {3, 12, u"EEG frontal izquierdo"}};
    for (const auto& input : inputs)
      fixture::AddRow<CRecPhysChan>(channelSet, [&input](CRecPhysChan& r) {
        r.PChannelNumber = input.number;
        r.EncoderNumber = 1;
        r.EncoderChannel = CString(char16_t(u'A' + input.number - 1));
        r.SensorType = input.sensor;
        r.Description = input.description;
      });
    fixture::AddRow<CRecVirtChan>(channelSet, [](CRecVirtChan& r) {
      r.VChannelNumber = 101;
      r.Description = u"Alfa";
    });
  }

  // A step of three conditions on two inputs and the virtual channel, with
  // the longest words that join and compare them.
  void MakeConditionalStep() {
    CRecStep& step = sources.step;
    step.BooleanOperator1 = kOpNot;
    step.Condition1Channel = 1;
    step.Condition1 = 3;
    step.BooleanOperator2 = kOpAndNot;
    step.Condition2Channel = 101;
    step.Condition2 = 0;
    step.BooleanOperator3 = kOpOrNot;
    step.Condition3Channel = 2;
    step.Condition3 = 1;
    step.JumpToActivity = 2;
  }

  // The open display's statistic of virtual channel 101, live and in
  // review, and its one result; the sensor locations stored for the
  // session's first two inputs.
  void MakeOpenDisplayStatistics() {
    const CString settings = CopyTemplate("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
    for (const auto& sensor : {std::pair{1, u"Trapecio superior izquierdo"}, {2, u"Trapecio superior derecho"}})
      fixture::AddRow<CRecSensorLocations>(settings, [&sensor](CRecSensorLocations& r) {
        r.PChannelNumber = static_cast<short>(sensor.first);
        r.Location = sensor.second;
      });
    for (BOOL review : {FALSE, TRUE})
      fixture::AddRow<CRecODStatistics>(settings, [review](CRecODStatistics& r) {
        r.VirtualChannelNumber = 101;
        r.ChannelDescription = u"Alfa";
        r.Review = review;
      }, true);
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
    sources.openDisplay.AddTail(new TStatisticItem{.channel = 101, .value = 4.0f});
  }

  SessionSources sources;
};

// Each of these windows shows what it was given: none may end as it opens.
TEST_P(DialogTextFitOfSession, EveryTextShowsWhole) {
  const DialogRow& row = GetParam();
  std::unique_ptr<CDialog> dialog = row.make(*frame, *instrument, set);
  ASSERT_TRUE(everydialog::OpenRow(row, *dialog, *frame)) << "the dialog did not open";
  const bool ended = win32::DialogStateOf(dialog->m_hWnd)->ended;
  const std::string clipped = textfit::ClippedTexts(dialog->m_hWnd, row.name);
  // A title bar without a title leaves the window unnamed.
  const bool unnamed = (dialog->GetStyle() & WS_CAPTION) == WS_CAPTION && dialog->GetWindowTextLength() == 0;
  dialog->DestroyWindow();
  if (row.deletesItself) (void)dialog.release();
  EXPECT_FALSE(ended) << "the window ended as it opened";
  EXPECT_FALSE(unnamed) << "the window's title bar shows no title";
  EXPECT_TRUE(clipped.empty()) << "texts that do not fit their controls:" << clipped;
}

INSTANTIATE_TEST_SUITE_P(EveryDialogOfSession, DialogTextFitOfSession, ::testing::ValuesIn(kSessionDialogs),
                         everydialog::RowName);

}  // namespace dialogtextfitsession
