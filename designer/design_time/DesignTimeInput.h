// What the design-time halves of the single-channel instruments share:
// the first input of a new instrument, the array item of a chosen
// channel, the "connected to" text of their settings and the deletion of
// their own rows.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>

#include "mfc/CString.h"

class CADODatabase;
class CInstrument;
class CScreen;
struct InputChannelChoice;

namespace design {

class DesignTimeInput {
 public:
  // A screen template's connection options: a computation, or a sensor
  // type of a physical channel.
  static constexpr int kComputationOption = 1;
  static constexpr int kSensorTypeOption = 4;
  // The computations of a screen template's group 1 (template work), or
  // the class's channel choice and the instrument named after it: kLoaded,
  // or kCreateCancelled when nothing was chosen (no channel: after text
  // 160).
  static int ChooseNewInput(CInstrument& instrument, int computationKind, const std::function<bool()>& choose,
                            int& channel, CString& description);
  // The same for an instrument that shows one computation of a kind: the
  // screen template offers no sensors, and the instrument keeps its name.
  static int ChooseNewComputation(CInstrument& instrument, int computationKind, const std::function<bool()>& choose,
                                  int& channel, CString& description);
  // "Set Channel(s)" of such an instrument: the computations of a screen
  // template, or the class's channel choice; the instrument keeps its name.
  // True when something was chosen.
  static bool SetComputation(CInstrument& instrument, int computationKind, const std::function<bool()>& choose);
  // The channel choice of kind 30 preset with the input, with the group's
  // connections while a template is applied.
  static InputChannelChoice PresetChoice(CInstrument& instrument, int channel, bool arrayItem, int algorithm,
                                         int item);
  // The algorithm whose items an array channel shows (a selector channel,
  // 96, shows its input's) and their count; 0 and 0 for no array.
  struct ArrayItems {
    int effectiveAlgorithm = 0;
    int count = 0;
  };
  static ArrayItems ItemsOf(CScreen& screen, int channel, int algorithm);
  // An instrument's one input, as its members hold it.
  struct InputMembers {
    int& channel;
    CString& description;
    bool& arrayItem;
    int& algorithm;
    int& item;
    int& effectiveAlgorithm;
    int& itemCount;
  };
  // Asks the canvas for the instrument's input among the channels of the
  // kind, preset from its members; a choice goes into them, with the items
  // of an array channel. False when the user cancels.
  static bool ChooseInto(CInstrument& instrument, const InputMembers& input, int channelKind = 30);
  // "* " and the description for a virtual channel, else the description.
  static CString ConnectedToText(int channel, const CString& description);
  // The template work of a designer load on the instrument's channel of
  // an input group (its one channel: group 1): while a screen becomes a
  // template the channel turns into a connection of the group (a physical
  // channel's sensor type, a virtual channel's computation) and is
  // cleared; while a template is applied the group's connections give the
  // channel. kLoadMissingRow when a channel has no sensor type or
  // computation to turn into; else kLoaded. Outside template work nothing
  // changes.
  static int ConvertForTemplate(CInstrument& instrument, int& channel, CString& description, int group = 1);
  // The same for an instrument that shows one computation: while a screen
  // becomes a template the computation turns into a connection of group 1
  // when the channel set knows it, and the channel is cleared either way
  // (the instrument is not modified by it).
  static void ConvertComputationForTemplate(CInstrument& instrument, int& channel, CString& description);
  // The canvas's channel choice of one channel of the kind, without array
  // items, preset with the channel; false when the user cancels.
  static bool ChooseChannelOfKind(CInstrument& instrument, int kind, int& channel, CString& description);
  // A connection of the instrument's input group to a sensor class
  // (option 4) or a computation (option 1), for a screen template.
  static void AddConnection(CScreen& canvas, int controlId, int group, int algorithm, int option);
  // The group has connections in the screen file.
  static bool HasConnections(CScreen& canvas, int controlId, int group);
  // The same for a command of the instrument: a query the working file
  // refuses is reported as an outdated screen file and gives no answer, so
  // the command ends instead of taking the designer down.
  static std::optional<bool> ConnectionsForCommand(CInstrument& instrument, int group);
  // A creation given up in template editing leaves no input connections
  // that its computations dialogs wrote for the discarded instrument; a
  // file that refuses is reported as outdated.
  static void DiscardInputConnections(CInstrument& instrument);
  // Deletes the instrument's rows of the tables (a failure throws).
  static void DeleteRowsOf(CADODatabase& screen, int controlId, std::initializer_list<const char16_t*> tables);

  // The connection a channel turns into while a screen becomes a template
  // (for AddConnection): a physical channel's sensor class (option 4), a
  // virtual channel's computation (option 1); an algorithm below 1 when it
  // has none.
  struct Connection {
    int algorithm = 0;
    int option = 0;
  };
  static Connection ConnectionOf(CScreen& canvas, int channel);
};

}  // namespace design
