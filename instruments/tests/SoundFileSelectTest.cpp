// The sound file chooser's rules (five files, fifty characters, one file
// in alarm mode, the values OK accepts) and the MIDI tone dialog's scales,
// programs and layouts by the instrument's condition.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DialogDriving.h"
#include "dialogs/MidiOutput.h"
#include "ScreenFiles.h"
#include "instruments/CSoundFileSelect.h"
#include "instruments/CToneScaleSelect.h"
#include "RenderProbe.h"
#include "ScopedEnvironment.h"
#include "sound/FmodSystem.h"
#include "sound/MidiOut.h"
#include "win32/Message.h"
#include "win32/Utf.h"

namespace {

using testsupport::Click;
using testsupport::Enabled;
using testsupport::Text;

// Works the sound file chooser and the MIDI tone dialog through their own items while DoModal is
// running. SetUp lays out a folder of wave names, Run hands the open window to a test's driver,
// and Boxes gives the texts of the message boxes shown. The responder belongs to the fixture, so
// boxes add up over several runs within one test. Control states must be read inside the driver,
// while dialog members are checked after Run. The preview tests build on the same fixture and ask
// the MIDI output which notes are on.
class SoundFileSelectTest : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    std::filesystem::create_directories(dir.path() / "Waves");
    // The names of 50 and 51 characters lie on either side of the chooser's limit. These files
    // hold four bytes and serve as names only; the test that plays sound writes real waves.
    for (const std::string& name : {std::string("a.wav"), Named(50), Named(51), std::string("song.mid")})
      std::ofstream(dir.path() / "Waves" / name) << "RIFF";
    responder.OnMessageBox(u"", IDOK);
  }
  // A wave file's name of that many characters with its extension.
  static std::string Named(int length) { return std::string(static_cast<size_t>(length - 4), 'n') + ".wav"; }
  // LB_SELECTSTRING matches by prefix, and -1 makes it search from the top. The two long names
  // stay distinct because the shorter has its dot where the longer has another n. Widening
  // character by character suits the plain ASCII names used here.
  static void Select(HWND hwnd, const std::string& name) {
    const std::u16string wide(name.begin(), name.end());
    SendDlgItemMessage(hwnd, CSoundFileSelect::kAvailableId, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(wide.c_str()));
  }
  static int Chosen(HWND hwnd) {
    return static_cast<int>(SendDlgItemMessage(hwnd, CSoundFileSelect::kChosenId, LB_GETCOUNT, 0, 0));
  }
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    return texts;
  }
  // The driver runs inside DoModal, so the references it captures are still alive. If it leaves
  // the dialog open, for instance after a refused OK, Cancel ends it and the result is IDCANCEL;
  // otherwise DoModal would not return.
  INT_PTR Run(CDialog& dialog, UINT id, const std::function<void(HWND)>& drive) {
    responder.OnDialog(id, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      if (dialog.ContinueModal()) Click(hwnd, IDCANCEL);
      return std::nullopt;
    }, 1);
    return dialog.DoModal();
  }
};

TEST_F(SoundFileSelectTest, TheChosenListHoldsFiveNamesOfAtMostFiftyCharacters) {
  CSoundFileSelect chooser(false, nullptr);
  std::vector<int> counts;
  std::vector<std::u16string> available;
  Run(chooser, CSoundFileSelect::IDD, [&](HWND hwnd) {
    RenderProbe render(hwnd, "sound_file_select");
    // This refusal gives the first of the three expected boxes; the name of 51 characters and the
    // sixth name give the other two.
    Click(hwnd, CSoundFileSelect::kAddId);  // nothing selected
    Select(hwnd, Named(51));
    Click(hwnd, CSoundFileSelect::kAddId);
    counts.push_back(Chosen(hwnd));
    Select(hwnd, Named(50));
    Click(hwnd, CSoundFileSelect::kAddId);
    counts.push_back(Chosen(hwnd));
    Select(hwnd, "a.wav");
    // One name is already chosen, so four of the five clicks fill the list up to five and the last
    // is refused. The same file may be chosen repeatedly.
    for (int i = 0; i < 5; ++i) Click(hwnd, CSoundFileSelect::kAddId);
    counts.push_back(Chosen(hwnd));
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 5}));
  EXPECT_EQ(Boxes(), (std::vector<std::u16string>{Text(1370), Text(1443), Text(1370)}));
  const std::string fifty = Named(50);
  // The first and the last of the five places show that OK stores the names in the order in which
  // they were added.
  EXPECT_EQ(chooser.FileNames[0], CString(std::u16string(fifty.begin(), fifty.end()).c_str()));
  EXPECT_EQ(chooser.FileNames[4], CString(u"a.wav"));
}

