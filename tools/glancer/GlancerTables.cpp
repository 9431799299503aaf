/*
 * Turns numeric codes into display texts and formats, and rates and times into buffer sizes and a
 * timer period. The functions keep no state, and the text lookups go through bounds-checked
 * constant tables, so an unknown code gets a fallback text instead of reading past a table.
 */
#include "GlancerTables.h"

#include <array>
#include <cmath>

#include "mfc/COleDateTime.h"

namespace glancer {
namespace {

template <size_t N>
LPCTSTR Lookup(const std::array<LPCTSTR, N>& table, long index, LPCTSTR outside) {
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  return index >= 0 && index < static_cast<long>(N) ? table[static_cast<size_t>(index)] : outside;
}

struct UnitRow {
  LPCTSTR name;
  LPCTSTR valueFormat;
  LPCTSTR meanFormat;
};

// The row number is the unit code, so rows must not be reordered; DefaultSensorUnit returns such
// numbers too. Only "count" has two different formats: its values are whole, but their mean need
// not be.
constexpr std::array<UnitRow, 22> kUnits{{
    {u"", u"%2.2f", u"%2.2f"},         {u"", u"%2.2f", u"%2.2f"},        {u"%", u"%2.2f", u"%2.2f"},
    {u"V(sens)", u"%2.5f", u"%2.5f"},  {u"V rms", u"%2.5f", u"%2.5f"},   {u"°C", u"%2.2f", u"%2.2f"},
    {u"°F", u"%2.2f", u"%2.2f"},       {u"°(deg)", u"%2.2f", u"%2.2f"},  {u"S", u"%2.3f", u"%2.3f"},
    {u"count", u"%2.0f", u"%2.2f"},    {u"V (enc)", u"%2.3f", u"%2.3f"}, {u"P.U.", u"%2.2f", u"%2.2f"},
    {u"mV", u"%2.3f", u"%2.3f"},       {u"uV", u"%2.3f", u"%2.3f"},      {u"mV rms", u"%2.3f", u"%2.3f"},
    {u"uV rms", u"%2.3f", u"%2.3f"},   {u"uS", u"%2.3f", u"%2.3f"},      {u"Kg", u"%2.2f", u"%2.2f"},
    {u"Lb", u"%2.2f", u"%2.2f"},       {u"mA", u"%2.1f", u"%2.1f"},      {u"", u"", u""},
    {u"", u"", u""},
}};

const UnitRow* UnitOf(long unit) {
  return unit >= 0 && unit < static_cast<long>(kUnits.size()) ? &kUnits[static_cast<size_t>(unit)] : nullptr;
}

}  // namespace

LPCTSTR ProtocolText(long code) {
  static constexpr std::array<LPCTSTR, 12> kTexts{u"Unknown", u"Adaptative",     u"Somnexa",       u"Brevant",
                                                  u"Lumeric", u"Corvix3",        u"Quorvel Aurelon", u"Dravik Aurelon",
                                                  u"Unknown", u"Corvix Aurelon", u"Unknown",       u""};
  return Lookup(kTexts, code, u"Unknown");
}

LPCTSTR EncoderModelText(long code) {
  static constexpr std::array<LPCTSTR, 10> kTexts{
      u"Unknown",         u"Corvix3",        u"Corvix3G",       u"Quorvel2, Quorvel+ or Aurelon", u"Quorvel2",
      u"Quorvel Aurelon", u"Dravik Aurelon", u"Corvix Aurelon", u"Corvix Aurelon",                 u"Quorvel5 Aurelon"};
  return Lookup(kTexts, code, u"Unknown");
}

LPCTSTR EncoderStateText(long code) {
  static constexpr std::array<LPCTSTR, 4> kTexts{u"Offline", u"Unknown", u"Detecting", u"On line"};
  // The codes start at -1, hence the shift: -1 is "Offline" and 2 is "On line".
  return Lookup(kTexts, code + 1, u"Unknown");
}

LPCTSTR SensorStateText(long code) {
  static constexpr std::array<LPCTSTR, 6> kTexts{u"Offline", u"Uncon.", u"Norm.", u"Cal.", u"IC stby", u"IC run"};
  return Lookup(kTexts, code + 1, u"");
}

LPCTSTR SensorTypeText(long code) {
  static constexpr std::array<LPCTSTR, 28> kTexts{
      u"Offline",   u"???",         u"Uncon.",    u"EEG (2)",     u"3",         u"BVP(4)",   u"Skin(5)",
      u"EKG(6)",    u"Kelvra(7)",   u"Pellun(8)", u"Pellun-P(9)", u"Resp(10)",  u"Kelvra3(11)", u"Pellun-Z(12)",
      u"Gon(13)",   u"Force(14)",   u"Pellun-P(15)", u"V-Iso(16)", u"Temp(17)", u"FoTr(18)", u"IncT(19)",
      u"AV-Sy(20)", u"21",          u"22",        u"23",          u"24",        u"25",       u"26"};
  // Must come before the lookup, which would answer an empty text for these codes. Types 128 and
  // 129, known to DefaultSensorUnit, therefore show as "INT".
  if (code > 26) return u"INT";
  return Lookup(kTexts, code + 1, u"");
}

LPCTSTR UnitName(long unit) {
  const UnitRow* row = UnitOf(unit);
  return row ? row->name : u"Err";
}

LPCTSTR UnitValueFormat(long unit) {
  const UnitRow* row = UnitOf(unit);
  return row ? row->valueFormat : u"%2.2f";
}

LPCTSTR UnitMeanFormat(long unit) {
  const UnitRow* row = UnitOf(unit);
  return row ? row->meanFormat : u"%2.2f";
}

long DefaultSensorUnit(long sensorType) {
  // The results are row numbers of kUnits: 13 is uV, 15 is uV rms and 16 is uS. Type 2, shown as
  // "EEG (2)", thus gets uV.
  switch (sensorType) {
    case 2: case 6: case 7: case 8: case 11: case 12: case 128: return 13;
    case 4: case 5: return 16;
    case 9: case 15: case 129: return 15;
    default: return 0;
  }
}

float AnalysisBufferLength(float rate, int bufferingSeconds) {
  // Written as a negated comparison so that NaN also ends here.
  if (!(rate > 0.0f)) return 0.0f;
  // The comparisons are exact, so only precisely 200 and 20 are raised to a power of two: 200 over
  // 4 seconds gives 1024 samples, while 100 gives 400.
  const float perSecond = rate == 200.0f ? 256.0f : rate == 20.0f ? 32.0f : rate;
  return perSecond * static_cast<float>(bufferingSeconds);
}

// A rate of 256 with a refresh of 0.05 s is 12.8 and yields 12; a product below 1 yields 0.
long BlockSize(float rate, float refreshSeconds) { return static_cast<long>(rate * refreshSeconds); }

unsigned TimerPeriodMs(float refreshSeconds, int bufferingSeconds) {
  const float refresh = std::fmin(refreshSeconds, static_cast<float>(bufferingSeconds));
  // Half the refresh time in milliseconds: a refresh of 2 s with 1 s of buffering is first limited
  // to 1 s and gives 500.
  return static_cast<unsigned>(refresh * 500.0f);
}

CString VersionText(long version) {
  CString text;
  // The masks also drop the sign bits a negative long shifts in. 0x02140003 gives "02.20.0003",
  // each part being printed in decimal.
  text.Format(u"%002d.%002d.%00004d", static_cast<int>((version >> 24) & 0xFF), static_cast<int>((version >> 16) & 0xFF),
              static_cast<int>(version & 0xFFFF));
  return text;
}

CString HardwareVersionText(long version) {
  CString text;
  // Bits 8 to 15 are left out: 0x00010203 gives "01.03".
  text.Format(u"%002d.%002d", static_cast<int>((version >> 16) & 0xFF), static_cast<int>(version & 0xFF));
  return text;
}

// An OLE date counts days from 30 December 1899, with the time of day as the fraction, so 2.5 is
// noon on 1 January 1900.
CString EncoderTimeText(double date) { return COleDateTime(date).Format(u"%Y-%b-%d, %H:%M:%S"); }

}  // namespace glancer
