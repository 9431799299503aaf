/*
 * Reads calibration records and schemes from two XML files, matches them with the sensors of live
 * encoders, and writes records back. OpenUserDatabase keeps the parsed document, because
 * SaveRecords edits its elements in place and SaveUserDatabase writes that same document to the
 * path it was read from. OpenSchemes stores scheme positions in the records already read, so the
 * user database has to be opened first for its records to get them. EnumerateLive starts from a
 * stored record where one matches, and otherwise looks the schemes up itself. The senscal
 * functions convert between the file's texts and values, with an empty optional for an absent
 * field.
 */
#include "devices/peripherals/CQZRSensCalDB.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "com/Bstr.h"
#include "devices/live/IQZRLive.h"
#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "devices/peripherals/QZRControlBase.h"
#include "win32/Utf.h"

namespace senscal {

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads `count` digits from `text` at `pos`; false when one is missing.
bool ReadDigits(std::u16string_view text, size_t& pos, size_t count, int& value) {
  value = 0;
  for (size_t i = 0; i < count; ++i, ++pos) {
    if (pos >= text.size() || !IsDigit(text[pos])) return false;
    value = value * 10 + (text[pos] - u'0');
  }
  return true;
}

// The Windows two-digit year window: 30 to 99 are 1930 to 1999.
int FullYear(int twoDigits) { return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits; }

}  // namespace

int32_t ParseInteger(std::u16string_view text) {
  size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  bool negative = false;
  // The sign is consumed whether it is minus or plus, but only a minus makes the expression true.
  if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) negative = text[pos++] == u'-';
  int64_t value = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    value = value * 10 + (text[pos] - u'0');
    // Stops once the value leaves the 32-bit range, so a long run of digits can't overflow the
    // 64-bit accumulator.
    if (value > INT32_MAX) break;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

float ParseFloat(std::u16string_view text) {
  // The file's numbers always have "." as the point; from_chars reads them so
  // whatever decimal point the user's numeric locale gives the program.
  const std::string narrow = win32::ToUtf8(text);
  const char* first = narrow.data();
  const char* const last = first + narrow.size();
  while (first != last && IsSpace(static_cast<char16_t>(*first))) ++first;
  // from_chars takes a leading minus but no plus, so a plus is skipped here.
  if (first != last && *first == '+') ++first;
  float value = 0.0f;
  // Without a number from_chars leaves value untouched, and the result is 0. The general format
  // also takes an exponent, as in "1e-3", while "1,5" stops at the comma and gives 1.
  std::from_chars(first, last, value, std::chars_format::general);
  return value;
}

std::optional<DATE> ParseDate(std::u16string_view text) {
  size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  const size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  // The run of digits is counted before it is read, so a year of one, three or five digits is
  // refused instead of being cut short.
  const size_t yearDigits = pos - start;
  if (yearDigits != 4 && yearDigits != 2) return std::nullopt;
  int year = 0;
  size_t at = start;
  // The result needs no check, as these digits were counted just above. It works on a copy of the
  // start, so pos stays on the separator.
  ReadDigits(text, at, yearDigits, year);
  if (yearDigits == 2) year = FullYear(year);
  if (pos >= text.size()) return std::nullopt;
  const char16_t separator = text[pos++];
  if (separator != u'-' && separator != u'/' && separator != u'.') return std::nullopt;
  int month = 0;
  int day = 0;
  // The tests run from left to right and each one moves pos on. Month and day need two digits
  // each, and the second separator has to equal the first: "2024/03/07" passes, while "2024-3-07"
  // and "2024-03/07" don't.
  if (!ReadDigits(text, pos, 2, month) || pos >= text.size() || text[pos++] != separator ||
      !ReadDigits(text, pos, 2, day))
    return std::nullopt;
  // Only a time of day may follow the date.
  if (pos < text.size() && !IsSpace(text[pos]) && text[pos] != u'T') return std::nullopt;
  const DATE date = QZRMakeDate(year, month, day, 0, 0, 0);
  if (date == kQZRInvalidDate) return std::nullopt;
  return date;
}

