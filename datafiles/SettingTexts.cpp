/*
 * Turns the numbers stored for a virtual channel's settings into display texts from the language
 * library. Two dispatchers, one for a field's label and one for its value, pick a helper by
 * setting group; the helper tests algorithm and field, sometimes the channel's type as well, and
 * gives an empty string when nothing matches. Special algorithms are tested before a group's
 * general rule, so the order of the tests carries meaning. The name functions at the end work from
 * a single number, and the sensor names also depend on the current encoder protocol.
 */
#include "datafiles/SettingTexts.h"

#include <initializer_list>

#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionValues.h"

namespace {

// The numbers are the field indexes callers pass as plain ints, so they must not be renumbered;
// several helpers also compare with the literals 1 and 2 for the two coefficients. Index 16 has no
// enumerator and no label rule, so its label is empty.
enum Field {
  fieldOutputUnit = 0,
  fieldCoefficient1 = 1,
  fieldCoefficient2 = 2,
  fieldAveragingFactor = 3,
  fieldOption = 4,
  fieldType = 5,
  fieldInputMin = 6,
  fieldInputMax = 7,
  fieldOutputMin = 8,
  fieldOutputMax = 9,
  fieldTimePeriod = 10,
  fieldLowCutoff = 11,
  fieldHighCutoff = 12,
  fieldOrder = 13,
  fieldRipple = 14,
  fieldDamping = 15,
};

// The wireless sensor system's encoder protocol.
constexpr int kWirelessProtocol = 10;

bool In(int value, std::initializer_list<int> set) {
  for (int member : set) {
    if (member == value) return true;
  }
  return false;
}

CString Text(int number) { return LoadLangString(number); }

// The value's text from the list; a value past the list's end, or below
// 0, takes the last text ("any other value").
CString Choice(int value, std::initializer_list<int> texts) {
  // With {953, 635, 954} last is 2: value 0 gives 953, 1 gives 635, and 2, 7 or -1 give 954. The
  // list needs at least one entry, since last would otherwise be -1 and point before its start.
  const int last = static_cast<int>(texts.size()) - 1;
  return Text(*(texts.begin() + (value >= 0 && value < last ? value : last)));
}

// The value's text only for the listed values; anything else is empty.
CString ChoiceOrEmpty(int value, std::initializer_list<int> texts) {
  // Unlike Choice, an unlisted value is not folded into the last text: with {236, 237} value 1
  // gives 237 and value 2 gives an empty string.
  if (value < 0 || value >= static_cast<int>(texts.size())) return CString();
  return Text(*(texts.begin() + value));
}

// Texts of the two-way choices: the first for 0, the second for any other.
CString ZeroOrOther(int value, int zeroText, int otherText) { return Text(value == 0 ? zeroText : otherText); }

CString CurrentQuantisedEpoch(int value) { return Choice(value, {953, 635, 954}); }

CString Numbered(int text, int number) {
  CString suffix;
  suffix.Format(_T(" %d"), number);
  return Text(text) + suffix;
}

CString WithCalculationFactor(int text) { return Text(text) + _T(" (") + Text(838) + _T(")"); }

// "Lower threshold (ms). Default value: 300", and the upper one with 2000.
CString ThresholdWithDefault(int text, int defaultValue) {
  // Text 2582 is itself the format string, so its translations must keep one integer placeholder
  // for the default value.
  CString value;
  value.Format(Text(2582).GetString(), defaultValue);
  return Text(text) + _T(" ") + Text(2333) + _T(". ") + value;
}

CString LabelOfGroup1(int algorithm, int field) {
  // A special algorithm returns here even when the field does not match, so algorithm 89 with
  // field 2 gets an empty label and not the general 205.
  if (algorithm == 89) return field == 1 ? Text(2311) : field == 4 ? Text(209) : CString();
  if (algorithm == 86) return field == 1 ? Text(414) : field == 2 ? Text(415) : CString();
  if (algorithm == 55) {
    if (field == fieldAveragingFactor) return Text(837);
    if (field == 1) return ThresholdWithDefault(2218, 300);
    return field == 2 ? ThresholdWithDefault(2219, 2000) : CString();
  }
  if (In(algorithm, {106, 107})) return field == 1 ? Text(2725) : field == 2 ? Text(2726) : CString();
  return field == 1 ? Text(204) : field == 2 ? Text(205) : CString();
}

CString LabelOfGroup2(int algorithm, int field) {
  // Order is the one special field of algorithms 72 and 73; their time period falls through to the
  // general label 1081 at the end.
  if (In(algorithm, {72, 73}) && field == fieldOrder) return Text(839);
  if (In(algorithm, {84, 102, 105})) {
    if (field == fieldType) return Text(2203);
    if (field == fieldOption) return Text(2554);
    if (field == 1) return ThresholdWithDefault(2218, 300);
    if (field == 2) return ThresholdWithDefault(2219, 2000);
    // Algorithm 84 has two fields more than 102 and 105, whose order and time period stay without
    // a label.
    if (algorithm == 84 && field == fieldOrder) return Text(2173);
    if (algorithm == 84 && field == fieldTimePeriod) return Text(2174);
    return CString();
  }
  return field == fieldTimePeriod ? Text(1081) : CString();
}

CString LabelOfGroup3(int algorithm, int field, int typeValue) {
  // Must precede the general Option rule, which would otherwise answer 209 for algorithm 63 of
  // type 2 as well.
  if (algorithm == 63 && field == fieldOption && typeValue == 2) return Text(286);
  if (algorithm != 28 && field == fieldOption) return Text(209);
  if (In(algorithm, {28, 77}) && field == fieldType) return Text(208);
  return CString();
}

CString LabelOfGroup4(int algorithm, int field) {
  if (field != fieldAveragingFactor) return CString();
  // The averaging factor is the group's one labelled field: algorithms 55 to 58 share text 837, 53
  // takes 2097 and the rest 223, with the same suffix throughout.
  if (In(algorithm, {55, 56, 57, 58})) return WithCalculationFactor(837);
  return WithCalculationFactor(algorithm == 53 ? 2097 : 223);
}

CString LabelOfGroup6(int algorithm, int field) {
  if (algorithm == 90) return field == fieldTimePeriod ? Text(2303) : CString();
  if (field == fieldAveragingFactor) return Text(223);
  return field == fieldTimePeriod ? Text(1081) : CString();
}

CString LabelOfGroup11(int algorithm, int field, int typeValue) {
  // These two fields are settled before the block shared with 54 and 59, because that block
  // returns an empty label for Order and Ripple.
  if (algorithm == 71 && field == fieldOrder) return Text(200);
  if (algorithm == 71 && field == fieldRipple) return Text(2193);
  if (In(algorithm, {54, 59, 71})) {
    if (field == 1) return Text(800);
    if (field == 2) return Text(801);
    if (field == fieldTimePeriod) return Text(1081);
    return field == fieldAveragingFactor ? Text(223) : CString();
  }
  if (algorithm == 65) {
    if (field == fieldOption) return Text(209);
    // Type 3 selects the pair 2085 and 2086; other types, and -1 for an unknown one, select 2087
    // and 2088.
    if (field == 1) return Text(typeValue == 3 ? 2085 : 2087);
    return field == 2 ? Text(typeValue == 3 ? 2086 : 2088) : CString();
  }
  if (field == fieldOption) return Text(209);
  // For the remaining algorithms these four fields hold electrodes, and the place in the array
  // gives the number shown: Type is 1, Order 2, Ripple 3 and Damping 4. Reordering the array would
  // renumber the labels.
  const int electrodes[] = {fieldType, fieldOrder, fieldRipple, fieldDamping};
  for (int i = 0; i < 4; ++i) {
    if (field == electrodes[i]) return Numbered(2114, i + 1);
  }
  return CString();
}

// The feedback comparator is edited on the comparators' page, so its
// channels carry that page's group; its fields keep the names and value
// texts they have on the option pages, where without them a feedback
// comparator's settings would be listed with no names and no values.
constexpr int kFeedbackComparator = 77;

CString LabelOfGroup13(int algorithm, int field) {
  // Passing -1 for the type loses nothing, because the group 3 label rules look at the type for
  // algorithm 63 alone.
  if (algorithm == kFeedbackComparator) return LabelOfGroup3(algorithm, field, -1);
  if (In(algorithm, {5, 12})) {
    if (field == fieldOption) return Text(209);
    return field == fieldTimePeriod ? Text(2218) + _T(" (") + Text(356) + _T(")") : CString();
  }
  if (algorithm == 47) return field == fieldType ? Text(208) : field == fieldTimePeriod ? Text(1081) : CString();
  if (algorithm == 78) {
    if (field == fieldType) return Text(208);
    if (field == fieldOption) return Text(209);
    return field == fieldTimePeriod ? Text(1081) : CString();
  }
  return CString();
}

CString LabelOfGroup14(int field) {
  if (field == fieldType) return Text(208);
  if (field == fieldTimePeriod) return Text(1081);
  // The four bands sit in fields that are not adjacent, so the array maps them to numbers:
  // LowCutoff is band 1, HighCutoff 2, Ripple 3 and Damping 4.
  const int bands[] = {fieldLowCutoff, fieldHighCutoff, fieldRipple, fieldDamping};
  for (int i = 0; i < 4; ++i) {
    if (field == bands[i]) return Numbered(1116, i + 1);
  }
  return CString();
}

CString LabelOfGroup15(int algorithm, int field, int typeValue) {
  switch (algorithm) {
    case 67:
      return field == fieldOption ? Text(2184) : field == fieldHighCutoff ? Text(2187) : CString();
    case 68:
      return field == fieldOption ? Text(2179) : field == fieldOrder ? Text(2188) : CString();
    case 69:
      return field == fieldOption ? Text(2178) : CString();
    case 70:
      // The option of algorithm 70 changes its meaning with the type, so an unknown type of -1 is
      // labelled like a nonzero one.
      return field == fieldOption ? Text(typeValue == 0 ? 2180 : 2189) : CString();
    default:
      return CString();
  }
}

CString LabelOfGroup9(int field) {
  switch (field) {
    case fieldInputMin:
      return Text(229);
    case fieldInputMax:
      return Text(230);
    case fieldOutputMin:
      return Text(231);
    case fieldOutputMax:
      return Text(232);
    case fieldOutputUnit:
      return Text(233);
    default:
      return CString();
  }
}

CString LabelOfGroup5(int field) {
  switch (field) {
    case fieldLowCutoff:
      return Text(226);
    case fieldHighCutoff:
      return Text(227);
    case fieldRipple:
      return Text(565);
    case fieldDamping:
      return Text(567);
    default:
      return CString();
  }
}

// The channel's type decides which list the option value indexes, so the same value reads
// differently per type: value 1 is number 2 of text 1116 for type 0, but "B" for type 3.
CString ItemSelectionText(int value, int typeValue) {
  switch (typeValue) {
    case 0: {
      CString text;
      // Stored values count from 0 and the displayed number from 1.
      text.Format(_T("%s %d"), Text(1116).GetString(), value + 1);
      return text;
    }
    case 2:
      return GetArrayItemName(57, value, false);
    case 3:
      return value == 0 ? CString(_T("A")) : value == 1 ? CString(_T("B")) : Text(1415);
    case 4:
      return Choice(value, {1410, 1411, 1412, 1413, 1414});
    default:
      // Type 1 and an unknown type of -1 both land here; a value of 5 or more, or below 0, reads
      // as 6147.
      return Choice(value, {6142, 6143, 6144, 6145, 6146, 6147});
  }
}

CString OptionTextOfGroup3(int algorithm, int value, int typeValue) {
  // 56 and 77 share the first two texts, but value 2 has a text for 56 alone and is empty for 77.
  if (algorithm == 56) return ChoiceOrEmpty(value, {236, 237, 238});
  if (algorithm == 77) return ChoiceOrEmpty(value, {236, 237});
  // The covariance and correlation channels (109, 110) offer current,
  // quantised and epoch on their option page, as the statistics do; fast and
  // slow would name choices the page never shows.
  if (In(algorithm, {23, 24, 25, 26, 27, 46, 109, 110})) return CurrentQuantisedEpoch(value);
  if (algorithm == 63) return ItemSelectionText(value, typeValue);
  if (algorithm == 76) return ZeroOrOther(value, 362, 1271);
  if (algorithm == 95) return Choice(value, {2445, 2446, 1161});
  if (algorithm == 92) return ZeroOrOther(value, 953, 2490);
  // The general rule for algorithms not listed above: 0 gives 242 and other values, negative ones
  // included, give 243.
  return ZeroOrOther(value, 242, 243);
}

// The stored choice counts from 1: 2 is B, while 1 and also 0 read as A.
CString AOrB(int value) { return CString(value == 2 ? _T("B") : _T("A")); }

CString SettingTextOfGroup2(int algorithm, int field, int value) {
  if (In(algorithm, {72, 73}) && field == fieldOrder) return AOrB(value);
  if (In(algorithm, {84, 102, 105}) && field == fieldType) return ZeroOrOther(value, 2204, 2250);
  if (In(algorithm, {84, 102, 105}) && field == fieldOption) return ZeroOrOther(value, 2331, 2332);
  if (algorithm == 84 && field == fieldOrder) return ZeroOrOther(value, 469, 470);
  return CString();
}

CString SettingTextOfGroup3(int algorithm, int field, int value, int typeValue) {
  if (algorithm == 28 && field == fieldType) return ZeroOrOther(value, 2407, 2408);
  if (algorithm == 77 && field == fieldType) return ZeroOrOther(value, 2372, 2373);
  return field == fieldOption ? OptionTextOfGroup3(algorithm, value, typeValue) : CString();
}

CString SettingTextOfGroup11(int algorithm, int field, int value) {
  // Algorithm 71 has to be settled first, because below a field other than Option is read as an
  // electrode site number and its A or B choice would come out as a site name.
  if (algorithm == 71) {
    if (field == fieldOrder) return AOrB(value);
    return field == fieldRipple ? ZeroOrOther(value, 958, 795) : CString();
  }
  if (field != fieldOption) return GetEEGSiteName(value);
  return algorithm == 65 ? ZeroOrOther(value, 540, 541) : ZeroOrOther(value, 2133, 2134);
}

CString SettingTextOfGroup13(int algorithm, int field, int value, int typeValue) {
  if (algorithm == kFeedbackComparator) return SettingTextOfGroup3(algorithm, field, value, typeValue);
  if (In(algorithm, {5, 12}) && field == fieldOption) {
    // Type 0 offers three choices and the other types two, so value 2 reads 238 for type 0 but
    // 1149 otherwise.
    return typeValue == 0 ? Choice(value, {236, 237, 238}) : ZeroOrOther(value, 1148, 1149);
  }
  if (algorithm == 47 && field == fieldType) return ZeroOrOther(value, 540, 541);
  if (algorithm == 78 && field == fieldType) return ZeroOrOther(value, 2164, 2165);
  if (algorithm == 78 && field == fieldOption) return CurrentQuantisedEpoch(value);
  return CString();
}

CString SettingTextOfGroup15(int algorithm, int field, int value, int typeValue) {
  if (field != fieldOption) return CString();
  switch (algorithm) {
    case 67:
      return GetWindowTypeName(value);
    case 68:
      return Choice(value, {2181, 2182, 2183});
    case 69:
      return ZeroOrOther(value, 469, 470);
    case 70:
      // Outside type 0 the option keeps its label but has no named values, so the text is empty.
      return typeValue == 0 ? Choice(value, {2181, 2182, 2183}) : CString();
    default:
      return CString();
  }
}

}  // namespace

