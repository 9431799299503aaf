// The fit test of the dialogs that work on records or owners of their own:
// the settings editors of an instrument, the pacers' settings, the general
// constants of a channel set, the camera and codec choices.
// Each row's dialog is made over what the fixture builds for it and its
// texts measured as they draw.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DialogTextFit.h"
#include "EveryDialogRows.h"
#include "RenderEngine/CCameraPreview.h"
#include "RenderEngine/CSelectCodecDlg.h"
#include "RenderEngine/tests/MediaClip.h"
#include "datafiles/RecordLoops.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CEditGC.h"
#include "dialogs/CFilterFrequency.h"
#include "dialogs/CSettingsEditor.h"
#include "dialogs/CVCConstant.h"
#include "instruments/CBBPacerInstrument.h"
#include "instruments/CBBPacerSettings.h"
#include "instruments/CBBPacerSettingsCh.h"
#include "instruments/CPacerInstrument.h"
#include "instruments/CPacerSettings.h"
#include "reports/CSetPreDefinedLabels.h"
#include "session/CClientSearch.h"
#include "session/EventLabelsDatabase.h"
#include "testsupport/DatabaseRows.h"
#include "win32/DialogState.h"

namespace dialogtextfitrecords {

namespace fs = std::filesystem;
using everydialog::DialogRow;

// A settings instrument's side of its editors: nothing to store.
struct QuietEditorOwner : ISettingsEditorOwner {
  void ClearEditorDialog() override {}
  int GetChannelNumber() override { return 1; }
  void SetValues(float, float) override {}
};

// A client list's side of its search box: a list nothing is typed into.
struct QuietSearchOwner : IClientSearchOwner {
  CListCtrl& ClientList() override { return list; }
  void ClientSearchClosed() override {}
  CListCtrl list;
};

// What the rows' dialogs work on, built once per test.
struct Sources {
  QuietEditorOwner editorOwner;
  CADODatabase channelSetFile;
  std::unique_ptr<CRecGeneralConstant> constants;
  QuietSearchOwner searchOwner;
  CADODatabase labelsFile;
  std::unique_ptr<CRecPreDefinedLabels> labels;
  int32_t showLabelList = 1;
  std::vector<qz::Capture_device> cameras;
};

Sources* g_sources = nullptr;

// A dialog that keeps the object it was made for (an instrument here) as
// long as it lives: the object is made first, then the dialog over it.
template <class Owned>
struct Keeps {
  std::unique_ptr<Owned> kept;
};

template <class Dialog, class Owned>
class DialogOver : private Keeps<Owned>, public Dialog {
 public:
  template <class... Args>
  explicit DialogOver(std::unique_ptr<Owned> owned, Args&&... args)
      : Keeps<Owned>{std::move(owned)}, Dialog(this->kept.get(), std::forward<Args>(args)...) {}
};

template <class Dialog, class Instrument, class... Args>
DialogRow ForOwnInstrument(const char* name, Args... args) {
  return {name,
          [=](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
            return std::make_unique<DialogOver<Dialog, Instrument>>(std::make_unique<Instrument>(&frame), args...);
          },
          Dialog::IDD, 0};
}

template <class Editor>
DialogRow SettingsEditor(const char* name, int kind) {
  return {name,
          [kind](CMainFrame&, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
            return std::make_unique<Editor>(&g_sources->editorOwner, kind);
          },
          Editor::IDD, 0, true};
}

const DialogRow kRecordDialogs[] = {
    SettingsEditor<CFilterFrequency>("one cut-off frequency", 0),
    SettingsEditor<CFilterFrequency>("two cut-off frequencies", 2),
    SettingsEditor<CVCConstant>("one constant", CVCConstant::kSingle),
    SettingsEditor<CVCConstant>("two thresholds", CVCConstant::kThresholds),
    SettingsEditor<CVCConstant>("two coefficients", CVCConstant::kCoefficients),
    ForOwnInstrument<CPacerSettings, CPacerInstrument>("pacer settings"),
    ForOwnInstrument<CBBPacerSettings, CBBPacerInstrument>("breathing pacer settings"),
    ForOwnInstrument<CBBPacerSettingsCh, CBBPacerInstrument>("breathing pacer channel settings", true),
    {"general constants",
     [](CMainFrame& frame, CInstrument&, CChannelSet& set) -> std::unique_ptr<CDialog> {
       auto dialog = std::make_unique<CEditGC>(g_sources->constants.get(), &frame);
       dialog->m_pChannelSet = &static_cast<CDBChannelSet&>(set);
       return dialog;
     },
     CEditGC::IDD, 0},
    {"client search",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
       return std::make_unique<CClientSearch>(&frame, &g_sources->searchOwner, CClientSearch::kOwnerBrowser);
     },
     CClientSearch::IDD, 0, true,
     [](CDialog& dialog, CMainFrame&) { return static_cast<CClientSearch&>(dialog).CreateModeless() != FALSE; }},
    {"event label editor",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
       return std::make_unique<CSetPreDefinedLabels>(g_sources->labels.get(), true, &frame, false, 0,
                                                     g_sources->showLabelList);
     },
     CSetPreDefinedLabels::IDD, 0},
    {"event label choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
       return std::make_unique<CSetPreDefinedLabels>(g_sources->labels.get(), false, &frame, true, 0,
                                                     g_sources->showLabelList);
     },
     CSetPreDefinedLabels::IDD, 0},
    {"camera preview",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
       return std::make_unique<CCameraPreview>(&frame, 1, std::vector<qz::Capture_device>{});
     },
     CCameraPreview::IDD, 0},
    {"camera preview of two cameras",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
       return std::make_unique<CCameraPreview>(&frame, 2, g_sources->cameras);
     },
     CCameraPreview::IDD, 0},
    {"codec choice",
     [](CMainFrame& frame, CInstrument&, CChannelSet&) -> std::unique_ptr<CDialog> {
       return std::make_unique<CSelectCodecDlg>(&frame);
     },
     CSelectCodecDlg::IDD, 0},
};