std::u16string FormatDate(DATE date) {
  // An invalid date becomes an empty text.
  if (!QZRIsValidDate(date)) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", QZRGetDatePart(date, QZRDatePart::Year),
                QZRGetDatePart(date, QZRDatePart::Month), QZRGetDatePart(date, QZRDatePart::Day));
  return win32::FromUtf8(text);
}

std::u16string FormatFixed(double value, size_t width, int decimals) {
  // Large enough for the largest double, which has 309 digits before the point, plus sign, point
  // and the decimals used for gains and offsets. If more decimals are asked for than fit, to_chars
  // reports an error and the result is empty.
  char digits[400];
  const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  if (written.ec != std::errc()) return {};
  const std::string_view number(digits, static_cast<size_t>(written.ptr - digits));
  // The width is a minimum and never cuts: 1.5 with width 8 and five decimals is "1.50000", seven
  // characters, and gets one space in front, while -12.25 gives "-12.25000", nine characters, and
  // gets none.
  std::string text(number.size() < width ? width - number.size() : 0, ' ');
  text += number;
  return win32::FromUtf8(text);
}

std::u16string FormatFloat(float value) { return FormatFixed(value, 8, 5); }

namespace {

// The text of the last direct child of that name (a repeated field: the
// later one wins), or nothing.
std::optional<std::u16string> FieldText(const xml::XmlElement& record, std::u16string_view name) {
  const std::vector<xml::XmlElement> children = record.Children(name);
  if (children.empty()) return std::nullopt;
  return children.back().Text();
}

// Absent and unreadable differ here: a missing element gives nothing, but an element without
// digits gives 0.
std::optional<int32_t> IntegerField(const xml::XmlElement& record, std::u16string_view name) {
  const auto text = FieldText(record, name);
  if (!text) return std::nullopt;
  return ParseInteger(*text);
}

std::optional<float> FloatField(const xml::XmlElement& record, std::u16string_view name) {
  const auto text = FieldText(record, name);
  if (!text) return std::nullopt;
  return ParseFloat(*text);
}

// A date that can't be read counts as absent, unlike a number. The record then has no date to
// write, and WriteChannel leaves the element's text as it is.
std::optional<DATE> DateField(const xml::XmlElement& record, std::u16string_view name) {
  const auto text = FieldText(record, name);
  if (!text) return std::nullopt;
  return ParseDate(*text);
}

}  // namespace

CQZRSensCalDBChannel ReadChannel(const xml::XmlElement& element) {
  CQZRSensCalDBChannel record;
  record.index = IntegerField(element, u"index");
  record.unit = IntegerField(element, u"unit");
  record.type = IntegerField(element, u"type");
  record.sensorSN = FieldText(element, u"sn");
  // Any number but 0 means active, so a 2 in the file is written back as 1.
  if (const auto active = IntegerField(element, u"active")) record.active = *active != 0;
  record.calibrationDate = DateField(element, u"cal_date");
  record.zeroingDate = DateField(element, u"zeroing_date");
  record.gain = FloatField(element, u"cal_gain");
  record.offset = FloatField(element, u"cal_offset");
  record.reminderDays = IntegerField(element, u"cal_remind");
  record.encoderSN = FieldText(element, u"encoder_sn");
  return record;
}

}  // namespace senscal

