// The "name=path;name=path" lists of the environment that name stand-ins
// for devices (AURELON_COM_PORTS, AURELON_FTDI_TTYS, AURELON_BLUETOOTH_PORTS),
// read as they are now: tests and simulators change them while running.
#pragma once

#include <string>
#include <vector>

namespace io {

struct NamedPath {
  std::string name;
  std::string path;
};

// The entries of the variable, in order; an entry without "=" or without a
// path is left out. Empty when the variable is not set.
std::vector<NamedPath> NamedPathsOf(const char* variable);

}  // namespace io
