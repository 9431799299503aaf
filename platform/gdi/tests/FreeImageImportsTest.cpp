#include <dlfcn.h>
#include <gtest/gtest.h>

#include "gdi/FreeImageApi.h"

namespace {

bool LibraryLoaded() {
  void* handle = dlopen(AURELON_FREEIMAGE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) dlclose(handle);
  return handle != nullptr;
}

// A picture of two pixels, written as PNG in memory and read back.
bool RoundTripsAPicture() {
  FIBITMAP* picture = FreeImage_Allocate(2, 1, 24);
  if (picture == nullptr) return false;
  FIMEMORY* written = FreeImage_OpenMemory();
  BYTE* bytes = nullptr;
  DWORD size = 0;
  const bool saved = FreeImage_SaveToMemory(FIF_PNG, picture, written) &&
                     FreeImage_AcquireMemory(written, &bytes, &size);
  FreeImage_Unload(picture);
  FIMEMORY* stream = saved ? FreeImage_OpenMemory(bytes, size) : nullptr;
  FIBITMAP* read = stream != nullptr ? FreeImage_LoadFromMemory(FIF_PNG, stream) : nullptr;
  if (stream != nullptr) FreeImage_CloseMemory(stream);
  FreeImage_CloseMemory(written);
  const bool same = read != nullptr && FreeImage_GetWidth(read) == 2 && FreeImage_GetHeight(read) == 1;
  if (read != nullptr) FreeImage_Unload(read);
  return same;
}

TEST(FreeImageImports, TheLibraryOpensOnTheFirstPictureAndAProgramsStartWaitsForIt) {
  ASSERT_FALSE(LibraryLoaded()) << "nothing in the process has asked for a picture yet";
  FreeImage_Initialise(TRUE);
  EXPECT_FALSE(LibraryLoaded()) << "a program's start alone does not open the library";

  EXPECT_TRUE(RoundTripsAPicture());
  EXPECT_TRUE(LibraryLoaded());

  // The shut of the start that came before the library opened is not passed
  // on: the library's own start still holds.
  FreeImage_DeInitialise();
  EXPECT_TRUE(RoundTripsAPicture());
  // A start and shut while it is open pair up.
  FreeImage_Initialise(TRUE);
  FreeImage_DeInitialise();
  FreeImage_DeInitialise();
  EXPECT_TRUE(RoundTripsAPicture());
}

}  // namespace