namespace {

// Stands in when no language library is set, so language_ is never null and GetErrorText can
// dereference it unchecked. The one object is shared by every database and lives until the program
// ends.
const CQZRAPILanguageDll& OwnTextsOnly() {
  static const CQZRAPILanguageDll none;
  return none;
}

std::u16string IntegerText(int32_t value) { return win32::FromUtf8(std::to_string(value)); }

// The fields of a record in file order, as element name and text; absent
// fields are left out.
std::vector<std::pair<const char16_t*, std::u16string>> FieldTexts(const CQZRSensCalDBChannel& record) {
  // The order matters for a new element, because WriteChannel appends its children in this order.
  // The names are string literals, so the bare pointers stay valid.
  std::vector<std::pair<const char16_t*, std::u16string>> fields;
  if (record.index) fields.emplace_back(u"index", IntegerText(*record.index));
  if (record.unit) fields.emplace_back(u"unit", IntegerText(*record.unit));
  if (record.type) fields.emplace_back(u"type", IntegerText(*record.type));
  if (record.sensorSN) fields.emplace_back(u"sn", *record.sensorSN);
  if (record.active) fields.emplace_back(u"active", *record.active ? u"1" : u"0");
  if (record.calibrationDate) fields.emplace_back(u"cal_date", senscal::FormatDate(*record.calibrationDate));
  if (record.zeroingDate) fields.emplace_back(u"zeroing_date", senscal::FormatDate(*record.zeroingDate));
  // Gain and offset keep five decimals: 0.123456 is saved as 0.12346 and reads back so. ParseFloat
  // skips the padding in front.
  if (record.gain) fields.emplace_back(u"cal_gain", senscal::FormatFloat(*record.gain));
  if (record.offset) fields.emplace_back(u"cal_offset", senscal::FormatFloat(*record.offset));
  if (record.reminderDays) fields.emplace_back(u"cal_remind", IntegerText(*record.reminderDays));
  if (record.encoderSN) fields.emplace_back(u"encoder_sn", *record.encoderSN);
  return fields;
}

// A missing or unknown type gives None, so the step stays in the list and later steps keep their
// positions.
SensCalStepKind StepKind(const std::optional<std::u16string>& type) {
  if (!type) return SensCalStepKind::None;
  if (*type == u"details_entry") return SensCalStepKind::DetailsEntry;
  if (*type == u"point_entry") return SensCalStepKind::PointEntry;
  if (*type == u"point_settle") return SensCalStepKind::PointSettle;
  if (*type == u"point_cal") return SensCalStepKind::PointCal;
  return SensCalStepKind::None;
}

CQZRSensCalDBSchemeStep ReadStep(const xml::XmlElement& element) {
  CQZRSensCalDBSchemeStep step;
  step.kind = StepKind(element.Attribute(u"type"));
  const auto text = [&](const char16_t* name) {
    // Here the first of several equal children counts, whereas FieldText takes the last.
    const auto children = element.Children(name);
    return children.empty() ? std::optional<std::u16string>() : children.front().Text();
  };
  step.message = text(u"msg").value_or(u"");
  step.invalidEntryMessage = text(u"msg_invalid_entry").value_or(u"");
  // A missing limit or duration reads as 0, the same as one written as 0.
  step.minimum = senscal::ParseFloat(text(u"min_val").value_or(u"0"));
  step.maximum = senscal::ParseFloat(text(u"max_val").value_or(u"0"));
  step.durationMs = senscal::ParseInteger(text(u"duration").value_or(u"0"));
  return step;
}

// Whether bit `index` of an encoder's sensor mask is set.
bool InputHasSensor(LONG mask, int32_t index) { return index < 32 && (static_cast<uint32_t>(mask) >> index) & 1u; }

}  // namespace

CQZRSensCalDB::CQZRSensCalDB() : language_(&OwnTextsOnly()) {}
CQZRSensCalDB::~CQZRSensCalDB() = default;

// Only the pointer is kept, so the library has to outlive this object or be taken out first by
// passing null.
void CQZRSensCalDB::SetLanguage(const CQZRAPILanguageDll* language) {
  language_ = language ? language : &OwnTextsOnly();
}

UINT CQZRSensCalDB::LoadDocument(xml::XmlDocument& document, const std::u16string& path) {
  if (document.Load(path)) return kSensCalNoError;
  // The parser's own code and reason go into the error object; the caller gets only the general
  // XML error number.
  error_.SetParserError(kSensCalXmlError, document.ParseErrorCode(), document.ParseErrorReason());
  return kSensCalXmlError;
}

