// The video effect filter: its effects on small frames as a table, padded
// rows, the blur against a plain k x k mean, the media types it takes, its
// interface's answers, its log lines, and the filter made by class id from
// its library with the graph registration data it writes.
#include <gtest/gtest.h>

#include <random>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "com/Activation.h"
#include "com/PropertyPage.h"
#include "com/TaskMem.h"
#include "plugins/QZVideoFilter/CQZVideoFilter.h"
#include "win32/Module.h"
#include "win32/Path.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

using videofilter::Stride;

// A sample on the test's stack. The valid length is set apart from the buffer's size, so a test
// can claim fewer bytes than the buffer has and see what happens to the rest.
struct Sample final : IMediaSample {
  std::vector<uint8_t> bytes;
  long length = 0;
  bool timed = true;
  REFERENCE_TIME start = 0;
  HRESULT GetPointer(BYTE** buffer) override {
    *buffer = bytes.data();
    return S_OK;
  }
  long GetActualDataLength() override { return length; }
  HRESULT GetTime(REFERENCE_TIME* begin, REFERENCE_TIME* end) override {
    // Returns before writing, so the caller's two times stay as they were.
    if (!timed) return VFW_E_SAMPLE_TIME_NOT_SET;
    *begin = start;
    *end = start + 1;
    return S_OK;
  }
};

// A video type with its format block inside the same object. pbFormat points at this object's own
// member, so a copy would still point into the object it was copied from; use it in place, and
// only while it lives.
struct MediaType {
  VIDEOINFOHEADER format{};
  AM_MEDIA_TYPE type{};
  MediaType(int width, int height, GUID subtype = MEDIASUBTYPE_RGB24) {
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = height;
    type.majortype = MEDIATYPE_Video;
    type.subtype = subtype;
    type.formattype = FORMAT_VideoInfo;
    type.cbFormat = sizeof format;
    type.pbFormat = reinterpret_cast<BYTE*>(&format);
  }
};

// A filter connected for frames of this size.
CQZVideoFilter* Connected(int width, int height) {
  // The caller gets the one reference taken here and must release it. Both pins are given the same
  // type, which ends with this function, so later calls cannot rely on its format block.
  auto* filter = new CQZVideoFilter();
  filter->AddRef();
  MediaType type(width, height);
  EXPECT_EQ(filter->ConnectPin(PINDIR_INPUT, &type.type), S_OK);
  EXPECT_EQ(filter->ConnectPin(PINDIR_OUTPUT, &type.type), S_OK);
  return filter;
}

// Runs one frame through a new filter and gives back the whole buffer, including bytes past the
// sample's length, so that callers can check those stayed as they were. A negative length stands
// for the full frame.
std::vector<uint8_t> Transformed(int width, int height, const std::vector<uint8_t>& frame, VideoFilterParams params,
                                 long length = -1) {
  CQZVideoFilter* filter = Connected(width, height);
  filter->SetParameters(&params);
  Sample sample;
  sample.bytes = frame;
  sample.length = length < 0 ? static_cast<long>(frame.size()) : length;
  EXPECT_EQ(filter->Receive(&sample), S_OK);
  filter->Release();
  return sample.bytes;
}

