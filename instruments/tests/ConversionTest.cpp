// The conversions between the DVD and the video stream instruments on a
// screen made by code: the columns each way, the control's type, the zoom a
// DVD row cannot keep beside its size, the running inputs handed to the new
// instrument, and files left as they were when a conversion fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuProbe.h"
#include "RecordingDvdPlayer.h"
#include "VideoStreamSupport.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "db/SettingsRecords.h"
#include "instruments/CDVDInstrument.h"
#include "instruments/CVideoStreamInstrument.h"
#include "instruments/InstrumentRows.h"

namespace {

using videotest::VideoStreamTest;

// A host that records the inputs a conversion hands over.
class ConvertingHost : public CTestHost {
 public:
  // Both stay null until the hand-over takes place, which is how the failure test knows that it
  // never did.
  CInstrument* from = nullptr;
  CInstrument* to = nullptr;
  std::vector<std::pair<InputCallback, InputCallback>> handed;
  // Called by the conversion with both instruments and their callbacks. It only records them, so a
  // test can compare the pairs afterwards.
  void ReplaceDataCallbacks(CInstrument* old, const InputCallback* oldCallbacks, CInstrument* made,
                            const InputCallback* newCallbacks) override {
    from = old;
    to = made;
    // Both arrays must hold at least seven entries. The same place in both means the same input,
    // so `handed` can be read with the inputs' own constants.
    for (int i = 0; i < 7; ++i) handed.emplace_back(oldCallbacks[i], newCallbacks[i]);
  }
};

class ConversionTest : public VideoStreamTest {
 protected:
  // The base makes the folder that the settings copy goes into, so it runs first. Channels 101 and
  // 102 are the ones the instrument rows of these tests refer to.
  void SetUp() override {
    VideoStreamTest::SetUp();
    CopySessionSettings(false);
    AddVirtual(101, 1, 1);
    AddVirtual(102, 1, 1);
    responder.OnMessageBox(u"", IDOK);
  }
  // The option is global and would reach the next test. The tests that loop over cases also call
  // this themselves, so a mode has to be set after SetUp.
  void TearDown() override {
    VideoStreamTest::TearDown();
    GlobalOptions.DVD_Mode = 0;
  }
  // The session's settings copy, stamped as the current or an earlier version.
  void CopySessionSettings(bool outdated) {
    const std::filesystem::path copy = dir.path() / "SettingsTemp.dat";
    // Overwriting is needed because SetUp has already made a copy when a test asks for an outdated
    // one.
    std::filesystem::copy_file(std::filesystem::path(AURELON_PROGRAM_DIR) / "Settings.emp", copy,
                               std::filesystem::copy_options::overwrite_existing);
    // The two flags are opposites, so the copy is stamped either as outdated or as current, never
    // both.
    ASSERT_TRUE(WriteSessionFileTrailer(win32::WindowsPath(copy.string()).c_str(), outdated, !outdated));
  }
  // Without the control the row stands alone, which is what makes a conversion fail half way. The
  // numbers in the row differ from each other, so a value that lands in the wrong column is
  // noticed.
  void AddDvdRow(bool withControl = true) {
    if (withControl) AddControl(1, CDVDInstrument::kType, 10, 20, 200, 150);
    AddRow<CRecDVDInstrument>(screenPath, [](CRecDVDInstrument& r) {
      r.ControlID = 1;
      r.SizeActionSource = 1;
      r.ChannelSizeNumber = 101;
      r.ChannelSizeDescription = u"calm";
      r.ShrinkSize = TRUE;
      r.SizeStepValue = 3;
      r.BrightnessActionSource = 1;
      r.ChannelBrightnessNumber = 102;
      r.BrightnessStepValue = 4;
      r.SaturationStepValue = 5;
      r.HighVolumeValue = 90;
      r.LowVolumeValue = 10;
      r.InhibitBy = u"gate";
      r.BackgroundColor = RGB(1, 2, 3);
    });
  }
  // Opens the screen and loads its instruments, so the rows a test wants loaded must be added
  // before this call.
  ConvertingHost& Screen() {
    ConvertingHost& screen = OpenScreen<ConvertingHost>();
    screen.LoadScreenInstruments(false, true);
    return screen;
  }
  // Opens the file through a connection of its own, so it counts what is stored there and not what
  // the screen holds in memory.
  long Rows(const char16_t* table) {
    CADODatabase database;
    EXPECT_TRUE(database.Open(screenPath));
    CADORecordset rows(&database);
    EXPECT_TRUE(rows.Open(CADORecordset::openQuery, CString(u"SELECT * FROM ") + table, true));
    return rows.GetRecordCount();
  }
  // Reads the type from the control's stored row, which has to change together with the
  // instrument's own row.
  int StoredType() {
    CRecControlInfo row(&host->ScreenDatabase());
    EXPECT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
    return row.Type;
  }
};

TEST_F(ConversionTest, ADvdInstrumentBecomesAVideoStreamInstrumentWithItsInputs) {
  AddDvdRow();
  ConvertingHost& screen = Screen();
  auto* dvd = screen.FindInstrument(CDVDInstrument::kType, -1, true);
  ASSERT_NE(dvd, nullptr);
  InputDescriptor size;
  // Fetched before the conversion, while the old instrument is still there. Afterwards `dvd` is
  // only compared as an address and no longer used.
  ASSERT_TRUE(dvd->GetDataInput(CDVDInstrument::kSize, size));
  ASSERT_TRUE(screen.ConvertDvdToVideoStream(1, dvd));

  EXPECT_EQ(Rows(u"[DVD]"), 0);
  EXPECT_EQ(StoredType(), CVideoStreamInstrument::kType);
  CRecVideoInstrument row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_EQ(row.ChannelSizeNumber, 101);
  EXPECT_EQ(row.ChannelSizeDescription, u"calm");
  // The DVD row's ShrinkSize arrives here as SizeAction.
  EXPECT_TRUE(bool(row.SizeAction));
  EXPECT_EQ(row.SizeTransitionTime, 3);
  // The two instruments have different effects, so the columns change their meaning: brightness
  // 102 with step 4 becomes blur, and the saturation step 5 becomes the pixelation time.
  EXPECT_EQ(row.ChannelBlurNumber, 102);
  EXPECT_EQ(row.BlurTransitionTime, 4);
  EXPECT_EQ(row.PixelationTransitionTime, 5);
  EXPECT_EQ(row.HighVolumeValue, 90);
  EXPECT_EQ(row.InhibitBy, u"gate");
  EXPECT_EQ(row.BackgroundColor, int(RGB(1, 2, 3)));
  EXPECT_EQ(row.FileName, u"");

  auto* video = static_cast<CVideoStreamInstrument*>(screen.FindInstrument(CVideoStreamInstrument::kType, 1, true));
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(screen.FindInstrument(CDVDInstrument::kType, -1, true), nullptr);
  CRect rect;
  video->GetWindowRect(&rect);
  // GetWindowRect gives screen coordinates, so they are turned into those of the host. The control
  // at 10, 20 with a size of 200 by 150 ends at 210, 170.
  screen.ClientWindow()->ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(10, 20, 210, 170));
  EXPECT_EQ(screen.from, dvd);
  EXPECT_EQ(screen.to, video);
  ASSERT_EQ(screen.handed.size(), 7u);
  // The pair must hold the old instrument's callback first and the new one's second, both for the
  // size input, so the running input goes on in the new instrument.
  EXPECT_EQ(screen.handed[CDVDInstrument::kSize].first, size.callback);
  InputDescriptor videoSize;
  ASSERT_TRUE(video->GetDataInput(CVideoStreamInstrument::kSize, videoSize));
  EXPECT_EQ(screen.handed[CDVDInstrument::kSize].second, videoSize.callback);
}

