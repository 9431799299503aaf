/*
 * Finds out whether the machine is online by opening a TCP connection and closing it again without
 * sending anything. MachineReachesInternet asks the installed probe if there is one; otherwise it
 * reads the target from the settings anew at each call and hands it to ProbeInternet. That runs
 * lookup and connection on a separate thread and waits for the answer no longer than the time-out.
 */
#include "session/InternetProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "datafiles/ProgramTexts.h"
#include "win32/Profile.h"
#include "win32/Utf.h"

namespace {

InternetProbeFunction& InstalledProbe() {
  static InternetProbeFunction probe;
  return probe;
}

std::string ReadSetting(const char16_t* key, const std::string& fallback) {
  char16_t value[256] = {};
  const CString file = g_strDataRoot + u"\\Focusline.ini";
  GetPrivateProfileString(u"GENERAL_OPTIONS", key, u"", value, static_cast<DWORD>(std::size(value)), file);
  const std::string text = win32::ToUtf8(value);
  // A missing key and an empty one both give the fallback, so the target keeps its default.
  return text.empty() ? fallback : text;
}

// One non-blocking connection attempt to one address, within the time left.
bool ConnectsWithin(const addrinfo& address, int milliseconds) {
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK, address.ai_protocol);
  if (fd < 0) return false;
  bool connected = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
  if (!connected && errno == EINPROGRESS) {
    pollfd waiting{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof(error);
    // poll also answers 1 when the attempt was refused, so only a pending socket error of 0 proves
    // the connection.
    connected = ::poll(&waiting, 1, milliseconds) == 1 &&
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  ::close(fd);
  return connected;
}

bool ResolveAndConnect(const InternetProbeTarget& target) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &found) != 0) return false;
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
  // Each address gets the full time-out: two silent ones at 3000 ms keep this thread busy for 6
  // seconds, while the caller has left after 3.
  for (const addrinfo* address = found; address; address = address->ai_next)
    if (ConnectsWithin(*address, target.timeoutMilliseconds)) return true;
  return false;
}

}  // namespace

InternetProbeTarget ReadInternetProbeTarget() {
  InternetProbeTarget target;
  target.host = ReadSetting(u"Internet_Probe_Host", target.host);
  target.port = ReadSetting(u"Internet_Probe_Port", target.port);
  return target;
}

// The name lookup cannot be bounded by itself: it runs on a thread of its
// own, which is left to finish alone when the time is up.
bool ProbeInternet(const InternetProbeTarget& target) {
  // The thread shares ownership of the task, which holds its own copy of the target, so both
  // outlive a caller that gave up. Unlike one from std::async, this future does not block when it
  // is destroyed.
  auto task = std::make_shared<std::packaged_task<bool()>>([target] { return ResolveAndConnect(target); });
  std::future<bool> answer = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  if (answer.wait_for(std::chrono::milliseconds(target.timeoutMilliseconds)) != std::future_status::ready) return false;
  return answer.get();
}

InternetProbeFunction SetInternetProbe(InternetProbeFunction probe) {
  InternetProbeFunction previous = std::move(InstalledProbe());
  InstalledProbe() = std::move(probe);
  return previous;
}

bool MachineReachesInternet() {
  if (InstalledProbe()) return InstalledProbe()();
  return ProbeInternet(ReadInternetProbeTarget());
}