TEST(VideoFilter, EdgeCasesOnASmallFrame) {
  // 4 x 2 pixels: rows of 12 bytes, no padding.
  const std::vector<uint8_t> frame = {0, 100, 130, 250, 128, 1, 2, 3, 4, 5, 6, 7,
                                      9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 255};
  const auto all = [](uint8_t value) { return std::vector<uint8_t>(24, value); };
  struct Case {
    const char* name;
    VideoFilterParams params;
    long length;
    std::vector<uint8_t> expected;
  };
  std::vector<uint8_t> darkerStart = frame;
  // Brightness 25 adds ((25 - 50) x 512) / 100 = -128. The five bytes 0, 100, 130, 250, 128 become
  // 0, 0, 2, 122, 0; the sixth and later ones lie past the length of 5 and keep their values.
  for (int i = 0; i < 5; ++i) darkerStart[i] = static_cast<uint8_t>(std::max(0, frame[i] - 128));
  std::vector<uint8_t> contrasted = frame;
  // Contrast 100 multiplies the distance from 128 by 7: 130 gives 2 x 7 + 128 = 142, 100 gives
  // -68, limited to 0, and 128 itself stays.
  for (uint8_t& byte : contrasted) byte = static_cast<uint8_t>(std::clamp((byte - 128) * 7 + 128, 0, 255));
  // Parameters are in the order blur, brightness, contrast, enabled. Enabled 256 is not zero but
  // its low byte is, so the frame is blanked whatever the other three say. Brightness 100 and 0
  // shift by +256 and -256, enough to drive any byte to 255 or 0. Blur 4 gives a box of one pixel,
  // whose mean is the pixel.
  const Case cases[] = {
      {"defaults", {0, 50, 50, 1}, -1, frame},
      {"switched off by the low byte", {40, 90, 10, 256}, -1, all(0)},
      {"brightness 100", {0, 100, 50, 1}, -1, all(255)},
      {"brightness 0", {0, 0, 50, 1}, -1, all(0)},
      {"contrast 0", {0, 50, 0, 1}, -1, all(128)},
      {"contrast 100", {0, 50, 100, 1}, -1, contrasted},
      {"a weak blur changes nothing", {4, 50, 50, 1}, -1, frame},
      {"brightness stops at the sample's length", {0, 25, 50, 1}, 5, darkerStart},
  };
  for (const Case& c : cases) EXPECT_EQ(Transformed(4, 2, frame, c.params, c.length), c.expected) << c.name;
  // 130 and 100 under contrast 100; 250 under brightness 60.
  EXPECT_EQ(contrasted[2], 142);
  EXPECT_EQ(contrasted[1], 0);
  // Brightness 60 adds 5120 / 100 = 51 in whole numbers; 250 + 51 = 301 is limited to 255 and does
  // not wrap round to 45.
  EXPECT_EQ(Transformed(4, 2, frame, {0, 60, 50, 1})[3], 255);
  // A switched-off filter blanks only the sample's data.
  std::vector<uint8_t> blank = frame;
  // The sample claims 7 bytes, so bytes 7 to 23 must come back unchanged.
  std::fill(blank.begin(), blank.begin() + 7, 0);
  EXPECT_EQ(Transformed(4, 2, frame, {0, 50, 50, 0}, 7), blank);
}

TEST(VideoFilter, BlurKernels) {
  // The pairs sit on both sides of the steps: they fit 2 x (blur / 5) + 1 in whole division, so 9
  // gives 3 and 10 gives 5. A strength of 150, above the range, gets the same 41 as 100.
  const std::pair<int, int> kernels[] = {{1, 1}, {4, 1}, {5, 3}, {9, 3}, {10, 5}, {14, 5},
                                         {25, 11}, {50, 21}, {75, 31}, {100, 41}, {150, 41}};
  for (const auto& [blur, k] : kernels) EXPECT_EQ(videofilter::BlurKernel(blur), k) << blur;
}

// The mean of the k x k pixels around each pixel, edges replicated, rounded
// halves up: the plain way.
std::vector<uint8_t> PlainBoxMean(const std::vector<uint8_t>& frame, int width, int height, int k) {
  // Starting from a copy carries the padding bytes over, so comparing whole buffers also checks
  // that the filter left the padding alone.
  std::vector<uint8_t> out = frame;
  const size_t stride = Stride(width);
  const int half = k / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        // The largest box, 41 x 41 bytes of 255, sums to 428655, far inside 32 bits.
        uint32_t sum = 0;
        for (int dy = -half; dy <= half; ++dy)
          for (int dx = -half; dx <= half; ++dx)
            sum += frame[stride * std::clamp(y + dy, 0, height - 1) + std::clamp(x + dx, 0, width - 1) * 3 + c];
        // Adding half the divisor before dividing rounds to the nearest value. For k = 3, a sum of
        // 13 gives (13 + 4) / 9 = 1 and a sum of 14 gives 18 / 9 = 2.
        out[stride * y + x * 3 + c] = static_cast<uint8_t>((sum + k * k / 2) / (k * k));
      }
  return out;
}

// The same seed gives the same bytes on each run, so a failure can be repeated. Padding is random
// too, which makes a stray write to it likely to show.
std::vector<uint8_t> RandomFrame(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> frame(size);
  for (uint8_t& byte : frame) byte = static_cast<uint8_t>(random());
  return frame;
}

