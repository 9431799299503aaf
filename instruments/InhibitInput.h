// The inhibiting input of the value instruments (bar graph, percentage,
// scale): another instrument's output state, or a channel that inhibits
// while its last valid sample lies above the level.
#pragma once

#include "instruments/InstrumentBlocks.h"
#include "mfc/CString.h"

class CInstrument;
class CScreen;

class InhibitInput {
 public:
  explicit InhibitInput(const CInstrument& owner) : m_owner(owner) {}

  // The row's inhibit columns.
  template <class Record>
  void Read(const Record& row) {
    byChannel = row.InhibitByChannel != 0;
    id = row.InhibitByControlID;
    description = row.InhibitBy;
  }
  template <class Record>
  void Write(Record& row) const {
    row.InhibitByChannel = byChannel;
    row.InhibitByControlID = static_cast<short>(id);
    row.InhibitBy = description;
  }
  // An inhibiting channel missing from the set is dropped: nothing
  // inhibits then.
  void CheckChannel(CScreen& screen);
  // The inhibiting instrument, looked up once the screen holds them all.
  void FindInstrument(CScreen& screen);
  bool Active() const;
  // The inhibiting channel's data input; false when an instrument (or
  // nothing) inhibits.
  bool Describe(InputDescriptor& input);
  // A block of the channel: the state follows its last valid sample; a
  // block without one leaves it as it is.
  void TakeBlock(const float* samples, int count) { FollowBlock(samples, count, channelState); }
  // The same rule for an inhibit state kept elsewhere.
  static void FollowBlock(const float* samples, int count, bool& inhibited);

  bool byChannel = false;
  int id = 0;  // a control id, or a channel number
  CString description;
  bool channelState = false;
  CInstrument* instrument = nullptr;

 private:
  // The owner's blocks count only while its display runs.
  static void OnBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  const CInstrument& m_owner;
};
