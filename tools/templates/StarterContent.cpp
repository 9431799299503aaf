#include "tools/templates/StarterContent.h"

#include <algorithm>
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
  const char16_t* description;
};

// The range an instrument shows a signal in: the span the encoder
// simulator's signal takes on an input of the sensor, in the units the live
// encoder control delivers (devices/simulators: EEG of some ±35 µV with its
// alpha, raw EMG bursts of ±1200 µV, an ECG whose R wave reaches 50 mV, the
// EMG trainer's level of the muscle's activity up to some 70 µV RMS ...),
// so that its trace fills the graph.
struct Scale {
  double low, high;
  bool twoPolarity;
};

Scale ScaleOfSensor(short sensor) {
  switch (sensor) {
    case kEeg: return {-50, 50, true};
    case kEmg: return {-1500, 1500, true};
    case kTrainerEmg: return {0, 75, false};
    case kSkinConductance: return {20, 45, false};
    case kTemperature: return {50, 60, false};
    case kPulse: return {0, 150, false};
    case kBreathing: return {-200, 300, false};
    case kEcg: return {-25, 60, false};
    default: return {0, 300, false};
  }
}

// The older encoders on a serial line report no sensor types: their inputs
// come in the encoder's volts whatever the sensor (measured as above, the
// simulator's 13-bit counts through the real serial-line road: EEG of some
// ±0.013 V, EMG bursts of ±0.08 V, a pulse of -0.08 to 0.16 V ...).
Scale VoltScaleOfSensor(short sensor) {
  switch (sensor) {
    case kEeg: return {-0.015, 0.015, true};
    case kEmg: return {-0.1, 0.1, true};
    case kTemperature: return {0.14, 0.17, false};
    case kSkinConductance: return {0.045, 0.125, false};
    case kPulse: return {-0.1, 0.2, false};
    case kBreathing: return {-0.3, 0.3, false};
    case kEcg: return {-0.15, 0.3, false};
    default: return {-0.12, 0.12, false};
  }
}

