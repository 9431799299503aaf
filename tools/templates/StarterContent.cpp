#include "tools/templates/StarterContent.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datafiles/DataFileTrailers.h"
#include "db/ChannelSetRecords.h"
#include "db/DatabaseTemplates.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CFFTInstrument.h"
#include "instruments/CGrowingShapeInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CTextInstrument.h"
#include "tools/templates/RecordRows.h"
#include "win32/FileApi.h"

namespace {

// Sensor codes of the unit database.
constexpr short kEmg = 0;
constexpr short kEeg = 3;
constexpr short kEcg = 4;
constexpr short kPulse = 5;
constexpr short kSkinConductance = 6;
constexpr short kTemperature = 7;
constexpr short kBreathing = 8;
constexpr short kAdapter = 9;
constexpr short kTrainerEmg = 13;
constexpr short kMotion = 21;  // the wireless three-axis motion sensor

// The encoder protocols channel sets name, each the stream of one device
// family that the session start opens and takes encoders of: 0 the Aurelon
// Flex's, 1 the Aurelon Pro's (the Oskr EEG headset reports itself as a
// Pro and is taken as one), 2 the older encoders' legacy mode (the
// Somnexa's stream, 19200 bit/s), 3 other makers' equipment (the
// Lumeric's, 38400 bit/s), 5 the Corvix3 trainer's, 10 the Zentr's. No
// protocol asks for the Voradori's or the Brevant's stream: an older
// encoder sending either is found, and asked to be switched to the
// expected one, so those streams have no set of their own.
constexpr uint8_t kProtocolFlex = 0;
constexpr uint8_t kProtocolPro = 1;
constexpr uint8_t kProtocolLegacy = 2;
constexpr uint8_t kProtocolOtherMakers = 3;
constexpr uint8_t kProtocolCorvix3 = 5;
constexpr uint8_t kProtocolZentr = 10;
// The program's encoder types, which name a set's encoder model (the Oskr
// headset, again, is taken for a Pro).
constexpr uint8_t kModelFlex = 0;
constexpr uint8_t kModelPro = 1;
constexpr uint8_t kModelQuorvelPlus = 2;  // the older eight-input encoder
constexpr uint8_t kModelCorvix3 = 5;
constexpr uint8_t kModelZentr = 6;

struct Input {
  short sensor;
  short rate;
  const char16_t* name;  // what it carries, without its unit
};

// A name with its unit, as every read-out of the starter screens names what
// it shows: "EEG Cz (µV)".
std::u16string Labelled(std::u16string_view name, std::u16string_view unit) {
  return std::u16string(name) + u" (" + std::u16string(unit) + u")";
}

// The range an instrument shows a signal in: the span the encoder
// simulator's signal takes on an input of the sensor, in the units the live
// encoder control delivers (devices/simulators: EEG of some ±35 µV with its
// alpha, raw EMG bursts of ±1200 µV, a skin temperature of 32 to 34 °C, a
// skin conductance of 1 to 12 µS, breathing of 25 to 65 %, an ECG whose R
// wave reaches 1 mV, the EMG trainer's level of the muscle's activity up
// to some 70 µV RMS ...), so that its trace fills the graph. The Zentr's
// skin, which it converts itself, reads alike.
struct Scale {
  double low, high;
  bool twoPolarity;
};

Scale ScaleOfSensor(short sensor) {
  switch (sensor) {
    case kEeg: return {-50, 50, true};
    case kEmg: return {-1500, 1500, true};
    case kTrainerEmg: return {0, 75, false};
    case kSkinConductance: return {0, 15, false};
    case kTemperature: return {31, 35, false};
    case kPulse: return {0, 150, false};
    case kBreathing: return {0, 100, false};
    case kEcg: return {-0.5, 1.5, false};
    default: return {0, 300, false};
  }
}

// The unit the live encoder control delivers a sensor's values in (the
// bridge asks for Celsius, the program's default temperature unit).
const char16_t* UnitOfSensor(short sensor) {
  switch (sensor) {
    case kEeg:
    case kEmg:
    case kTrainerEmg: return u"µV";
    case kTemperature: return u"°C";
    case kSkinConductance: return u"µS";
    case kPulse:
    case kBreathing: return u"%";
    case kEcg: return u"mV";
    case kMotion: return u"g";
    default: return u"°";  // an adapter, in the degrees of a goniometer
  }
}

// The older encoders on a serial line report no sensor types: their inputs
// come in the encoder's volts whatever the sensor (measured as above, the
// simulator's 13-bit counts through the real serial-line road, an eighth of
// what the sensors give the current encoders: a pulse of -0.08 to 0.16 V, a
// temperature of 0.027 to 0.036 V, a skin conductance of -0.09 to -0.04 V,
// an ECG of -0.002 to 0.006 V ...). Their EEG and EMG are shown in µV,
// through a scale of the set's own (MicrovoltsPerUnit).
Scale VoltScaleOfSensor(short sensor) {
  switch (sensor) {
    case kEeg:
    case kEmg: return ScaleOfSensor(sensor);
    case kTemperature: return {0.02, 0.04, false};
    case kSkinConductance: return {-0.1, 0, false};
    case kPulse: return {-0.1, 0.2, false};
    case kBreathing: return {-0.03, 0.03, false};
    case kEcg: return {-0.004, 0.008, false};
    default: return {-0.12, 0.12, false};
  }
}

// The older encoders' inputs come in the encoder's volts.
const char16_t* VoltUnitOfSensor(short) { return u"V"; }

// The Zentr converts its registers itself: the pulse in percent of its
// 12-bit range (the simulator's some 65 to 95 %), the skin's conductance
// and temperature as the current encoders read them; its motion in g, the
// three axes in turn (a wrist at rest: about 1 g down, a little sway with
// the breath).
Scale ZentrScaleOfSensor(short sensor) {
  switch (sensor) {
    case kPulse: return {50, 100, false};
    case kMotion: return {-0.5, 1.5, false};
    default: return ScaleOfSensor(sensor);
  }
}

// What an instrument of a starter screen shows: a channel of the set.
struct Shown {
  short channel;  // 1 to 10 the inputs, from 101 the virtual channels
  std::u16string description;
  Scale scale;
};

struct Model {
  const char16_t* name;  // the channel set's file name without ".chs"
  const char16_t* description;
  uint8_t protocol;
  uint8_t encoder;
  std::vector<Input> inputs;  // A, B, ...; an input without a sensor has rate 0
  int shownFirst, shownSecond;  // the inputs the bars and the shape follow (from 0)
  Scale (*scaleOf)(short sensor) = ScaleOfSensor;  // the units its inputs come in
  const char16_t* (*unitOf)(short sensor) = UnitOfSensor;
};

Scale ScaleOf(const Model& model, short sensor) { return model.scaleOf(sensor); }

// An input's name with the unit its values come in.
std::u16string InputDescription(const Model& model, const Input& input) {
  return Labelled(input.name, model.unitOf(input.sensor));
}

// What the set multiplies an input by to show it in µV: the older encoders'
// EEG and EMG come in volts at the encoder, which their sensors' gains
// (the EEG sensor's 3000, the EMG sensor's 500) bring back to the µV at the
// skin; the other encoders deliver µV themselves.
double MicrovoltsPerUnit(const Model& model, short sensor) {
  if (model.scaleOf != VoltScaleOfSensor) return 1.0;
  switch (sensor) {
    case kEeg: return 1e6 / 3000;
    case kEmg: return 1e6 / 500;
    default: return 1.0;
  }
}

bool ScaledToMicrovolts(const Model& model, short sensor) { return MicrovoltsPerUnit(model, sensor) != 1.0; }

// The EEG's power spectrum and its alpha band's power, in µV²: the
// simulator's waxing alpha reaches some 42 µV².
constexpr Scale kPowerScale{0, 60, false};

// The inputs as the simulator fills them (devices/simulators).
std::vector<Input> CurrentEncoderInputs(short slowRate, int count) {
  std::vector<Input> inputs = {{kEeg, 2048, u"EEG Cz"},
                               {kEeg, 2048, u"EEG Pz"},
                               {kEmg, slowRate, u"EMG"},
                               {kTemperature, slowRate, u"Temperatura"},
                               {kSkinConductance, slowRate, u"Conductancia de la piel"},
                               {kPulse, slowRate, u"Pulso PVS"},
                               {kBreathing, slowRate, u"Respiración"},
                               {kEcg, slowRate, u"ECG"},
                               {kAdapter, slowRate, u"Onda lenta I"},
                               {kAdapter, slowRate, u"Onda lenta J"}};
  inputs.resize(size_t(count));
  return inputs;
}

// The older eight-input encoders in the streams a set asks for (the
// Somnexa's and the Lumeric's): 256 samples a second on A and B, 32 on the rest.
std::vector<Input> OlderEncoderInputs() {
  constexpr short kFast = 256, kSlow = 32;
  return {{kEeg, kFast, u"EEG"},
          {kEmg, kFast, u"EMG"},
          {kTemperature, kSlow, u"Temperatura"},
          {kSkinConductance, kSlow, u"Conductancia de la piel"},
          {kPulse, kSlow, u"Pulso PVS"},
          {kBreathing, kSlow, u"Respiración"},
          {kEcg, kSlow, u"ECG"},
          {kAdapter, kSlow, u"Onda lenta"}};
}

std::vector<Model> Models() {
  return {
      {u"AurelonFlex", u"Aurelon Flex: EEG, EMG y periféricos", kProtocolFlex, kModelFlex,
       CurrentEncoderInputs(2048, 10), 0, 2},
      {u"AurelonPro", u"Aurelon Pro: EEG, EMG y periféricos", kProtocolPro, kModelPro,
       CurrentEncoderInputs(256, 10), 0, 2},
      {u"AurelonPro8", u"Aurelon Pro de ocho entradas", kProtocolPro, kModelPro,
       CurrentEncoderInputs(256, 8), 0, 2},
      // The Zentr's pulse on A, its skin conductance on B, its skin
      // temperature on C and its motion on D (the three axes of its
      // accelerometer in turn, on one input), as the bridge delivers them:
      // the pulse and the motion at 256 samples a second, the skin's at 32.
      {u"Zentr", u"Zentr: pulso, conductancia y temperatura de la piel, movimiento", kProtocolZentr, kModelZentr,
       {{kPulse, 256, u"Pulso PVS"}, {kSkinConductance, 32, u"Conductancia de la piel"},
        {kTemperature, 32, u"Temperatura"}, {kMotion, 256, u"Movimiento, tres ejes"}},
       0, 1, ZentrScaleOfSensor},
      // The headset delivers its two EEG channels on inputs C and D.
      {u"OskrEEG", u"Oskr: EEG inalámbrico", kProtocolPro, kModelPro,
       {{0, 0, u""}, {0, 0, u""}, {kEeg, 256, u"EEG Cz"}, {kEeg, 256, u"EEG Pz"}}, 2, 3},
      {u"QuorvelSomnexa", u"Quorvel Somnexa (línea serie, 19200 bit/s)", kProtocolLegacy, kModelQuorvelPlus,
       OlderEncoderInputs(), 0, 1, VoltScaleOfSensor, VoltUnitOfSensor},
      {u"QuorvelLumeric", u"Quorvel Lumeric (línea serie, 38400 bit/s)", kProtocolOtherMakers, kModelQuorvelPlus,
       OlderEncoderInputs(), 0, 1, VoltScaleOfSensor, VoltUnitOfSensor},
      {u"Corvix3", u"Corvix 3: entrenador EMG", kProtocolCorvix3, kModelCorvix3,
       {{kTrainerEmg, 20, u"EMG izquierdo"}, {kTrainerEmg, 20, u"EMG derecho"}}, 0, 1},
  };
}

// The set the script and the favourite are made for: the Aurelon Pro, which
// "scripts/build run" serves behind its USB interface unit and whose pulse
// gives a heart rate.
constexpr const char16_t* kScriptSet = u"AurelonPro";
constexpr const char16_t* kCategory = u"Inicio";

const DatabaseTemplate& TemplateNamed(std::u16string_view fileName) {
  const std::vector<DatabaseTemplate>& all = DatabaseTemplates();
  return *std::find_if(all.begin(), all.end(), [&](const DatabaseTemplate& t) { return fileName == t.fileName; });
}

// A new, empty file of the kind at the path, open in `database`.
void CreateFile(const char16_t* templateName, const std::u16string& path, CADODatabase& database) {
  WriteDatabaseTemplate(TemplateNamed(templateName), path);
  if (!database.Open(path.c_str())) throw new CADOException(database.GetLastError(), database.GetLastErrorString());
}

int16_t UsedInputs(const Model& model) {
  int16_t used = 0;
  for (size_t i = 0; i < model.inputs.size(); ++i)
    if (model.inputs[i].rate > 0) used = static_cast<int16_t>(used | (1 << i));
  return used;
}

template <class Info, class Record, class... Arguments>
Info InfoOf(CADODatabase& database, Arguments... arguments) {
  Record row(&database, arguments...);
  row.OpenTable(CADORecordset::openTable, true);
  Info info;
  info.FromRecord(row);
  row.Close();
  return info;
}

// The computation library's algorithms the starter channels use.
constexpr BYTE kSum = 1;              // "Aritmética: suma": 1 × the input + 1 × nothing
constexpr BYTE kMinimum = 23;         // "Estadística: mínimo", since the last reset
constexpr BYTE kMaximum = 24;         // "Estadística: máximo"
constexpr BYTE kMean = 25;            // "Estadística: media"
constexpr BYTE kStandardDeviation = 26;  // "Estadística: desviación estándar"
constexpr BYTE kPowerSpectrum = 28;   // "Espectro de potencia"
constexpr BYTE kBandTotal = 31;       // "Banda de frecuencia: amplitud total": a band's power
constexpr BYTE kIbiFromPulse = 35;    // "IBI a partir de PVS", in ms
constexpr BYTE kRateFromPeriod = 39;  // "Frecuencia a partir del período": 60000 / ms, beats a minute
constexpr BYTE kSlidingRms = 45;      // "RMS de ventana deslizante": the signal's amplitude
constexpr float kRmsWindowSeconds = 0.5f;
constexpr BYTE kSpectralOutput = CFFTInstrument::kSpectralKind;
// The spectrum's window (Option 0): one second, so its bins lie 1 Hz apart,
// which the band measure is told through its time period.
constexpr float kSpectrumSeconds = 1.0f;
constexpr float kAlphaLow = 8.0f, kAlphaHigh = 12.0f;
// The beats the pulse detector accepts: 30 to 200 a minute.
constexpr float kShortestBeatMs = 300.0f, kLongestBeatMs = 2000.0f;

// What a virtual channel of a starter set is for; the set numbers its
// channels from 101 in this order, each after the channels it computes
// from (a set computes its virtual channels in their order). The figures
// (the amplitude, the alpha power, the beats' interval and rate) come
// before the statistics over them.
enum class Role { kFirstSignal, kSecondSignal, kAmplitude, kSpectrum, kAlpha, kIbi, kHeartRate, kStatistic };

struct Virtual {
  Role role;
  BYTE algorithm;
  short input;  // the channel it computes from
  std::u16string name;  // without its unit
  std::u16string unit;
  short rate;   // the rate its input delivers at
  Scale scale;  // how the screens show it
  bool statistic;  // a figure of the session's statistics
  std::function<void(CRecAlgSettings&)> settings;
  short number = 0;

