/*
 * Keeps one shared set of filter banks behind a lock and picks the bank for an input. Load fills
 * the set from a file or from an image that BuiltInImage makes out of the coefficient table, and
 * turns the reader's codes into the set's own status numbers. ReadFilter then copies out one row,
 * and reports that nothing is loaded until a load has succeeded. Choose is a plain table lookup
 * that touches neither the set nor the lock.
 */
#include "devices/live/CQZRFilterBanks.h"

#include "devices/live/CQZRMATImageWriter.h"

namespace {

// `columns` is the number of taps and has to match the length of `first` and `last`, which
// BuiltInImage indexes up to it; `rows` must be at least 2, as the blend divides by rows - 1.
struct BuiltInBank {
  const char* name;
  int32_t rows;
  int32_t columns;
  // The first and the last stored row. The rows between delay the input by
  // evenly spaced fractions in between, so they are the straight-line blend
  // of these two; every row's taps add up to 1 as the end rows' do.
  std::vector<double> first, last;
};

const BuiltInBank kBuiltIn[] = {
    {"filterbank2k", 10, 7,
     {-0.002259371834378442, 0.02946501788966857, -0.13164588289525547, 0.6227431606360613, 0.5843370264097169,
      -0.13545828522051748, 0.032818335014704735},
     {0.037759421763725515, -0.11926970819215266, 0.3344347898304007, 0.8038738171776639, -0.05855329469024781,
      -0.00707483348126712, 0.008829807591877398}},
    {"filterbankPI256", 6, 5,
     {0.01766792983116918, -0.1272061646868503, 0.692432524659101, 0.521858808852934, -0.10475309865635393},
     {-0.03871257232848056, 0.18488057499946178, 0.9387935877692879, -0.10356430541207283, 0.01860271497180367}},
    {"filterbankP2256", 2, 3, {0.04478455010209611, 0.6449109377449679, 0.3103045121529359},
     {0.310304512152936, 0.644910937744968, 0.044784550102096116}},
    {"filterbankPILeg", 2, 3, {-0.010071363082563876, 0.5224878835192656, 0.4875834795632984},
     {-0.0066444754855357665, 0.5897978173572341, 0.4168466581283018}},
    {"filterbankPP", 2, 3, {-0.003226975931630406, 0.6160847001987375, 0.38714227573289306},
     {0.04427362933871097, 0.7778175909934298, 0.17790877966785926}},
};

// One rule matches a model, either of two protocols and an inclusive range of inputs; a rule for a
// single protocol names it twice. Where a range begins at input 2, the offset of -2 makes index
// plus offset begin at 0.
struct BankRule {
  int32_t model;
  int32_t protocolA, protocolB;
  int32_t firstIndex, lastIndex;
  const char* bank;
  int32_t rowOffset;
};

const BankRule kRules[] = {
    {3, 2, 4, 0, 1, "filterbankPP", 0},     {4, 2, 4, 0, 1, "filterbankP2", 0},
    {5, 2, 4, 0, 1, "filterbankPILeg", 0},  {5, 6, 6, 0, 1, "filterbank2k", 0},
    {5, 6, 6, 2, 7, "filterbankPI256", -2}, {6, 2, 4, 0, 1, "filterbankPILeg", 0},
    {6, 6, 6, 0, 1, "filterbank2k", 0},     {6, 6, 6, 2, 9, "filterbankPI256", -2},
    {6, 7, 7, 0, 9, "filterbank2k", 0},
};

// The reader's status as the bank set's.
int32_t FromReader(int32_t code) {
  switch (code) {
    case QZRMATFILE_SUCCESS: return QZRFB_NO_ERROR;
    case QZRMATFILE_NOT_A_MATFILE:
    case 12:
    case QZRMATFILE_DIMENSION_INDEX:
    case QZRMATFILE_VALUE_INDEX:
    case QZRMATFILE_NOT_A_MATRIX:
    case QZRMATFILE_WRONG_SUBELEMENT:
    case QZRMATFILE_WRONG_FLAGS_SIZE: return QZRFB_CANNOT_OPEN;
    case QZRMATFILE_WRONG_VERSION:
    case QZRMATFILE_COUNT_OF_MATRIX: return QZRFB_INVALID;
    default: return QZRFB_OPEN_FAILED;
  }
}

}  // namespace

CQZRFilterBanks& CQZRFilterBanks::Instance() {
  static CQZRFilterBanks banks;
  return banks;
}