// The Zentr converts its registers itself: the pulse in percent of its
// 12-bit range (the simulator's some 65 to 95 %), the skin conductance in
// µS (some 1 to 12) and the temperature in degrees (a skin of 32 to 33 °C).
Scale ZentrScaleOfSensor(short sensor) {
  switch (sensor) {
    case kPulse: return {50, 100, false};
    case kSkinConductance: return {0, 15, false};
    case kTemperature: return {30, 36, false};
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
};

Scale ScaleOf(const Model& model, short sensor) { return model.scaleOf(sensor); }

// The EEG's power spectrum and its alpha band's power, in the square of the
// EEG's units: the simulator's waxing alpha reaches some 42 µV², or 6·10^-6
// in the older encoders' volts.
Scale PowerScale(const Model& model) {
  return model.scaleOf == VoltScaleOfSensor ? Scale{0, 8e-6, false} : Scale{0, 60, false};
}

// The inputs as the simulator fills them (devices/simulators).
std::vector<Input> CurrentEncoderInputs(short slowRate, int count) {
  std::vector<Input> inputs = {{kEeg, 2048, u"EEG Cz"},
                               {kEeg, 2048, u"EEG Pz"},
                               {kEmg, slowRate, u"EMG"},
                               {kTemperature, slowRate, u"Temperatura"},
                               {kSkinConductance, slowRate, u"Conductancia de la piel"},
                               {kPulse, slowRate, u"Pulso (PVS)"},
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
          {kPulse, kSlow, u"Pulso (PVS)"},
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
      // The Zentr's pulse on A, its skin conductance on B and its skin
      // temperature on C, as the bridge delivers them: the pulse at 256
      // samples a second, the slow channels at 32.
      {u"Zentr", u"Zentr: pulso, conductancia y temperatura de la piel", kProtocolZentr, kModelZentr,
       {{kPulse, 256, u"Pulso (PVS)"}, {kSkinConductance, 32, u"Conductancia de la piel"},
        {kTemperature, 32, u"Temperatura"}},
       0, 1, ZentrScaleOfSensor},
      // The headset delivers its two EEG channels on inputs C and D.
      {u"OskrEEG", u"Oskr: EEG inalámbrico", kProtocolPro, kModelPro,
       {{0, 0, u""}, {0, 0, u""}, {kEeg, 256, u"EEG Cz"}, {kEeg, 256, u"EEG Pz"}}, 2, 3},
      {u"QuorvelSomnexa", u"Quorvel Somnexa (línea serie, 19200 bit/s)", kProtocolLegacy, kModelQuorvelPlus,
       OlderEncoderInputs(), 0, 1, VoltScaleOfSensor},
      {u"QuorvelLumeric", u"Quorvel Lumeric (línea serie, 38400 bit/s)", kProtocolOtherMakers, kModelQuorvelPlus,
       OlderEncoderInputs(), 0, 1, VoltScaleOfSensor},
      {u"Corvix3", u"Corvix 3: entrenador EMG", kProtocolCorvix3, kModelCorvix3,
       {{kTrainerEmg, 20, u"EMG izquierdo"}, {kTrainerEmg, 20, u"EMG derecho"}}, 0, 1},
  };
}

// The set the script and the favourite are made for: the encoder that
// "scripts/build run" serves on its pseudo-terminal.
constexpr const char16_t* kScriptSet = u"QuorvelLumeric";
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

// The virtual channels' numbers, the same in every set.
constexpr short kRawChannel = 101;
constexpr short kAmplitudeChannel = 102;
constexpr short kSpectrumChannel = 103;
constexpr short kAlphaChannel = 104;
constexpr short kIbiChannel = 105;
constexpr short kHeartRateChannel = 106;

struct Virtual {
  short number;
  BYTE algorithm;
  short input;  // the channel it computes from
  std::u16string description;
  short rate;   // the rate its input delivers at
  Scale scale;  // how the screens show it
  void (*settings)(CRecAlgSettings&, short rate);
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

// The virtual channels a clinician starts from, statistics but for the
// spectrum: the first shown signal as it comes, the amplitude of the second,
// and where the model has the inputs for them the EEG's power spectrum with
// its alpha band's power, and the heart rate from the pulse.
std::vector<Virtual> VirtualChannels(const Model& model) {
  const Input& first = model.inputs[size_t(model.shownFirst)];
  const Input& second = model.inputs[size_t(model.shownSecond)];
  const Scale secondScale = ScaleOf(model, second.sensor);
  std::vector<Virtual> channels = {
      {kRawChannel, kSum, static_cast<short>(model.shownFirst + 1), first.description, first.rate,
       ScaleOf(model, first.sensor), [](CRecAlgSettings& r, short) { r.Coefficient1 = r.Coefficient2 = 1; }},
      {kAmplitudeChannel, kSlidingRms, static_cast<short>(model.shownSecond + 1),
       std::u16string(u"Amplitud de ") + second.description, second.rate,
       {0, AmplitudeTop(secondScale), false}, [](CRecAlgSettings& r, short rate) {
         // The window is counted in samples.
         r.TimePeriod = kRmsWindowSeconds;
         r.AveragingFactor = static_cast<short>(kRmsWindowSeconds * rate);
       }}};
  const int eeg = FirstInputOf(model, kEeg);
  if (eeg >= 0 && SpectrumRate(model.inputs[size_t(eeg)].rate)) {
    const Input& input = model.inputs[size_t(eeg)];
    channels.push_back({kSpectrumChannel, kPowerSpectrum, static_cast<short>(eeg + 1),
                        std::u16string(u"Espectro de ") + input.description, input.rate, PowerScale(model),
                        [](CRecAlgSettings& r, short) { r.Option = 0; }});
    channels.push_back({kAlphaChannel, kBandTotal, kSpectrumChannel, u"Potencia alfa (8-12 Hz)", input.rate,
                        PowerScale(model), [](CRecAlgSettings& r, short) {
                          r.TimePeriod = kSpectrumSeconds;
                          r.LowCutoffFrequency = kAlphaLow;
                          r.HighCutoffFrequency = kAlphaHigh;
                        }});
  }
  const int pulse = FirstInputOf(model, kPulse);
  if (pulse >= 0 && PulseRate(model.inputs[size_t(pulse)].rate)) {
    const short rate = model.inputs[size_t(pulse)].rate;
    channels.push_back({kIbiChannel, kIbiFromPulse, static_cast<short>(pulse + 1), u"Intervalo entre latidos (ms)",
                        rate, {300, 1500, false}, [](CRecAlgSettings& r, short) {
                          r.Coefficient1 = kShortestBeatMs;
                          r.Coefficient2 = kLongestBeatMs;
                        }});
    channels.push_back({kHeartRateChannel, kRateFromPeriod, kIbiChannel, u"Frecuencia cardíaca (lpm)", rate,
                        {40, 140, false}, [](CRecAlgSettings&, short) {}});
  }
  return channels;
}

void AddVirtualChannels(CADODatabase& database, const Model& model) {
  for (const Virtual& channel : VirtualChannels(model)) {
    AddRow<CRecVirtChan>(database, [&](CRecVirtChan& r) {
      r.VChannelNumber = channel.number;
      r.Description = channel.description;
      r.AlgorithmID = channel.algorithm;
      // A spectrum's output is an array, which only spectral instruments
      // show and no statistic takes.
      const bool spectrum = channel.algorithm == kPowerSpectrum;
      r.OutputType = spectrum ? kSpectralOutput : 0;
      r.Input1 = channel.input;
      r.StatisticalChannel = !spectrum;
      r.InputSamplingRate = r.SamplingRate = channel.rate;
    });
    AddRow<CRecAlgSettings>(database, [&](CRecAlgSettings& r) {
      r.VChannelNumber = channel.number;
      channel.settings(r, channel.rate);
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
        r.Description = input.description;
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

struct Place {
  int left, top, width, height;
};

Shown InputShown(const Model& model, int input) {
  const Input& in = model.inputs[size_t(input)];
  return {static_cast<short>(input + 1), in.description, ScaleOf(model, in.sensor)};
}

std::optional<Shown> VirtualShown(const Model& model, short number) {
  for (const Virtual& channel : VirtualChannels(model))
    if (channel.number == number) return Shown{channel.number, channel.description, channel.scale};
  return std::nullopt;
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

  // A bar with a threshold half way up its range: its colour changes above
  // it, and with `sound` a tone plays there.
  void Bar(const Shown& shown, Place place, COLORREF colour, bool sound = false) {
    const double threshold = (shown.scale.low + shown.scale.high) / 2;
    const short id = Instrument<CRecBargraph>(CBargraphInstrument::kType, shown, place, RGB(250, 250, 240), colour,
                                              [&](CRecBargraph& r) {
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

  void Line(const Shown& shown, Place place, COLORREF colour) {
    Instrument<CRecLinegraph>(CLinegraphInstrument::kSingleLine, shown, place, RGB(245, 250, 255), colour,
                              [&](CRecLinegraph& r) {
                                r.TwoPolarity = shown.scale.twoPolarity;
                                r.AutoScaling = TRUE;
                                r.Grid = TRUE;
                                r.GridColor = static_cast<int>(RGB(210, 220, 230));
                              });
  }

  // The growing shape: a figure whose size follows the input.
  void Shape(const Shown& shown, Place place) {
    Instrument<CRecGrowingShape>(CGrowingShapeInstrument::kType, shown, place, RGB(20, 30, 60), RGB(255, 200, 40),
                                 [&](CRecGrowingShape& r) {
                                   r.Threshold = TRUE;
                                   r.ThresholdValue = (shown.scale.low + shown.scale.high) / 2;
                                   r.ColorFeedback = static_cast<int>(RGB(80, 220, 120));
                                   r.Shape = TRUE;
                                   r.Period = 0.5;
                                 });
  }

  // The spectrum of a power-spectrum channel, its alpha band coloured apart.
  void Spectrum(const Shown& shown, Place place) {
    const short id = Control(CFFTInstrument::kType, place);
    AddRow<CRecSpectrum>(database_, [&](CRecSpectrum& r) {
      r.ControlID = id;
      r.BackgroundColor = static_cast<int>(RGB(250, 250, 245));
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
    const short label = Control(CTextInstrument::kLabel, {place.left, place.top, place.width, 30});
    Text(label, 16, kScreenBackground, RGB(60, 60, 60));
    AddRow<CRecLabelInfo>(database_, [&](CRecLabelInfo& r) {
      r.ControlID = label;
      r.Text = shown.description;
    });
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
      r.Right = 1000;
      r.Bottom = 620;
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
  const Shown amplitude = *VirtualShown(model, kAmplitudeChannel);
  const Shown other = VirtualShown(model, kAlphaChannel).value_or(*VirtualShown(model, kRawChannel));
  ScreenWriter bars(setFolder + u"\\" + kBarsAndLines, model, u"Barras con umbral y sonido, gráficos de líneas");
  bars.Bar(amplitude, {20, 20, 110, 580}, kRed, true);
  bars.Bar(other, {150, 20, 110, 580}, kBlue);
  bars.Line(InputShown(model, model.shownFirst), {290, 20, 690, 280}, kBlue);
  bars.Line(InputShown(model, model.shownSecond), {290, 320, 690, 280}, kRed);
  return bars.Close();
}

bool WriteShape(const std::u16string& setFolder, const Model& model) {
  const Shown amplitude = *VirtualShown(model, kAmplitudeChannel);
  ScreenWriter shape(setFolder + u"\\" + kShape, model, u"Figura que crece con la señal");
  shape.Shape(amplitude, {20, 20, 560, 580});
  shape.Bar(amplitude, {600, 20, 110, 580}, kRed);
  shape.Line(InputShown(model, model.shownFirst), {730, 20, 250, 580}, kBlue);
  return shape.Close();
}

bool WriteAllSignals(const std::u16string& setFolder, const Model& model) {
  ScreenWriter all(setFolder + u"\\" + kAllSignals, model, u"Todas las señales");
  std::vector<int> used;
  for (size_t i = 0; i < model.inputs.size() && used.size() < 8; ++i)
    if (model.inputs[i].rate > 0) used.push_back(static_cast<int>(i));
  const int rowHeight = 600 / static_cast<int>(used.size());
  for (size_t row = 0; row < used.size(); ++row)
    all.Line(InputShown(model, used[row]), {20, 10 + static_cast<int>(row) * rowHeight, 960, rowHeight - 6},
             row % 2 ? kRed : kBlue);
  return all.Close();
}

// The EEG's spectrum over its trace, beside the alpha band's power.
bool WriteSpectrum(const std::u16string& setFolder, const Model& model) {
  const std::optional<Shown> spectrum = VirtualShown(model, kSpectrumChannel);
  if (!spectrum) return true;
  ScreenWriter screen(setFolder + u"\\" + kSpectrum, model, u"Espectro del EEG y potencia alfa");
  screen.Spectrum(*spectrum, {20, 20, 820, 380});
  screen.Bar(*VirtualShown(model, kAlphaChannel), {860, 20, 120, 580}, kBlue);
  screen.Line(InputShown(model, FirstInputOf(model, kEeg)), {20, 420, 820, 180}, kBlue);
  return screen.Close();
}

// Every virtual channel but the spectrum in figures, two to a row.
bool WriteValues(const std::u16string& setFolder, const Model& model) {
  ScreenWriter screen(setFolder + u"\\" + kValues, model, u"Valores numéricos");
  int index = 0;
  for (const Virtual& channel : VirtualChannels(model)) {
    if (channel.number == kSpectrumChannel) continue;
    const int column = index % 2, row = index / 2;
    screen.Value({channel.number, channel.description, channel.scale}, {40 + column * 480, 30 + row * 190, 440, 150});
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
