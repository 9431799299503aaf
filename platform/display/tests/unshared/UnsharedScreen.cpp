// The present tests again, on an X server that shares no memory with its
// clients (as a display on another machine does not): the window's
// pictures go over the connection.
#include "DisplayTestSupport.h"

namespace {
const testing::Environment* const environment = testing::AddGlobalTestEnvironment(
    new displaytest::DisplayEnvironment({"1280x1024x24"}, false, {"-extension", "MIT-SHM"}));
}  // namespace
