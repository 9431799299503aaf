// The program's one set of sample-delay filter banks: a MAT-file of
// two-dimensional double arrays, one fractional-delay filter a row, loaded
// from a file or from the set the program builds in. A channel picks its
// bank by encoder model, protocol and input.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "devices/live/CQZRMATFile.h"
#include "win32/WinTypes.h"

enum QZRFILTERBANK_STATUS : int32_t {
  QZRFB_NO_ERROR = 0,
  QZRFB_NOT_LOADED = 1,
  QZRFB_CANNOT_OPEN = 2,
  QZRFB_OPEN_FAILED = 3,
  QZRFB_TOO_LARGE = 4,
  QZRFB_INVALID = 5,
  QZRFB_NOT_FOUND = 6,
  QZRFB_BAD_PROTOCOL = 7,
  QZRFB_BAD_ENCODER = 8,
  QZRFB_BAD_INDEX = 9,
};

// The bank an input's filter comes from, and the offset of its row.
struct QZRFilterBankChoice {
  std::string name;
  int32_t rowOffset = 0;
};

class CQZRFilterBanks {
 public:
  static CQZRFilterBanks& Instance();

  // A non-empty path loads that file, an empty or null one the built-in set.
  int32_t Load(const TCHAR* path);
  bool IsLoaded() const;
  // The taps of a row of the named bank (row 0 the last stored row): 0, 6
  // when the bank is missing, 5 when its rows are longer than `maxTaps`.
  // A row the bank does not have throws the reader's code.
  int32_t ReadFilter(const std::string& name, int32_t row, int32_t maxTaps, std::vector<double>& taps) const;

  // The bank for an input: 0, or 7 (protocol), 8 (encoder model), 9 (input).
  static int32_t Choose(int32_t model, int32_t protocol, int32_t index, QZRFilterBankChoice& choice);
  static const TCHAR* StatusText(int32_t status);
  // The built-in set as a MAT-file image, written from its coefficients.
  static std::vector<uint8_t> BuiltInImage();

 private:
  mutable std::mutex m_Lock;
  CQZRMATFile m_File;
  bool m_bLoaded = false;
};