  std::u16string Description() const { return Labelled(name, unit); }
};

int FirstInputOf(const Model& model, short sensor) {
  for (size_t i = 0; i < model.inputs.size(); ++i)
    if (model.inputs[i].sensor == sensor && model.inputs[i].rate > 0) return static_cast<int>(i);
  return -1;
}

// The library's spectrum knows windows of 256 and 2048 samples a second
// only: on other rates it refuses its settings and the set would deliver
// nothing.
bool SpectrumRate(short rate) { return rate == 256 || rate == 2048; }

// The pulse detector finds beats at 256 samples a second or more; on the
// older encoders' slow inputs its smoothing spans more than a beat.
bool PulseRate(short rate) { return rate >= 256; }

// The top of a signal's amplitude (its sliding RMS): about half the peak of
// a signal that swings both ways; a level of one polarity is its own.
double AmplitudeTop(const Scale& scale) { return scale.twoPolarity ? scale.high / 2 : scale.high; }

// A signal in the units the screens show it in: 1 × the input, or the
// input in µV where the set scales it, + 1 × nothing.
Virtual Signal(const Model& model, Role role, int input) {
  const Input& in = model.inputs[size_t(input)];
  const auto factor = static_cast<float>(MicrovoltsPerUnit(model, in.sensor));
  const std::u16string unit = ScaledToMicrovolts(model, in.sensor) ? u"µV" : model.unitOf(in.sensor);
  return {role, kSum, static_cast<short>(input + 1), in.name, unit, in.rate, ScaleOf(model, in.sensor), false,
          [factor](CRecAlgSettings& r) {
            r.Coefficient1 = factor;
            r.Coefficient2 = 1;
          }};
}

// Adds the channel as the set's next one: 101, 102, ...
short Add(std::vector<Virtual>& channels, Virtual channel) {
  channel.number = static_cast<short>(101 + channels.size());
  channels.push_back(std::move(channel));
  return channels.back().number;
}

// Whether the channel is the input in µV, scaled by the set.
bool IsScaledSignal(const Model& model, const Virtual& channel, int input) {
  return (channel.role == Role::kFirstSignal || channel.role == Role::kSecondSignal) && channel.input == input + 1 &&
         ScaledToMicrovolts(model, model.inputs[size_t(input)].sensor);
}

// The channel that carries an input in the units the screens show it in:
// the input, or its scaled signal.
short SignalChannel(const Model& model, const std::vector<Virtual>& channels, int input) {
  for (const Virtual& channel : channels)
    if (IsScaledSignal(model, channel, input)) return channel.number;
  return static_cast<short>(input + 1);
}

// The unit a channel of the set delivers in: a virtual channel's own, or
// the input's.
std::u16string UnitOfChannel(const Model& model, const std::vector<Virtual>& channels, short number) {
  for (const Virtual& channel : channels)
    if (channel.number == number) return channel.unit;
  return model.unitOf(model.inputs[size_t(number - 1)].sensor);
}

void AddSpectrum(const Model& model, std::vector<Virtual>& channels) {
  const int eeg = FirstInputOf(model, kEeg);
  if (eeg < 0 || !SpectrumRate(model.inputs[size_t(eeg)].rate)) return;
  const Input& input = model.inputs[size_t(eeg)];
  const short signal = SignalChannel(model, channels, eeg);
  // A power is in the square of its signal's unit.
  const std::u16string power = UnitOfChannel(model, channels, signal) + u"²";
  const short spectrum =
      Add(channels, {Role::kSpectrum, kPowerSpectrum, signal, std::u16string(u"Espectro de ") + input.name, power,
                     input.rate, kPowerScale, false, [](CRecAlgSettings& r) { r.Option = 0; }});
  Add(channels, {Role::kAlpha, kBandTotal, spectrum, u"Potencia alfa", power, input.rate, kPowerScale, false,
                 [](CRecAlgSettings& r) {
                   r.TimePeriod = kSpectrumSeconds;
                   r.LowCutoffFrequency = kAlphaLow;
                   r.HighCutoffFrequency = kAlphaHigh;
                 }});
}

void AddHeartRate(const Model& model, std::vector<Virtual>& channels) {
  const int pulse = FirstInputOf(model, kPulse);
  if (pulse < 0 || !PulseRate(model.inputs[size_t(pulse)].rate)) return;
  const short rate = model.inputs[size_t(pulse)].rate;
  const short ibi = Add(channels, {Role::kIbi, kIbiFromPulse, static_cast<short>(pulse + 1),
                                   u"Intervalo entre latidos", u"ms", rate, {300, 1500, false}, false,
                                   [](CRecAlgSettings& r) {
                                     r.Coefficient1 = kShortestBeatMs;
                                     r.Coefficient2 = kLongestBeatMs;
                                   }});
  Add(channels, {Role::kHeartRate, kRateFromPeriod, ibi, u"Frecuencia cardíaca", u"lpm", rate, {40, 140, false},
                 false, [](CRecAlgSettings&) {}});
}

// The statistics a figure has in the session's statistics: its running
// mean, minimum, maximum and standard deviation since the last reset (the
// start of the recording, of a replay, of a script's step, of a settings
// period), which the statistics take as the figure over that stretch.
struct RunningStatistic {
  BYTE algorithm;
  const char16_t* name;
};
constexpr RunningStatistic kRunningStatistics[] = {
    {kMean, u"media"}, {kMinimum, u"mínimo"}, {kMaximum, u"máximo"}, {kStandardDeviation, u"desviación estándar"}};

bool IsFigure(Role role) {
  return role == Role::kAmplitude || role == Role::kAlpha || role == Role::kIbi || role == Role::kHeartRate;
}

// The rate a figure delivers its values at: a band's power comes once a
// block of the recording (16 a second), whatever its signal's rate; the
// others at their input's.
constexpr short kBlocksPerSecond = 16;
short DeliveredRate(const Virtual& figure) { return figure.algorithm == kBandTotal ? kBlocksPerSecond : figure.rate; }

void AddStatistics(std::vector<Virtual>& channels) {
  const std::vector<Virtual> figures = channels;
  for (const Virtual& figure : figures) {
    if (!IsFigure(figure.role)) continue;
    for (const RunningStatistic& statistic : kRunningStatistics)
      Add(channels, {Role::kStatistic, statistic.algorithm, figure.number, figure.name + u": " + statistic.name,
                     figure.unit, DeliveredRate(figure), figure.scale, true, [](CRecAlgSettings& r) {
                       // Every valid value counts and the statistic is put
                       // out with each; no gate restarts it.
                       r.Option = 0;
                     }});
  }
}

// The virtual channels a clinician starts from: the first shown signal as
// it comes, in µV where the set scales it (and the second, where the set
// scales it), the amplitude of the second, and where the model has the
// inputs for them the EEG's power spectrum with its alpha band's power, and
// the heart rate from the pulse; then the session's statistics over the
// figures (the amplitude, the alpha power, the beats' interval and rate).
std::vector<Virtual> VirtualChannels(const Model& model) {
  const Input& second = model.inputs[size_t(model.shownSecond)];
  std::vector<Virtual> channels;
  Add(channels, Signal(model, Role::kFirstSignal, model.shownFirst));
  if (ScaledToMicrovolts(model, second.sensor)) Add(channels, Signal(model, Role::kSecondSignal, model.shownSecond));
  const Scale secondScale = ScaleOf(model, second.sensor);
  const short secondSignal = SignalChannel(model, channels, model.shownSecond);
  Add(channels, {Role::kAmplitude, kSlidingRms, secondSignal, std::u16string(u"Amplitud de ") + second.name,
                 UnitOfChannel(model, channels, secondSignal), second.rate, {0, AmplitudeTop(secondScale), false},
                 false, [rate = second.rate](CRecAlgSettings& r) {
                   // The window is counted in samples.
                   r.TimePeriod = kRmsWindowSeconds;
                   r.AveragingFactor = static_cast<short>(kRmsWindowSeconds * rate);
                 }});
  AddSpectrum(model, channels);
  AddHeartRate(model, channels);
  AddStatistics(channels);
  return channels;
}

void AddVirtualChannels(CADODatabase& database, const Model& model) {
  for (const Virtual& channel : VirtualChannels(model)) {
    AddRow<CRecVirtChan>(database, [&](CRecVirtChan& r) {
      r.VChannelNumber = channel.number;
      r.Description = channel.Description();
      r.AlgorithmID = channel.algorithm;
      // A spectrum's output is an array, which only spectral instruments
      // show and no statistic takes.
      r.OutputType = channel.algorithm == kPowerSpectrum ? kSpectralOutput : 0;
      r.Input1 = channel.input;
      r.StatisticalChannel = channel.statistic;
      r.InputSamplingRate = r.SamplingRate = channel.rate;
    });
    AddRow<CRecAlgSettings>(database, [&](CRecAlgSettings& r) {
      r.VChannelNumber = channel.number;
      r.OutputUnit = channel.unit;
      channel.settings(r);
    });
  }
}

bool WriteChannelSet(const std::u16string& folder, const Model& model) {
  const std::u16string path = folder + u"\\Channels\\" + model.name + u".chs";
  {
    CADODatabase database;
    CreateFile(u"ChannelSets.emp", path, database);
    AddRow<CRecChannelSetInfo>(database, [&](CRecChannelSetInfo& r) {
      r.SetID = 1;
      r.Description = model.description;
      r.NumberOfEncoders = 1;
      r.EncoderID = model.encoder;
      r.ProtocolID = model.protocol;
      r.Encoder1PhysChanStatus = UsedInputs(model);
      r.DateModified = COleDateTime(2026, 12, 28, 0, 0, 0);
      r.Category = kCategory;
    }, false);
    for (size_t i = 0; i < model.inputs.size(); ++i) {
      const Input& input = model.inputs[i];
      if (input.rate == 0) continue;
      AddRow<CRecPhysChan>(database, [&](CRecPhysChan& r) {
        r.PChannelNumber = static_cast<short>(i + 1);
        r.EncoderNumber = 1;
        r.EncoderChannel = CString(static_cast<TCHAR>(u'A' + i));
        r.Description = InputDescription(model, input);
        r.SensorType = input.sensor;
        r.SamplingRate = input.rate;
      });
    }
    AddVirtualChannels(database, model);
    database.Close();
  }
  CADODatabase database;
  if (!database.Open(path.c_str())) return false;
  const TChannelSetFileInfo info = InfoOf<TChannelSetFileInfo, CRecChannelSetInfo>(database, false);
  database.Close();
  return WriteChannelSetTrailer(info, path.c_str(), true);
}

// ---- Screens ----

constexpr COLORREF kScreenBackground = RGB(236, 233, 216);

// A screen's rectangle, which the session window takes: under its title,
// menu, tool bar and status bar some 990 x 520 pixels of it are the
// instruments' area. The instruments keep a margin from its edges and a gap
// between them.
constexpr int kScreenWidth = 1000, kScreenHeight = 620;
constexpr int kLeft = 16, kTop = 16, kRight = 976, kBottom = 506;
constexpr int kGap = 16;
constexpr int kAreaHeight = kBottom - kTop;
constexpr int kBarWidth = 110;

struct Place {
  int left, top, width, height;
};

std::optional<Shown> VirtualShown(const Model& model, Role role) {
  for (const Virtual& channel : VirtualChannels(model))
    if (channel.role == role) return Shown{channel.number, channel.Description(), channel.scale};
  return std::nullopt;
}

// An input as the screens show it: as it comes, or in µV where the set
// scales it.
Shown InputShown(const Model& model, int input) {
  for (const Virtual& channel : VirtualChannels(model))
    if (IsScaledSignal(model, channel, input)) return {channel.number, channel.Description(), channel.scale};
  const Input& in = model.inputs[size_t(input)];
  return {static_cast<short>(input + 1), InputDescription(model, in), ScaleOf(model, in.sensor)};
}

// The sound a bar plays while its value is above its threshold: a soft tone
// of 200 Hz beating at 10 Hz, made by the sound layer (no file to find).
constexpr double kToneHz = 200.0;
constexpr double kBeatHz = 10.0;
// A bar's colour change: by its output's state.
constexpr BYTE kColourByOutput = 2;

class ScreenWriter {
 public:
  ScreenWriter(const std::u16string& path, const Model& model, const char16_t* description)
      : path_(path), model_(model), description_(description) {
    CreateFile(u"Screens.emp", path, database_);
  }

