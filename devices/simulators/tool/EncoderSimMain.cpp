// aurelon-encoder-sim: serves a generated encoder stream so that the suite
// can run a live session on a machine without an encoder.
//
//   aurelon-encoder-sim --model MODEL --transport tcp[:PORT] | udp:PORT | pty | usb | raw:FILE
//                       [--seconds N] [--serial TEXT] [--corrupt-every N] [--edf FILE]
//                       [--impedance P,M,R,S] [--signal physiology|ramps] [--while-running PID]
//
// The encoders send synthesised physiology (EEG with alpha, EMG bursts,
// pulse, breathing, ECG: PhysiologySignals.h; the Oskr headset the same EEG,
// the Zentr the same pulse, skin conductance and skin temperature), or,
// with --signal ramps, a test ramp on each channel. With --edf the channels A to J
// play the first ten signals of an EDF recording (their digital values as
// raw counts) instead.
// With --impedance input A is an EEG sensor in its impedance check: it
// sends the test pattern of the plus, minus and reference electrodes and
// its own reference path, in kilo-ohms.
// MODEL is flex, pro or pro8 (the current encoders), zentr or oskr (the
// wireless Zentr and Oskr EEG devices), voradori, somnexa, brevant or
// lumeric (the older eight-channel encoder's streams) or corvix3 (the EMG
// trainer). On a pseudo-terminal the older and wireless devices send only
// while the port is set to their line speed.
// With --transport usb a current encoder streams behind the maker's USB
// interface unit, which a pseudo-terminal stands in for: list it as the
// unit's converter, AURELON_FTDI_TTYS=QZ-USB@0403:FF20=PATH.
// It prints the connection name to give the suite and serves until stopped
// (Ctrl-C), for N seconds or, with --while-running, until process PID ends
// (the program it serves, started after it); "raw:FILE" writes N seconds (default 10) of the
// stream to FILE and ends.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <optional>
#include <thread>

#include <signal.h>
#include <sys/types.h>

#include "devices/simulators/AurelonStream.h"
#include "devices/simulators/Corvix3Stream.h"
#include "devices/simulators/EdfSignals.h"
#include "devices/simulators/EncoderServers.h"
#include "devices/simulators/ImpedancePattern.h"
#include "devices/simulators/MultiplexedStream.h"
#include "devices/simulators/PhysiologySignals.h"
#include "devices/simulators/VoradoriStream.h"
#include "devices/simulators/ZentrStream.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

// The longest run asked for: 1,000,000 s (eleven and a half days).
constexpr double kMaxSeconds = 1e6;

void PrintUsage() {
  std::fprintf(stderr,
               "usage: aurelon-encoder-sim --model flex|pro|pro8|zentr|oskr|voradori|somnexa|brevant|lumeric|corvix3 --transport tcp[:PORT]|udp:PORT|pty|usb|raw:FILE\n"
               "                           [--seconds N] [--serial TEXT] [--corrupt-every N] [--edf FILE]\n"
               "                           [--impedance P,M,R,S] [--signal physiology|ramps] [--while-running PID]\n");
}

enum class TransportKind { Tcp, Udp, Pty, Usb, Raw };

const char* const kModels[] = {"flex", "pro", "pro8", "zentr", "oskr", "voradori", "somnexa", "brevant", "lumeric", "corvix3"};

struct Options {
  std::string model = "flex";
  TransportKind transport = TransportKind::Tcp;
  uint16_t port = 0;
  std::string rawPath;
  double seconds = 0;
  std::string serial = "DA000001";
  int corruptEvery = 0;
  std::string edf;
  bool ramps = false;
  long servedProcess = 0;  // serve while this process runs; 0: no such limit
  std::optional<sim::SegmentImpedances> impedance;
};

// A whole decimal number within [low, high]; no sign, spaces or suffix.
bool ParseWhole(const std::string& text, long low, long high, long& value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  return value >= low && value <= high;
}

