#include "CpuClassification.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstring>

namespace {

constexpr unsigned kBit(int n) { return 1u << n; }

int ClassifyIntelFamily6(const CpuDescription& cpu) {
  if (cpu.sse2 && cpu.ssse3) return 33;
  if (cpu.sse2 && cpu.sse3) return 10;
  if (cpu.sse2) return 9;
  if (cpu.sse) return 5;
  if (cpu.mmx) return 4;
  return 3;
}

int ClassifyIntelFamily15(const CpuDescription& cpu) {
  if (!cpu.sse2) return 17;
  if (cpu.sse3) {
    if (!cpu.extension64) return 8;
    return cpu.ssse3 ? 33 : 32;
  }
  return cpu.hyperThreading ? 7 : 6;
}

int ClassifyOther(const CpuDescription& cpu) {
  if (cpu.ssse3) return 33;
  if (cpu.sse3) return 66;
  if (cpu.sse2) return 65;
  if (cpu.sse) return 64;
  return 0;
}

}  // namespace

int ClassifyCpu(const CpuDescription& cpu) {
  if (!cpu.identifiable) return 0;
  if (cpu.intel) {
    switch (cpu.family) {
      case 5: return cpu.mmx ? 2 : 1;
      case 6: return ClassifyIntelFamily6(cpu);
      case 7: return 16;
      case 15: return ClassifyIntelFamily15(cpu);
      default: break;
    }
  }
  return ClassifyOther(cpu);
}

CpuDescription ReadCpuDescription() {
  CpuDescription cpu;
#if defined(__i386__) || defined(__x86_64__)
  // The compiler's helper answers 0 when the identification bit of the
  // flags register cannot be changed (an i386 or early i486).
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0) return cpu;
  cpu.identifiable = true;
  char vendor[13] = {};
  std::memcpy(vendor, &ebx, 4);
  std::memcpy(vendor + 4, &edx, 4);
  std::memcpy(vendor + 8, &ecx, 4);
  cpu.intel = std::strcmp(vendor, "GenuineIntel") == 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return cpu;
  cpu.family = static_cast<int>((eax >> 8) & 0xF);
  cpu.mmx = edx & kBit(23);
  cpu.sse = edx & kBit(25);
  cpu.sse2 = edx & kBit(26);
  cpu.hyperThreading = (edx & kBit(28)) && ((ebx >> 16) & 0xFF) > 1;
  cpu.sse3 = ecx & kBit(0);
  cpu.ssse3 = ecx & kBit(9);
  if (__get_cpuid(0x80000000, &eax, &ebx, &ecx, &edx) != 0 && eax >= 0x80000001 &&
      __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) != 0)
    cpu.extension64 = edx & kBit(29);
#endif
  return cpu;
}
