// Flash movie headers of the three packings, written by the test, and the
// damaged and truncated ones the reader must refuse without reading past
// their end.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "SwfFile.h"
#include "TempDir.h"
#include "controls/Flash/swf/SwfHeader.h"

namespace {

using testswf::Packing;

TEST(SwfHeader, EachPackingGivesVersionRateAndFrameCount) {
  for (Packing packing : {Packing::None, Packing::Zlib, Packing::Lzma}) {
    const testswf::Movie movie{.version = 9, .frameRate = 0x1880, .frameCount = 321, .packing = packing};
    const std::vector<uint8_t> bytes = testswf::Bytes(movie);
    const auto header = swf::ReadHeader(bytes.data(), bytes.size());
    ASSERT_TRUE(header) << int(packing);
    EXPECT_EQ(header->version, 9);
    EXPECT_EQ(header->frameRate, 0x1880) << "24.5 frames per second";
    EXPECT_EQ(header->frameCount, 321);
  }
}

TEST(SwfHeader, TruncatedOrDamagedHeadersAreRefused) {
  for (Packing packing : {Packing::None, Packing::Zlib, Packing::Lzma}) {
    const std::vector<uint8_t> bytes = testswf::Bytes({.packing = packing});
    // Every cut before the frame count ends; the copy lies in a buffer of
    // its own size, so a read past its end shows under the sanitizers.
    for (size_t cut = 0; cut < 8 + 13; ++cut) {
      if (packing != Packing::None && cut > 8) break;
      const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + std::min(cut, bytes.size()));
      EXPECT_FALSE(swf::ReadHeader(truncated.data(), truncated.size())) << int(packing) << " cut at " << cut;
    }
    std::vector<uint8_t> damaged = bytes;
    for (size_t i = 8; i < damaged.size(); ++i) damaged[i] ^= 0xA5;
    if (packing != Packing::None)
      EXPECT_FALSE(swf::ReadHeader(damaged.data(), damaged.size())) << "a body that does not unpack";
  }
  const std::vector<uint8_t> zlib = testswf::Bytes({.packing = Packing::Zlib});
  const std::vector<uint8_t> half(zlib.begin(), zlib.begin() + 8 + 4);
  EXPECT_FALSE(swf::ReadHeader(half.data(), half.size())) << "a compressed body cut short";
  const uint8_t notSwf[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(swf::ReadHeader(notSwf, sizeof notSwf));
}

// The process's address space held to what it has now and a little more,
// for as long as the guard lives: an allocation past that fails, however
// much memory the machine would lend.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(rlim_t beyondPresent) {
    ::getrlimit(RLIMIT_AS, &previous_);
    unsigned long long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    rlimit limit = previous_;
    limit.rlim_cur = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + beyondPresent;
    ::setrlimit(RLIMIT_AS, &limit);
  }
  ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &previous_); }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

 private:
  rlimit previous_{};
};

// The dictionary size is the file's word (any 32-bit number), and LZMA's
// decoder takes as much memory as the dictionary it is given: the header
// reads the same whatever the word says, within a few megabytes.
TEST(SwfHeader, AnLzmaHeaderReadsWhateverDictionarySizeItNames) {
  const std::vector<uint8_t> bytes = testswf::Bytes({.frameCount = 55, .packing = Packing::Lzma});
  constexpr size_t kDictionaryAt = 8 + 4 + 1;  // behind the compressed length and the first property byte
  for (const uint32_t size : {0u, 4096u, 1u << 20, 1u << 26, 0xFFFFFFFFu}) {
    std::vector<uint8_t> named = bytes;
    for (size_t i = 0; i < 4; ++i) named[kDictionaryAt + i] = uint8_t(size >> (8 * i));
    std::optional<swf::Header> header;
    {
      const AddressSpaceLimit limit(16u << 20);
      header = swf::ReadHeader(named.data(), named.size());
    }
    ASSERT_TRUE(header) << size;
    EXPECT_EQ(header->frameCount, 55) << size;
  }
}

TEST(SwfHeader, ReadsTheHeaderOfAFile) {
  TempDir dir;
  const std::string path = (dir.path() / "movie.swf").string();
  ASSERT_TRUE(testswf::WriteSwf(path, {.frameCount = 77, .packing = Packing::Lzma}));
  const auto header = swf::ReadHeaderFile(path);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->frameCount, 77);
  EXPECT_FALSE(swf::ReadHeaderFile((dir.path() / "missing.swf").string()));
}

}  // namespace