class DialogTextFitOverRecords : public everydialog::DialogFixture {
 protected:
  void SetUp() override {
    everydialog::DialogFixture::SetUp();
    // Two general constants in a channel set file of the data root.
    const fs::path file = sessiontest::DataRoot() / "Constants.chs";
    fs::copy_file(sessiontest::AppFolder() / "ChannelSets.emp", file);
    const CString path = sessiontest::SuitePath(file);
    for (const auto& constant : {std::pair{501, 2.5f}, {502, 1.0f}})
      fixture::AddRow<CRecGeneralConstant>(path, [&constant](CRecGeneralConstant& r) {
        r.ConstantNumber = static_cast<short>(constant.first);
        r.Description = u"Constante";
        r.Value = constant.second;
      });
    ASSERT_TRUE(sources.channelSetFile.Open(path));
    sources.constants = std::make_unique<CRecGeneralConstant>(&sources.channelSetFile);
    ASSERT_TRUE(OpenRecordQuery(*sources.constants, u"SELECT * FROM GeneralConstants ORDER BY ConstantNumber ASC", true));
    ASSERT_TRUE(OpenEventLabelsDatabase(nullptr, sources.labelsFile));
    sources.labels = std::make_unique<CRecPreDefinedLabels>(&sources.labelsFile);
    ASSERT_TRUE(CADORecordset::OpenTableChecked(sources.labels.get(), false));
    // Two stand-in cameras: a few frames of one colour each.
    for (const char* name : {"Camera one", "Camera two"}) {
      const std::string clip = (sessiontest::DataRoot() / (std::string(name) + ".y4m")).string();
      rendertest::WriteY4mClip(clip, 64, 48, 25, rendertest::Yuv{81, 90, 240});
      sources.cameras.push_back({std::u16string(name, name + std::strlen(name)), std::u16string(clip.begin(), clip.end())});
    }
    // The camera preview without a camera asks whether to go on.
    answers.OnMessageBox(u"captura", IDYES).OnMessageBox(u"", IDOK);
    g_sources = &sources;
  }
  void TearDown() override {
    g_sources = nullptr;
    everydialog::DialogFixture::TearDown();
  }

  Sources sources;
  // Takes over from the fixture's responder for the boxes these rows show.
  win32::ScriptedResponder answers;
};

TEST_P(DialogTextFitOverRecords, EveryTextShowsWhole) {
  const DialogRow& row = GetParam();
  std::unique_ptr<CDialog> dialog = row.make(*frame, *instrument, set);
  ASSERT_TRUE(everydialog::OpenRow(row, *dialog, *frame)) << "the dialog did not open";
  const bool whole = !win32::DialogStateOf(dialog->m_hWnd)->ended;
  const std::string clipped = textfit::ClippedTexts(dialog->m_hWnd, row.name, whole);
  dialog->DestroyWindow();
  if (row.deletesItself) (void)dialog.release();
  EXPECT_TRUE(clipped.empty()) << "texts that do not fit their controls:" << clipped;
}

INSTANTIATE_TEST_SUITE_P(EveryDialogOverRecords, DialogTextFitOverRecords, ::testing::ValuesIn(kRecordDialogs),
                         everydialog::RowName);

}  // namespace dialogtextfitrecords
