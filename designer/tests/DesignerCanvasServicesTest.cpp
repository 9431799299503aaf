// What the canvas answers the instruments and their settings dialogs:
// source, counter and pacer lists with their item data, sensor classes of
// the channel set, the connection check before a save, free names and
// encoders, and the sound rows of an instrument.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CInstrument.h"
#include "instruments/CSwitchInstrument.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ScreenSupport.h"
#include "mfc/CComboBox.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// An instrument that answers the canvas's questions as it is told.
class CAnswering : public CInstrument {
 public:
  // Passing the canvas as the screen is the only link made between the two. The id and name are
  // set straight on the base fields, so no database row is needed.
  CAnswering(CScreen* screen, int type, int controlId, const char16_t* name)
      : CInstrument(1, screen), m_type(type) {
    m_controlId = controlId;
    m_name = name;
  }
  int GetInstrumentType() override { return m_type; }
  // m_thresholds is a count: 0 answers no to both questions, 1 has the first threshold only, 2 has
  // both. A second threshold therefore implies a first one.
  bool HasThreshold() override { return m_thresholds > 0; }
  bool HasSecondThreshold() override { return m_thresholds > 1; }
  bool HasInputsConnected() override { return m_connected; }

  int m_thresholds = 0;
  // Connected by default, so a test marks just the instrument that should fail the check.
  bool m_connected = true;

 private:
  int m_type;
};

using Entries = std::vector<std::pair<std::u16string, DWORD_PTR>>;

// Holds a run of Calm.scr with its canvas open, a prepared channel set and a combo box for the
// list tests. The channel rows are written before the run is made, so the canvas finds them when
// it opens the set.
class DesignerCanvasServices : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    root.AddScreen("Calm.scr");
    // The second number is the stored sensor type, not the class the canvas answers: channel 1
    // with type 15 is expected to give class 3.
    AddSensor(1, 15);
    AddSensor(2, 20);
    AddSensor(3, 21);
    AddSensor(4, 0);
    AddSensor(4, 0);  // the same number twice: no answer
    // The middle number is the output type. The source list offers channels 12 and 14 with type 1
    // and leaves out 13 with type 0.
    AddVirtual(12, 1, u"Calm index");
    AddVirtual(13, 0, u"Raw sum");
    AddVirtual(14, 1, u"Arousal");
    run = std::make_unique<HeldRun>(CString(u"Calm.scr Home Set.chs 16"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use canvas
    // without testing it again.
    ASSERT_NE(run->Canvas(), nullptr);
    canvas = run->Canvas();
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), canvas, 900));
  }
  void TearDown() override {
    // The instruments point to the canvas as their screen, so they go here, while the run that
    // owns the canvas still exists.
    instruments.clear();
    // A global that outlives the fixture; left set, it would change the starting state of a later
    // test.
    AudioCdInUse = false;
  }
  void AddSensor(int number, int sensorType) {
    AddRow<CRecPhysChan>(SuitePath(root.ChannelSet()), [&](CRecPhysChan& r) {
      r.PChannelNumber = short(number);
      r.SensorType = short(sensorType);
    });
  }
  void AddVirtual(int number, int outputType, const char16_t* description) {
    AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
      r.VChannelNumber = short(number);
      r.OutputType = BYTE(outputType);
      r.Description = description;
    });
  }
  // The reference stays good while more instruments are added, because the vector moves the
  // pointers and not the objects. It ends with instruments.clear().
  CAnswering& Add(int type, int controlId, const char16_t* name = u"") {
    instruments.push_back(std::make_unique<CAnswering>(canvas, type, controlId, name));
    return *instruments.back();
  }
  // Reads the texts with their item data in list order, so a comparison checks the order of the
  // entries as well.
  Entries ComboEntries() {
    Entries entries;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      entries.emplace_back(text.GetString(), combo.GetItemData(i));
    }
    return entries;
  }
  void AddSoundRow(int controlId, const std::function<void(CRecFeedback&)>& fill) {
    CRecFeedback row(&canvas->ScreenDatabase());
    // The assertion leaves this helper only, not the test that called it.
    ASSERT_TRUE(row.OpenTable(CADORecordset::openTable, false));
    row.AddNew();
    // Set before fill runs, so the callers give just the sound fields they care about.
    row.ControlID = short(controlId);
    fill(row);
    row.Update();
  }
  // The row of the control id, or nothing.
  std::optional<std::pair<int, int>> SoundRow(int controlId) {
    // A new recordset for each question reads what the database holds now, not a row kept from
    // before the canvas changed it.
    CRecFeedback row(&canvas->ScreenDatabase());
    CString criterion;
    criterion.Format(u"ControlID = %d", controlId);
    if (!row.OpenTable(CADORecordset::openTable, true) || !row.Find(criterion)) return std::nullopt;
    return std::make_pair(int(row.AudioAbove), int(row.AudioBelow));
  }

  // Members go in reverse order of declaration: the instruments and the combo before the run, and
  // the run before the folders it works in.
  DataRoot root;
  std::unique_ptr<HeldRun> run;
  CEditor* canvas = nullptr;
  CComboBox combo;
  std::vector<std::unique_ptr<CAnswering>> instruments;
};