std::vector<uint8_t> CQZRFilterBanks::BuiltInImage() {
  CQZRMATImageWriter writer("MATLAB 5.0 MAT-file, Platform: PCWIN, Created on: Fri Oct 21 12:19:24 2005");
  for (const BuiltInBank& bank : kBuiltIn) {
    std::vector<double> values(static_cast<size_t>(bank.rows * bank.columns));
    for (int32_t row = 0; row < bank.rows; ++row) {
      // Runs from 0 at the first row to 1 at the last. In the 10-row bank, row 3 has t = 1/3, so
      // its column 2 is -0.1316 + 0.4661 / 3, about 0.0237, stored at index 2 * 10 + 3 = 23, as
      // the values are laid out column by column.
      const double t = static_cast<double>(row) / (bank.rows - 1);
      for (int32_t column = 0; column < bank.columns; ++column) {
        const auto c = static_cast<size_t>(column);
        // The end rows exactly as given.
        values[static_cast<size_t>(column * bank.rows + row)] =
            row == bank.rows - 1 ? bank.last[c] : bank.first[c] + (bank.last[c] - bank.first[c]) * t;
      }
    }
    writer.Matrix(bank.name, bank.rows, bank.columns, values);
  }
  return writer.Bytes();
}

int32_t CQZRFilterBanks::Load(const TCHAR* path) {
  std::lock_guard guard(m_Lock);
  // Cleared before reading, so that a load that fails or throws leaves the set unloaded rather
  // than marked by an earlier success.
  m_bLoaded = false;
  int32_t code = QZRMATFILE_CANNOT_OPEN;
  try {
    if (path && *path) {
      code = m_File.LoadFromFile(path);
    } else {
      // Built on the first call that needs it and kept for later loads of the built-in set.
      static const std::vector<uint8_t> image = BuiltInImage();
      code = m_File.LoadFromMemory(image.data(), image.size());
    }
  } catch (...) {
    return QZRFB_OPEN_FAILED;
  }
  const int32_t status = FromReader(code);
  m_bLoaded = status == QZRFB_NO_ERROR;
  return status;
}

bool CQZRFilterBanks::IsLoaded() const {
  std::lock_guard guard(m_Lock);
  return m_bLoaded;
}

int32_t CQZRFilterBanks::ReadFilter(const std::string& name, int32_t row, int32_t maxTaps,
                                    std::vector<double>& taps) const {
  std::lock_guard guard(m_Lock);
  CQZRMATFileArrayElement bank;
  if (!m_bLoaded) return QZRFB_NOT_LOADED;
  if (!m_File.FindArray(name, bank)) return QZRFB_NOT_FOUND;
  const int32_t columns = bank.GetDimension(1);
  // A longer filter than the channel's taps cannot be applied.
  if (columns < 1 || columns > maxTaps) return QZRFB_INVALID;
  // The caller's taps are touched after the checks, so a returned error leaves them as they were;
  // a row that throws may leave them cut short.
  taps.clear();
  for (int32_t c = 0; c < columns; ++c) taps.push_back(bank.GetValue(row, c));
  return QZRFB_NO_ERROR;
}

// The status tells how far the best rule got: no rule for the model, none for the protocol, or
// none for the input. Model 5 with protocol 6 and input 3 fails the first model 5 rule on the
// protocol, the second on its range 0 to 1, and matches the third: filterbankPI256 with offset -2.
// Input 8 would end as a bad index. `choice` is written on a match alone.
int32_t CQZRFilterBanks::Choose(int32_t model, int32_t protocol, int32_t index, QZRFilterBankChoice& choice) {
  int32_t status = QZRFB_BAD_ENCODER;
  for (const BankRule& rule : kRules) {
    if (rule.model != model) continue;
    if (protocol != rule.protocolA && protocol != rule.protocolB) {
      // Raised from the encoder status alone, so a later rule with another protocol does not hide
      // a bad index found before it, as for model 6, protocol 6, input 12.
      if (status == QZRFB_BAD_ENCODER) status = QZRFB_BAD_PROTOCOL;
      continue;
    }
    status = QZRFB_BAD_INDEX;
    if (index < rule.firstIndex || index > rule.lastIndex) continue;
    choice.name = rule.bank;
    choice.rowOffset = rule.rowOffset;
    return QZRFB_NO_ERROR;
  }
  return status;
}

const TCHAR* CQZRFilterBanks::StatusText(int32_t status) {
  switch (status) {
    case QZRFB_NO_ERROR: return u"No error.";
    case QZRFB_NOT_LOADED: return u"No filter bank file was loaded.";
    case QZRFB_CANNOT_OPEN:
    case QZRFB_OPEN_FAILED: return u"The filter bank file could not be opened.";
    case QZRFB_TOO_LARGE: return u"The filter bank file is larger than expected.";
    case QZRFB_INVALID: return u"The specified filter bank file is either invalid or of an unsupported type or version.";
    case QZRFB_NOT_FOUND: return u"The specified filter bank file could not be found.";
    case QZRFB_BAD_PROTOCOL: return u"An invalid or unsupported protocol was specified for use with sample delay adjustment.";
    case QZRFB_BAD_ENCODER: return u"An invalid or unsupported encoder was specified for use with sample delay adjustment.";
    case QZRFB_BAD_INDEX:
      return u"An invalid or unsupported physical channel index was specified for use with sample delay adjustment.";
    default: return u"Unkwown";
  }
}