bool ParseSeconds(const std::string& text, double& seconds) {
  char* end = nullptr;
  seconds = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(seconds) && seconds > 0 && seconds <= kMaxSeconds;
}

bool ParseTransport(const std::string& text, Options& options) {
  long port = 0;
  if (text == "tcp") {
    options.transport = TransportKind::Tcp;
    options.port = 0;
    return true;
  }
  if (text == "pty" || text == "usb") {
    options.transport = text == "pty" ? TransportKind::Pty : TransportKind::Usb;
    return true;
  }
  if (text.rfind("tcp:", 0) == 0 && ParseWhole(text.substr(4), 0, 65535, port)) {
    options.transport = TransportKind::Tcp;
    options.port = static_cast<uint16_t>(port);
    return true;
  }
  if (text.rfind("udp:", 0) == 0 && ParseWhole(text.substr(4), 1, 65535, port)) {
    options.transport = TransportKind::Udp;
    options.port = static_cast<uint16_t>(port);
    return true;
  }
  if (text.rfind("raw:", 0) == 0 && text.size() > 4) {
    options.transport = TransportKind::Raw;
    options.rawPath = text.substr(4);
    return true;
  }
  return false;
}

// Four impedances in kilo-ohms, "P,M,R,S".
bool ParseImpedances(const std::string& text, Options& options) {
  sim::SegmentImpedances z;
  size_t at = 0;
  for (size_t k = 0; k < z.size(); ++k) {
    const size_t comma = text.find(',', at);
    if ((comma == std::string::npos) != (k + 1 == z.size())) return false;
    const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    char* end = nullptr;
    const double value = std::strtod(part.c_str(), &end);
    if (part.empty() || *end != '\0' || !std::isfinite(value) || value < 0 || value > 5000) return false;
    z[k] = value;
    at = comma + 1;
  }
  options.impedance = z;
  return true;
}

// Reads one option and its value; the error names what was wrong.
bool ParseOption(const std::string& arg, const std::string& value, Options& options, std::string& error) {
  if (arg == "--model") {
    if (std::find(std::begin(kModels), std::end(kModels), value) != std::end(kModels))
      options.model = value;
    else
      error = "unknown model '" + value + "' (flex, pro, pro8, zentr, oskr, voradori, somnexa, brevant, lumeric or corvix3)";
  } else if (arg == "--transport") {
    if (!ParseTransport(value, options))
      error = "bad transport '" + value + "' (tcp, tcp:PORT with PORT 0 to 65535, udp:PORT with PORT 1 to 65535, pty, usb or raw:FILE)";
  } else if (arg == "--seconds") {
    if (!ParseSeconds(value, options.seconds))
      error = "bad --seconds '" + value + "' (a number of seconds above 0 and at most 1000000)";
  } else if (arg == "--serial") {
    options.serial = value;
  } else if (arg == "--signal") {
    if (value == "physiology" || value == "ramps")
      options.ramps = value == "ramps";
    else
      error = "unknown signal '" + value + "' (physiology or ramps)";
  } else if (arg == "--while-running") {
    if (!ParseWhole(value, 1, 4194304, options.servedProcess))
      error = "bad --while-running '" + value + "' (a process id)";
  } else if (arg == "--edf") {
    options.edf = value;
  } else if (arg == "--impedance") {
    if (!ParseImpedances(value, options))
      error = "bad --impedance '" + value + "' (four kilo-ohm values from 0 to 5000, separated by commas)";
  } else if (arg == "--corrupt-every") {
    long every = 0;
    if (ParseWhole(value, 1, 86400, every))
      options.corruptEvery = static_cast<int>(every);
    else
      error = "bad --corrupt-every '" + value + "' (whole seconds from 1 to 86400)";
  } else {
    error = "unknown option '" + arg + "'";
  }
  return error.empty();
}