  // An instrument of a channel, in the range its kind shows, with what the
  // instrument's kind adds.
  template <class Record, class More>
  short Instrument(int type, const Shown& shown, Place place, COLORREF background, COLORREF colour, More&& more) {
    const short id = Control(type, place);
    AddRow<Record>(database_, [&](Record& r) {
      r.ControlID = id;
      r.ChannelNumber = shown.channel;
      r.ChannelDescription = shown.description;
      r.BackgroundColor = static_cast<int>(background);
      r.Color = static_cast<int>(colour);
      r.YMin = shown.scale.low;
      r.YMax = shown.scale.high;
      more(r);
    });
    return id;
  }

  short Control(int type, Place place) {
    const short id = ++controls_;
    AddRow<CRecControlInfo>(database_, [&](CRecControlInfo& r) {
      r.ControlID = id;
      r.Type = static_cast<BYTE>(type);
      r.Left = place.left;
      r.Top = place.top;
      r.Width = place.width;
      r.Height = place.height;
    });
    return id;
  }

  // The channel an instrument shows, named with its unit in a caption over
  // it (the instruments draw their scales' figures, never what they are
  // in); `lines` of text, a bar's narrow caption wrapping onto a second.
  // The place under the caption is the instrument's.
  Place Caption(const Shown& shown, Place place, int lines = 1) {
    const int height = lines * kCaptionLine + 4;
    Label(shown.description, {place.left, place.top, place.width, height}, kCaptionFont);
    return {place.left, place.top + height, place.width, place.height - height};
  }

