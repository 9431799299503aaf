// A notification area on the test's X server: Debian's "trayer", a system
// tray of the XEmbed protocol, along the top edge from the left, each icon
// given room for its 16 pixels unscaled. Icons go into it once it has taken
// the screen's tray, which a test waits for as it waits for its icon to
// show. A missing trayer fails the test (install the trayer package).
#pragma once

#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace testx {

class TrayHost {
 public:
  TrayHost() {
    if (access(kProgram, X_OK) != 0) throw std::runtime_error("no tray host: install the trayer package");
    process_ = std::make_unique<ChildProcess>(
        kProgram, std::vector<std::string>{"--edge", "top", "--align", "left", "--widthtype", "request", "--height",
                                           "24", "--SetDockType", "false", "--transparent", "false"});
  }

 private:
  static constexpr const char* kProgram = "/usr/bin/trayer";
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace testx