UINT CQZRSensCalDB::OpenUserDatabase(const std::u16string& path) {
  auto document = std::make_unique<xml::XmlDocument>();
  if (const UINT result = LoadDocument(*document, path); result != kSensCalNoError) {
    // The records read before stay; the document that failed has no root,
    // so nothing is saved until an open succeeds.
    userDocument_ = std::move(document);
    return result;
  }
  // The records are collected in a local list and replace the old ones only after the whole
  // document has been read.
  CQZRSensCalDBChannels records;
  for (const xml::XmlElement& element : document->Root().Descendants(u"cal_channel"))
    records.push_back(senscal::ReadChannel(element));
  records_ = std::move(records);
  userDocument_ = std::move(document);
  userPath_ = path;
  error_.Set(kSensCalNoError);
  return kSensCalNoError;
}

UINT CQZRSensCalDB::ReadSchemes(const xml::XmlElement& root, QZRSENSCAL_SCHEME_TYPES kind,
                                CQZRSensCalDBSchemes& schemes) {
  // Cleared first, so opening a scheme file again replaces the list instead of adding to it.
  schemes.clear();
  const char16_t* name = kind == QZRSENSCAL_SCHT_CALIBRATION ? u"cal_scheme" : u"zeroing_scheme";
  for (const xml::XmlElement& element : root.Descendants(name)) {
    const auto sensorType = element.Attribute(u"sensor_type");
    // The function is static and can't reach the error object; OpenSchemes records the number
    // returned here.
    if (!sensorType) return kSensCalMissingSensorType;
    const auto unitType = element.Attribute(u"unit_type");
    if (!unitType) return kSensCalMissingUnitType;
    CQZRSensCalDBScheme scheme;
    scheme.kind = kind;
    scheme.sensorType = senscal::ParseInteger(*sensorType);
    scheme.unitType = senscal::ParseInteger(*unitType);
    if (const xml::XmlElement suffix = element.FirstDescendant(u"unit_suffix")) scheme.unitSuffix = suffix.Text();
    for (const xml::XmlElement& step : element.Descendants(u"step")) scheme.steps.push_back(ReadStep(step));
    schemes.push_back(std::move(scheme));
  }
  return kSensCalNoError;
}

UINT CQZRSensCalDB::OpenSchemes(const std::u16string& path) {
  xml::XmlDocument document;
  if (const UINT result = LoadDocument(document, path); result != kSensCalNoError) return result;
  const xml::XmlElement root = document.Root();
  // A setting that is missing from the file leaves its flag at the earlier value, which is false
  // at the start.
  if (const xml::XmlElement free = root.FirstDescendant(u"free_cal_edit"))
    freeCalEdit_ = senscal::ParseInteger(free.Text()) != 0;
  if (const xml::XmlElement show = root.FirstDescendant(u"show_enums_value"))
    showEnumValues_ = senscal::ParseInteger(show.Text()) != 0;
  // The member pointer lets both kinds share one loop. What a record stores is a position in the
  // scheme list, so it is meaningful only while that list keeps its order.
  const auto assign = [this](const CQZRSensCalDBSchemes& schemes, auto member) {
    for (size_t i = 0; i < schemes.size(); ++i)
      for (CQZRSensCalDBChannel& record : records_)
        if (record.Type() == schemes[i].sensorType && record.Unit() == schemes[i].unitType)
          record.*member = static_cast<int32_t>(i);
  };
  for (const auto kind : {QZRSENSCAL_SCHT_CALIBRATION, QZRSENSCAL_SCHT_ZEROING}) {
    CQZRSensCalDBSchemes& schemes = kind == QZRSENSCAL_SCHT_CALIBRATION ? calibrationSchemes_ : zeroingSchemes_;
    if (const UINT result = ReadSchemes(root, kind, schemes); result != kSensCalNoError) {
      error_.Set(result);
      return result;
    }
    assign(schemes, kind == QZRSENSCAL_SCHT_CALIBRATION ? &CQZRSensCalDBChannel::calibrationScheme
                                                        : &CQZRSensCalDBChannel::zeroingScheme);
  }
  error_.Set(kSensCalNoError);
  return kSensCalNoError;
}