// A wave file of that many seconds of a quiet tone, 8000 frames a second.
void WriteWave(const std::filesystem::path& path, double seconds) {
  // At 8000 frames a second, 0.05 seconds give 400 frames, which makes 800 bytes of samples.
  const auto frames = static_cast<std::uint32_t>(seconds * 8000);
  std::string bytes = "RIFF";
  // Appends the value with its lowest byte first, as the wave format demands: 16000, which is
  // 0x3E80, becomes 80 3E 00 00 in four bytes.
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
  // header and two for each frame. For 400 frames that is 836.
  put(36 + 2 * frames, 4);
  bytes += "WAVEfmt ";
  // The length of the format chunk's body, that is, of the six fields that follow.
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(8000, 4);
  // Bytes per second: 8000 frames of one 16-bit sample each. The next two fields, 2 bytes a frame
  // and 16 bits a sample, must agree with it.
  put(16000, 4);
  put(2, 2);
  put(16, 2);
  bytes += "data";
  put(2 * frames, 4);
  // Eight frames up and eight down make a square wave with a period of 16 frames, which is 500 Hz.
  // The cast turns -1000 into 64536, whose two bytes are the sample's two's complement form.
  for (std::uint32_t i = 0; i < frames; ++i) put(static_cast<std::uint16_t>(i % 16 < 8 ? 1000 : -1000), 2);
  std::ofstream(path, std::ios::binary) << bytes;
}

// Play previews the selected file until Stop or the file's end, and waits
// meanwhile; without a selection it asks for one.
TEST_F(SoundFileSelectTest, PlayPreviewsTheSelectedFileUntilStopOrItsEnd) {
  ScopedEnvironment env;
  // Has to be set before the first Play opens a sound system, so that the test needs no sound
  // device.
  env.Set("SDL_AUDIODRIVER", "dummy");
  // A minute is long enough that Stop, and not the file's end, finishes this preview; the short
  // file is there to run out by itself.
  WriteWave(dir.path() / "Waves" / "long.wav", 60.0);
  WriteWave(dir.path() / "Waves" / "short.wav", 0.05);
  CSoundFileSelect chooser(false, nullptr);
  auto playing = [&chooser] {
    int channels = 0;
    // The chooser may have no preview system yet, as before anything was played; that counts as no
    // channel playing.
    if (FMOD::System* system = chooser.PreviewSystem()) system->getChannelsPlaying(&channels);
    return channels;
  };
  Run(chooser, CSoundFileSelect::IDD, [&](HWND hwnd) {
    Click(hwnd, CSoundFileSelect::kPlayId);
    EXPECT_EQ(playing(), 0) << "nothing selected";
    Select(hwnd, "long.wav");
    Click(hwnd, CSoundFileSelect::kPlayId);
    EXPECT_EQ(playing(), 1);
    EXPECT_FALSE(Enabled(hwnd, CSoundFileSelect::kPlayId));
    // The preview's sound system holds two sounds at once: the preview and
    // one more.
    const std::string wave = (dir.path() / "Waves" / "long.wav").string();
    // The preview already holds one channel, so the first extra stream gets the second and the
    // next is turned away with a channel allocation error.
    FMOD::Sound* more[2] = {};
    FMOD::Channel* on[2] = {};
    for (FMOD::Sound*& sound : more)
      ASSERT_EQ(chooser.PreviewSystem()->createStream(wave.c_str(), FMOD_SOFTWARE, nullptr, &sound), FMOD_OK);
    EXPECT_EQ(chooser.PreviewSystem()->playSound(FMOD_CHANNEL_FREE, more[0], false, &on[0]), FMOD_OK);
    EXPECT_EQ(chooser.PreviewSystem()->playSound(FMOD_CHANNEL_FREE, more[1], false, &on[1]), FMOD_ERR_CHANNEL_ALLOC);
    // Releasing a sound also ends the channel it plays on, so the count falls back to the preview
    // alone.
    for (FMOD::Sound* sound : more) sound->release();
    EXPECT_EQ(playing(), 1);
    Click(hwnd, CSoundFileSelect::kStopId);
    EXPECT_EQ(playing(), 0);
    EXPECT_TRUE(Enabled(hwnd, CSoundFileSelect::kPlayId));
    Select(hwnd, "short.wav");
    Click(hwnd, CSoundFileSelect::kPlayId);
    EXPECT_FALSE(Enabled(hwnd, CSoundFileSelect::kPlayId));
    // Messages must be pumped while waiting, since the driver blocks the dialog's own loop and the
    // dialog could not otherwise react to the end of the file.
    EXPECT_TRUE(win32::PumpMessagesUntil([&] { return Enabled(hwnd, CSoundFileSelect::kPlayId); }, 60000))
        << "the preview ends with its file";
    EXPECT_EQ(playing(), 0);
  });
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{Text(1371)});
}

