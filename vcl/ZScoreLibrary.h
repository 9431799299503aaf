// The normative z-score library "ANI_CDBioFeedBack.dll" as the z-score
// channels bind it: loaded by its absolute path in the "ZScore Biofeedback"
// folder of the application folder (the folder this library was installed
// in, never the working directory, which the program changes), checked by
// its file version, called through three entry points of the two- or
// four-channel family.
#pragma once

#include "win32/Module.h"

#include <cstdint>
#include <string>

namespace vcl {

// One session start: 5, 0, the channel index bytes, the sample rate, the
// client's age, the option byte and 0; a handle of 1 or more is a session.
using ZScoreInitial = int32_t (*)(int32_t, int32_t, const uint8_t*, int32_t, float, int32_t, int32_t);
// One sample per channel in, the six measure arrays out; negative on error.
using ZScoreCompute = int32_t (*)(int32_t, const float*, float*, float*, float*, float*, float*, float*);
using ZScoreFinal = int32_t (*)(int32_t);

enum ZScoreStatus : int {
  kZScoreUsable = 0,
  kZScoreMissing = -1,
  kZScoreRefused = -2,
  kZScoreTooOld = -3,
};

constexpr int kZScoreLeastVersion = 1070;

// The measures of one family: two channels give 76, four give 248, in six
// groups.
struct ZScoreLayout {
  bool twoChannels;
  int channels;
  int items;
  int groups[6];

  static const ZScoreLayout& For(bool twoChannels);
};

class ZScoreModule {
 public:
  ZScoreModule() = default;
  ~ZScoreModule() { Unload(); }
  ZScoreModule(const ZScoreModule&) = delete;
  ZScoreModule& operator=(const ZScoreModule&) = delete;

  // The library's absolute path in the suite's form.
  static std::u16string Path();
  // 1000 x major + 100 x minor + 10 x build + revision of the loaded
  // library's file version; 0 without a version resource.
  int VersionNumber() const;

  bool Load();
  void Unload();
  bool Loaded() const { return module_ != nullptr; }

  ZScoreInitial Initial(bool twoChannels) const;
  ZScoreCompute Compute(bool twoChannels) const;
  ZScoreFinal Final(bool twoChannels) const;

 private:
  FARPROC Entry(bool twoChannels, const char* suffix) const;

  HMODULE module_ = nullptr;
};

}  // namespace vcl
