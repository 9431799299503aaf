// A player that writes each call it gets as a line ("GotoFrame 49",
// "SetSpeed 1000", "Play"), so a test compares what an animation asked of
// its player.
#pragma once

#include <string>
#include <vector>

#include "dialogs/CQZPlayerControl.h"

class RecordingPlayer : public CQZPlayerControl {
 public:
  void Play() override { calls.push_back("Play"); }
  void Stop() override { calls.push_back("Stop"); }
  void Pause() override { calls.push_back("Pause"); }
  void Resume() override { calls.push_back("Resume"); }
  void SetLoop(int loop) override { calls.push_back("SetLoop " + std::to_string(loop)); }
  void SetSpeed(int speed) override { calls.push_back("SetSpeed " + std::to_string(speed)); }
  void GotoFrame(int frame) override { calls.push_back("GotoFrame " + std::to_string(frame)); }
  void EnableSound(int enable) override { calls.push_back("EnableSound " + std::to_string(enable)); }
  int GetFrameRate() override { return rate; }
  // The calls since the last Take, joined by "; ".
  std::string Take() {
    std::string joined;
    for (const std::string& call : calls) joined += (joined.empty() ? "" : "; ") + call;
    calls.clear();
    return joined;
  }
  std::vector<std::string> calls;
  int rate = 15000;  // frames per 1000 s
};