// Groups 3 and 10 share one set of rules, as do 7 and 12. The type value matters to groups 3, 7,
// 10, 11, 12 and 15 and is ignored by the others; a group without a case, such as 16, gives an
// empty label.
CString GetAlgorithmSettingLabel(int group, int algorithm, int field, int typeValue) {
  switch (group) {
    case 1:
      return LabelOfGroup1(algorithm, field);
    case 2:
      return LabelOfGroup2(algorithm, field);
    case 3:
    case 10:
      return LabelOfGroup3(algorithm, field, typeValue);
    case 4:
      return LabelOfGroup4(algorithm, field);
    case 5:
      return LabelOfGroup5(field);
    case 6:
      return LabelOfGroup6(algorithm, field);
    case 7:
    case 12:
      // A type below 2 takes text 234, which includes the -1 passed when the type is not known.
      if (field == fieldLowCutoff) return Text(typeValue < 2 ? 234 : 226);
      return field == fieldHighCutoff ? Text(227) : CString();
    case 8:
      return field == fieldOutputMax ? Text(232) : CString();
    case 9:
      return LabelOfGroup9(field);
    case 11:
      return LabelOfGroup11(algorithm, field, typeValue);
    case 13:
      return LabelOfGroup13(algorithm, field);
    case 14:
      return LabelOfGroup14(field);
    case 15:
      return LabelOfGroup15(algorithm, field, typeValue);
    case 17:
      return field == fieldType ? Text(208) : CString();
    case 18:
      return field == fieldOption ? Text(209) : CString();
    case 19:
      return field == 1 ? Text(2218) : field == 2 ? Text(2219) : CString();
    default:
      return CString();
  }
}

