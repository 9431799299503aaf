// F1 in the program's dialogs: each dialog that has a help topic of its own
// opens the help file at that topic when F1 is pressed on one of its
// windows. One row per dialog, so that a dialog which loses its answer (or
// answers with another dialog's topic) is caught.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>

#include "HelpKeys.h"
#include "ProbeInstrument.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/CAudioStimSet.h"
#include "dialogs/CBatteryLevel.h"
#include "dialogs/CCalculateConstants.h"
#include "dialogs/CCheckEncoderType.h"
#include "dialogs/CPhysChannelConfig.h"
#include "dialogs/CTesting.h"
#include "dialogs/CThreshDependantAnimation.h"
#include "export/CExcelExportOptions.h"
#include "instruments/CBinauralBeatSettings.h"
#include "instruments/CCDSettings.h"
#include "instruments/CGenToneSettings.h"
#include "instruments/CLinkSettings.h"
#include "instruments/CMovieInstrument.h"
#include "instruments/CMovieSettings.h"
#include "instruments/CSoundFileSelect.h"
#include "instruments/CSoundSelect.h"
#include "instruments/CThresholdSettings.h"
#include "media/CChapterdlg.h"
#include "review/CSegmentTime.h"
#include "session/CGlobalPreferences.h"
#include "session/CImpedanceChecking.h"
#include "session/CSaveSession.h"
#include "session/CSessionNotes.h"
#include "win32/Responder.h"

namespace dialoghelpcontexts {

using testsupport::HelpRequests;
using testsupport::PressF1;

// What a row makes: the dialog, for the window and the instrument of the
// fixture.
struct DialogRow {
  const char* name;
  std::function<std::unique_ptr<CDialog>(CMainFrame&, CInstrument&, CChannelSet&)> make;
  UINT templateId;
  DWORD context;
};

template <class Dialog>
DialogRow Parented(const char* name, DWORD context) {
  return {name, [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<Dialog>(&frame); },
          Dialog::IDD, context};
}

template <class Dialog>
DialogRow ForInstrument(const char* name, DWORD context) {
  return {name, [](CMainFrame&, CInstrument& instrument, CChannelSet&) { return std::make_unique<Dialog>(&instrument); },
          Dialog::IDD, context};
}

const DialogRow kDialogs[] = {
    Parented<CBatteryLevel>("battery level", 35),
    Parented<CCalculateConstants>("calculate constants", 72),
    {"encoder type check",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CCheckEncoderType>(0, &frame); },
     CCheckEncoderType::IDD, 124},
    Parented<CChapterdlg>("DVD chapter", 98),
    Parented<CAudioStimSet>("audio stimulus set", 208),
    Parented<CThreshDependantAnimation>("threshold-dependent animation", 130),
    Parented<CPhysChannelConfig>("physical channel check", 44),
    Parented<CTesting>("removable offset test", 88),
    Parented<CBinauralBeatSettings>("binaural beat", 133),
    Parented<CCDSettings>("audio CD", 134),
    Parented<CGenToneSettings>("generated tone", 207),
    {"sound file chooser",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSoundFileSelect>(false, &frame); },
     CSoundFileSelect::IDD, 135},
    {"sound feedback",
     [](CMainFrame& frame, CInstrument& instrument, CChannelSet&) {
       return std::make_unique<CSoundSelect>(&instrument, &frame);
     },
     CSoundSelect::IDD, 132},
    ForInstrument<CThresholdSettings>("threshold and damping", 131),
    ForInstrument<CLinkSettings>("instrument link", 106),
    {"movie settings",
     [](CMainFrame&, CInstrument&, CChannelSet&) { return std::make_unique<CMovieSettings>(nullptr, MovieActions{}); },
     CMovieSettings::IDD, 123},
    Parented<CSegmentTime>("segment time", 76),
    {"spreadsheet export options",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CExcelExportOptions>(false, &frame); },
     CExcelExportOptions::IDD, 129},
    {"save session",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CSaveSession>(0, &frame); },
     CSaveSession::IDD, 59},
    Parented<CSessionNotes>("session notes", 32),
    {"preferences",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CGlobalPreferences>(0, &frame); },
     CGlobalPreferences::IDD, 217},
    {"impedance check",
     [](CMainFrame& frame, CInstrument&, CChannelSet& set) {
       return std::make_unique<CImpedanceChecking>(&frame, set);
     },
     CImpedanceChecking::IDD, 12},
};

class DialogHelpContexts : public ::testing::TestWithParam<DialogRow> {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    responder.OnMessageBox(u"", IDOK);
    frame = NewSessionWindow(kSessionLive, true);
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    instrument = new CProbeInstrument(frame, 2, {1});
    instrument->CreateProbeWindow(frame);
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
  }

  win32::ScriptedResponder responder;
  CDBChannelSet set;
  BoundChannelSet bound{set};
  CMainFrame* frame = nullptr;
  CProbeInstrument* instrument = nullptr;
};

TEST_P(DialogHelpContexts, F1OpensTheDialogsTopic) {
  const DialogRow& row = GetParam();
  std::unique_ptr<CDialog> dialog = row.make(*frame, *instrument, set);
  HelpRequests help;
  // Opened as a modeless window: a dialog whose start needs more than the
  // fixture gives (and ends itself) still has its window to ask help of.
  ASSERT_TRUE(dialog->Create(row.templateId, frame)) << "the dialog did not open";
  dialog->ShowWindow(SW_SHOW);
  HWND first = ::GetNextDlgTabItem(dialog->m_hWnd, nullptr, FALSE);
  ::SetFocus(first ? first : dialog->m_hWnd);
  PressF1(dialog->m_hWnd, dialog->m_hWnd, [&help] { return !help.seen.empty(); });
  dialog->DestroyWindow();
  ASSERT_EQ(help.seen.size(), 1u) << "F1 opened no help";
  EXPECT_EQ(help.seen[0].command, static_cast<UINT>(HH_HELP_CONTEXT));
  EXPECT_EQ(help.seen[0].data, row.context);
  EXPECT_EQ(help.seen[0].file, std::u16string(g_strHelpFilePath.GetString()));
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogHelpContexts, ::testing::ValuesIn(kDialogs), [](const auto& info) {
  std::string name;
  bool upper = true;
  for (const char* c = info.param.name; *c; ++c) {
    if (*c == ' ' || *c == '-') {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    upper = false;
  }
  return name;
});

}  // namespace dialoghelpcontexts