// The item data tells the kinds of source apart. An instrument with one threshold gives its plain
// id, 2; one with two adds 0x20000, so 7 becomes 0x20007; a virtual channel adds 0x10000, so 12
// becomes 0x1000C. None is 0.
TEST_F(DesignerCanvasServices, TheSourceListOffersEarlierInstrumentsWithThresholdsAndTheSetsValueChannels) {
  Add(5, 2, u"Two").m_thresholds = 1;
  Add(5, 7, u"Seven").m_thresholds = 2;
  Add(5, 8, u"Eight");  // no threshold
  Add(5, 12, u"Twelve").m_thresholds = 1;  // the edited one: not its own source
  const Entries everything = {
      {u"None", 0}, {u"Two", 2}, {u"Seven", 0x20007}, {u"Calm index", 0x1000C}, {u"Arousal", 0x1000E}};
  struct Case {
    const char* what;
    // The pair decides whether channels may be listed at all: mode 1 drops them unless the state
    // is 2, even when the caller asks for them.
    int conversionMode, templateState;
    bool channels;
    bool none;
    Entries expected;
  } cases[] = {
      {"everything", 0, 0, true, true, everything},
      {"no channels, no none", 0, 0, false, false, {{u"Two", 2}, {u"Seven", 0x20007}}},
      {"template editing", 1, 0, true, true, {{u"None", 0}, {u"Two", 2}, {u"Seven", 0x20007}}},
      {"a screen becoming a template", 1, 1, true, true, {{u"None", 0}, {u"Two", 2}, {u"Seven", 0x20007}}},
      {"a template laid over this set", 1, 2, true, true, everything},
  };
  // The combo is not emptied between the cases. Expected lists without repeats show that filling
  // clears what was there.
  for (const Case& c : cases) {
    ConversionMode = c.conversionMode;
    canvas->SetTemplateState(c.templateState);
    canvas->FillSourceCombo(combo, 12, c.channels, c.none);
    EXPECT_EQ(ComboEntries(), c.expected) << c.what;
    EXPECT_EQ(combo.GetCurSel(), CB_ERR) << c.what;
  }
  // Both values outlast the loop and would hide channels in the calls after it.
  ConversionMode = 0;
  canvas->SetTemplateState(0);
  // With 2 as the edited id only lower ids qualify, and the lowest instrument here is 2 itself.
  canvas->FillSourceCombo(combo, 2, false, true);
  EXPECT_EQ(ComboEntries(), (Entries{{u"None", 0}})) << "the first instrument has no instrument sources";
}

TEST_F(DesignerCanvasServices, PhysicalChannelsAnswerTheirSensorClass) {
  // Channels 1 and 2 have types with a class. Channel 3 has a type without one, 4 is stored twice
  // and 99 does not exist; these three answer 0.
  const std::pair<int, int> cases[] = {{1, 3}, {2, 12}, {3, 0}, {4, 0}, {99, 0}};
  for (const auto& [channel, sensorClass] : cases)
    EXPECT_EQ(canvas->GetSensorTypeOfChannel(channel), sensorClass) << channel;
  // A channel set of another version, whose channels have no sensor type,
  // is reported as outdated and gives no class.
  {
    // The block closes this connection before the canvas reads the changed table.
    CADODatabase set;
    ASSERT_TRUE(set.Open(SuitePath(root.ChannelSet())));
    set.Execute(u"DROP TABLE PhysicalChannels");
    set.Execute(u"CREATE TABLE PhysicalChannels ([PChannelNumber] SHORT)");
    set.Execute(u"INSERT INTO PhysicalChannels (PChannelNumber) VALUES (1)");
  }
  // Made after the table is replaced, so the one request counted below belongs to the last
  // question.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  EXPECT_EQ(canvas->GetSensorTypeOfChannel(1), 0);
  ASSERT_EQ(responder.Requests().size(), 1u) << "the outdated file is told";
  EXPECT_NE(responder.Requests()[0].text.find(u"Home Set.chs"), std::u16string::npos);
}