  // A bar with a threshold half way up its range: its colour changes above
  // it, and with `sound` a tone plays there.
  void Bar(const Shown& shown, Place place, COLORREF colour, bool sound = false) {
    const double threshold = (shown.scale.low + shown.scale.high) / 2;
    const short id = Instrument<CRecBargraph>(CBargraphInstrument::kType, shown, Caption(shown, place, 2),
                                              RGB(250, 250, 240), colour, [&](CRecBargraph& r) {
                                                r.Threshold = TRUE;
                                                r.ThresholdValue = threshold;
                                                r.ColorAbove = static_cast<int>(RGB(0, 170, 0));
                                                // The output (the colour, the tone) is on above it.
                                                r.OutputAbove = 1;
                                                r.ColorChange = kColourByOutput;
                                                r.TwoPolarity = shown.scale.twoPolarity;
                                                r.ShowScale = TRUE;
                                                r.Period = 0.5;
                                                r.AudioFeedback = sound;
                                              });
    if (!sound) return;
    AddRow<CRecFeedback>(database_, [&](CRecFeedback& r) {
      r.ControlID = id;
      r.AudioAbove = kBinauralTone;
      r.AudioBelow = kNoFeedback;
      r.BaseFrequencyAbove = kToneHz;
      r.OffsetFrequencyAbove = kBeatHz;
    });
  }

