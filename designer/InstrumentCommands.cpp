#include "designer/InstrumentCommands.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<InstrumentCommand, 42> kCommands = {{
    {0, 32872, 32784},  {1, 32871, 32783},  {2, 32874, 32786},  {3, 32873, 32785},  {4, 32864, 32969},
    {5, 32865, 32842},  {6, 32870, 32971},  {7, 32878, 32978},  {8, 32877, 32976},  {9, 32875, 32782},
    {10, 32876, 32821}, {11, 32880, 32824}, {12, 32881, 32838}, {13, 32882, 32836}, {14, 32879, 32841},
    {15, 32866, 32843}, {16, 32868, 33060}, {17, 32867, 32861}, {18, 32869, 32863}, {19, 32891, 32890},
    {20, 32894, 32893}, {21, 32898, 32965}, {22, 32907, 32906}, {23, 32908, 32905}, {24, 32911, 32910},
    {25, 32930, 32970}, {26, 32933, 32932}, {27, 32937, 32938}, {28, 32946, 32945}, {29, 32948, 32947},
    {30, 32954, 32837}, {31, 32953, 32952}, {32, 32958, 33063}, {33, 32964, 32966}, {34, 32968, 32972},
    {35, 32975, 32977}, {36, 32984, 32983}, {37, 32989, 32987}, {38, 33059, 33061}, {39, 33062, 33064},
    {40, 33070, 33069}, {41, 33079, 33081},
}};

constexpr std::array<UINT, 44> kInstrumentToolBar = {
    32909, 0,     32842, 32843, 32861, 0,     32844, 32863, 32893, 32938, 32987, 0,     32810, 0,     32783,
    32784, 0,     32785, 32890, 32905, 32786, 0,     32782, 32821, 32947, 0,     32979, 32952, 32841, 32945,
    33081, 0,     32824, 32837, 32838, 32836, 0,     32897, 32906, 32910, 0,     32932, 32980, 33069};

constexpr std::array<UINT, 18> kImageToolBar = {32829, 32988, 0,     32780, 32929, 32809, 32808, 0,     32787,
                                                32973, 32826, 0,     33030, 33031, 33032, 0,     33033, 33034};

constexpr std::array<UINT, 5> kWholeDropDowns = {32844, 32810, 32979, 32897, 32980};

}  // namespace

std::span<const InstrumentCommand> InstrumentCommands() { return kCommands; }

int InstrumentTypeOfCommand(UINT command, bool* toolButton, bool* contextMenu) {
  for (const InstrumentCommand& entry : kCommands) {
    if (entry.menuCommand != command && entry.toolCommand != command) continue;
    if (toolButton)
      *toolButton = entry.toolCommand == command &&
                    std::find(kInstrumentToolBar.begin(), kInstrumentToolBar.end(), command) != kInstrumentToolBar.end();
    if (contextMenu) *contextMenu = entry.menuCommand == command;
    return entry.type;
  }
  return -1;
}

std::span<const UINT> InstrumentToolBarItems() { return kInstrumentToolBar; }
std::span<const UINT> ImageToolBarItems() { return kImageToolBar; }

bool IsWholeDropDownButton(UINT command) {
  return std::find(kWholeDropDowns.begin(), kWholeDropDowns.end(), command) != kWholeDropDowns.end();
}