TEST_F(SoundFileSelectTest, AnAlarmTakesOneFileAndNoLoop) {
  CSoundFileSelect chooser(false, nullptr);
  // The stored settings contradict each other on purpose: an alarm with the loop switched on, and
  // a message of the caller's that the dialog replaces with its own text.
  chooser.ThresholdInput = 1;
  chooser.AlarmMode = 1;
  chooser.LoopEnabled = 1;
  chooser.Message = u"given";
  std::u16string message;
  bool loopEnabled = true;
  std::vector<int> modesEnabled;
  // The refused second file does not spoil the dialog: OK still accepts the one that is already in
  // the list.
  ASSERT_EQ(Run(chooser, CSoundFileSelect::IDD, [&](HWND hwnd) {
              message = testsupport::DialogItemText(hwnd, CSoundFileSelect::kMessageId);
              loopEnabled = Enabled(hwnd, CSoundFileSelect::kLoopId);
              for (int radio : {CSoundFileSelect::kSteadyId, CSoundFileSelect::kProportionalId,
                                CSoundFileSelect::kReverseId})
                if (Enabled(hwnd, radio)) modesEnabled.push_back(radio);
              Select(hwnd, "a.wav");
              Click(hwnd, CSoundFileSelect::kAddId);
              // The second click meets a full list, since an alarm has room for one name. The box
              // repeats the text that the dialog already shows as its message.
              Click(hwnd, CSoundFileSelect::kAddId);
              Click(hwnd, IDOK);
            }),
            IDOK);
  EXPECT_EQ(message, Text(1376));
  EXPECT_FALSE(loopEnabled);
  EXPECT_TRUE(modesEnabled.empty()) << "an alarm fixes the feedback mode";
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{Text(1376)});
  EXPECT_EQ(chooser.FileNames[0], CString(u"a.wav"));
  EXPECT_TRUE(chooser.FileNames[1].IsEmpty());
  // The loop came in as 1, so the 0 shows that OK writes the alarm's rule back.
  EXPECT_EQ(chooser.LoopEnabled, 0);
  EXPECT_EQ(chooser.LoopInterval, 1.0);
}

