// The palette control's wrapper on the real Palettix control of the program
// folder, bound into a dialog as the palette instrument binds it.
#include <gtest/gtest.h>

#include "BmpFile.h"
#include "PlayerHost.h"
#include "TempDir.h"
#include "dialogs/CQZPalettix.h"
#include "instruments/tests/ProgramControls.h"
#include "mfc/Exceptions.h"

namespace palettix_wrapper_test {

using CPaletteHost = CPlayerHost<CQZPalettix>;

TEST(PalettixWrapper, LoadsAPictureGivesItsStepsAndShowsTheStepAskedFor) {
  ASSERT_GE(RegisterProgramControls(), 1);
  TempDir dir;
  std::vector<uint32_t> table(256);
  // Entry i gets red i and green 255 - i, so no two of the 256 entries are alike: entry 37 is
  // 0x25DA00.
  for (uint32_t i = 0; i < 256; ++i) table[i] = (i << 16) | ((255 - i) << 8);
  ASSERT_TRUE(testbmp::WriteBmp((dir.path() / "ramp.bmp").string(), 100, 50, table,
                                [](int x, int y) { return uint32_t((x + y) % 256); }));
  CPaletteHost host(SIZE{100, 50});
  CQZPalettix& palette = host.player;
  ASSERT_NE(palette.GetControlSite(), nullptr);
  palette.SetFileName(dir.File("ramp.bmp").c_str());
  EXPECT_EQ(palette.GetNumColors(), 256);
  palette.SetIndex(37);
  SHORT index = 0;
  // Reads dispatch id 6 back from the control as a 16-bit integer, so the check rests on the
  // control's state and not on what was passed in.
  palette.GetProperty(6, VT_I2, &index);
  EXPECT_EQ(index, 37);
  bool thrown = false;
  try {
    palette.SetFileName(dir.File("missing.bmp").c_str());
  } catch (COleDispatchException* e) {
    thrown = true;
    // An MFC exception is caught by pointer and belongs to the catcher, who frees it with Delete.
    e->Delete();
  }
  EXPECT_TRUE(thrown) << "a picture that cannot be read is refused";
  // The failed load does not keep the ramp: the count falls from 256 to 0.
  EXPECT_EQ(palette.GetNumColors(), 0);
}

}  // namespace palettix_wrapper_test