TEST_F(DesignerCanvasServices, TheConnectionCheckSkipsMediaAndStopsAtTheFirstUnconnectedInstrument) {
  struct Case {
    const char* what;
    int type;            // of the unconnected instrument 2
    // With instruments 2 and 3 both open, a single message and the selection of 2 show that the
    // check stops at the first. With a movie as 2, it must go on and reach 3.
    bool laterOpen;      // instrument 3, a bar graph, is unconnected too
    int conversionMode, templateState;
    bool passes;
    int selected;        // control id, 0 none
  } cases[] = {
      {"movie", 14, false, 0, 0, true, 0},
      {"DVD", 28, false, 0, 0, true, 0},
      {"video stream", 41, false, 0, 0, true, 0},
      {"movie before an unconnected bar graph", 14, true, 0, 0, false, 3},
      {"bar graph", 5, true, 0, 0, false, 2},
      {"bar graph in a template being edited", 5, true, 1, 0, true, 0},
      {"bar graph in a screen becoming a template", 5, true, 1, 1, true, 0},
      {"bar graph of a template laid over a channel set", 5, true, 1, 2, false, 2},
  };
  for (const Case& c : cases) {
    // The selection is shared state, so the instrument selected by the previous case must not be
    // taken for the result of this one.
    instruments.clear();
    canvas->DeselectAll();
    // Instrument 1 is connected in each case, so the check has to get past a good instrument
    // first.
    Add(5, 1);
    Add(c.type, 2).m_connected = false;
    Add(5, 3).m_connected = !c.laterOpen;
    ConversionMode = c.conversionMode;
    canvas->SetTemplateState(c.templateState);
    win32::ScriptedResponder responder;
    // The answer is prepared for the passing cases too; there the request count of 0 proves that
    // no box came up.
    responder.OnMessageBox(u"At least one instrument is not connected to a data channel.", IDOK);
    EXPECT_EQ(canvas->CheckAllInstrumentsConnected(), c.passes) << c.what;
    const CInstrument* selected = TheReviewState().currentInstrument;
    EXPECT_EQ(selected ? selected->m_controlId : 0, c.selected) << c.what;
    EXPECT_EQ(responder.Requests().size(), c.passes ? 0u : 1u) << c.what;
  }
  ConversionMode = 0;
  canvas->SetTemplateState(0);
}

// Types 3 and 19 land in the counter list and type 32 in the pacer list. Both calls pass 5 as the
// edited id, so ids 6 and 8 are left out.
TEST_F(DesignerCanvasServices, CountersAndPacersAreListedBelowTheEditedInstrument) {
  Add(3, 1, u"Breaths");
  Add(19, 3, u"Minutes");
  Add(3, 6, u"Later");  // at or above the limit
  canvas->FillCounterCombo(combo, 5);
  EXPECT_EQ(ComboEntries(), (Entries{{u"None", 0}, {u"Breaths", 1}, {u"Minutes", 3}}));
  instruments.clear();
  Add(32, 2, u"Slow");
  // Without a name, the entry is made of the id and the name of the type: "3: Respiration Pacer".
  Add(32, 3);
  Add(32, 8, u"Too late");
  canvas->FillParentCombo(combo, 5);
  EXPECT_EQ(ComboEntries(), (Entries{{u"None", 0}, {u"Slow", 2}, {u"3: Respiration Pacer", 3}}));
}

TEST_F(DesignerCanvasServices, NamesAndEncodersAreFreeUnlessAnotherInstrumentHoldsThem) {
  Add(5, 1, u"Gate");
  Add(5, 2, u"Calm");
  // "gate" is refused for instrument 2 because 1 holds "Gate", so case does not count. An
  // instrument may keep its own name, as 1 and 2 do here.
  const std::tuple<int, const char16_t*, bool> names[] = {
      {2, u"gate", false}, {1, u"Gate", true}, {2, u"Calm", true}, {3, u"Open", true}};
  for (const auto& [id, name, free] : names)
    EXPECT_EQ(canvas->IsInstrumentNameUnique(id, name), free) << win32::ToUtf8(name);
  CSwitchInstrument first(canvas), second(canvas);
  // Both switches live on the stack, so nothing may delete them as heap objects.
  first.m_autoDelete = second.m_autoDelete = false;
  first.m_switchNumber = 1;
  second.m_switchNumber = 2;
  EXPECT_TRUE(canvas->IsSwitchEncoderFree(&first, 1)) << "a switch's own number";
  EXPECT_FALSE(canvas->IsSwitchEncoderFree(&first, 2));
  EXPECT_TRUE(canvas->IsSwitchEncoderFree(&first, 3));
}

