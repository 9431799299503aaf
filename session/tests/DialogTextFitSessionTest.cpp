// The fit test of the windows a running or reviewed session fills: every
// form of the statistics dialog (live and in review, of a script session
// and of an open-display one) over a script, its working copy and the
// statistics of its activities; and the connected-channels window with the
// texts its openers give it, from the instruments and from the session
// window's warnings.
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
#include "instruments/CShowConnectedChannels.h"
#include "review/CShowStatistics.h"
#include "scripts/IScriptWindow.h"
#include "testsupport/DatabaseRows.h"
#include "win32/DialogState.h"

namespace dialogtextfitsession {

namespace fs = std::filesystem;
using everydialog::DialogRow;

// Every list of statistics the rows show: the open-display session's one
// list and a script session's lists by activity.
struct StatisticSources {
  CStatisticItemList openDisplay;
  TRunStatisticLists activities{};
};

StatisticSources* g_statistics = nullptr;

DialogRow Statistics(const char* name, bool script, bool review, int16_t activity) {
  return {name,
          [=](CMainFrame& frame, CInstrument&, CChannelSet& set) -> std::unique_ptr<CDialog> {
            return std::make_unique<CShowStatistics>(&frame, script ? nullptr : &g_statistics->openDisplay,
                                                     script ? g_statistics->activities.data() : nullptr, script,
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
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, channelSet, true));
    Program().m_strCurrentChannelSetFile = u"set.chs";
    ASSERT_NO_FATAL_FAILURE(MakeScript());
    ASSERT_NO_FATAL_FAILURE(MakeOpenDisplayStatistics());
    sessiontest::OpenClientDatabaseWith(0, u"Vidal");
    g_statistics = &sources;
  }
  void TearDown() override {
    g_statistics = nullptr;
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
    for (auto [id, description] : {std::pair{7, u"Media del EMG"}, {8, u"Pico del EMG"}})
      fixture::AddRow<CRecStatistic>(script, [id, description](CRecStatistic& r) {
        r.StatisticID = id;
        r.ChannelDescription = description;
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

  // The open display's statistic of virtual channel 101, live and in
  // review, and its one result.
  void MakeOpenDisplayStatistics() {
    const CString settings = CopyTemplate("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
    for (BOOL review : {FALSE, TRUE})
      fixture::AddRow<CRecODStatistics>(settings, [review](CRecODStatistics& r) {
        r.VirtualChannelNumber = 101;
        r.ChannelDescription = u"Alfa";
        r.Review = review;
      }, true);
    ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
    sources.openDisplay.AddTail(new TStatisticItem{.channel = 101, .value = 4.0f});
  }

  StatisticSources sources;
};

// Each of these windows shows what it was given: none may end as it opens.
TEST_P(DialogTextFitOfSession, EveryTextShowsWhole) {
  const DialogRow& row = GetParam();
  std::unique_ptr<CDialog> dialog = row.make(*frame, *instrument, set);
  ASSERT_TRUE(dialog->Create(row.templateId, frame)) << "the dialog did not open";
  const bool ended = win32::DialogStateOf(dialog->m_hWnd)->ended;
  const std::string clipped = textfit::ClippedTexts(dialog->m_hWnd, row.name);
  dialog->DestroyWindow();
  if (row.deletesItself) (void)dialog.release();
  EXPECT_FALSE(ended) << "the window ended as it opened";
  EXPECT_TRUE(clipped.empty()) << "texts that do not fit their controls:" << clipped;
}

INSTANTIATE_TEST_SUITE_P(EveryDialogOfSession, DialogTextFitOfSession, ::testing::ValuesIn(kSessionDialogs),
                         everydialog::RowName);

}  // namespace dialogtextfitsession
