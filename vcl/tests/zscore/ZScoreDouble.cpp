// A stand-in for the normative z-score library: the six entry points with
// deterministic arrays that tell the caller what reached the library.
//   group 1 item 0: ComputeOutput calls of this session
//   group 1 item 1: the last samples, weighted 1, 10, 100, 1000 by channel
//   group 2 items 0 to 3: the rate, the age and the first two index bytes
//   every other item: 100 x group + item
// Initial refuses (-1) with option byte 7, or whenever the environment has
// ZSCORE_DOUBLE_REFUSE; it answers handle 0 with option byte 8.
#include "win32/VersionResource.h"

#include <cstdint>
#include <cstdlib>
#include <map>

WIN32_VERSION_RESOURCE(1, 0, ZSCORE_DOUBLE_BUILD, ZSCORE_DOUBLE_REVISION, 0x0409, 1200, win32::kFileTypeDll);

namespace {

struct Session {
  int32_t rate;
  float age;
  uint8_t first, second;
  int32_t calls = 0;
};

std::map<int32_t, Session>& Sessions() {
  static std::map<int32_t, Session> sessions;
  return sessions;
}

int32_t Initial(const uint8_t* indexes, int32_t rate, float age, int32_t option) {
  if (option == 7 || std::getenv("ZSCORE_DOUBLE_REFUSE")) return -1;
  if (option == 8) return 0;
  static int32_t next = 1;
  Sessions()[next] = Session{rate, age, indexes[0], indexes[1]};
  return next++;
}

int32_t Compute(int channels, const int sizes[6], int32_t handle, const float* samples, float* arrays[6]) {
  const auto found = Sessions().find(handle);
  if (found == Sessions().end()) return -1;
  Session& session = found->second;
  ++session.calls;
  for (int g = 0; g < 6; ++g)
    for (int k = 0; k < sizes[g]; ++k) arrays[g][k] = float(100 * (g + 1) + k);
  float weighted = 0.0f, weight = 1.0f;
  for (int c = 0; c < channels; ++c, weight *= 10.0f) weighted += weight * samples[c];
  arrays[0][0] = float(session.calls);
  arrays[0][1] = weighted;
  arrays[1][0] = float(session.rate);
  arrays[1][1] = session.age;
  arrays[1][2] = session.first;
  arrays[1][3] = session.second;
  return 0;
}

constexpr int kTwo[6] = {16, 16, 20, 8, 8, 8};
constexpr int kFour[6] = {32, 32, 40, 48, 48, 48};

}  // namespace

extern "C" {

int32_t ANI_CDBioFeedBack_2Ch_Initial(int32_t, int32_t, const uint8_t* indexes, int32_t rate, float age,
                                      int32_t option, int32_t) {
  return Initial(indexes, rate, age, option);
}
int32_t ANI_CDBioFeedBack_4Ch_Initial(int32_t, int32_t, const uint8_t* indexes, int32_t rate, float age,
                                      int32_t option, int32_t) {
  return Initial(indexes, rate, age, option);
}
int32_t ANI_CDBioFeedBack_2Ch_ComputeOutput(int32_t handle, const float* samples, float* a, float* b, float* c,
                                            float* d, float* e, float* f) {
  float* arrays[6] = {a, b, c, d, e, f};
  return Compute(2, kTwo, handle, samples, arrays);
}
int32_t ANI_CDBioFeedBack_4Ch_ComputeOutput(int32_t handle, const float* samples, float* a, float* b, float* c,
                                            float* d, float* e, float* f) {
  float* arrays[6] = {a, b, c, d, e, f};
  return Compute(4, kFour, handle, samples, arrays);
}
int32_t ANI_CDBioFeedBack_2Ch_Final(int32_t handle) { return int32_t(Sessions().erase(handle)); }
int32_t ANI_CDBioFeedBack_4Ch_Final(int32_t handle) { return int32_t(Sessions().erase(handle)); }

}
