// The type numbers of the instruments that an animation link and the
// editor's services both treat apart: the ones that start or play something.
#pragma once

constexpr int kSwitchType = 12;
constexpr int kMovieType = 14;
constexpr int kDvdType = 28;
constexpr int kVideoStreamType = 41;