// The values OK takes at their limits: a target counter's playing time,
// the loop pause and the range of the scale-independent ramp.
TEST_F(SoundFileSelectTest, OkTakesValuesUpToTheirLimitsAndRefusesThoseBeyond) {
  const struct {
    int edit;
    const char16_t* value;
    int refusal;  // 0: accepted
  } cases[] = {
      {CSoundFileSelect::kPlayDurationId, u"30", 0},      {CSoundFileSelect::kPlayDurationId, u"0", 6283},
      {CSoundFileSelect::kPlayDurationId, u"30.01", 6283}, {CSoundFileSelect::kLoopIntervalId, u"0", 0},
      {CSoundFileSelect::kLoopIntervalId, u"100", 0},     {CSoundFileSelect::kLoopIntervalId, u"100.5", 1258},
      {CSoundFileSelect::kRangeId, u"99999.9", 0},        {CSoundFileSelect::kRangeId, u"100000", 6033},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win32::ToUtf8(c.value));
    CSoundFileSelect chooser(false, nullptr);
    // The target counter is on just for the playing time rows; in the others that value is not
    // what is being tried.
    chooser.TargetCounter = c.edit == CSoundFileSelect::kPlayDurationId;
    chooser.LoopEnabled = 1;
    chooser.ScaleIndependentEnabled = 1;
    chooser.ShowScaleIndependent = 1;
    chooser.FileNames[0] = u"a.wav";
    // The responder keeps the boxes of the earlier rows, so a row can count only what it adds
    // itself.
    const size_t before = Boxes().size();
    const INT_PTR result = Run(chooser, CSoundFileSelect::IDD, [&](HWND hwnd) {
      SetDlgItemText(hwnd, c.edit, c.value);
      Click(hwnd, IDOK);
    });
    EXPECT_EQ(result, c.refusal ? IDCANCEL : IDOK);
    if (c.refusal == 0) continue;
    ASSERT_EQ(Boxes().size(), before + 1);
    CString expected = LoadLangString(c.refusal);
    // Two of the texts are format strings with the limit filled in. The arguments pass through a
    // variadic call, so their types matter: a double for the playing time and an int for the loop
    // pause.
    if (c.refusal == 6283) expected.Format(LoadLangString(6283), 30.0);
    if (c.refusal == 1258) expected.Format(LoadLangString(1258), 100);
    EXPECT_EQ(Boxes().back(), std::u16string(expected.GetString()));
  }
}

TEST(ToneScaleRules, ScalesProgramsAndNoteNames) {
  EXPECT_EQ(CToneScaleSelect::ScaleNotes(0, CToneScaleSelect::kUp, 6, 1),
            (std::vector<int>{60, 62, 64, 65, 67, 69, 71, 72}));
  EXPECT_EQ(CToneScaleSelect::ScaleNotes(12, CToneScaleSelect::kDown, 6, 1),  // A minor down from A
            (std::vector<int>{69, 67, 65, 64, 62, 60, 59, 57}));
  // C of octave 6 is note 60, so C of octave 10 is 108 and the C above it 120. That leaves seven
  // semitones for the key before the highest MIDI note, 127.
  for (int note : CToneScaleSelect::ScaleNotes(7, CToneScaleSelect::kUp, 10, 1)) EXPECT_LE(note, 127);
  // List positions and MIDI programs agree up to 95; from 96 on, the program is the position plus
  // 24, so programs 96 to 119 are not in the list. Both directions are checked at the edges of
  // that gap.
  const struct {
    int position, program;
  } programs[] = {{0, 0}, {95, 95}, {96, 120}, {103, 127}};
  for (const auto& p : programs) {
    EXPECT_EQ(CToneScaleSelect::ProgramAt(p.position), p.program);
    EXPECT_EQ(CToneScaleSelect::PositionOf(p.program), p.position);
  }
  EXPECT_EQ(CToneScaleSelect::NoteName(60), CString(u"C6"));
  EXPECT_EQ(CToneScaleSelect::NoteName(61), CString(u"C#6"));
}