TEST_F(ConversionTest, AVideoStreamInstrumentBecomesADvdInstrument) {
  struct Case {
    int dvdMode;
    bool tunnel;
    // In mode 0 a DVD row can't keep a zoom beside its size, so the tunnel vision source is
    // dropped and 0 is expected. In mode 1 it becomes the zoom source.
    int zoomSource;  // of the DVD row made
  } cases[] = {{0, true, 0}, {0, false, 0}, {1, true, 1}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // Set after SetUp, because the TearDown above puts the mode back to 0.
    GlobalOptions.DVD_Mode = c.dvdMode;
    AddVideo(u"", [&](CRecVideoInstrument& r) {
      r.SizeActionSource = 1;
      r.ChannelSizeNumber = 101;
      r.TunnelVisionActionSource = c.tunnel ? 1 : 0;
      r.ChannelTunnelVisionNumber = c.tunnel ? 102 : 0;
      r.TunnelVisionTransitionTime = 6;
    });
    ConvertingHost& screen = Screen();
    auto* video = screen.FindInstrument(CVideoStreamInstrument::kType, -1, true);
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(screen.ConvertVideoStreamToDvd(1, video));
    EXPECT_EQ(Rows(u"[Video]"), 0);
    EXPECT_EQ(StoredType(), CDVDInstrument::kType);
    CRecDVDInstrument row(&host->ScreenDatabase());
    ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
    EXPECT_EQ(row.ChannelSizeNumber, 101);
    EXPECT_EQ(row.ZoomActionSource, c.zoomSource) << c.dvdMode << c.tunnel;
    // The step goes only when a zoom is really dropped. With tunnel vision in mode 0 it is 0.
    // Without a source there is nothing to drop and the 6 stays, as it does in mode 1.
    EXPECT_EQ(row.ZoomStepValue, c.zoomSource ? 6 : (c.tunnel ? 0 : 6));
    EXPECT_NE(screen.FindInstrument(CDVDInstrument::kType, 1, true), nullptr);
  }
}

