// Screen files and channel-set files for the loading tests: copies of the
// generated templates in a fresh data root, with rows written through the
// record classes, stamped and opened as the session window opens them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "ProgramTextsSetup.h"
#include "ScreenSupport.h"
#include "TempDir.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "instruments/CBarChildInstrument.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "win32/Path.h"
#include "win32/Responder.h"

template <class Record>
void AddRow(const CString& path, const std::function<void(Record&)>& fill) {
  CADODatabase database;
  ASSERT_TRUE(database.Open(path)) << path;
  auto make = [&database] {
    // Tables with an automatic key are written without it.
    if constexpr (std::is_constructible_v<Record, CADODatabase*>)
      return Record(&database);
    else
      return Record(&database, true);
  };
  Record record = make();
  record.OpenTable(CADORecordset::openTable, false);
  record.AddNew();
  fill(record);
  record.Update();
}

// The row of animation control 6 on channel 1 ("EMG"): scaled 0 to 100,
// mode 1 at 15 frames a second, output above, its scale shown.
inline void FillEmgAnimationRow(CRecAVIAnimation& r) {
  r.ControlID = 6;
  r.ChannelNumber = 1;
  r.ChannelDescription = u"EMG";
  r.ScaleMin = 0;
  r.ScaleMax = 100;
  r.Mode = 1;
  r.FrameRate = 15;
  r.OutputAbove = TRUE;
  r.ShowScale = TRUE;
}

class ScreenFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProgramTexts();
    TheReviewState() = ReviewState{};
    g_strDataRoot = win32::WindowsPath(dir.path().string()).c_str();
    std::filesystem::create_directories(dir.path() / "Channels");
    std::filesystem::create_directories(dir.path() / "Screens" / "Session");
    setPath = CopyTemplate("ChannelSets.emp", "Channels/Session.chs");
    screenPath = CopyTemplate("Screens.emp", "Screens/Session/Main.scr");
  }
  void TearDown() override {
    testInstruments.clear();
    if (host && host->m_hWnd)
      host->DestroyWindow();  // the frame deletes itself
    else if (host) {
      host->DeleteAllInstruments();
      delete host;
    }
    TheReviewState() = ReviewState{};
    g_strDataRoot.Empty();
  }

  CString CopyTemplate(const char* name, const char* target) {
    const std::filesystem::path path = dir.path() / target;
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / name, path,
                               std::filesystem::copy_options::overwrite_existing);
    return win32::WindowsPath(path.string()).c_str();
  }

  void AddPhysical(int number, const char16_t* description) {
    AddRow<CRecPhysChan>(setPath, [&](CRecPhysChan& r) {
      r.PChannelNumber = short(number);
      r.EncoderNumber = 1;
      r.Description = description;
    });
  }
  void AddVirtual(int number, int algorithm, int outputType = 0, int input1 = 1, int input2 = 0,
                  const char16_t* description = u"virtual") {
    AddRow<CRecVirtChan>(setPath, [&](CRecVirtChan& r) {
      r.VChannelNumber = short(number);
      r.AlgorithmID = BYTE(algorithm);
      r.OutputType = BYTE(outputType);
      r.Input1 = short(input1);
      r.Input2 = short(input2);
      r.InputSamplingRate = 256;
      r.Description = description;
    });
  }
  void AddControl(int id, int type, int left = 0, int top = 0, int width = 80, int height = 30) {
    AddRow<CRecControlInfo>(screenPath, [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
      r.Left = left;
      r.Top = top;
      r.Width = width;
      r.Height = height;
    });
  }
  void AddText(int id) {
    AddRow<CRecTextInstr>(screenPath, [&](CRecTextInstr& r) {
      r.ControlID = short(id);
      r.ForeColor = RGB(0, 0, 160);
      r.BackgroundColor = RGB(255, 255, 255);
      r.LogfonHeight = -16;
      r.LogfonFaceName = u"DejaVu Sans";
    });
  }
  void AddNumeric(int id, int channel, const char16_t* description, int precision = 2) {
    AddText(id);
    AddRow<CRecNumericInfo>(screenPath, [&](CRecNumericInfo& r) {
      r.ControlID = short(id);
      r.ChannelNumber = short(channel);
      r.ChannelDescription = description;
      r.Precision = BYTE(precision);
    });
  }

  // A bar child (control id) of the instrument `parent`, grey with red
  // while the parent's colour state is on, on a white plot with its scale.
  void AddBarChild(int id, int parent) {
    AddControl(id, CBarChildInstrument::kType, 120, 10, 88, 144);
    AddRow<CRecBarChild>(screenPath, [&](CRecBarChild& r) {
      r.ControlID = short(id);
      r.InstrumentID = short(parent);
      r.Color = RGB(128, 128, 128);
      r.ColorAbove = RGB(255, 0, 0);
      r.BackgroundColor = RGB(255, 255, 255);
      r.ShowScale = TRUE;
    });
  }

  // A bar graph (control 1) and a line graph (control 2) side by side on
  // channel 1 ("EMG"), both scaled to 100.
  void AddEmgGraphs() {
    AddControl(1, CBargraphInstrument::kType, 0, 0, 80, 200);
    AddRow<CRecBargraph>(screenPath, [](CRecBargraph& r) {
      r.ControlID = 1;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.YMax = 100;
    });
    AddControl(2, CLinegraphInstrument::kSingleLine, 100, 0, 400, 200);
    AddRow<CRecLinegraph>(screenPath, [](CRecLinegraph& r) {
      r.ControlID = 2;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.YMax = 100;
      r.LineWidth = 1;
    });
  }

  // Stamps both files and opens the screen as the session window does.
  template <class Host = CTestHost>
  Host& OpenScreen(bool window = true) {
    EXPECT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    EXPECT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
    auto* made = new Host;
    host = made;
    if (window) EXPECT_TRUE(made->Create(nullptr, u"Screen"));
    EXPECT_TRUE(OpenDataFile(made->ScreenDatabase(), screenPath));
    return *made;
  }

  // A test instrument without a window on the open screen (it enters the
  // screen's list itself), made of the screen and `args`. Outside check mode
  // the screen ends its instruments by destroying their windows, so the
  // fixture deletes these before the screen goes.
  template <class Instrument = CTestInstrument, class... Args>
  Instrument* AddTestInstrument(Args&&... args) {
    auto made = std::make_unique<Instrument>(host, std::forward<Args>(args)...);
    Instrument* instrument = made.get();
    testInstruments.push_back(std::move(made));
    return instrument;
  }

  // One block of samples at 256 per second into an input of an instrument.
  static void Deliver(CInstrument& instrument, std::vector<float> samples, int input = 0) {
    InputDescriptor descriptor;
    ASSERT_TRUE(instrument.GetDataInput(input, descriptor));
    ConsumerBlockInfo info;
    info.period = 1.0 / 256;
    info.effectiveRate = 256;
    descriptor.callback(samples.data(), &info, static_cast<int>(samples.size()), descriptor.context);
  }

  TempDir dir;
  CString setPath, screenPath;
  CScreen* host = nullptr;
  std::vector<std::unique_ptr<CInstrument>> testInstruments;
  win32::ScriptedResponder responder;
};
