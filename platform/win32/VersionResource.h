// The version resource of a program or shared library.
//
// Windows keeps a module's version in a VS_VERSIONINFO resource. Here the
// same block, byte for byte, sits in an ELF section named "win32_version"
// of the module's file, put there by WIN32_VERSION_RESOURCE in one source
// file of the module. The block holds the fixed file information and the
// "\VarFileInfo\Translation" value (one language and code page pair); it
// has no string tables.
//
// This header needs no library: modules that link nothing of the platform
// layer (the language libraries) can carry a version too.
#pragma once

#include <cstdint>

struct VS_FIXEDFILEINFO {
  uint32_t dwSignature;  // 0xFEEF04BD
  uint32_t dwStrucVersion;
  uint32_t dwFileVersionMS;
  uint32_t dwFileVersionLS;
  uint32_t dwProductVersionMS;
  uint32_t dwProductVersionLS;
  uint32_t dwFileFlagsMask;
  uint32_t dwFileFlags;
  uint32_t dwFileOS;
  uint32_t dwFileType;
  uint32_t dwFileSubtype;
  uint32_t dwFileDateMS;
  uint32_t dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

namespace win32 {

// VS_VERSIONINFO with a VarFileInfo child holding one Translation value;
// every node header is followed by its key and padding to 32 bits, as in
// the Windows resource.
#pragma pack(push, 2)
struct VersionResourceBlock {
  uint16_t length = 160;
  uint16_t valueLength = 52;
  uint16_t type = 0;
  char16_t key[16] = u"VS_VERSION_INFO";
  uint16_t padding1 = 0;
  VS_FIXEDFILEINFO fixed{};
  uint16_t varFileInfoLength = 68;
  uint16_t varFileInfoValueLength = 0;
  uint16_t varFileInfoType = 1;
  char16_t varFileInfoKey[12] = u"VarFileInfo";
  uint16_t padding2 = 0;
  uint16_t translationLength = 36;
  uint16_t translationValueLength = 4;
  uint16_t translationType = 0;
  char16_t translationKey[12] = u"Translation";
  uint16_t padding3 = 0;
  uint16_t language = 0;
  uint16_t codePage = 0;
};
#pragma pack(pop)
static_assert(sizeof(VersionResourceBlock) == 160);

constexpr uint32_t kFileTypeApp = 1;
constexpr uint32_t kFileTypeDll = 2;

// The version a.b.c.d as Windows writes it: a and b in the first double
// word, c and d in the second.
constexpr VersionResourceBlock MakeVersionResource(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t language,
                                                   uint16_t codePage, uint32_t fileType) {
  VersionResourceBlock block;
  const uint32_t high = static_cast<uint32_t>(a) << 16 | b;
  const uint32_t low = static_cast<uint32_t>(c) << 16 | d;
  block.fixed = {0xFEEF04BD, 0x00010000, high, low, high, low, 0x3F, 0, 0x00040004, fileType, 0, 0, 0};
  block.language = language;
  block.codePage = codePage;
  return block;
}

}  // namespace win32

// Gives the module the version a.b.c.d and its language (a LANGID and a
// code page); one use per module.
#define WIN32_VERSION_RESOURCE(a, b, c, d, language, codePage, fileType)                                     \
  extern "C" __attribute__((section("win32_version"), used, visibility("hidden")))                            \
  const win32::VersionResourceBlock win32_version_resource =                                                \
      win32::MakeVersionResource(a, b, c, d, language, codePage, fileType)
