// Placing a stored instrument: load results that drop it, the message for
// one whose window could not be made, check mode and hidden instruments.
#include <gtest/gtest.h>

#include <set>

#include "ProgramTextsSetup.h"
#include "datafiles/ChannelLabels.h"
#include "ScreenSupport.h"
#include "win32/DialogTemplate.h"
#include "win32/Responder.h"

namespace {

constexpr UINT kProbeTemplate = 64001;

// An instrument whose loading answers a chosen result and makes its window
// on success.
class CLoadingInstrument : public CTestInstrument {
 public:
  CLoadingInstrument(CScreen* screen, int result, std::set<CLoadingInstrument*>* alive)
      : CTestInstrument(screen, 0, 9), m_result(result), m_alive(alive) {
    alive->insert(this);
  }
  ~CLoadingInstrument() override { m_alive->erase(this); }
  int LoadFromDatabase(int) override {
    if (m_result < 0) throw 1;
    if (m_result == kLoaded && !m_screen->m_checkMode) Create(kProbeTemplate, m_screen);
    return m_result;
  }

 private:
  int m_result;
  std::set<CLoadingInstrument*>* m_alive;
};

class PlaceInstrumentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadProgramTexts();
    win32::DialogTemplate probe;
    probe.style = WS_CHILD | DS_SETFONT;
    probe.cx = 40;
    probe.cy = 20;
    win32::RegisterDialogTemplate(MAKEINTRESOURCE(kProbeTemplate), probe);
  }
  void SetUp() override {
    host = new CHidingHost;
    ASSERT_TRUE(host->Create(nullptr, u"Screen"));
  }
  void TearDown() override { host->DestroyWindow(); }

  struct CHidingHost : CTestHost {
    bool IsInstrumentHidden(int controlId) override { return controlId == 7; }
  };

  CHidingHost* host = nullptr;
  std::set<CLoadingInstrument*> alive;
};

TEST_F(PlaceInstrumentTest, InstrumentsThatDoNotLoadAreDroppedAndAMissingWindowIsReported) {
  struct Case {
    int result;
    bool placed;
    bool reported;
  } cases[] = {{0, true, false}, {1, false, false}, {2, false, false}, {-1, false, false}, {3, false, true}};
  for (const Case& c : cases) {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    auto* instrument = new CLoadingInstrument(host, c.result, &alive);
    EXPECT_EQ(host->PlaceInstrument(instrument, 4, 10, 20, 60, 30, false), c.placed) << c.result;
    EXPECT_EQ(alive.count(instrument) == 1, c.placed) << c.result;
    EXPECT_EQ(host->FindInstrument(-1, 4, true) != nullptr, c.placed) << c.result;
    ASSERT_EQ(responder.Requests().size(), c.reported ? 1u : 0u) << c.result;
    if (c.reported) {
      // Named by its type's name.
      const CString expected = CString(u"No se puede crear un instrumento (") + GetInstrumentTypeName(9) +
                               u").\n¡Es probable que falte archivo ActiveX de la carpeta local!\nPóngase en "
                               u"contacto con el servicio técnico si desea recibir más información.";
      EXPECT_EQ(std::u16string(responder.Requests()[0].text), std::u16string(expected.GetString()));
      EXPECT_EQ(responder.Requests()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
    if (c.placed) instrument->DestroyWindow();
  }
}

TEST_F(PlaceInstrumentTest, PlacedInstrumentsTakeTheirRectangleAndHiddenOnesStayHidden) {
  auto* shown = new CLoadingInstrument(host, 0, &alive);
  auto* hidden = new CLoadingInstrument(host, 0, &alive);
  ASSERT_TRUE(host->PlaceInstrument(shown, 5, 10, 20, 60, 30, false));
  ASSERT_TRUE(host->PlaceInstrument(hidden, 7, 100, 20, 60, 30, false));
  CRect rect;
  shown->GetWindowRect(&rect);
  host->ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(10, 20, 70, 50));
  EXPECT_TRUE(shown->GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(hidden->GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(shown->m_geometryGiven);
  host->DeleteAllInstruments();
  EXPECT_TRUE(alive.empty());  // their windows took them along
}

TEST_F(PlaceInstrumentTest, CheckModeLoadsWithoutAWindowAndDeletesOnCleanUp) {
  host->m_checkMode = true;
  auto* checked = new CLoadingInstrument(host, 0, &alive);
  EXPECT_TRUE(host->PlaceInstrument(checked, 5, 10, 20, 60, 30, true));
  EXPECT_EQ(checked->m_hWnd, nullptr);
  host->DeleteAllInstruments();
  EXPECT_TRUE(alive.empty());
}

}  // namespace
