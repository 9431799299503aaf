// The sound library as the suite calls it: system, sounds, channels, the
// master channel group and oscillators.
#pragma once

#include "sound/FmodChannel.h"
#include "sound/FmodChannelGroup.h"
#include "sound/FmodDsp.h"
#include "sound/FmodSound.h"
#include "sound/FmodSystem.h"
#include "sound/FmodTypes.h"