  // A line graph in the range the signal takes: a fixed one, which the
  // trace stays within and whose figures the user can read on the screen.
  void Line(const Shown& shown, Place place, COLORREF colour) {
    Instrument<CRecLinegraph>(CLinegraphInstrument::kSingleLine, shown, Caption(shown, place), RGB(245, 250, 255),
                              colour, [&](CRecLinegraph& r) {
                                r.TwoPolarity = shown.scale.twoPolarity;
                                r.AutoScaling = FALSE;
                                r.Grid = TRUE;
                                r.GridColor = static_cast<int>(RGB(210, 220, 230));
                              });
  }

  // The growing shape: a figure whose size follows the input.
  void Shape(const Shown& shown, Place place) {
    Instrument<CRecGrowingShape>(CGrowingShapeInstrument::kType, shown, Caption(shown, place), RGB(20, 30, 60),
                                 RGB(255, 200, 40), [&](CRecGrowingShape& r) {
                                   r.Threshold = TRUE;
                                   r.ThresholdValue = (shown.scale.low + shown.scale.high) / 2;
                                   r.ColorFeedback = static_cast<int>(RGB(80, 220, 120));
                                   r.Shape = TRUE;
                                   r.Period = 0.5;
                                 });
  }

  // The spectrum of a power-spectrum channel, its alpha band coloured apart.
  void Spectrum(const Shown& shown, Place place) {
    const short id = Control(CFFTInstrument::kType, Caption(shown, place));
    AddRow<CRecSpectrum>(database_, [&](CRecSpectrum& r) {
      r.ControlID = id;
      r.BackgroundColor = static_cast<int>(RGB(250, 250, 245));
      // Frequency along the bottom, power upwards, as a clinician reads a
      // spectrum.
      r.Orientation = TRUE;
      r.Channel1Number = shown.channel;
      r.Channel1Description = shown.description;
      r.NumberOfBands = 3;
      r.BandColor1 = static_cast<int>(RGB(120, 120, 200));
      r.BandColor2 = static_cast<int>(RGB(0, 170, 0));
      r.BandColor3 = static_cast<int>(RGB(200, 120, 60));
      r.BandTop1 = kAlphaLow;
      r.BandTop2 = kAlphaHigh;
      r.BandTop3 = 40;
      r.XMin = 1;
      r.XMax = 40;
      r.XMinVisible = 1;
      r.XMaxVisible = 40;
      r.YMin = shown.scale.low;
      r.YMax = shown.scale.high;
      r.AutoScaling = TRUE;
    });
  }