// The converted instrument's menu opens the settings of an input's virtual
// channel when the session's settings give that channel a setting group
// (101), and offers the entry greyed otherwise (102).
TEST_F(ConversionTest, TheNewInstrumentsMenuOffersItsInputsVirtualChannelSettings) {
  using D = CDVDInstrument;
  using V = CVideoStreamInstrument;
  struct Case {
    bool toVideo;
    // A menu command is the first settings command plus the input's index, so each case names one
    // input on channel 101 and one on 102.
    int groupedEntry, ungroupedEntry;
  } cases[] = {{true, V::kFirstVirtualSettings + V::kSize, V::kFirstVirtualSettings + V::kBlur},
               {false, D::kFirstVirtualSettings + D::kSize, D::kFirstVirtualSettings + D::kBrightness}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toVideo ? "to a video stream" : "to a DVD");
    TearDown();
    SetUp();
    // Added after SetUp, which copies the settings afresh and would lose the row. Channel 102 gets
    // no row and so no setting group.
    AddRow<CRecVCSettings>(win32::WindowsPath((dir.path() / "SettingsTemp.dat").string()).c_str(),
                           [](CRecVCSettings& r) {
                             r.VChannelNumber = 101;
                             r.AlgorithmID = 1;
                             r.SettingGroup = 3;
                           });
    if (c.toVideo) {
      AddDvdRow();
    } else {
      AddVideo(u"", [](CRecVideoInstrument& r) {
        r.SizeActionSource = 1;
        r.ChannelSizeNumber = 101;
        r.BlurActionSource = 1;
        r.ChannelBlurNumber = 102;
      });
    }
    ConvertingHost& screen = Screen();
    // Declared outside the branches because the popup belongs to the menu loaded into it.
    // Destroyed at the end of a branch, it would leave `menu` without a menu behind it.
    CMenu loaded;
    HMENU menu = nullptr;
    if (c.toVideo) {
      ASSERT_TRUE(screen.ConvertDvdToVideoStream(1, screen.FindInstrument(D::kType, -1, true)));
      auto* video = static_cast<V*>(screen.FindInstrument(V::kType, 1, true));
      ASSERT_NE(video, nullptr);
      menu = video->BuildContextMenu(loaded);
    } else {
      ASSERT_TRUE(screen.ConvertVideoStreamToDvd(1, screen.FindInstrument(V::kType, -1, true)));
      auto* dvd = static_cast<D*>(screen.FindInstrument(D::kType, 1, true));
      ASSERT_NE(dvd, nullptr);
      menu = dvd->BuildContextMenu(loaded);
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ItemOf(menu, UINT(c.groupedEntry)), Item::Enabled);
    EXPECT_EQ(ItemOf(menu, UINT(c.ungroupedEntry)), Item::Greyed);
  }
}

