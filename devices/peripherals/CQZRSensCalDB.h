// The sensor calibration database: the user's calibration records, kept in
// an XML file that is updated in place, and the read-only calibration and
// zeroing schemes. Every operation answers a text number, 22539 for success;
// the details of a failure stay in the error object.
#pragma once

#include <memory>
#include <string>

#include "devices/peripherals/CQZRSensCalDBChannel.h"
#include "devices/peripherals/CQZRSensCalDBScheme.h"
#include "devices/peripherals/CQZRSensCalDbError.h"
#include "xml/XmlDocument.h"

struct IQZRLive;

using CQZRSensCalDBSchemes = std::vector<CQZRSensCalDBScheme>;

class CQZRSensCalDB {
 public:
  CQZRSensCalDB();
  virtual ~CQZRSensCalDB();

  UINT OpenUserDatabase(const std::u16string& path);
  UINT OpenSchemes(const std::u16string& path);
  UINT SaveUserDatabase();

  // Position of the first stored record of that sensor, or -1.
  int FindChannel(const std::u16string& encoderSN, int32_t index, int32_t sensorType, int32_t unitType) const;
  // Position of the first scheme for the record's sensor and unit type, or -1.
  static int FindScheme(const CQZRSensCalDBSchemes& schemes, const CQZRSensCalDBChannel& record);

  xml::XmlElement GetRootElement() const;
  xml::XmlElement FindChannelElement(const xml::XmlElement& root, const CQZRSensCalDBChannel& record) const;
  UINT AddChannelElement(xml::XmlElement parent, const CQZRSensCalDBChannel& record);
  // Writes the record's present fields; E_POINTER when a field's element is
  // there more than once.
  HRESULT WriteChannel(xml::XmlElement element, const CQZRSensCalDBChannel& record);
  // Writes every record with a sensor into the open document and saves it;
  // records of other sensors and unknown elements stay.
  UINT SaveRecords(const CQZRSensCalDBChannels& records);

  // One record per physical input of every encoder of the live object.
  UINT EnumerateLive(IQZRLive* live, CQZRSensCalDBChannels& records) const;

  size_t GetErrorText(std::u16string& text) const { return error_.GetErrorText(*language_, text); }
  void SetError(UINT textNumber) { error_.Set(textNumber); }
  void SetError(UINT textNumber, HRESULT hr) { error_.Set(textNumber, hr); }
  const CQZRSensCalDbError& Error() const { return error_; }
  // The language library whose texts the error text prefers.
  void SetLanguage(const CQZRAPILanguageDll* language);

  const CQZRSensCalDBChannels& Records() const { return records_; }
  const CQZRSensCalDBSchemes& CalibrationSchemes() const { return calibrationSchemes_; }
  const CQZRSensCalDBSchemes& ZeroingSchemes() const { return zeroingSchemes_; }
  bool FreeCalibrationEdit() const { return freeCalEdit_; }
  bool ShowEnumerationValues() const { return showEnumValues_; }

 private:
  UINT LoadDocument(xml::XmlDocument& document, const std::u16string& path);
  static UINT ReadSchemes(const xml::XmlElement& root, QZRSENSCAL_SCHEME_TYPES kind, CQZRSensCalDBSchemes& schemes);

  CQZRSensCalDBChannels records_;
  CQZRSensCalDBSchemes calibrationSchemes_;
  CQZRSensCalDBSchemes zeroingSchemes_;
  std::unique_ptr<xml::XmlDocument> userDocument_;
  std::u16string userPath_;
  CQZRSensCalDbError error_;
  bool freeCalEdit_ = false;
  bool showEnumValues_ = false;
  const CQZRAPILanguageDll* language_;
};

// The text forms of the file's values.
namespace senscal {
// Leading white space, an optional sign, digits up to the first other
// character; 0 when there are none.
int32_t ParseInteger(std::u16string_view text);
// A decimal number with "." as its point, read up to the first other character.
float ParseFloat(std::u16string_view text);
// "2024-03-07" and the French-Canadian short forms ("24-03-07",
// "2024/03/07", "2024.03.07"), a time after the date ignored; nothing for
// any other text or an impossible day.
std::optional<DATE> ParseDate(std::u16string_view text);
std::u16string FormatDate(DATE date);
// A number with "." as its point whatever the user's numeric locale, as
// "%*.*f" gives it in the C locale: padded on the left to `width`.
std::u16string FormatFixed(double value, size_t width, int decimals);
// A gain or an offset as the file holds it ("%8.5f").
std::u16string FormatFloat(float value);
CQZRSensCalDBChannel ReadChannel(const xml::XmlElement& element);
}  // namespace senscal