TEST(VideoFilter, BlurEqualsThePlainMeanAndLeavesPaddingAlone) {
  // Width 45 pads each row by one byte; width 321 by one as well.
  for (const auto& [width, height] : {std::pair{45, 37}, std::pair{321, 9}}) {
    // These strengths give boxes of 3, 21 and 41 pixels. At height 9 the 41 box reaches 20 rows up
    // and down, past both edges from every row, so edge replication is tested where the box is
    // larger than the frame.
    for (const int blur : {5, 50, 100}) {
      const int k = videofilter::BlurKernel(blur);
      const std::vector<uint8_t> frame = RandomFrame(Stride(width) * height, static_cast<unsigned>(width * blur));
      const std::vector<uint8_t> blurred = Transformed(width, height, frame, {blur, 50, 50, 1});
      EXPECT_EQ(blurred, PlainBoxMean(frame, width, height, k)) << width << " k " << k;
      for (int y = 0; y < height; ++y)
        EXPECT_EQ(blurred[Stride(width) * y + Stride(width) - 1], frame[Stride(width) * y + Stride(width) - 1]);
    }
  }
  // A sample shorter than the frame is not blurred; brightness still runs
  // up to its length.
  const std::vector<uint8_t> frame = RandomFrame(Stride(321) * 4, 7);
  // Ten bytes short of the full frame is enough to skip the blur; brightness and contrast are at
  // 50, so nothing else changes the bytes either.
  const std::vector<uint8_t> cut = Transformed(321, 4, frame, {100, 50, 50, 1}, static_cast<long>(frame.size() - 10));
  EXPECT_EQ(cut, frame);
}

TEST(VideoFilter, TakesOnlyRgb24VideoInAVideoInfoFormat) {
  CQZVideoFilter* filter = Connected(640, -480);
  EXPECT_EQ(filter->FrameHeight(), 480);  // a top-down frame
  EXPECT_EQ(filter->FrameWidth(), 640);
  EXPECT_EQ(filter->CheckInputType(nullptr), E_POINTER);
  // The pins are already connected here; a subtype other than RGB24 is refused all the same.
  for (const GUID& subtype : {MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB32}) {
    MediaType other(640, 480, subtype);
    EXPECT_EQ(filter->ConnectPin(PINDIR_OUTPUT, &other.type), E_INVALIDARG);
  }
  MediaType audio(640, 480);
  // Only the major type is spoilt; subtype and format stay good, so the refusal can come from this
  // field alone. The next case does the same with the format type.
  audio.type.majortype = GUID_NULL;
  EXPECT_EQ(filter->CheckInputType(&audio.type), E_INVALIDARG);
  MediaType noFormat(640, 480);
  noFormat.type.formattype = GUID_NULL;
  EXPECT_EQ(filter->CheckInputType(&noFormat.type), E_INVALIDARG);
  filter->Release();
}

TEST(VideoFilter, InterfaceAnswers) {
  CQZVideoFilter* filter = Connected(4, 2);
  EXPECT_EQ(filter->GetParameters(nullptr), E_POINTER);
  EXPECT_EQ(filter->SetParameters(nullptr), E_POINTER);
  EXPECT_EQ(filter->GetLastFrameTime(nullptr), E_POINTER);
  // Starts as a non-null value so that the null check below proves the failed query cleared it.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(filter->QueryInterface(IID_IStream, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(filter->QueryInterface(IID_IPersistStream, nullptr), E_POINTER);
  CAUUID pages{};
  ASSERT_EQ(filter->GetPages(&pages), S_OK);
  ASSERT_EQ(pages.cElems, 1u);
  EXPECT_EQ(pages.pElems[0], CLSID_QZVideoFilterProp);
  // The page list is task memory that belongs to the caller.
  CoTaskMemFree(pages.pElems);
  ULARGE_INTEGER size{};
  filter->GetSizeMax(&size);
  EXPECT_EQ(size.QuadPart, 512u);

  // The last frame time, kept by a sample that has none.
  Sample sample;
  sample.bytes.assign(24, 1);
  sample.length = 24;
  sample.start = 2500000000;
  filter->Receive(&sample);
  sample.timed = false;
  filter->Receive(&sample);
  double seconds = 0;
  filter->GetLastFrameTime(&seconds);
  EXPECT_EQ(seconds, 2.5);
  filter->Release();
}

