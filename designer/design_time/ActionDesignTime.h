// What the design-time halves of the instruments driven by actions share
// (the movie, DVD and video stream instruments): each action is switched by
// an on/off input, chosen per action in the animation link dialog (the
// action's number is its input group in template work), its channel in the
// channel dialog; the tool bar buttons of the kinds a screen holds a
// limited number of.
#pragma once

#include <span>

#include "instruments/BooleanInputs.h"
#include "win32/WinTypes.h"

class ActionConnections;
class CInstrument;
class CScreen;

namespace design {

class ActionDesignTime {
 public:
  // The link dialog for the action (0 first), enabled or shown only. After
  // OK the input takes the kind; no source empties it, an instrument's
  // output takes the chosen instrument. False on Cancel.
  static bool EditConnection(CInstrument& instrument, BooleanInput& input, int action, bool enabled);
  // A new instrument in template editing: every action's connection and,
  // for a channel, its computations. kCreateCancelled when one is given up.
  static int ChooseForTemplate(CInstrument& instrument, std::span<BooleanInput> inputs);
  // Command 6003 in template editing: every action's connection again.
  static void SetChannelsForTemplate(CInstrument& instrument, std::span<BooleanInput> inputs);
  // Command 6004 in template editing: each connected action's computations,
  // or its source instrument shown only; a notice when none is connected.
  static void ShowForTemplate(CInstrument& instrument, std::span<BooleanInput> inputs);
  // The channel of every channel action that has none (of every action
  // when `everyAction`); false when the user cancels one.
  static bool ChooseChannels(CInstrument& instrument, std::span<BooleanInput> inputs, bool everyAction = false);
  // The template work of a designer load on the actions' channels (group
  // the action's number). kLoadMissingRow when the connections cannot be
  // written; else kLoaded.
  static int ConvertForTemplate(CInstrument& instrument, std::span<BooleanInput> inputs);
  // Another instrument's output drives one of the actions.
  static bool Reads(std::span<const BooleanInput> inputs, int controlId);
  static void Rename(std::span<BooleanInput> inputs, int controlId, const CString& name);
  // The designer's text of the action of the instrument's type.
  static int ActionText(int type, int action);
  static void EnableInstrumentButton(CScreen& canvas, UINT command, bool enable);
  // What a settings dialog may change of the connections: nothing while a
  // screen becomes a template (the computations stand for them), else all.
  static ActionConnections* Lent(CInstrument& instrument, ActionConnections& connections);

 private:
  static bool ShowComputations(CInstrument& instrument, int action);
};

}  // namespace design