  // A channel's value in figures, under its name.
  void Value(const Shown& shown, Place place) {
    Label(shown.description, {place.left, place.top, place.width, 30}, 16);
    const short value =
        Control(CTextInstrument::kNumeric, {place.left, place.top + 34, place.width, place.height - 34});
    Text(value, 40, RGB(255, 255, 255), RGB(30, 80, 200));
    AddRow<CRecNumericInfo>(database_, [&](CRecNumericInfo& r) {
      r.ControlID = value;
      r.ChannelNumber = shown.channel;
      r.ChannelDescription = shown.description;
      r.Precision = 1;
    });
  }

  bool Close() {
    AddRow<CRecScreenInfo>(database_, [&](CRecScreenInfo& r) {
      r.ScreenID = 1;
      r.ChannelSet = std::u16string(model_.name) + u".chs";
      r.Description = description_;
      r.BackgroundColor = static_cast<int>(kScreenBackground);
      r.Right = kScreenWidth;
      r.Bottom = kScreenHeight;
      r.MaxControlID = controls_;
      r.DefaultTimeFrame = 10;
      r.Category = kCategory;
      r.DateModified = COleDateTime(2026, 12, 28, 0, 0, 0);
    }, false);
    const TScreenFileInfo info = InfoOf<TScreenFileInfo, CRecScreenInfo>(database_, false);
    database_.Close();
    return WriteScreenTrailer(info, path_.c_str(), true);
  }

 private:
  // The captions' text, 13 pixels high, and the height one line of it takes.
  static constexpr int kCaptionFont = 13;
  static constexpr int kCaptionLine = 16;

  void Label(const std::u16string& text, Place place, int height) {
    const short label = Control(CTextInstrument::kLabel, place);
    Text(label, height, kScreenBackground, RGB(60, 60, 60));
    AddRow<CRecLabelInfo>(database_, [&](CRecLabelInfo& r) {
      r.ControlID = label;
      r.Text = text;
    });
  }

  void Text(short id, int height, COLORREF background, COLORREF colour) {
    AddRow<CRecTextInstr>(database_, [&](CRecTextInstr& r) {
      r.ControlID = id;
      r.BackgroundColor = static_cast<int>(background);
      r.ForeColor = static_cast<int>(colour);
      r.LogfonHeight = -height;
    });
  }