bool Parse(int argc, char** argv, Options& options) {
  std::string error;
  for (int i = 1; i < argc && error.empty(); i += 2) {
    if (i + 1 >= argc)
      error = std::string("option '") + argv[i] + "' needs a value";
    else
      ParseOption(argv[i], argv[i + 1], options, error);
  }
  const bool aurelon = options.model == "flex" || options.model == "pro" || options.model == "pro8";
  if (error.empty() && !aurelon && !options.edf.empty()) error = "--edf plays on the flex, pro and pro8 models only";
  if (error.empty() && !aurelon && options.impedance) error = "--impedance plays on the flex, pro and pro8 models only";
  if (error.empty() && options.impedance && !options.edf.empty()) error = "--impedance and --edf both need input A";
  if (error.empty() && !aurelon && options.transport == TransportKind::Usb)
    error = "--transport usb serves the flex, pro and pro8 models only";
  if (error.empty()) return true;
  std::fprintf(stderr, "aurelon-encoder-sim: %s\n", error.c_str());
  PrintUsage();
  return false;
}

// Whether the process the stream is served for still runs.
bool ServedProcessRuns(const Options& options) {
  if (options.servedProcess == 0) return true;
  return ::kill(static_cast<pid_t>(options.servedProcess), 0) == 0 || errno == EPERM;
}

// Serves until a signal or the time is up; injects a bad checksum every N
// seconds when asked. A unit that streams on request serves on when its
// stream stops; the other transports end with their stream.
void ServeUntilStopped(sim::StreamPump& pump, const Options& options, bool onRequest = false) {
  const auto start = std::chrono::steady_clock::now();
  auto lastCorruption = start;
  while (!g_stop && (onRequest || pump.IsRunning()) && ServedProcessRuns(options)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto now = std::chrono::steady_clock::now();
    if (options.seconds > 0 && std::chrono::duration<double>(now - start).count() >= options.seconds) break;
    if (options.corruptEvery > 0 && now - lastCorruption >= std::chrono::seconds(options.corruptEvery)) {
      pump.WithStream([](sim::EncoderStream& stream) { stream.CorruptNextChecksum(); });
      lastCorruption = now;
    }
  }
  std::fprintf(stderr, "served %llu frames\n", static_cast<unsigned long long>(pump.FramesSent()));
}

// The older devices carry a number as their serial: the digits of --serial.
int32_t SerialNumberOf(const std::string& text) {
  int32_t number = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') number = (number * 10 + (c - '0')) % 4096;
  return number;
}