// The library's own log writes to standard error while no log file is set.
TEST(VideoFilter, LogsTheFrameSizeAndEachSamplesLength) {
  // Capture has to start before the filter is connected, because connecting is what logs the frame
  // size.
  testing::internal::CaptureStderr();
  CQZVideoFilter* filter = Connected(4, -2);
  Sample sample;
  sample.bytes.assign(24, 1);
  // Shorter than the 24-byte buffer, so the logged number must come from the sample's length and
  // not from the buffer.
  sample.length = 20;
  filter->Receive(&sample);
  filter->Release();
  const std::string text = testing::internal::GetCapturedStderr();
  // Only part of the line is matched: what stands before the level is left open, while the newline
  // pins the end of the number. The height given as -2 is logged as 2.
  EXPECT_NE(text.find(" INFO: QZVideoFileter::SetMedaType h=2 w = 4\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" INFO: CQZVideoFilter::Transform len=20\n"), std::string::npos) << text;
}

// A DWORD value of HKEY_CLASSES_ROOT\<path>, or -1 when it is missing.
long long RegisteredNumber(const std::u16string& path, const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
  DWORD type = 0, value = 0, size = sizeof value;
  // The size passed in limits the read to four bytes, and the type is read along with the data so
  // that the last line can tell a DWORD from other kinds of value.
  const LONG read = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return read == ERROR_SUCCESS && type == REG_DWORD ? value : -1;
}

// Opening the key for reading is the test of its presence; the handle is closed at once.
bool KeyExists(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TEST(VideoFilter, MadeByClassIdFromItsLibraryAfterRegistering) {
  TempDir registry;
  ScopedEnvironment environment;
  // Set before anything is registered, so that the registration goes to the test's own directory.
  // The directory is declared first and so outlives the environment object.
  environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HMODULE library = LoadLibrary(win32::WindowsPath(AURELON_VIDEO_FILTER).c_str());
  ASSERT_NE(library, nullptr);
  // The library is loaded by path here because its class ids cannot be found until this export has
  // registered them; CoCreateInstance below then goes by class id alone.
  const auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, "DllRegisterServer"));
  ASSERT_NE(registerServer, nullptr);
  ASSERT_EQ(registerServer(), S_OK);
  IQZVideoFilter* filter = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_QZVideoFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IQZVideoFilter,
                             reinterpret_cast<void**>(&filter)),
            S_OK);
  VideoFilterParams params{};
  EXPECT_EQ(filter->GetParameters(&params), S_OK);
  EXPECT_EQ(params.brightness, 50);
  EXPECT_EQ(params.contrast, 50);
  EXPECT_EQ(params.enabled, 1);
  filter->Release();
  IPropertyPage* page = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_QZVideoFilterProp, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                             reinterpret_cast<void**>(&page)),
            S_OK);
  // The creation above is only expected, not asserted, so the test may arrive here without a page.
  if (page != nullptr) page->Release();

  // The graph registration data: a merit that keeps intelligent connect
  // away, and two plain pins taking any media type.
  const std::u16string key = u"CLSID\\{1E114E58-BB2A-460F-89EE-ACC08E62B868}";
  EXPECT_EQ(RegisteredNumber(key, u"Merit"), 0x200000);
  const std::u16string anyType =
      u"\\Types\\{00000000-0000-0000-0000-000000000000}\\{00000000-0000-0000-0000-000000000000}";
  // The numbers are those of PINDIR_INPUT and PINDIR_OUTPUT.
  for (const auto& [pin, direction] : {std::pair{u"Input", 0}, std::pair{u"Output", 1}}) {
    const std::u16string pinKey = key + u"\\Pins\\" + pin;
    EXPECT_EQ(RegisteredNumber(pinKey, u"Direction"), direction);
    for (const char16_t* flag : {u"IsRendered", u"AllowedZero", u"AllowedMany"})
      EXPECT_EQ(RegisteredNumber(pinKey, flag), 0);
    EXPECT_TRUE(KeyExists(pinKey + anyType));
  }
  const auto unregisterServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, "DllUnregisterServer"));
  ASSERT_NE(unregisterServer, nullptr);
  EXPECT_EQ(unregisterServer(), S_OK);
  // The class key itself must be gone, not just its pins or merit.
  EXPECT_FALSE(KeyExists(key));
  // Comes last: both objects were released earlier, and the unregister function just called lives
  // in this library.
  FreeLibrary(library);
}

}  // namespace