// The value counterpart of GetAlgorithmSettingLabel, following the same grouping. Groups 4 to 9,
// 12 and 19 have labels but no case here, so an empty result can belong to a labelled field whose
// value simply has no name.
CString GetAlgorithmSettingText(int group, int algorithm, int field, int value, int typeValue) {
  switch (group) {
    case 1:
      return algorithm == 89 && field == fieldOption ? CurrentQuantisedEpoch(value) : CString();
    case 2:
      return SettingTextOfGroup2(algorithm, field, value);
    case 3:
    case 10:
      return SettingTextOfGroup3(algorithm, field, value, typeValue);
    case 11:
      return SettingTextOfGroup11(algorithm, field, value);
    case 13:
      return SettingTextOfGroup13(algorithm, field, value, typeValue);
    case 14:
      return field == fieldType ? ZeroOrOther(value, 540, 541) : CString();
    case 15:
      return SettingTextOfGroup15(algorithm, field, value, typeValue);
    case 17:
      if (field != fieldType) return CString();
      // A nonzero value yields two lines joined by a line break, so whatever displays it must cope
      // with more than one line.
      return value == 0 ? Text(812) : Text(957) + _T("\n") + Text(726);
    case 18:
      return field == fieldOption ? CurrentQuantisedEpoch(value) : CString();
    default:
      return CString();
  }
}

