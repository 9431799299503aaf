// The sensor calibration database's XML files: the user's calibration
// records (index, unit, type, serial numbers, dates, gain and offset) and
// the calibration and zeroing schemes with their steps, read from the same
// text; the records are then written back into the document and saved, as
// the calibration wizard does after a run.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "devices/peripherals/CQZRSensCalDB.h"
#include "win32/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("qzrsenscal_user_data.xml", data, size);
  const std::u16string name = win32::WindowsPath(path);
  CQZRSensCalDB database;
  std::u16string error;
  const bool opened = database.OpenUserDatabase(name) == kSensCalNoError;
  // A file the parser refuses is reported through the error text.
  database.GetErrorText(error);
  if (!opened) return 0;
  database.OpenSchemes(name);
  database.GetErrorText(error);
  for (const CQZRSensCalDBChannel& record : database.Records()) {
    CQZRSensCalDB::FindScheme(database.CalibrationSchemes(), record);
    database.FindChannel(record.encoderSN.value_or(u""), record.Index(), record.Type(), record.Unit());
  }
  database.SaveRecords(database.Records());
  return 0;
}
