// The display tests of this program share one Xvfb with one screen.
#include "DisplayTestSupport.h"

namespace {
const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new displaytest::DisplayEnvironment());
}  // namespace
