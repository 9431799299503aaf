// What the installation package learns of the processor: its description as
// the identification instruction gives it, and the processor-type code the
// package's choice of optimised libraries is keyed on.
#pragma once

struct CpuDescription {
  bool identifiable = false;  // the processor has the identification instruction
  bool intel = false;         // vendor text "GenuineIntel"
  int family = 0;             // the 4-bit family field
  bool mmx = false;
  bool sse = false;
  bool sse2 = false;
  bool sse3 = false;
  bool ssse3 = false;
  bool hyperThreading = false;  // the flag and more than one logical processor
  bool extension64 = false;
};

// The processor this code runs on; not identifiable on a processor without
// the instruction (every one but x86).
CpuDescription ReadCpuDescription();
// The processor-type code of a description.
int ClassifyCpu(const CpuDescription& cpu);