// Without a threshold there is no alarm: a stored alarm opens as a rising
// scale; a scale from octave 10 has room for one octave; a boolean source
// offers no feedback mode and no key.
TEST_F(SoundFileSelectTest, TheToneDialogLaysItselfOutForTheInstrumentsCondition) {
  // The last two columns hold the mode after OK and the upper end of the octave spin. In the rows
  // that end up rising, it equals 11 less the start octave: 5 from octave 6, 1 from octave 10.
  const struct {
    int threshold, boolean, mode, start;
    bool alarmEnabled, keysShown;
    int mode2, mostOctaves;
  } cases[] = {
      {0, 0, CToneScaleSelect::kAlarm, 6, false, true, CToneScaleSelect::kUp, 5},
      {1, 0, CToneScaleSelect::kUp, 10, true, true, CToneScaleSelect::kUp, 1},
      {1, 0, CToneScaleSelect::kDown, 2, true, true, CToneScaleSelect::kDown, 1},
      {1, 1, CToneScaleSelect::kUp, 6, true, false, CToneScaleSelect::kUp, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.start);
    CToneScaleSelect dialog(nullptr);
    dialog.ThresholdInput = c.threshold;
    dialog.BooleanInput = c.boolean;
    dialog.FeedbackMode = c.mode;
    dialog.LowestTone = static_cast<std::uint8_t>(c.start);
    // More octaves than any row allows, so that OK has to store the row's own maximum, 5 or 1.
    dialog.HighestTone = 9;
    dialog.MidiProgram = 120;
    bool alarmEnabled = false, keysShown = false;
    int upper = 0, selected = -1;
    std::u16string startTitle;
    ASSERT_EQ(Run(dialog, CToneScaleSelect::IDD, [&](HWND hwnd) {
                // This condition picks out the second row, so that the picture is taken once.
                if (c.threshold && !c.boolean && c.start == 10) RenderProbe render(hwnd, "tone_scale_select");
                alarmEnabled = Enabled(hwnd, CToneScaleSelect::kAlarmId);
                keysShown = testsupport::Visible(hwnd, CToneScaleSelect::kKeyListId);
                startTitle = testsupport::DialogItemText(hwnd, CToneScaleSelect::kStartTitleId);
                int lower = 0;
                // The spin control writes both ends of its range through these pointers; the lower
                // one is fetched but not compared.
                SendDlgItemMessage(hwnd, CToneScaleSelect::kOctavesSpinId, UDM_GETRANGE32,
                                   reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
                selected = static_cast<int>(SendDlgItemMessage(hwnd, CToneScaleSelect::kProgramListId, LB_GETCURSEL, 0, 0));
                Click(hwnd, IDOK);
              }),
              IDOK);
    EXPECT_EQ(alarmEnabled, c.alarmEnabled);
    EXPECT_EQ(keysShown, c.keysShown);
    EXPECT_EQ(dialog.FeedbackMode, c.mode2);
    EXPECT_EQ(upper, c.mostOctaves);
    EXPECT_EQ(dialog.HighestTone, std::min(9, c.mostOctaves));
    // Program 120 was stored, and it stands at position 96 of the list.
    EXPECT_EQ(selected, 96);
    EXPECT_EQ(startTitle, Text(1315)) << "a scale names its start over the start edit";
  }
}

// The tone dialog's preview is heard on its MIDI channel; the dialog's
// timer ticks are sent by hand so that the count does not hang on the
// machine's speed.
class TonePreviewTest : public SoundFileSelectTest {
 protected:
  // With the MIDI output kept in memory, Sounding can ask whether a note is on without a MIDI
  // device.
  void SetUp() override {
    SoundFileSelectTest::SetUp();
    sound::SetMidiOutputToMemory(true);
  }
  static bool Sounding(int note) { return IsMidiNoteOn(CToneScaleSelect::kPreviewChannel, note); }
  // SendMessage returns only after the dialog has handled the tick, so the caller can look at the
  // notes straight afterwards.
  static void Ticks(HWND hwnd, int count) {
    for (int i = 0; i < count; ++i) SendMessage(hwnd, WM_TIMER, CToneScaleSelect::kNoteTimerId, 0);
  }
  // Builds the notice a spin control sends its parent before it changes its position. It goes
  // straight to the dialog, so what is tested is the dialog's answer to the step.
  static void StepStart(HWND hwnd, int delta) {
    NMUPDOWN change{};
    change.hdr.hwndFrom = GetDlgItem(hwnd, CToneScaleSelect::kStartSpinId);
    change.hdr.idFrom = static_cast<UINT_PTR>(CToneScaleSelect::kStartSpinId);
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = delta;
    SendMessage(hwnd, WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
  }
  // Setting the selection by message does not notify the parent, so the command is sent by hand.
  // The notice decides what follows: a double-click plays the scale, a mere change of selection
  // does not.
  static void ChooseProgram(HWND hwnd, int position, WORD notice) {
    const HWND list = GetDlgItem(hwnd, CToneScaleSelect::kProgramListId);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(CToneScaleSelect::kProgramListId, notice), reinterpret_cast<LPARAM>(list));
  }
};

// A preview note dies on the eleventh tick after sounding began: stepping
// the alarm note on meanwhile does not give the new note a fresh second.
TEST_F(TonePreviewTest, TheAlarmNoteStopsElevenTicksAfterThePreviewBegan) {
  CToneScaleSelect dialog(nullptr);
  dialog.ThresholdInput = 1;
  dialog.FeedbackMode = CToneScaleSelect::kAlarm;
  // For an alarm this member holds a note number, whereas for a scale it holds the start octave.
  dialog.LowestTone = 60;
  std::vector<bool> heard;
  Run(dialog, CToneScaleSelect::IDD, [&](HWND hwnd) {
    // The step takes note 60 to 61. Five ticks later the next step replaces 61 with 62, which is
    // still on after tick ten and off after tick eleven.
    StepStart(hwnd, 1);
    heard.push_back(Sounding(61));
    Ticks(hwnd, 5);
    StepStart(hwnd, 1);
    heard.push_back(Sounding(61));
    heard.push_back(Sounding(62));
    Ticks(hwnd, 5);
    heard.push_back(Sounding(62));
    Ticks(hwnd, 1);
    heard.push_back(Sounding(62));
  });
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, true, false}));
}

