// A desktop opener for tests: AURELON_DESKTOP_OPENER names a script that
// writes its arguments, one per line, to a file the test reads back.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "TempDir.h"

class RecordingOpener {
 public:
  RecordingOpener() {
    script_ = folder_.path() / "opener";
    std::ofstream(script_) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << Record().string() << ".tmp\"\n"
                           << "mv \"" << Record().string() << ".tmp\" \"" << Record().string() << "\"\n";
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
    ::setenv("AURELON_DESKTOP_OPENER", script_.c_str(), 1);
  }
  ~RecordingOpener() { ::unsetenv("AURELON_DESKTOP_OPENER"); }
  std::filesystem::path Record() const { return folder_.path() / "record.txt"; }
  // What the opener was given, once it has run (empty when it never ran).
  std::string Arguments() const {
    for (int i = 0; i < 200 && !std::filesystem::exists(Record()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(Record());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  const TempDir& Folder() const { return folder_; }

 private:
  TempDir folder_;
  std::filesystem::path script_;
};
