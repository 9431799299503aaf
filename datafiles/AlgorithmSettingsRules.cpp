// The rules that stored algorithm settings must follow.
#include <cmath>

#include "datafiles/AlgorithmSettingsCheck.h"

namespace {

// Algorithm numbers the rules name.
enum Algorithm {
  kStatisticsFirst = 23,  // minimum, maximum, mean, standard deviation, variance
  kStatisticsLast = 27,
  kIbiFromBvp = 35,
  kAmplitudeFromBvp = 36,
  kVariability = 46,
  kZScore = 57,
  kCoherenceTotal = 62,
  kElementSelection = 63,
  kAreaUnderCurve = 65,
  kResponseTime = 72,
  kReactionProcessing = 73,
  kNnIntervals = 78,
  kPhaseTotal = 79,
  kAsymmetryTotal = 80,
  kZuviPercentage = 81,
  kMultiBand = 82,
  kIbiFromEcg = 84,
  kTrialCounter = 85,
  kEventAveraging = 86,
  kBloodPressure = 95,
  kStatisticsMatrix = 96,
};

bool InRange(double value, double low, double high) { return value >= low && value <= high; }

// Coefficient × 10000 as a single-precision product truncated to a 32-bit
// integer; a product that does not fit counts as outside every range.
bool ScaledInRange(float coefficient, long long low, long long high) {
  const float product = coefficient * 10000.0f;
  if (!std::isfinite(product) || product >= 2147483648.0f || product < -2147483648.0f) return false;
  const long long scaled = static_cast<int32_t>(product);
  return scaled >= low && scaled <= high;
}

bool ReactionPasses(TAlgorithmRules rules, const TAlgorithmSettingsRow& s) {
  if (rules == TAlgorithmRules::sessionSettings) {
    return InRange(s.Coefficient1, 0.1f, 300) && InRange(s.Coefficient2, 0, 300);
  }
  return ScaledInRange(s.Coefficient1, 1000, 3000000) && ScaledInRange(s.Coefficient2, 0, 3000000);
}

bool IbiFromEcgPasses(TAlgorithmRules rules, const TAlgorithmSettingsRow& s) {
  if (s.SettingGroup != 2) return false;
  if (s.Type != 0) return true;
  const int highestOption = rules == TAlgorithmRules::sessionSettings ? 0 : 1;
  return s.Option <= highestOption && InRange(s.Coefficient1, 300, 2000) && InRange(s.Coefficient2, 300, 2000) &&
         s.Coefficient1 <= s.Coefficient2;
}

// The element type code an element-selection channel must store for its
// source's algorithm; -1 when the algorithm demands none.
int RequiredSourceType(int algorithm) {
  switch (algorithm) {
    case kReactionProcessing: return 1;
    case kZScore: return 2;
    case kTrialCounter: return 3;
    case kEventAveraging: return 4;
    case kBloodPressure: return 5;
    case kMultiBand: return 6;
    case kStatisticsMatrix: return 7;
    case kCoherenceTotal:
    case kPhaseTotal:
    case kAsymmetryTotal: return 0;
    default: return -1;
  }
}

// The class of array a source delivers; a matrix passes on the class of its
// own first input, where multi-band processing is not singled out.
int SourceClass(int algorithm, bool behindMatrix) {
  switch (algorithm) {
    case kReactionProcessing: return 1;
    case kZScore: return 2;
    case kTrialCounter: return 3;
    case kEventAveraging: return 4;
    case kBloodPressure: return 5;
    case kMultiBand: return behindMatrix ? 0 : 6;
    default: return 0;
  }
}

// The element count a source of the class delivers, worked out from the
// source's own settings where the class needs them.
int ExpectedElementCount(int sourceClass, const TAlgorithmSettingsRow* sourceSettings) {
  switch (sourceClass) {
    case 1: return 6;
    case 2: {
      const short filter = sourceSettings->NumberOfFilterCoefficients;
      return filter == 0 ? 76 : filter == 3 ? 248 : 0;
    }
    case 3: return 3;
    case 4: return 5;
    case 5: return 4;
    case 6: return sourceSettings->AveragingFactor;
    default: return 4;
  }
}

// Element selection: the channel takes one element of its source's array
// and must store the type and, once worked out, the count of that array. A
// lookup that finds no single row passes the channel over.
bool ElementSelectionPasses(const TVirtualChannelRow& channel, const TAlgorithmSettingsRow& s,
                            IAlgorithmRowLookup& lookup) {
  const auto source = lookup.Channel(channel.Input1);
  if (!source) return true;
  if (s.NumberOfFilterCoefficients == 0) {
    int sourceClass = SourceClass(source->AlgorithmID, false);
    if (source->AlgorithmID == kStatisticsMatrix) {
      const auto matrixInput = lookup.Channel(source->Input1);
      if (!matrixInput) return true;
      sourceClass = SourceClass(matrixInput->AlgorithmID, true);
    }
    std::optional<TAlgorithmSettingsRow> sourceSettings;
    if (sourceClass == 2 || sourceClass == 6) {
      sourceSettings = lookup.Settings(source->VChannelNumber);
      if (!sourceSettings) return true;
    }
    if (ExpectedElementCount(sourceClass, sourceSettings ? &*sourceSettings : nullptr) != 0) return false;
  }
  const int requiredType = RequiredSourceType(source->AlgorithmID);
  return requiredType < 0 || s.Type == requiredType;
}

}  // namespace