// An outdated settings copy is told as at every other open of it, after
// the conversion itself has been made and told.
TEST_F(ConversionTest, AnOutdatedSettingsCopyIsToldAfterTheConversion) {
  CopySessionSettings(true);
  AddDvdRow();
  ConvertingHost& screen = Screen();
  // Returns false although the conversion has been made, so the stored type is checked next: here
  // the result alone doesn't tell whether the file changed.
  EXPECT_FALSE(screen.ConvertDvdToVideoStream(1, screen.FindInstrument(CDVDInstrument::kType, -1, true)));
  EXPECT_EQ(StoredType(), CVideoStreamInstrument::kType);
  std::vector<CString> shown;
  for (const win32::ModalRequest& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) shown.emplace_back(request.text);
  // Compares the whole list, so the order counts too: the message naming the settings copy comes
  // last.
  EXPECT_EQ(shown, (std::vector<CString>{LoadLangString(6325), LoadLangString(2627),
                                         LoadLangString(189) + u"SettingsTemp.dat"}));
}

// A channel set whose channel tables cannot be read is told once.
TEST_F(ConversionTest, AChannelSetWithoutItsChannelTablesIsToldOnce) {
  AddDvdRow();
  ConvertingHost& screen = Screen();
  {
    // The tables go only after the screen has loaded, so loading still finds them and the
    // conversion is the first to miss them. The block closes the database before the conversion
    // starts.
    CADODatabase set;
    ASSERT_TRUE(set.Open(win32::WindowsPath((dir.path() / "Channels" / "Session.chs").string()).c_str()));
    ASSERT_TRUE(set.Execute(u"DROP TABLE [PhysicalChannels]"));
  }
  EXPECT_FALSE(screen.ConvertDvdToVideoStream(1, screen.FindInstrument(CDVDInstrument::kType, -1, true)));
  std::vector<CString> shown;
  for (const win32::ModalRequest& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) shown.emplace_back(request.text);
  // The row uses two virtual channels, 101 and 102, yet a single box may appear.
  ASSERT_EQ(shown.size(), 1u) << "the outdated channel set, once";
  EXPECT_NE(shown[0].Find(u"Aurelon"), -1);
}

TEST_F(ConversionTest, AFailedConversionLeavesTheFileAsItWas) {
  // No [DVD] row: nothing to convert. A [DVD] row without its control: the
  // rewrite fails half way and is undone.
  for (bool withRow : {false, true}) {
    TearDown();
    SetUp();
    AddControl(1, CDVDInstrument::kType, 0, 0, 100, 80);
    ConvertingHost& screen = Screen();
    // Made by hand because the screen was loaded without a [DVD] row. The control id is set before
    // the window is created and is the one the conversion is asked for.
    auto dvd = std::make_unique<CDVDInstrument>(&screen);
    dvd->m_controlId = 1;
    ASSERT_TRUE(dvd->Create(CDVDInstrument::kTemplateId, screen.ClientWindow()));
    // The unique_ptr owns the instrument. If it also deleted itself with its window, it would be
    // freed twice.
    dvd->m_autoDelete = false;
    if (withRow) {
      AddDvdRow(false);
      CADODatabase database;
      ASSERT_TRUE(database.Open(screenPath));
      // The [DVD] row now has no control whose type could be changed, so the conversion fails
      // after it has begun.
      ASSERT_TRUE(database.Execute(u"DELETE FROM [ControlInfo]"));
    }
    EXPECT_FALSE(screen.ConvertDvdToVideoStream(1, dvd.get())) << withRow;
    // The row is back where there was one, and no [Video] row is left from the half that was done.
    // The inputs weren't handed over either.
    EXPECT_EQ(Rows(u"[DVD]"), withRow ? 1 : 0);
    EXPECT_EQ(Rows(u"[Video]"), 0);
    EXPECT_EQ(screen.to, nullptr);
    // The window goes while the object still exists, and both go before the next round takes the
    // screen down.
    dvd->DestroyWindow();
  }
}

}  // namespace
