#include <gtest/gtest.h>

#include <string>

#include "../CpuClassification.h"
#include "win32/Module.h"
#include "win32/Msi.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

struct Row {
  const char* what;
  CpuDescription cpu;
  int code;
};

CpuDescription Intel(int family) {
  CpuDescription cpu;
  cpu.identifiable = true;
  cpu.intel = true;
  cpu.family = family;
  return cpu;
}

CpuDescription Other() {
  CpuDescription cpu;
  cpu.identifiable = true;
  return cpu;
}

template <typename Change>
CpuDescription With(CpuDescription cpu, Change change) {
  change(cpu);
  return cpu;
}

TEST(CpuProbe, ClassificationTable) {
  const Row rows[] = {
      {"no identification", {}, 0},
      {"Intel 5 MMX", With(Intel(5), [](auto& c) { c.mmx = true; }), 2},
      {"Intel 5", Intel(5), 1},
      {"Intel 6 SSE2 SSSE3", With(Intel(6), [](auto& c) { c.sse2 = c.ssse3 = true; }), 33},
      {"Intel 6 SSE2 SSE3", With(Intel(6), [](auto& c) { c.sse2 = c.sse3 = true; }), 10},
      {"Intel 6 SSE2", With(Intel(6), [](auto& c) { c.sse2 = c.sse = c.mmx = true; }), 9},
      {"Intel 6 SSE", With(Intel(6), [](auto& c) { c.sse = c.mmx = true; }), 5},
      {"Intel 6 MMX", With(Intel(6), [](auto& c) { c.mmx = true; }), 4},
      {"Intel 6 bare", Intel(6), 3},
      {"Intel 7", With(Intel(7), [](auto& c) { c.ssse3 = true; }), 16},
      {"Intel 15 no SSE2", With(Intel(15), [](auto& c) { c.sse3 = c.ssse3 = true; }), 17},
      {"Intel 15 SSE3 32-bit", With(Intel(15), [](auto& c) { c.sse2 = c.sse3 = c.ssse3 = true; }), 8},
      {"Intel 15 SSE3 64 SSSE3",
       With(Intel(15), [](auto& c) { c.sse2 = c.sse3 = c.extension64 = c.ssse3 = true; }), 33},
      {"Intel 15 SSE3 64", With(Intel(15), [](auto& c) { c.sse2 = c.sse3 = c.extension64 = true; }), 32},
      {"Intel 15 HT", With(Intel(15), [](auto& c) { c.sse2 = c.hyperThreading = true; }), 7},
      {"Intel 15 SSE2", With(Intel(15), [](auto& c) { c.sse2 = true; }), 6},
      {"Intel other family SSE2", With(Intel(16), [](auto& c) { c.sse2 = true; }), 65},
      {"other SSSE3", With(Other(), [](auto& c) { c.sse3 = c.ssse3 = true; }), 33},
      {"other SSE3", With(Other(), [](auto& c) { c.sse2 = c.sse3 = true; }), 66},
      {"other SSE2", With(Other(), [](auto& c) { c.sse = c.sse2 = true; }), 65},
      {"other SSE", With(Other(), [](auto& c) { c.sse = true; }), 64},
      {"other bare", With(Other(), [](auto& c) { c.family = 6; }), 0},
  };
  for (const Row& row : rows) EXPECT_EQ(ClassifyCpu(row.cpu), row.code) << row.what;
}

std::string Property(MSIHANDLE session, const char* name) {
  char value[16] = {};
  DWORD size = sizeof value;
  EXPECT_EQ(MsiGetPropertyA(session, name, value, &size), ERROR_SUCCESS);
  return std::string(value, size);
}

TEST(CpuProbe, LoadedByNameTheActionSetsTheCodeOfThisProcessor) {
  const HMODULE library = LoadLibrary(win32::FromUtf8(AURELON_PROGRAM_DIR "/CpuProbe.dll").c_str());
  ASSERT_NE(library, nullptr);
  using Action = UINT (*)(MSIHANDLE);
  const auto action = reinterpret_cast<Action>(GetProcAddress(library, "GetCpuType"));
  ASSERT_NE(action, nullptr);
  const MSIHANDLE session = MsiOpenInstallSession();
  const MSIHANDLE other = MsiOpenInstallSession();
  EXPECT_EQ(action(session), 0u);
  const CpuDescription here = ReadCpuDescription();
  EXPECT_EQ(Property(session, "CPUID"), std::to_string(ClassifyCpu(here)));
  EXPECT_EQ(Property(other, "CPUID"), "") << "the property belongs to the session it was set on";
#if defined(__x86_64__)
  EXPECT_TRUE(here.identifiable && here.sse2) << "every 64-bit x86 processor identifies itself with SSE2";
  EXPECT_NE(Property(session, "CPUID"), "0");
#endif
  EXPECT_EQ(MsiCloseHandle(session), static_cast<UINT>(ERROR_SUCCESS));
  EXPECT_EQ(action(session), 0u) << "the action succeeds whatever the installer answers";
  EXPECT_EQ(MsiCloseHandle(other), static_cast<UINT>(ERROR_SUCCESS));
  FreeLibrary(library);
}

TEST(CpuProbe, InstallerSessionPropertiesTooLongForTheBuffer) {
  const MSIHANDLE session = MsiOpenInstallSession();
  ASSERT_EQ(MsiSetPropertyA(session, "CPUID", "33"), static_cast<UINT>(ERROR_SUCCESS));
  char value[2] = {};
  DWORD size = sizeof value;
  EXPECT_EQ(MsiGetPropertyA(session, "CPUID", value, &size), static_cast<UINT>(ERROR_MORE_DATA));
  EXPECT_EQ(size, 2u);
  EXPECT_STREQ(value, "3");
  EXPECT_EQ(MsiSetPropertyA(session + 1000, "CPUID", "1"), static_cast<UINT>(ERROR_INVALID_HANDLE));
  MsiCloseHandle(session);
}

}  // namespace
