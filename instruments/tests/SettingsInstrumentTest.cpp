// The settings instrument: the texts of cut-offs, band edges and
// constants, the general constants it checks at load, refreshing from the
// host and its editor.
#include <gtest/gtest.h>

#include <map>

#include "datafiles/SessionValues.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/TVirtChannelSettings.h"
#include "dialogs/CFilterFrequency.h"
#include "instruments/CSettingsInstrument.h"

namespace {

// What the host answers for one virtual channel: its algorithm, its settings block and its
// constant. Tests change only the fields that matter to them.
struct Channel {
  int algorithm = 19;
  TVirtChannelSettings block = NewVirtChannelSettings();
  float value = 0.0f;
};

// Plays the session's part by answering settings questions from a map keyed by channel number. A
// channel that is not in the map gives false and leaves the output arguments untouched.
class CSettingsHost : public CTestHost {
 public:
  // The block arrives untyped and must have room for a whole TVirtChannelSettings. `value` is
  // written only when it is asked for.
  bool GetVirtChannelSettings(int channel, void* block, int& algorithm, bool withValue, float& value) override {
    const auto found = channels.find(channel);
    if (found == channels.end()) return false;
    *static_cast<TVirtChannelSettings*>(block) = found->second.block;
    algorithm = found->second.algorithm;
    if (withValue) value = found->second.value;
    return true;
  }
  bool GetVirtChannelParameter(int channel, int kind, float& a, float& b) override {
    const auto found = channels.find(channel);
    if (found == channels.end()) return false;
    const Channel& c = found->second;
    // Kinds 0 and 2 take the low cut-off and any other kind the channel's constant, while `b` is
    // the high cut-off in every case.
    a = kind == 0 || kind == 2 ? c.block.LowCutoffFrequency : c.value;
    b = c.block.HighCutoffFrequency;
    return true;
  }
  std::map<int, Channel> channels;
};

class SettingsInstrument : public ScreenFileTest {
 protected:
  // Writes two rows that belong together through the same control id: the place on the screen and
  // the settings themselves. The top is 40 times the id, so instruments 40 high with different ids
  // do not overlap.
  void AddSettings(int id, int type, int channel, bool hideDescription = false) {
    AddControl(id, CSettingsInstrument::kType, 0, 40 * id, 160, 40);
    AddRow<CRecSettingsInstr>(screenPath, [&](CRecSettingsInstr& r) {
      r.ControlID = short(id);
      r.SettingsType = short(type);
      r.ChannelNumber = short(channel);
      r.ChannelDescription = u"filter";
      r.BackgroundColor = RGB(255, 255, 255);
      r.LogfonHeight = -12;
      r.LogfonFaceName = u"DejaVu Sans";
      r.HideDescription = hideDescription;
    });
  }
  // The host gets its channels before loading, because the instruments ask for their settings
  // while they load. It gets a copy, so a later change must go to screen.channels; changing the
  // fixture's map would have no effect.
  CSettingsHost& Load() {
    auto& screen = OpenScreen<CSettingsHost>();
    screen.channels = channels;
    screen.LoadScreenInstruments(false, true);
    return screen;
  }
  // The cast relies on the search matching the type as well as the id. A missing instrument comes
  // back as null.
  static CSettingsInstrument* Find(CScreen& screen, int id) {
    return static_cast<CSettingsInstrument*>(screen.FindInstrument(CSettingsInstrument::kType, id, true));
  }
  std::map<int, Channel> channels;
};

TEST_F(SettingsInstrument, CutoffsAndBandEdgesAreShownWithTheirDecimals) {
  // `low` and `high` are the stored values and `text` is what must be shown, which can differ: the
  // slow band stores 0.01 but shows 0.015625. The decimals vary too, as 0.05 reads 0.050 and 30
  // reads 30.0. `hide` leaves out the description line.
  struct Case {
    const char* name;
    int type;
    int algorithm;
    int filterType;
    float low, high;
    bool hide;
    const char16_t* text;
  } cases[] = {
      {"one cut-off of 0.05 Hz", 0, 19, 1, 0.05f, 0.0f, false, u"filter\r\nCF = 0.050"},
      {"one cut-off of 30 Hz", 0, 20, 0, 30.0f, 0.0f, false, u"filter\r\nCF = 30.0"},
      {"two cut-offs raised by the step", 0, 99, 2, 0.0005f, 0.0008f, false, u"filter\r\nLCF = 0.001\r\nHCF = 0.002"},
      {"two cut-offs of a filter", 0, 19, 2, 8.0f, 12.0f, true, u"LCF = 8.0\r\nHCF = 12.0"},
      {"a slow band with six decimals", 2, 30, 0, 0.01f, 0.3f, false, u"filter\r\nLCF = 0.015625\r\nHCF = 0.300000"},
  };
  int id = 1;
  for (const Case& c : cases) {
    // The first case gets control 1 and channel 101. The same channel number goes into the
    // channel-set file, the settings row and the host's map, so that all three describe one
    // channel.
    const int number = 100 + id;
    AddVirtual(number, c.algorithm, 0, 1, 0, u"filter");
    AddSettings(id, c.type, number, c.hide);
    Channel& channel = channels[number];
    channel.algorithm = c.algorithm;
    channel.block.Type = static_cast<uint8_t>(c.filterType);
    channel.block.LowCutoffFrequency = c.low;
    channel.block.HighCutoffFrequency = c.high;
    ++id;
  }
  CSettingsHost& screen = Load();
  for (int i = 0; i < int(std::size(cases)); ++i) {
    // Control ids start at 1 and the table at 0.
    CSettingsInstrument* s = Find(screen, i + 1);
    ASSERT_NE(s, nullptr) << cases[i].name;
    EXPECT_EQ(s->Text(), cases[i].text) << cases[i].name;
  }
}

// The text starts at the instrument's left edge: an edit's usual margin
// would put it two pixels further in.
TEST_F(SettingsInstrument, TheValuesStartAtTheInstrumentsLeftEdge) {
  AddVirtual(101, 19, 0, 1, 0, u"filter");
  AddSettings(1, 0, 101);
  channels[101].block.LowCutoffFrequency = 30.0f;
  CSettingsInstrument* s = Find(Load(), 1);
  ASSERT_NE(s, nullptr);
  // Goes through the columns from the left and returns the first one with a pixel that is not
  // white, the background colour AddSettings wrote. A blank instrument gives -1. Each call makes a
  // new probe, so it sees the current margins.
  auto firstInkedColumn = [&](const char* name) {
    CRect client;
    s->GetClientRect(&client);
    RenderProbe probe(s->m_hWnd, name);
    for (int x = 0; x < client.Width(); ++x)
      for (int y = 0; y < client.Height(); ++y)
        if (probe.At(x, y) != RGB(255, 255, 255)) return x;
    return -1;
  };
  const int shown = firstInkedColumn("settings_flush");
  ASSERT_GE(shown, 0);
  // Puts back the margin that an edit takes from its font. The text must then begin two pixels
  // further right, which shows that the first measurement really was without a margin.
  s->ValueText.SendMessage(EM_SETMARGINS, EC_USEFONTINFO, 0);
  EXPECT_EQ(firstInkedColumn("settings_usual_margin"), shown + 2);
}

// A screen that makes a Settings instrument tells the program so, for the
// settings editor's note.
TEST_F(SettingsInstrument, ALoadedOneIsKnownToTheProgram) {
  // The flag is global, so it is cleared first to make sure this load sets it, and again at the
  // end so that later tests don't find it set.
  g_bSettingsInstrumentPresent = false;
  AddVirtual(101, 19, 0, 1, 0, u"filter");
  AddSettings(1, 0, 101);
  channels[101].algorithm = 19;
  Load();
  EXPECT_TRUE(g_bSettingsInstrumentPresent);
  g_bSettingsInstrumentPresent = false;
}

TEST_F(SettingsInstrument, ConstantsAndTheirRefresh) {
  AddVirtual(101, 5, 0, 1, 0, u"filter");
  AddSettings(1, 1, 101);
  channels[101].algorithm = 5;
  // For the range channel this is the second limit and TimePeriod the first, so the text gives
  // 3.00 and then 12.50. Channel 102 shows its value alone, as 4.00.
  channels[101].value = 12.5f;
  channels[101].block.Type = 1;
  channels[101].block.TimePeriod = 3.0f;  // a range channel: both limits
  AddVirtual(102, 7, 0, 1, 0, u"filter");
  AddSettings(2, 1, 102);
  channels[102].algorithm = 7;
  channels[102].value = 4.0f;
  CSettingsHost& screen = Load();
  CSettingsInstrument* range = Find(screen, 1);
  CSettingsInstrument* single = Find(screen, 2);
  ASSERT_TRUE(range && single);
  EXPECT_EQ(range->Text(), u"filter\r\n" + LoadLangString(1418) + u" = 3.00\r\n" + LoadLangString(1419) + u" = 12.50");
  EXPECT_EQ(single->Text(), u"filter\r\n4.00");
  // The change goes into the host's own copy of the channels, and the text is checked after
  // RefreshValue has asked for it again.
  screen.channels[102].value = 7.25f;
  single->RefreshValue();
  EXPECT_EQ(single->Text(), u"filter\r\n7.25");
}

// Settings the screen cannot give are told, once per instrument; the
// cut-offs read "not found".
TEST_F(SettingsInstrument, SettingsTheScreenCannotGiveAreTold) {
  AddVirtual(101, 19, 0, 1, 0, u"filter");
  AddVirtual(102, 5, 0, 1, 0, u"filter");
  AddSettings(1, 0, 101);
  AddSettings(2, 1, 102);
  // The answer must be ready before Load, because the boxes come up during loading.
  responder.OnMessageBox(u"", IDOK);
  CSettingsHost& screen = Load();
  std::vector<std::u16string> boxes;
  for (const auto& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
  // Two instruments without settings give two boxes with the same text. The fixture's channel map
  // was left empty, so the host refuses both channels.
  EXPECT_EQ(boxes, (std::vector<std::u16string>(2, LoadLangString(6125).GetString())));
  CSettingsInstrument* cutoffs = Find(screen, 1);
  ASSERT_NE(cutoffs, nullptr);
  EXPECT_EQ(cutoffs->Text(), LoadLangString(528));
}

TEST_F(SettingsInstrument, AMissingGeneralConstantDropsTheInstrument) {
  // The general constants are read from this file in the data root, so it has to be in place, with
  // its row and trailer, before the screen loads.
  const CString settings = CopyTemplate("Settings.emp", "SettingsTemp.dat");
  AddRow<CRecGeneralConstant>(settings, [](CRecGeneralConstant& r) {
    r.ConstantNumber = 502;
    r.Description = u"Gain";
    r.Value = 1.5f;
  });
  ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
  // Constant 501 has no row in the file and 502 has one, so only the second instrument may survive
  // the load.
  AddSettings(1, 4, 501);
  AddSettings(2, 4, 502);
  channels[502].value = 1.5f;
  CSettingsHost& screen = Load();
  EXPECT_EQ(Find(screen, 1), nullptr);
  CSettingsInstrument* s = Find(screen, 2);
  ASSERT_NE(s, nullptr);
  // AddSettings wrote "filter" as the description, so "Gain" can only have come from the
  // constant's row.
  EXPECT_EQ(s->Description, u"Gain") << "the constant's own description";
  EXPECT_EQ(s->Text(), u"Gain\r\n1.50");
  EXPECT_TRUE(responder.Requests().empty()) << "dropped without a message";
}

TEST_F(SettingsInstrument, ARightClickOpensOneEditorThatTheStopCloses) {
  AddVirtual(101, 19, 0, 1, 0, u"filter");
  AddSettings(1, 0, 101);
  channels[101].block.Type = 2;
  channels[101].block.LowCutoffFrequency = 8.0f;
  channels[101].block.HighCutoffFrequency = 12.0f;
  CSettingsHost& screen = Load();
  CSettingsInstrument* s = Find(screen, 1);
  ASSERT_NE(s, nullptr);
  s->m_running = true;
  // SendMessage returns after the message has been handled, so the editor pointer can be checked
  // straight away.
  s->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(s->m_hWnd), MAKELPARAM(5, 5));
  CSettingsEditor* editor = s->EditorDialog;
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->IsWindowVisible());
  s->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(s->m_hWnd), MAKELPARAM(5, 5));
  EXPECT_EQ(s->EditorDialog, editor) << "the same editor comes forward";
  CString low;
  editor->GetDlgItemText(CFilterFrequency::kLowEditId, low);
  // The edit field shows 8.0 as a plain "8", unlike the instrument's own text, which keeps a
  // decimal.
  EXPECT_EQ(low, u"8");
  // After the stop the local `editor` pointer must not be used any more; the instrument's own
  // pointer is the one to check.
  s->StopDisplay();
  EXPECT_EQ(s->EditorDialog, nullptr);
  s->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(s->m_hWnd), MAKELPARAM(5, 5));
  ASSERT_NE(s->EditorDialog, nullptr);
  // Cancelling has to clear the instrument's pointer as well, or the next right click would bring
  // forward a dialog that is already closed.
  s->EditorDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(s->EditorDialog, nullptr) << "a closed editor lets go of the instrument";
}

}  // namespace
