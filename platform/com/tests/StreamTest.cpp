/*
 * Checks memory streams and the per-thread error object. The stream tests write, seek and read
 * back bytes, follow the position through each step, and look at what happens at and beyond the
 * end. Clones must see the same bytes but move independently. The error test sets an error on one
 * thread and shows that another thread finds none.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "com/Bstr.h"
#include "com/ComPtr.h"
#include "com/ErrorInfo.h"
#include "com/Stream.h"

namespace {

LARGE_INTEGER Offset(LONGLONG value) {
  LARGE_INTEGER offset{};
  offset.QuadPart = value;
  return offset;
}

TEST(StreamTest, WritesGrowTheStreamAndReadsStopAtItsEnd) {
  CComPtr<IStream> stream;
  // A null handle lets the stream allocate its own memory, and TRUE frees that memory with the
  // last reference.
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write("abcdef", 6, &written), S_OK);
  EXPECT_EQ(written, 6u);
  ULARGE_INTEGER position{};
  // Four back from the end of six bytes is position 2, so XY replaces cd and the stream reads
  // abXYef.
  ASSERT_EQ(stream->Seek(Offset(-4), STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position.QuadPart, 2u);
  ASSERT_EQ(stream->Write("XY", 2, nullptr), S_OK);
  ASSERT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);

  char buffer[10] = {};
  ULONG read = 0;
  // S_FALSE reports that fewer bytes came than were asked for, here 6 of 10. It counts as success,
  // so callers must look at the byte count.
  EXPECT_EQ(stream->Read(buffer, 10, &read), S_FALSE);
  EXPECT_EQ(read, 6u);
  EXPECT_EQ(std::memcmp(buffer, "abXYef", 6), 0);
  EXPECT_EQ(stream->Read(buffer, 1, &read), S_FALSE);
  EXPECT_EQ(read, 0u);

  // A position before the start is refused.
  EXPECT_EQ(stream->Seek(Offset(-1), STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
  // A seek past the end leaves a gap that a write fills with zeros.
  ASSERT_EQ(stream->Seek(Offset(8), STREAM_SEEK_SET, nullptr), S_OK);
  // Z lands at position 8, after zeros at 6 and 7, which makes the size 9.
  ASSERT_EQ(stream->Write("Z", 1, nullptr), S_OK);
  STATSTG stat{};
  // Without this flag Stat may allocate a name that the caller would have to free.
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, 9u);
  EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STREAM));

  // A pointer of its own: the refusal clears it, and overwriting the live
  // stream's pointer would leak that stream.
  IStream* refused = nullptr;
  EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(1), TRUE, &refused), E_INVALIDARG);
  EXPECT_EQ(refused, nullptr);
}

TEST(StreamTest, ClonesShareTheBytesNotThePosition) {
  CComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ASSERT_EQ(stream->Write("1234", 4, nullptr), S_OK);
  CComPtr<IStream> clone;
  ASSERT_EQ(stream->Clone(&clone), S_OK);
  // The clone takes over position 4, behind the four bytes written, so the 5 is appended and does
  // not replace the 1.
  ASSERT_EQ(clone->Write("5", 1, nullptr), S_OK);
  ASSERT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
  char buffer[5] = {};
  ULONG read = 0;
  // Exactly five bytes are asked for and five exist, so this is S_OK and not S_FALSE.
  ASSERT_EQ(stream->Read(buffer, 5, &read), S_OK);
  EXPECT_EQ(std::memcmp(buffer, "12345", 5), 0);

  CComPtr<IStream> target;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &target), S_OK);
  ASSERT_EQ(stream->Seek(Offset(1), STREAM_SEEK_SET, nullptr), S_OK);
  ULARGE_INTEGER size{}, copiedIn{}, copiedOut{};
  size.QuadPart = 100;
  // The size is an upper limit: from position 1 of five bytes only 4 remain, and running out early
  // is no error.
  ASSERT_EQ(stream->CopyTo(target, size, &copiedIn, &copiedOut), S_OK);
  EXPECT_EQ(copiedIn.QuadPart, 4u);
  EXPECT_EQ(copiedOut.QuadPart, 4u);
}

TEST(ErrorInfoTest, EachThreadHasItsOwnErrorObject) {
  ICreateErrorInfo* create = nullptr;
  ASSERT_EQ(CreateErrorInfo(&create), S_OK);
  create->SetDescription(const_cast<LPOLESTR>(u"main thread"));
  // The smart pointer holds its own reference, so create can be released straight away.
  CComQIPtr<IErrorInfo> error(create);
  create->Release();
  ASSERT_EQ(SetErrorInfo(0, error), S_OK);

  HRESULT elsewhere = E_FAIL;
  // Joined at once, so elsewhere is written before it is read and the captured local stays alive.
  std::thread([&] {
    IErrorInfo* none = nullptr;
    elsewhere = GetErrorInfo(0, &none);
  }).join();
  EXPECT_EQ(elsewhere, S_FALSE);

  IErrorInfo* taken = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
  // The very object that was set comes back, not a copy of its texts.
  EXPECT_EQ(taken, error.p);
  BSTR text = nullptr;
  taken->GetDescription(&text);
  EXPECT_EQ(std::u16string(text), u"main thread");
  SysFreeString(text);
  taken->Release();
  // The first parameter is reserved and must be 0.
  EXPECT_EQ(SetErrorInfo(1, nullptr), E_INVALIDARG);
}

}  // namespace