UINT CQZRSensCalDB::SaveUserDatabase() {
  // The null test comes first, so saving before any open fails with an error number instead of
  // using a null document.
  if (!userDocument_ || !userDocument_->Save(userPath_)) {
    error_.Set(kSensCalSaveFailed);
    return kSensCalSaveFailed;
  }
  return kSensCalNoError;
}

int CQZRSensCalDB::FindChannel(const std::u16string& encoderSN, int32_t index, int32_t sensorType,
                               int32_t unitType) const {
  for (size_t i = 0; i < records_.size(); ++i) {
    const CQZRSensCalDBChannel& record = records_[i];
    // All four values have to agree, so another sensor type on the same input is a different
    // record. A record without an encoder serial number matches an encoder that reports an empty
    // one.
    if (record.Index() == index && record.Type() == sensorType && record.Unit() == unitType &&
        record.encoderSN.value_or(u"") == encoderSN)
      return static_cast<int>(i);
  }
  return -1;
}

int CQZRSensCalDB::FindScheme(const CQZRSensCalDBSchemes& schemes, const CQZRSensCalDBChannel& record) {
  for (size_t i = 0; i < schemes.size(); ++i)
    if (schemes[i].sensorType == record.Type() && schemes[i].unitType == record.Unit()) return static_cast<int>(i);
  return -1;
}

xml::XmlElement CQZRSensCalDB::GetRootElement() const {
  // Without a document the result is an empty element, which tests as false; SaveRecords relies on
  // that.
  return userDocument_ ? userDocument_->Root() : xml::XmlElement();
}

xml::XmlElement CQZRSensCalDB::FindChannelElement(const xml::XmlElement& root,
                                                  const CQZRSensCalDBChannel& record) const {
  // Each element is read into a record before comparing, so formatting differences in the file,
  // such as "01" for 1, don't matter.
  for (const xml::XmlElement& element : root.Descendants(u"cal_channel"))
    if (senscal::ReadChannel(element).IsSameSensor(record)) return element;
  return {};
}

UINT CQZRSensCalDB::AddChannelElement(xml::XmlElement parent, const CQZRSensCalDBChannel& record) {
  xml::XmlElement element = parent.AppendChild(u"cal_channel");
  if (!element) return kSensCalNoMemory;
  return SUCCEEDED(WriteChannel(element, record)) ? kSensCalNoError : kSensCalSaveFailed;
}

HRESULT CQZRSensCalDB::WriteChannel(xml::XmlElement element, const CQZRSensCalDBChannel& record) {
  for (const auto& [name, text] : FieldTexts(record)) {
    std::vector<xml::XmlElement> found = element.Descendants(name);
    // With two elements of one name it would be unclear which to update, so nothing is written to
    // either.
    if (found.size() > 1) return E_POINTER;
    // An existing element is reused, so its place in the file stays; only a missing one is
    // appended.
    xml::XmlElement field = found.empty() ? element.AppendChild(name) : found.front();
    if (!field) return E_OUTOFMEMORY;
    field.SetText(text);
  }
  return S_OK;
}

UINT CQZRSensCalDB::SaveRecords(const CQZRSensCalDBChannels& records) {
  // The root belongs to the document kept by OpenUserDatabase, so changes made through it are what
  // SaveUserDatabase writes. The list in records_ is not changed.
  xml::XmlElement root = GetRootElement();
  if (!root) {
    error_.Set(kSensCalSaveFailed);
    return kSensCalSaveFailed;
  }
  for (const CQZRSensCalDBChannel& record : records) {
    if (!record.HasSensor()) continue;
    const xml::XmlElement element = FindChannelElement(root, record);
    const HRESULT hr = element ? WriteChannel(element, record)
                               : (AddChannelElement(root, record) == kSensCalNoError ? S_OK : E_FAIL);
    // The first failure ends the loop before the save, so the file on disk stays as it was.
    if (FAILED(hr)) {
      error_.Set(kSensCalSaveFailed, hr);
      return kSensCalSaveFailed;
    }
  }
  // Saved once, after all records are in the document.
  return SaveUserDatabase();
}