  std::u16string path_;
  const Model& model_;
  const char16_t* description_;
  CADODatabase database_;
  short controls_ = 0;
};

constexpr COLORREF kBlue = RGB(30, 80, 200);
constexpr COLORREF kRed = RGB(200, 40, 30);

// The screens' file names in the set's folder.
constexpr const char16_t* kBarsAndLines = u"BarrasLineas.scr";
constexpr const char16_t* kShape = u"Figura.scr";
constexpr const char16_t* kAllSignals = u"Senales.scr";
constexpr const char16_t* kSpectrum = u"Espectro.scr";
constexpr const char16_t* kValues = u"Valores.scr";

bool WriteBarsAndLines(const std::u16string& setFolder, const Model& model) {
  const Shown amplitude = *VirtualShown(model, Role::kAmplitude);
  const Shown other = VirtualShown(model, Role::kAlpha).value_or(*VirtualShown(model, Role::kFirstSignal));
  ScreenWriter bars(setFolder + u"\\" + kBarsAndLines, model, u"Barras con umbral y sonido, gráficos de líneas");
  constexpr int kSecondBar = kLeft + kBarWidth + kGap;
  constexpr int kLines = kSecondBar + kBarWidth + kGap;
  constexpr int kLineHeight = (kAreaHeight - kGap) / 2;
  bars.Bar(amplitude, {kLeft, kTop, kBarWidth, kAreaHeight}, kRed, true);
  bars.Bar(other, {kSecondBar, kTop, kBarWidth, kAreaHeight}, kBlue);
  bars.Line(InputShown(model, model.shownFirst), {kLines, kTop, kRight - kLines, kLineHeight}, kBlue);
  bars.Line(InputShown(model, model.shownSecond), {kLines, kBottom - kLineHeight, kRight - kLines, kLineHeight},
            kRed);
  return bars.Close();
}

bool WriteShape(const std::u16string& setFolder, const Model& model) {
  const Shown amplitude = *VirtualShown(model, Role::kAmplitude);
  ScreenWriter shape(setFolder + u"\\" + kShape, model, u"Figura que crece con la señal");
  constexpr int kShapeWidth = 560;
  constexpr int kBar = kLeft + kShapeWidth + kGap;
  constexpr int kLine = kBar + kBarWidth + kGap;
  shape.Shape(amplitude, {kLeft, kTop, kShapeWidth, kAreaHeight});
  shape.Bar(amplitude, {kBar, kTop, kBarWidth, kAreaHeight}, kRed);
  shape.Line(InputShown(model, model.shownFirst), {kLine, kTop, kRight - kLine, kAreaHeight}, kBlue);
  return shape.Close();
}

// Every input the set uses (eight at most), three graphs at most above
// each other: a graph tall enough to carry three figures on its scale.
bool WriteAllSignals(const std::u16string& setFolder, const Model& model) {
  ScreenWriter all(setFolder + u"\\" + kAllSignals, model, u"Todas las señales");
  std::vector<int> used;
  for (size_t i = 0; i < model.inputs.size() && used.size() < 8; ++i)
    if (model.inputs[i].rate > 0) used.push_back(static_cast<int>(i));
  constexpr int kMostRows = 3;
  const int count = static_cast<int>(used.size());
  const int columns = (count + kMostRows - 1) / kMostRows;
  const int rows = (count + columns - 1) / columns;
  constexpr int kRowGap = 8;
  const int rowHeight = (kAreaHeight + kRowGap) / rows;
  const int columnWidth = (kRight - kLeft - (columns - 1) * kGap) / columns;
  for (size_t k = 0; k < used.size(); ++k) {
    const int column = static_cast<int>(k) / rows, row = static_cast<int>(k) % rows;
    all.Line(InputShown(model, used[k]),
             {kLeft + column * (columnWidth + kGap), kTop + row * rowHeight, columnWidth, rowHeight - kRowGap},
             k % 2 ? kRed : kBlue);
  }
  return all.Close();
}

// The EEG's spectrum over its trace, beside the alpha band's power.
bool WriteSpectrum(const std::u16string& setFolder, const Model& model) {
  const std::optional<Shown> spectrum = VirtualShown(model, Role::kSpectrum);
  if (!spectrum) return true;
  ScreenWriter screen(setFolder + u"\\" + kSpectrum, model, u"Espectro del EEG y potencia alfa");
  constexpr int kBar = kRight - 120;
  constexpr int kWidth = kBar - kGap - kLeft;
  constexpr int kTraceHeight = 170;
  screen.Spectrum(*spectrum, {kLeft, kTop, kWidth, kAreaHeight - kGap - kTraceHeight});
  screen.Bar(*VirtualShown(model, Role::kAlpha), {kBar, kTop, kRight - kBar, kAreaHeight}, kBlue);
  screen.Line(InputShown(model, FirstInputOf(model, kEeg)), {kLeft, kBottom - kTraceHeight, kWidth, kTraceHeight},
              kBlue);
  return screen.Close();
}

// Every figure the set computes in figures, two to a row, three rows: the
// signals, the amplitude, the alpha power and the heart's (the spectrum is
// an array, and the statistics are the session's own table).
bool WriteValues(const std::u16string& setFolder, const Model& model) {
  ScreenWriter screen(setFolder + u"\\" + kValues, model, u"Valores numéricos");
  constexpr int kWidth = (kRight - kLeft - kGap) / 2;
  constexpr int kHeight = (kAreaHeight - 2 * kGap) / 3;
  int index = 0;
  for (const Virtual& channel : VirtualChannels(model)) {
    if (channel.role == Role::kSpectrum || channel.role == Role::kStatistic) continue;
    const int column = index % 2, row = index / 2;
    screen.Value({channel.number, channel.Description(), channel.scale},
                 {kLeft + column * (kWidth + kGap), kTop + row * (kHeight + kGap), kWidth, kHeight});
    ++index;
  }
  return screen.Close();
}

bool WriteScreens(const std::u16string& folder, const Model& model) {
  const std::u16string setFolder = folder + u"\\Screens\\" + model.name;
  CreateDirectory(setFolder.c_str(), nullptr);
  return WriteBarsAndLines(setFolder, model) && WriteShape(setFolder, model) && WriteAllSignals(setFolder, model) &&
         WriteSpectrum(setFolder, model) && WriteValues(setFolder, model);
}

// ---- The script and the favourite ----

const Model& ScriptSetModel() {
  static const std::vector<Model> models = Models();
  return *std::find_if(models.begin(), models.end(),
                       [](const Model& m) { return std::u16string_view(m.name) == kScriptSet; });
}

bool WriteScript(const std::u16string& folder) {
  const std::u16string path = folder + u"\\Scripts\\Relajacion.prt";
  CADODatabase database;
  CreateFile(u"Protocols.emp", path, database);
  struct Activity {
    const char16_t* description;
    const char16_t* screen;
  };
  const Activity activities[] = {{u"Línea de base", kAllSignals}, {u"Entrenamiento", kBarsAndLines}};
  constexpr float kSeconds = 60;
  const std::vector<Virtual> channels = VirtualChannels(ScriptSetModel());
  for (short number = 1; number <= 2; ++number) {
    const Activity& activity = activities[number - 1];
    AddRow<CRecActivity>(database, [&](CRecActivity& r) {
      r.ActivityNumber = number;
      r.Description = activity.description;
      r.Duration = kSeconds;
      r.NumberOfCycles = 1;
      r.CycleDuration = kSeconds;
      r.NumberOfSteps = 1;
    });
    AddRow<CRecStep>(database, [&](CRecStep& r) {
      r.ActivityNumber = number;
      r.StepNumber = 1;
      r.Description = activity.description;
      r.Duration = kSeconds;
      r.ScreenType = 0;
      r.InstrumentScreen = activity.screen;
    });
    // Each step's statistics are its set's: the figures over the step, the
    // baseline's beside the training's.
    for (const Virtual& channel : channels) {
      if (!channel.statistic) continue;
      AddRow<CRecStatistic>(database, [&](CRecStatistic& r) {
        r.ActivityNumber = number;
        r.StepNumber = 1;
        r.VirtualChannelNumber = channel.number;
        r.ChannelDescription = channel.Description();
      }, true);
    }
  }
  AddRow<CRecProtocol>(database, [&](CRecProtocol& r) {
    r.ProtocolID = 1;
    r.Description = u"Relajación: línea de base y entrenamiento";
    r.Duration = 2 * kSeconds;
    r.NumberOfActivities = 2;
    r.ChannelSet = std::u16string(kScriptSet) + u".chs";
    r.Category = kCategory;
    r.DateModified = COleDateTime(2026, 12, 28, 0, 0, 0);
  }, false);
  const TScriptFileInfo info = InfoOf<TScriptFileInfo, CRecProtocol>(database, false);
  database.Close();
  return WriteScriptTrailer(info, path.c_str(), true);
}

// A statistic's colour in the trends: a hue for each figure, paler for each
// statistic after its mean.
COLORREF TrendColour(int figure, int statistic) {
  constexpr COLORREF kHues[] = {RGB(200, 40, 30), RGB(0, 140, 0), RGB(30, 80, 200), RGB(190, 110, 0)};
  const COLORREF hue = kHues[size_t(figure) % std::size(kHues)];
  const auto pale = [statistic](int c) { return c + (255 - c) * statistic / 5; };
  return RGB(pale(GetRValue(hue)), pale(GetGValue(hue)), pale(GetBValue(hue)));
}

bool WriteFavourite(const std::u16string& folder) {
  const std::u16string path = folder + u"\\Presets\\Inicio.fvr";
  CADODatabase database;
  CreateFile(u"Presets.emp", path, database);
  const std::u16string set = std::u16string(kScriptSet) + u".chs";
  AddRow<CRecPresetInfo>(database, [&](CRecPresetInfo& r) {
    r.PresetID = 1;
    r.OpenSession = TRUE;
    r.Description = u"Sesión abierta con barras y gráficos de líneas";
    r.Category = kCategory;
    r.ODScreenNumber = 1;
    r.ODChannelSetFileName = set;
    r.ODScreen1FileName = kBarsAndLines;
    r.RRScreenNumber = 1;
    r.RRChannelSetFileName = set;
    r.RRScreen1FileName = kBarsAndLines;
    r.DateModified = COleDateTime(2026, 12, 28, 0, 0, 0);
  }, false);
  // The session's statistics while it records and in its review, as the
  // favourites editor writes them: the statistics its set computes, each in
  // a trend colour of its own.
  for (const bool review : {false, true}) {
    int figure = -1, statistic = 0;
    short lastInput = 0;
    for (const Virtual& channel : VirtualChannels(ScriptSetModel())) {
      if (!channel.statistic) continue;
      if (channel.input != lastInput) {
        lastInput = channel.input;
        ++figure;
        statistic = 0;
      }
      AddRow<CRecODStatistics>(database, [&](CRecODStatistics& r) {
        r.VirtualChannelNumber = channel.number;
        r.ChannelDescription = channel.Description();
        r.TrendColor = static_cast<int>(TrendColour(figure, statistic++));
        r.Review = review;
      }, true);
    }
  }
  const TFavouriteFileInfo info = InfoOf<TFavouriteFileInfo, CRecPresetInfo>(database, false);
  database.Close();
  return WriteFavouriteTrailer(info, path.c_str(), true);
}

}  // namespace

bool WriteStarterContent(const std::u16string& folder) {
  for (const char16_t* sub : {u"", u"\\Channels", u"\\Screens", u"\\Scripts", u"\\Presets"})
    CreateDirectory((folder + sub).c_str(), nullptr);
  for (const Model& model : Models())
    if (!WriteChannelSet(folder, model) || !WriteScreens(folder, model)) return false;
  return WriteScript(folder) && WriteFavourite(folder);
}
