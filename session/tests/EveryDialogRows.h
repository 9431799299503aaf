// The program's dialogs, one row each, as the tests that walk every dialog
// make them: the dialog, for the window, instrument and channel set of a
// session fixture, and the help topic it answers F1 with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "DialogTextFit.h"
#include "ProbeInstrument.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "acquisition/CDBChannelSet.h"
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
#include "session/CClientDataDlg.h"
#include "session/CClientHistory.h"
#include "session/CGlobalPreferences.h"
#include "session/CImpedanceChecking.h"
#include "session/CSaveSession.h"
#include "session/CSessionNotes.h"
#include "session/CTessalyDownloading.h"
#include "win32/Responder.h"

namespace everydialog {

// What a row makes: the dialog, for the window and the instrument of the
// fixture.
struct DialogRow {
  const char* name;
  std::function<std::unique_ptr<CDialog>(CMainFrame&, CInstrument&, CChannelSet&)> make;
  UINT templateId;
  DWORD context;
  // A modeless window that deletes its object once its window is gone.
  bool deletesItself = false;
  // How the window is made when not from its template alone (a modeless
  // window that sets its texts after its creation).
  std::function<bool(CDialog&, CMainFrame&)> open;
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

inline const DialogRow kDialogs[] = {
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
    {"client record",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) { return std::make_unique<CClientDataDlg>(true, 0, &frame); },
     CClientDataDlg::IDD, 7},
    Parented<CClientHistory>("client history", 20),
    Parented<CTessalyDownloading>("wearable recorder download", 21),
};

// Opens the row's dialog over the session window: by its own opener, else
// from its template.
inline bool OpenRow(const DialogRow& row, CDialog& dialog, CMainFrame& frame) {
  return row.open ? row.open(dialog, frame) : dialog.Create(row.templateId, &frame) != FALSE;
}

// Failure messages name the row, not its bytes.
inline void PrintTo(const DialogRow& row, std::ostream* out) { *out << row.name; }

// A row's name as a test name.
inline std::string RowName(const ::testing::TestParamInfo<DialogRow>& info) {
  return textfit::TestName(info.param.name);
}

// A session window with a probe instrument, for the rows to be made for.
class DialogFixture : public ::testing::TestWithParam<DialogRow> {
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

}  // namespace everydialog
