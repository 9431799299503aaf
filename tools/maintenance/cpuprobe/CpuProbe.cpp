// CpuProbe, the installer action that tells the installation package which
// processor it installs on: the property "CPUID" gets the processor-type
// code in decimal digits. The action always succeeds.
#include <string>

#include "CpuClassification.h"
#include "win32/Msi.h"

extern "C" __attribute__((visibility("default"))) UINT GetCpuType(MSIHANDLE session) {
  const std::string code = std::to_string(ClassifyCpu(ReadCpuDescription()));
  MsiSetPropertyA(session, "CPUID", code.c_str());
  return 0;
}
