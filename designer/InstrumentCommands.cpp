/*
 * Ties command numbers to instrument types through constant tables and answers lookups by
 * searching them linearly. One table gives each type its menu command, tool command, text and
 * drop-down; the others fix the order of the bars' buttons and name the special ones. The
 * accessors hand out views of these tables, so the spans stay valid for the whole run and nothing
 * is allocated or changed.
 */
#include "designer/InstrumentCommands.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr UINT kTrends = 32844, kLineGraphs = 32810, kAnimations = 32979, kChildren = 32897, kPacers = 32980;

// The size is fixed at 42, so a forgotten row would still compile and leave a zeroed entry at the
// end. Where a row names a drop-down, its tool command is not on the instrument tool bar: type 4
// is armed by 32969 from the menu of button 32810.
constexpr std::array<InstrumentCommand, 42> kCommands = {{
    {0, 32872, 32784, 32784, 0},          {1, 32871, 32783, 32783, 0},
    {2, 32874, 32786, 32786, 0},          {3, 32873, 32785, 32785, 0},
    {4, 32864, 32969, 32780, kLineGraphs}, {5, 32865, 32842, 32842, 0},
    {6, 32870, 32971, 32809, kLineGraphs}, {7, 32878, 32978, 32826, kAnimations},
    {8, 32877, 32976, 32787, kAnimations}, {9, 32875, 32782, 32782, 0},
    {10, 32876, 32821, 32821, 0},         {11, 32880, 32824, 32824, 0},
    {12, 32881, 32838, 32838, 0},         {13, 32882, 32836, 32836, 0},
    {14, 32879, 32841, 32841, 0},         {15, 32866, 32843, 32843, 0},
    {16, 32868, 33060, 32829, kTrends},   {17, 32867, 32861, 32861, 0},
    {18, 32869, 32863, 32863, 0},         {19, 32891, 32890, 32890, 0},
    {20, 32894, 32893, 32893, 0},         {21, 32898, 32965, 728, kChildren},
    {22, 32907, 32906, 32906, 0},         {23, 32908, 32905, 32905, 0},
    {24, 32911, 32910, 32910, 0},         {25, 32930, 32970, 32929, kLineGraphs},
    {26, 32933, 32932, 32932, 0},         {27, 32937, 32938, 32938, 0},
    {28, 32946, 32945, 32945, 0},         {29, 32948, 32947, 32947, 0},
    {30, 32954, 32837, 32837, 0},         {31, 32953, 32952, 32952, 0},
    {32, 32958, 33063, 6100, kPacers},    {33, 32964, 32966, 729, kChildren},
    {34, 32968, 32972, 32968, kLineGraphs}, {35, 32975, 32977, 32973, kAnimations},
    {36, 32984, 32983, 906, kChildren},   {37, 32989, 32987, 32987, 0},
    {38, 33059, 33061, 32988, kTrends},   {39, 33062, 33064, 6101, kPacers},
    {40, 33070, 33069, 33069, 0},         {41, 33079, 33081, 33081, 0},
}};

// The order matters beyond the layout: the image strip is drawn from the entries that are not 0,
// in this sequence.
constexpr std::array<UINT, 44> kInstrumentToolBar = {
    32909, 0,     32842, 32843, 32861, 0,     32844, 32863, 32893, 32938, 32987, 0,     32810, 0,     32783,
    32784, 0,     32785, 32890, 32905, 32786, 0,     32782, 32821, 32947, 0,     32979, 32952, 32841, 32945,
    33081, 0,     32824, 32837, 32838, 32836, 0,     32897, 32906, 32910, 0,     32932, 32980, 33069};

constexpr std::array<UINT, 18> kImageToolBar = {32829, 32988, 0,     32780, 32929, 32809, 32808, 0,     32787,
                                                32973, 32826, 0,     33030, 33031, 33032, 0,     33033, 33034};

constexpr std::array<UINT, 5> kWholeDropDowns = {kTrends, kLineGraphs, kAnimations, kChildren, kPacers};
constexpr std::array<UINT, 6> kLimited = {32836, 32945, 32841, 32784, 32952, 32837};

// Drop-down items whose image is not the one their text number names: the
// template line graph, the child instruments and the pacers.
constexpr std::array<std::pair<int, UINT>, 6> kOwnImages = {
    {{34, 32808}, {21, 33030}, {33, 33031}, {36, 33032}, {32, 33033}, {39, 33034}}};

}  // namespace

std::span<const InstrumentCommand> InstrumentCommands() { return kCommands; }

UINT MenuImageCommand(const InstrumentCommand& entry) {
  if (entry.dropDown == 0) return entry.toolCommand;
  for (const auto& [type, image] : kOwnImages)
    if (type == entry.type) return image;
  // Type 4 ends here with 32780, which the image tool bar holds. Type 21 cannot, as its text 728
  // is no command there, hence its row in kOwnImages.
  return static_cast<UINT>(entry.text);
}

int InstrumentTypeOfCommand(UINT command, bool* toolButton, bool* contextMenu) {
  for (const InstrumentCommand& entry : kCommands) {
    if (entry.menuCommand != command && entry.toolCommand != command) continue;
    // Matching the tool command is not enough, since drop-down items match it too: 32842 gives
    // type 5 with true, 32969 gives type 4 with false.
    if (toolButton)
      *toolButton = entry.toolCommand == command &&
                    std::find(kInstrumentToolBar.begin(), kInstrumentToolBar.end(), command) != kInstrumentToolBar.end();
    if (contextMenu) *contextMenu = entry.menuCommand == command;
    return entry.type;
  }
  // The drop-down buttons themselves end here, as no row has them as a command. The two flags are
  // then left as the caller set them.
  return -1;
}

std::span<const UINT> InstrumentToolBarItems() { return kInstrumentToolBar; }
std::span<const UINT> ImageToolBarItems() { return kImageToolBar; }

bool IsWholeDropDownButton(UINT command) {
  return std::find(kWholeDropDowns.begin(), kWholeDropDowns.end(), command) != kWholeDropDowns.end();
}

std::span<const UINT> DropDownButtons() { return kWholeDropDowns; }
std::span<const UINT> LimitedInstrumentButtons() { return kLimited; }