TEST_F(DesignerCanvasServices, DeletingTheSoundOfTheCdInstrumentOffersTheCdAgain) {
  Add(5, 4, u"Music");
  AddSoundRow(4, [](CRecFeedback& r) {
    // 6 is the CD as a sound source, which ties this row to AudioCdInUse.
    r.AudioAbove = 6;
    r.ScaleIndependentBelow = true;
  });
  AudioCdInUse = true;
  // The flag is set for the sound below only, and that is enough. Id 5 has no row and answers
  // false.
  EXPECT_TRUE(canvas->IsSoundScaleIndependent(4));
  EXPECT_FALSE(canvas->IsSoundScaleIndependent(5));
  canvas->DeleteInstrumentSound(4);
  EXPECT_FALSE(AudioCdInUse);
  EXPECT_FALSE(SoundRow(4).has_value());
}

// No instrument is created for these ids, so the outcome rests on the stored row alone. A row that
// is kept still loses its sound below: 2 above and 3 below end as 2 and 0.
TEST_F(DesignerCanvasServices, AThresholdChangeResetsTheSoundsThatFollowedIt) {
  struct Case {
    const char* what;
    int above, alarmAbove, feedbackAbove, below;
    bool kept;
  } cases[] = {
      {"a sound above stays", 2, 0, 0, 3, true},
      {"an alarm above goes", 2, 1, 0, 3, false},
      {"fixed MIDI tones go", 4, 0, 0, 0, false},
      {"following MIDI tones stay", 4, 0, 1, 0, true},
      {"only the CD below", 0, 0, 0, 6, false},
  };
  int id = 10;
  for (const Case& c : cases) {
    // A new id for each case, 11 to 15, keeps a row left by an earlier case from being found.
    ++id;
    AddSoundRow(id, [&](CRecFeedback& r) {
      r.AudioAbove = BYTE(c.above);
      r.AlarmModeAbove = c.alarmAbove != 0;
      r.FeedbackModeAbove = BYTE(c.feedbackAbove);
      r.AudioBelow = BYTE(c.below);
    });
    // Set again each time, since the case with the CD below clears it; the other cases must leave
    // it set.
    AudioCdInUse = true;
    canvas->OnInstrumentModeChanged(id);
    const auto row = SoundRow(id);
    EXPECT_EQ(row.has_value(), c.kept) << c.what;
    // A dropped row has no values to compare; whether it should be there was checked just before.
    if (row) EXPECT_EQ(*row, std::make_pair(c.above, 0)) << c.what;
    EXPECT_EQ(AudioCdInUse, c.below != 6) << c.what;
  }
}

}  // namespace

// The settings dialogs see the canvas through one view: on the canvas it
// gives the canvas's own lists and sound answers; on a screen that is no
// canvas it refuses, so a dialog there offers nothing and removes nothing.
TEST_F(DesignerCanvasServices, TheSettingsDialogsAskTheCanvasThroughTheirView) {
  Add(5, 2, u"Two").m_thresholds = 1;
  Add(32, 3, u"Slow");
  AddSoundRow(2, [](CRecFeedback& r) {
    r.AudioAbove = 2;
    r.ScaleIndependentAbove = true;
  });
  CTestHost plainScreen;
  // The order matters: the plain screen comes first and must leave the sound row, which the canvas
  // then deletes in the second case.
  struct Case {
    const char* what;
    CScreen* screen;
    Entries sources, parents;
    bool independentSound, nameFree, soundKept;
  } cases[] = {
      {"a screen that is no canvas", &plainScreen, {}, {}, false, false, true},
      {"the canvas", canvas,
       {{u"None", 0}, {u"Two", 2}, {u"Calm index", 0x1000C}, {u"Arousal", 0x1000E}},
       {{u"None", 0}, {u"Slow", 3}},
       true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    design::ScreenSettingsCanvas view(*c.screen);
    // Emptied by the test, so that an empty list after the call means the view added nothing.
    combo.ResetContent();
    view.FillSourceCombo(combo, 12, true, true);
    EXPECT_EQ(ComboEntries(), c.sources);
    combo.ResetContent();
    view.FillParentCombo(combo, 12);
    EXPECT_EQ(ComboEntries(), c.parents);
    EXPECT_EQ(view.IsSoundScaleIndependent(2), c.independentSound);
    EXPECT_EQ(view.IsInstrumentNameUnique(4, u"Fresh"), c.nameFree);
    // False in both cases for different reasons: the plain screen refuses any name, while on the
    // canvas instrument 2 already holds "Two".
    EXPECT_FALSE(view.IsInstrumentNameUnique(4, u"two"));
    view.DeleteInstrumentSound(2);
    EXPECT_EQ(SoundRow(2).has_value(), c.soundKept);
  }
}
