// Whether this machine reaches the internet: a TCP connection to a
// well-known web host, given up after a few seconds so that the
// user-interface thread that asks is never held for long. The host and port
// are settings of "Focusline.ini" ([GENERAL_OPTIONS] "Internet_Probe_Host"
// and "Internet_Probe_Port"), by default a search engine's home page.
#pragma once

#include <functional>
#include <string>

struct InternetProbeTarget {
  std::string host = "www.google.com";
  std::string port = "80";
  int timeoutMilliseconds = 3000;
};

// The target the settings file of the data root names.
InternetProbeTarget ReadInternetProbeTarget();
// True when a connection to the target was made within its time-out.
bool ProbeInternet(const InternetProbeTarget& target);

// Answers for the session window: the installed probe, else the real one on
// the configured target. Tests install their own answer; an empty function
// restores the real probe. Answers the probe it replaces.
using InternetProbeFunction = std::function<bool()>;
InternetProbeFunction SetInternetProbe(InternetProbeFunction probe);
bool MachineReachesInternet();