std::unique_ptr<sim::EncoderStream> MakeStream(const Options& options, const sim::EdfSignals& edf) {
  const std::string& model = options.model;
  if (model == "zentr" || model == "oskr") {
    sim::ZentrSettings settings;
    settings.model = model == "zentr" ? sim::ZentrModel::Zentr : sim::ZentrModel::OskrEEG;
    settings.serial = options.serial;
    if (options.ramps) return std::make_unique<sim::ZentrStream>(settings, sim::ZentrDefaultSample);
    return std::make_unique<sim::ZentrStream>(settings, model == "oskr" ? sim::ZentrSource(sim::PhysiologyOskrSample)
                                                                        : sim::ZentrSource(sim::PhysiologyZentrSample));
  }
  sim::LegacySettings legacy;
  legacy.serialNumber = SerialNumberOf(options.serial);
  // The older encoders' time bases: 200 or 256 ticks a second, the EMG
  // trainer's 20.
  const auto legacySource = [&options](double ticksPerSecond, bool emgOnly = false) {
    return options.ramps ? sim::LegacySource(sim::LegacyRampSample)
                         : sim::PhysiologyLegacySource(ticksPerSecond, emgOnly);
  };
  if (model == "voradori") return std::make_unique<sim::VoradoriStream>(legacy, legacySource(200));
  if (model == "somnexa")
    return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Somnexa, legacy, legacySource(256));
  if (model == "brevant")
    return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Brevant, legacy, legacySource(200));
  if (model == "lumeric")
    return std::make_unique<sim::MultiplexedStream>(sim::MultiplexedModel::Lumeric, legacy, legacySource(256));
  if (model == "corvix3") return std::make_unique<sim::Corvix3Stream>(legacy, false, legacySource(20, true));
  sim::AurelonSettings settings;
  settings.model = model == "pro" ? sim::AurelonModel::Pro : model == "pro8" ? sim::AurelonModel::Pro8 : sim::AurelonModel::Flex;
  settings.serial = options.serial;
  // The inputs report the sensors whose signals they carry, as a session
  // checks them against its channel set.
  if (!options.ramps && options.edf.empty()) settings.sensorTypes = sim::kPhysiologySensorTypes;
  if (options.impedance) {
    settings.sensorStates[0] = 3;  // impedance check in progress
    settings.sensorTypes[0] = 7;   // an EEG sensor that measures its electrodes
    return std::make_unique<sim::AurelonStream>(
        settings, sim::ImpedancePatternSource(sim::ImpedancePattern(*options.impedance), 0));
  }
  return std::make_unique<sim::AurelonStream>(
      settings, options.edf.empty() ? sim::SampleSource(options.ramps ? sim::SampleSource(sim::RampSample) : sim::PhysiologySample)
                                    : sim::EdfSampleSource(edf, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return 2;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);

  sim::EdfSignals edf;
  if (!options.edf.empty() && !edf.Load(options.edf)) {
    std::fprintf(stderr, "cannot read EDF file %s\n", options.edf.c_str());
    return 1;
  }
  std::unique_ptr<sim::EncoderStream> made = MakeStream(options, edf);
  sim::EncoderStream& stream = *made;
  if (options.transport == TransportKind::Raw) {
    const std::string& path = options.rawPath;
    const double seconds = options.seconds > 0 ? options.seconds : 10;
    if (!sim::WriteRawFile(path, stream, static_cast<uint64_t>(seconds * stream.FrameRate()))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
  }
  if (options.transport == TransportKind::Tcp) {
    sim::TcpEncoderServer server(stream);
    if (!server.Start(options.port)) {
      std::fprintf(stderr, "cannot listen on port %u\n", options.port);
      return 1;
    }
    std::printf("TCP:127.0.0.1:%u\n", server.Port());
    std::fflush(stdout);
    while (!g_stop && !server.ClientConnected()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (server.ClientConnected()) ServeUntilStopped(server.Pump(), options);
    server.Stop();
    return 0;
  }
  if (options.transport == TransportKind::Udp) {
    sim::UdpEncoderSender sender(stream);
    if (!sender.Start(options.port)) {
      std::fprintf(stderr, "cannot send to UDP port %u\n", options.port);
      return 1;
    }
    std::printf("UDP:%u\n", options.port);
    std::fflush(stdout);
    ServeUntilStopped(sender.Pump(), options);
    sender.Stop();
    return 0;
  }
  if (options.transport == TransportKind::Usb) {
    sim::PtyUsbInterfaceUnit unit(static_cast<sim::AurelonStream&>(stream));
    if (!unit.Start()) {
      std::fprintf(stderr, "no pseudo-terminal available\n");
      return 1;
    }
    std::printf("%s\n", unit.SlavePath().c_str());
    std::fprintf(stderr, "list it as the USB interface unit, e.g. AURELON_FTDI_TTYS=QZ-USB@0403:FF20=%s\n",
                 unit.SlavePath().c_str());
    std::fflush(stdout);
    ServeUntilStopped(unit.Pump(), options, true);
    unit.Stop();
    return 0;
  }
  sim::PtyEncoderServer server(stream);
  if (!server.Start()) {
    std::fprintf(stderr, "no pseudo-terminal available\n");
    return 1;
  }
  std::printf("%s\n", server.SlavePath().c_str());
  std::fprintf(stderr, "map it to a port, e.g. AURELON_COM_PORTS=COM9=%s\n", server.SlavePath().c_str());
  std::fflush(stdout);
  ServeUntilStopped(server.Pump(), options);
  server.Stop();
  return 0;
}