bool IsCheckedAlgorithm(int algorithm) {
  switch (algorithm) {
    case kZScore: case kZuviPercentage: case kVariability: case kNnIntervals: case kAreaUnderCurve:
    case kIbiFromBvp: case kAmplitudeFromBvp: case kIbiFromEcg: case kEventAveraging: case kResponseTime:
    case kReactionProcessing: case kElementSelection:
      return true;
    default:
      return algorithm >= kStatisticsFirst && algorithm <= kStatisticsLast;
  }
}

bool PassesAlgorithmRule(TAlgorithmRules rules, int algorithm, const TVirtualChannelRow& channel,
                         const TAlgorithmSettingsRow& s, IAlgorithmRowLookup& lookup) {
  switch (algorithm) {
    case kZScore:
      return s.NumberOfFilterCoefficients != 0 || (s.Ripple == -1.0f && s.Damping == -1.0f);
    case kZuviPercentage:
      return s.AveragingFactor >= 100 || s.AveragingFactor == channel.Input1;
    case kVariability:
    case kAreaUnderCurve:
    case kNnIntervals:
      return s.Order != 0;
    case kIbiFromBvp:
    case kAmplitudeFromBvp:
      return false;  // these settings are no longer kept at all
    case kResponseTime:
    case kReactionProcessing:
      return ReactionPasses(rules, s);
    case kEventAveraging:
      return !(s.Coefficient1 > 0 && s.Coefficient1 >= s.Coefficient2);
    case kIbiFromEcg:
      return IbiFromEcgPasses(rules, s);
    case kElementSelection:
      return ElementSelectionPasses(channel, s, lookup);
    default:
      if (algorithm >= kStatisticsFirst && algorithm <= kStatisticsLast) return s.Order != 0;
      return true;
  }
}

int ElementSourceClass(int sourceAlgorithm, bool behindMatrix) { return SourceClass(sourceAlgorithm, behindMatrix); }

bool ElementCountNeedsSourceSettings(int sourceClass) { return sourceClass == 2 || sourceClass == 6; }

int ElementCountOfClass(int sourceClass, const TAlgorithmSettingsRow* sourceSettings) {
  return ExpectedElementCount(sourceClass, sourceSettings);
}

int ElementSourceType(int sourceAlgorithm) { return RequiredSourceType(sourceAlgorithm); }