// A scale's last note is left sounding; choosing another program, which
// previews nothing, silences it rather than leaving it held.
TEST_F(TonePreviewTest, AProgramChosenWithoutPreviewSilencesTheScalesLastNote) {
  CToneScaleSelect dialog(nullptr);
  dialog.ThresholdInput = 1;
  dialog.FeedbackMode = CToneScaleSelect::kUp;
  dialog.LowestTone = 6;
  // One octave up from octave 6 runs from note 60 to note 72, the note followed below.
  dialog.HighestTone = 1;
  // The start values are the opposite of what is expected, so a driver that never ran would fail
  // the test.
  bool afterScale = false, afterChoice = true, afterTicks = true;
  Run(dialog, CToneScaleSelect::IDD, [&](HWND hwnd) {
    ChooseProgram(hwnd, 19, LBN_DBLCLK);  // a church organ holds its notes
    // Checked without any ticks in between: the whole scale has been played by the time the
    // double-click's message returns.
    afterScale = Sounding(72);
    ChooseProgram(hwnd, 20, LBN_SELCHANGE);
    afterChoice = Sounding(72);
    // Eleven ticks are the lifetime of an alarm preview; letting them pass shows that the note
    // does not come back later.
    Ticks(hwnd, 11);
    afterTicks = Sounding(72);
  });
  EXPECT_TRUE(afterScale) << "the scale of C from octave 6 ends on note 72";
  EXPECT_FALSE(afterChoice);
  EXPECT_FALSE(afterTicks);
}

}  // namespace
