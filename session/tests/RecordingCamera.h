// A camera window that records what it is asked instead of opening a
// device or a file: every call of every such camera, "1230:Seek(4.5)" and
// so on, in g_calls.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "media/CQZVideoCapture.h"
#include "win32/Path.h"

namespace camera_test {

namespace fs = std::filesystem;

// Every call of every recording camera, "1230:Seek(4.5)" and so on.
inline std::vector<std::string> g_calls;

class RecordingCamera : public CQZVideoCapture {
 public:
  double position = 0.0;
  int soundAnswer = 1;

  void BindDevice(const std::u16string&) override { Log("BindDevice"); }
  void SetOutputBase(const CString& base) override {
    Log("SetOutputBase(" + fs::path(win32::NativePath(base.GetString())).filename().string() + ")");
  }
  void SetFrameRate(double) override {}
  void SetSound(int on) override { Log("SetSound(" + std::to_string(on) + ")"); }
  int GetSound() const override {
    const_cast<RecordingCamera*>(this)->Log("GetSound");
    return soundAnswer;
  }
  void Pause() override { Log("Pause"); }
  void Stop() override { Log("Stop"); }
  void Attach() override { Log("Attach"); }
  void SetStartPosition(double seconds) override { Log("SetStartPosition(" + Number(seconds) + ")"); }
  bool OpenFile(const CString& path) override {
    Log("OpenFile(" + fs::path(win32::NativePath(path.GetString())).filename().string() + ")");
    return true;
  }
  void Start() override { Log("Start"); }
  void PausePlayback() override { Log("PausePlayback"); }
  double GetPosition() override { return position; }
  void Seek(double seconds) override {
    position = seconds;
    Log("Seek(" + Number(seconds) + ")");
  }
  void GetPlaybackRate(double* rate) const override { *rate = rate_ / 1000.0; }
  void SetPlaybackRate(int thousandths) override {
    rate_ = thousandths;
    Log("SetPlaybackRate(" + std::to_string(thousandths) + ")");
  }
  short GetReady() override { return 1; }

  static std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }

 private:
  void Log(const std::string& call) { g_calls.push_back(std::to_string(GetDlgCtrlID()) + ":" + call); }
  int rate_ = 1000;
};

}  // namespace camera_test