UINT CQZRSensCalDB::EnumerateLive(IQZRLive* live, CQZRSensCalDBChannels& records) const {
  records.clear();
  LONG encoder = -1;
  if (FAILED(live->GetFirstEncoderHND(&encoder))) return kSensCalEnumerationFailed;
  // A negative handle marks the end of the encoder list, and of the channel list further down.
  // With no encoder the result is success and an empty list.
  for (; encoder >= 0;) {
    LONG mask = 0;
    LONG count = 0;
    BSTR serial = nullptr;
    if (FAILED(live->get_SensorStatus(encoder, &mask)) || FAILED(live->get_SerialNumber(encoder, &serial)))
      return kSensCalEnumerationFailed;
    // A null BSTR stands for an empty string and is turned into one here. The text is copied
    // before the BSTR is freed, as the serial number is needed for every input of this encoder.
    const std::u16string serialNumber = serial ? serial : u"";
    SysFreeString(serial);
    if (FAILED(live->get_EncoderChannelCount(encoder, &count))) return kSensCalEnumerationFailed;
    for (int32_t input = 0; input < count; ++input) {
      CQZRSensCalDBChannel record;
      record.index = input;
      record.encoderSN = serialNumber;
      // Bit n of the mask belongs to input n: a mask of 5 means sensors on inputs 0 and 2 and none
      // on input 1. Inputs from 32 on have no bit and count as empty.
      if (!InputHasSensor(mask, input)) {
        record.type = kSensCalNoSensor;
        record.active = false;
        records.push_back(std::move(record));
        continue;
      }
      LONG channel = -1;
      if (FAILED(live->GetFirstChannelHND(&channel))) return kSensCalEnumerationFailed;
      for (; channel >= 0;) {
        LONG owner = -1;
        LONG physical = -1;
        if (FAILED(live->get_ChannelEncoderHND(channel, &owner)) ||
            FAILED(live->get_ChannelPhysicalIndex(channel, &physical)))
          return kSensCalEnumerationFailed;
        // Leaving the loop here keeps the matching handle in channel; running through the list
        // leaves it negative. The test after the loop tells the two apart.
        if (owner == encoder && physical == input) break;
        if (FAILED(live->GetNextChannelHND(&channel))) return kSensCalEnumerationFailed;
      }
      if (channel >= 0) {
        LONG sensorType = -1;
        LONG unitType = -1;
        if (FAILED(live->get_SensorType(channel, &sensorType)) || FAILED(live->get_UnitType(channel, &unitType)))
          return kSensCalEnumerationFailed;
        // Type and unit have to be set before the scheme lookup below, since FindScheme compares
        // them.
        record.type = sensorType;
        record.unit = unitType;
        const int stored = FindChannel(serialNumber, input, sensorType, unitType);
        if (stored >= 0) {
          // The stored record replaces the one built so far, and brings its calibration values and
          // scheme positions with it.
          record = records_[static_cast<size_t>(stored)];
        } else {
          if (const int scheme = FindScheme(calibrationSchemes_, record); scheme >= 0) record.calibrationScheme = scheme;
          if (const int scheme = FindScheme(zeroingSchemes_, record); scheme >= 0) record.zeroingScheme = scheme;
        }
        // Tests whether the field is present, not its value: a sensor stored as inactive stays
        // inactive, and only a record without the field becomes active.
        if (!record.active) record.active = true;
        // Set after the stored record was copied, which would otherwise overwrite the handle.
        record.liveChannel = channel;
      }
      // An input whose sensor bit is set but which has no channel is still listed, with only its
      // index and encoder serial number, so each input gives one record.
      records.push_back(std::move(record));
    }
    if (FAILED(live->GetNextEncoderHND(&encoder))) return kSensCalEnumerationFailed;
  }
  return kSensCalNoError;
}
