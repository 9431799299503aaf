// The session window's resources: menu 1005 (its placeholder texts are
// replaced from the language library when the window opens) and the button
// strips of the live and review tool bars.
#include "session/SessionWindowResources.h"

#include "mfc/CToolBar.h"
#include "review/SessionWindowIds.h"
#include "win32/UserMenu.h"

namespace {

using Item = win32::MenuResourceItem;
using namespace sessionwnd;

// The items are taken by value and moved on, so nested calls build a submenu before the menu that
// holds it. The command is 0 because a popup opens its items and is not itself chosen.
Item Popup(const char16_t* text, std::vector<Item> items) { return Item(text, 0, MF_POPUP, std::move(items)); }
Item Separator() { return Item(u"", 0, MF_SEPARATOR); }

std::vector<Item> TimeFrameItems() {
  std::vector<Item> items;
  // Both ends are included, so the two constants must enclose the time frame commands without a
  // gap; a number added between them gets its item with no change here. The dash only holds the
  // place of the real text.
  for (unsigned command = kFirstTimeFrame; command <= kFitToSession; ++command) items.emplace_back(u"-", command);
  return items;
}

// Builds the whole menu as one nested list and registers it under kMenu. Screen 1 to Screen 5 use
// 32800 to 32804, the same numbers as the buttons in ToolBarItems, so both places must change
// together. Start, Pause, Freeze and Stop are named by other constants here than on the tool bar,
// so a handler has to cover both sets. Toolbar and Status Bar start out checked, and whoever hides
// either bar has to update its mark.
void RegisterSessionMenu() {
  win32::RegisterMenuResource(
      MAKEINTRESOURCE(kMenu),
      {
          Popup(u"File", {Item(u"Load Identical Session", kLoadIdentical), Separator(), Item(u"Exit", kExit)}),
          Popup(u"Session",
                {Item(u"Start", kStart), Item(u"Pause", kPauseMenu), Item(u"Freeze", kFreezeMenu),
                 Item(u"Resume", kResumeMenu), Item(u"Stop", kStop), Separator(),
                 Popup(u"Replay Speed", {Item(u"1/2 x", 32939), Item(u"1 x", 32940), Item(u"2 x", 32941),
                                         Item(u"4 x", 32942), Item(u"8 x", 32943)}),
                 Item(u"Auto Pause", kAutoPause), Separator(), Item(u"Session Info", kSessionInfo),
                 Item(u"Session Notes", kSessionNotes), Item(u"Sensor Locations", kSensorLocations), Separator(),
                 Item(u"Text Report", kTextReport), Item(u"Excel Report", kExcelReport),
                 Item(u"HRV Report", kHrvReport)}),
          Popup(u"Screens", {Item(u"Screen 1", 32800), Item(u"Screen 2", 32801), Item(u"Screen 3", 32802),
                             Item(u"Screen 4", 32803), Item(u"Screen 5", 32804), Separator(),
                             Item(u"Screen Order", kScreenOrder), Item(u"Screen Info", kScreenInfo)}),
          Popup(u"Edit", {Item(u"Edit VC Settings", kEditVcSettings), Item(u"Edit Screen", kEditScreen),
                          Item(u"New Screen", kNewScreen),
                          Popup(u"Background", {Item(u"Keep Ratio", kBackgroundKeepRatio),
                                                Item(u"Fit", kBackgroundFit)})}),
          Popup(u"Tools", {Item(u"Auto Rejection", kAutoRejection), Item(u"Channel Parameters", kChannelParameters),
                           Item(u"Sound Manager", kSoundManager),
                           Item(u"Instrument Connections", kInstrumentConnections), Separator(),
                           Item(u"Event Labels", kEventLabels), Item(u"Temporary Markers", kTemporaryMarkers),
                           Item(u"Event Type Settings", kEventTypeSettings),
                           Item(u"Manage Event Labels", kManageEventLabels), Separator(),
                           Item(u"Video Storage", kVideoStorage), Item(u"EEG Sensor Locations", kSensorLocationsEeg)}),
          Popup(u"Options",
                {Popup(u"Graph Mode", {Item(u"Moving Paper", kMovingPaper), Item(u"Trace", kTrace)}),
                 Popup(u"Time Frame", TimeFrameItems()),
                 Popup(u"Jump Options", {Item(u"By Time", kJumpByTime), Item(u"By Event", kJumpByEvent),
                                         Item(u"By Activity", kJumpByActivity)}),
                 Popup(u"Start Options", {Item(u"Start DVD and Session", kStartDvdAndSession),
                                          Item(u"Start DVD, Pause Session", kStartDvdPauseSession)}),
                 Item(u"Configure Statistics", kConfigureStatistics), Item(u"Sound", kSound),
                 Popup(u"Audio CD", {Item(u"Track 1", kFirstCdTrack)}), Item(u"Video Sound", kVideoSound), Item(u"Excel Options", kExcelOptions),
                 Popup(u"Text Report Options",
                       {Item(u"HTML", kReportHtml), Item(u"PDF", kReportPdf), Item(u"Word", kReportWord)})}),
          Popup(u"Hardware", {Item(u"Battery Level", kBatteryLevel), Item(u"Impedance", kImpedance),
                              Item(u"Zero", kZero), Item(u"Offset", kOffset), Item(u"Calibration", kCalibration),
                              Item(u"Encoder Type Verification", kEncoderTypeVerification),
                              Item(u"Platform Calibration", kPlatformCalibration)}),
          Popup(u"View", {Item(u"Toolbar", kToolBarView, MF_STRING | MF_CHECKED),
                          Item(u"Status Bar", kStatusBarView, MF_STRING | MF_CHECKED), Separator(),
                          Item(u"Scale 1", kScale1), Item(u"Scale 2", kScale2),
                          Item(u"Hide Instruments", kHideInstruments), Item(u"Restore Graph", kRestoreGraph)}),
          Popup(u"Help", {Item(u"Contents", kHelpContents), Separator(), Item(u"About", kHelpAbout), Separator(),
                          Item(u"Active Control Version", kActiveControlVersion)}),
      });
}

// Gives the strip with its separators, left to right. The lists are built on the first call and
// live until the program ends, so the reference stays valid. Any number other than kReviewToolBar
// gets the live strip.
const std::vector<UINT>& ToolBarItems(UINT resource) {
  // A command added to either strip also needs a case in Draw of SessionToolBarImages.cpp, or its
  // picture stays blank. This strip has 19 entries, 5 of them separators, which leaves 14
  // commands.
  static const std::vector<UINT> live = {kScale1,      kScale2, kScaleCoefficient, ID_SEPARATOR, kJump,
                                         ID_SEPARATOR, kStartButton, kStopButton, ID_SEPARATOR, kPause,
                                         kFreeze,      ID_SEPARATOR, 32800, 32801, 32802,
                                         32803,        32804,   ID_SEPARATOR, kRestart};
  // Has no start, stop, pause, freeze or restart button, but offers the report, the statistics,
  // the graph's restoring and the recomputing. Of its 16 entries 3 are separators, which leaves 13
  // commands.
  static const std::vector<UINT> review = {kScale1, kScale2, kScaleCoefficient, ID_SEPARATOR, 32800, 32801,
                                           32802,   32803,   32804,  ID_SEPARATOR, kSessionReport, kShowStatistics,
                                           kRestoreGraph, kRecompute, ID_SEPARATOR, kJump};
  return resource == kReviewToolBar ? review : live;
}

}  // namespace

// Has to run before the menu or a tool bar is loaded by its number. Further calls do nothing.
void RegisterSessionWindowResources() {
  // The initialiser of a local static runs once, even when threads arrive together, so nothing is
  // registered twice. The value itself carries no meaning; should the initialiser throw, the next
  // call tries again.
  static const bool registered = [] {
    RegisterSessionMenu();
    AfxRegisterToolBarResource(kLiveToolBar, ToolBarItems(kLiveToolBar));
    AfxRegisterToolBarResource(kReviewToolBar, ToolBarItems(kReviewToolBar));
    return true;
  }();
  (void)registered;
}

// Gives the commands in button order without separators, the form SessionToolBarImages takes: it
// draws one picture per entry, so a separator left in would shift the later images by one. In the
// live strip kJump is entry 4 counted from 0, but command 3, because one separator stands before
// it. The caller gets a copy of its own.
std::vector<UINT> SessionToolBarCommands(UINT resource) {
  std::vector<UINT> commands;
  for (UINT item : ToolBarItems(resource))
    if (item != ID_SEPARATOR) commands.push_back(item);
  return commands;
}
