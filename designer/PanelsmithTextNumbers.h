// The numbers of the designer's texts in its language library that more
// than one part of the designer shows.
#pragma once

namespace panelsmith {

constexpr int kTitleText = 118;
constexpr int kNewScreenText = 123;
constexpr int kSaveChangesText = 124;
constexpr int kCannotCreateFileText = 130;
constexpr int kOneChannelTitleText = 164;
constexpr int kChannelSetUnreadableText = 166;
constexpr int kZScoreUndeterminedText = 121;
constexpr int kFolderProblemText = 263;
constexpr int kConnectedInstrumentText = 295;
constexpr int kChannelSetChangedText = 461;
constexpr int kContinueText = 505;
constexpr int kAlreadyRunningText = 509;
constexpr int kDeleteInstrumentText = 540;
constexpr int kCannotOpenText = 1044;
constexpr int kCannotCreateInstrumentText = 1120;
constexpr int kInstrumentIdText = 1447;
constexpr int kNoChannelSetText = 6043;
constexpr int kCannotUpdateText = 6104;

}  // namespace panelsmith
