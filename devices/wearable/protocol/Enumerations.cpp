/*
 * Builds one value-to-name map for each enumeration and answers lookups in both directions from
 * them. The maps sit in one array indexed by the number of the Enumeration, so the order of the
 * rows here and the order of the enumerators in the header must agree. Both lookups go through
 * Table, which builds the array on first use. They differ on unknown input: ToName answers the
 * empty text, while ToValue throws.
 */
#include "devices/wearable/protocol/Enumerations.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "devices/wearable/protocol/qzr_exception.h"

namespace QZR::Orvo::Protocol {

namespace {

using Pairs = std::initializer_list<std::pair<int32_t, const char*>>;

std::array<std::map<int32_t, std::string>, kEnumerationCount> Build() {
  // A row's position is its only link to its enumerator: the third row belongs to AltPos because
  // AltPos is declared third. Swapping two rows still compiles and gives wrong names, and too few
  // rows leave empty tables at the end. Values may have gaps or be negative, as with 3 followed by
  // 8 or a first value of -1, so they are keys and not positions.
  const std::array<Pairs, kEnumerationCount> lists = {{
      {{0, "Synchronous"}, {1, "Alternating"}, {2, "Continuous"}},
      {{0, "Continuous"}, {1, "Burst"}, {2, "Modulated1"}, {3, "Modulated2"}, {4, "Modulated3"}},
      {{0, "Odd"}, {1, "Even"}},
      {{0, "NONE"}, {1, "NMES"}, {2, "TENS"}, {3, "MET"}},
      {{0, "A"}, {1, "B"}, {2, "ETS"}, {3, "RETSact"}, {4, "RETSdeact"}},
      {{-1, "None"}, {0, "A"}, {1, "B"}, {2, "C"}, {3, "D"}},
      {{0, "AB"}, {1, "CD"}, {2, "A"}, {3, "B"}, {4, "C"}, {5, "D"}},
      {{0, "Ready"}, {1, "SessionRunning"}, {2, "CriticalError"}, {3, "Busy"}, {4, "Updating"}, {5, "Locked"}},
      {{0, "Idle"}, {1, "PreTest"}, {2, "UserSetup"}, {3, "Running"}, {4, "Paused"}, {5, "PostTest"}, {6, "End"}},
      {{0, "Denied"}, {1, "PartiallyDenied"}, {2, "Allowed"}, {3, "Unknown"}},
      {{0, "User"}, {1, "SessionEnd"}, {2, "PatientDetected"}, {3, "CurrentTrip"}, {4, "Error"}},
      {{0, "Proportional"}, {1, "SingleTone"}},
      {{0, "NONE"}, {1, "STIM"}, {2, "Biofeedback"}, {3, "ETS"}, {4, "RETS"}},
      {{0, "Computerized"}, {1, "RemoteControl"}, {2, "Autonomous"}},
      {{0, "RAW"}, {1, "RMS"}},
      {{0, "Default"}, {50, "50 hz"}, {60, "60 hz"}},
      {{0, "OPERATION_SUCCESS"}, {1, "INVALID_JSON_SYNTAX"}, {2, "INVALID_COMMAND_ID"}, {3, "INVALID_PARAMETERS"},
       {8, "DEVICE_IS_BUSY"}, {9, "OPERATION_FAILURE"}},
      {{0, "WORK"}, {1, "RELAX"}, {2, "REST"}, {3, "STIM"}, {4, "STIMALT1"}, {5, "STIMALT2"}, {6, "PAUSE"}, {7, "OFF"}},
  }};
  std::array<std::map<int32_t, std::string>, kEnumerationCount> tables;
  for (size_t i = 0; i < lists.size(); ++i)
    for (const auto& [value, name] : lists[i]) tables[i].emplace(value, name);
  return tables;
}

}  // namespace

const std::map<int32_t, std::string>& Table(Enumeration enumeration) {
  // A function-local static is built once, also when two threads ask first.
  static const auto tables = Build();
  // The index is not checked, so the argument must be one of the declared enumerators.
  return tables[static_cast<size_t>(enumeration)];
}

std::string ToName(Enumeration enumeration, int32_t value) {
  const auto& table = Table(enumeration);
  const auto found = table.find(value);
  return found == table.end() ? std::string() : found->second;
}

// Names are not keys, so this walks the table in value order. Case counts: "None" is a
// ChannelLetter with value -1, but "NONE" throws there.
int32_t ToValue(Enumeration enumeration, const std::string& name) {
  for (const auto& [value, text] : Table(enumeration))
    if (text == name) return value;
  throw qzr_exception("Cannot find value in map!");
}

}  // namespace QZR::Orvo::Protocol
