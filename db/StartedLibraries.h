// Libraries that the main program starts before anything else and shuts
// at exit.
#pragma once

// The image library: started with only its local plug-ins, shut at exit.
class FreeImageLibrary {
 public:
  FreeImageLibrary();
  ~FreeImageLibrary();
  FreeImageLibrary(const FreeImageLibrary&) = delete;
  FreeImageLibrary& operator=(const FreeImageLibrary&) = delete;
};

// A handle of the video library: empty at start; the owner that creates
// the library instance sets it with the routine that releases it, and the
// handle is released at exit only when set.
class VideoLibraryHandle {
 public:
  using Release = void (*)(void*);

  VideoLibraryHandle() = default;
  ~VideoLibraryHandle() { Reset(); }
  VideoLibraryHandle(const VideoLibraryHandle&) = delete;
  VideoLibraryHandle& operator=(const VideoLibraryHandle&) = delete;

  void Set(void* handle, Release release) {
    Reset();
    m_handle = handle;
    m_release = release;
  }
  void* Get() const { return m_handle; }
  void Reset() {
    if (m_handle && m_release) m_release(m_handle);
    m_handle = nullptr;
    m_release = nullptr;
  }

 private:
  void* m_handle = nullptr;
  Release m_release = nullptr;
};
