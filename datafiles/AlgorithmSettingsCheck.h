// Whether the algorithm settings a file keeps for its virtual channels are
// in the form the program expects. A file whose settings are not is handled
// like a file of an older version. Both checks belong to the template
// comparison of channel sets and session settings files.
#pragma once

#include <cstdint>
#include <optional>

#include "mfc/CString.h"

class CADODatabase;

// One virtual channel as the rules see it.
struct TVirtualChannelRow {
  short VChannelNumber = 0;
  uint8_t AlgorithmID = 0;
  short Input1 = 0;
};

// The stored settings of one virtual channel.
struct TAlgorithmSettingsRow {
  short VChannelNumber = 0;
  uint8_t SettingGroup = 0;
  uint8_t Order = 0;
  float Coefficient1 = 0;
  float Coefficient2 = 0;
  short AveragingFactor = 0;
  uint8_t Option = 0;
  uint8_t Type = 0;
  float Ripple = 0;
  float Damping = 0;
  short NumberOfFilterCoefficients = 0;
};

// Where a rule looks other channels up: a lookup answers a row only when
// exactly one matches.
class IAlgorithmRowLookup {
 public:
  virtual ~IAlgorithmRowLookup() = default;
  virtual std::optional<TVirtualChannelRow> Channel(short vChannelNumber) = 0;
  virtual std::optional<TAlgorithmSettingsRow> Settings(short vChannelNumber) = 0;
};

// The two flavours of the rules: channel-set files and session settings
// files differ for the algorithms 72, 73 and 84.
enum class TAlgorithmRules { channelSet, sessionSettings };

// Whether the algorithm's rules are checked at all.
bool IsCheckedAlgorithm(int algorithm);
// False when the channel's settings are not in the current form.
bool PassesAlgorithmRule(TAlgorithmRules rules, int algorithm, const TVirtualChannelRow& channel,
                         const TAlgorithmSettingsRow& settings, IAlgorithmRowLookup& lookup);

// The channel-set file's [VirtualChannels] against its [AlgorithmSettings].
// False also when the file cannot be opened or a database error occurs.
bool VerifyChannelSetAlgorithmSettings(CString path);

// A session settings file ("Settings.dat" in a session folder): completes
// the session's rejection rules from its favourite when it has none, then
// checks its [VCSettings] against the session's channel set. True for
// "SettingsTemp.dat". Reads the session row through the clients database of
// SetClientsDatabaseForChecks, which must be open.
bool VerifySessionAlgorithmSettings(CString path);

// The program-wide clients database connection that the session check reads
// (the program sets it once at start).
void SetClientsDatabaseForChecks(CADODatabase* database);

// The pieces of the element-selection rule that the settings upgrades use to
// repair what the check finds wrong: the class of array a source of the
// algorithm delivers (a matrix passes on its own input's class, given with
// behindMatrix), the element count of that class (from the source's own
// settings for the classes 2 and 6, which need them) and the type code the
// channel stores for its source's algorithm (-1 when it demands none).
int ElementSourceClass(int sourceAlgorithm, bool behindMatrix);
bool ElementCountNeedsSourceSettings(int sourceClass);
int ElementCountOfClass(int sourceClass, const TAlgorithmSettingsRow* sourceSettings);
int ElementSourceType(int sourceAlgorithm);