CString GetFilterTypeName(int filterType) { return ChoiceOrEmpty(filterType, {239, 240, 241, 827}); }

CString GetWindowTypeName(int windowType) { return ChoiceOrEmpty(windowType, {244, 245, 246, 2185, 2186}); }

// Items 0 to 11 are three measures of four locations: item 6 gives measure 6 / 4 = 1, text 1105,
// and location 6 % 4 + 1 = 3. The item is not range-checked; the list covers 0 to 29.
CString GetEEGMeasureName(int item) {
  if (item < 12) {
    const int measure = item / 4;
    CString location;
    location.Format(_T("%s %d"), Text(2215).GetString(), item % 4 + 1);
    return Text(measure == 0 ? 1104 : measure == 1 ? 1105 : 1106) + _T(", ") + location;
  }
  // The remaining eighteen items are three measures of six pairs: item 20 gives m = 8, measure 8 /
  // 6 = 1, text 1109, and pair 8 % 6 = 2, which is "1-4".
  const int m = item - 12;
  const int measure = m / 6;
  static const TCHAR* const kPairs[] = {_T("1-2"), _T("1-3"), _T("1-4"), _T("2-3"), _T("2-4"), _T("3-4")};
  const int pair = m % 6;
  return Text(measure == 0 ? 1108 : measure == 1 ? 1109 : 1107) + _T(", ") + Text(1417) + kPairs[pair];
}

CString GetSensorTypeName(int sensorType) {
  // The protocol is read at the time of the call, so names fetched earlier for types 5 to 7 can
  // differ after it changes.
  const bool wireless = g_nCurrentEncoderProtocol == kWirelessProtocol;
  if (sensorType >= 0 && sensorType <= 20) {
    // Types 5 to 7 move to texts 4026 to 4028 under the wireless protocol: type 6 gives 4027 there
    // and 4006 otherwise.
    if (wireless && sensorType >= 5 && sensorType <= 7) return Text(4026 + sensorType - 5);
    return Text(4000 + sensorType);
  }
  // From 21 on the text numbers no longer follow the type number, so they are listed singly; gaps
  // such as 24 or 255, and negative types, end in the placeholder.
  switch (sensorType) {
    case 21:
      return Text(4029);
    case 22:
      return Text(4023);
    case 23:
      return Text(4022);
    case 253:
      return Text(929);
    case 254:
      return Text(543);
    case 256:
      return Text(2717);
    case 257:
      return Text(2718);
    case 1000:
      return Text(4021);
    case 1001:
      return Text(4025);
    default:
      return CString(_T("    --"));
  }
}
