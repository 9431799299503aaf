#include "tools/templates/StarterContent.h"

#include <algorithm>
#include <vector>

#include "datafiles/DataFileTrailers.h"
#include "db/ChannelSetRecords.h"
#include "db/DatabaseTemplates.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CGrowingShapeInstrument.h"
#include "instruments/CLinegraphInstrument.h"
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

// The suite's encoder protocols and models, as channel sets name them (the
// session start and the screen choice read them so).
constexpr uint8_t kProtocolPro = 0;
constexpr uint8_t kProtocolFlex = 1;
constexpr uint8_t kProtocolOtherMakers = 3;  // the older encoders on a serial line
constexpr uint8_t kProtocolZentr = 10;
constexpr uint8_t kModelPro = 0;
constexpr uint8_t kModelFlex = 1;
constexpr uint8_t kModelOskr = 3;
constexpr uint8_t kModelZentr = 6;
constexpr uint8_t kModelOtherMakers = 0;

struct Input {
  short sensor;
  short rate;
  const char16_t* description;
};

struct Model {
  const char16_t* name;  // the channel set's file name without ".chs"
  const char16_t* description;
  uint8_t protocol;
  uint8_t encoder;
  std::vector<Input> inputs;  // A, B, ...; an input without a sensor has rate 0
  int shownFirst, shownSecond;  // the inputs the bars and the shape follow (from 0)
};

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

std::vector<Input> OlderEncoderInputs(short fastRate, short slowRate) {
  return {{kEeg, fastRate, u"EEG"},
          {kEmg, fastRate, u"EMG"},
          {kTemperature, slowRate, u"Temperatura"},
          {kSkinConductance, slowRate, u"Conductancia de la piel"},
          {kPulse, slowRate, u"Pulso (PVS)"},
          {kBreathing, slowRate, u"Respiración"},
          {kEcg, slowRate, u"ECG"},
          {kAdapter, slowRate, u"Onda lenta"}};
}

std::vector<Model> Models() {
  return {
      {u"AurelonFlex", u"Aurelon Flex: EEG, EMG y periféricos", kProtocolFlex, kModelFlex,
       CurrentEncoderInputs(2048, 10), 0, 2},
      {u"AurelonPro", u"Aurelon Pro: EEG, EMG y periféricos", kProtocolPro, kModelPro,
       CurrentEncoderInputs(256, 10), 0, 2},
      {u"AurelonPro8", u"Aurelon Pro de ocho entradas", kProtocolPro, kModelPro,
       CurrentEncoderInputs(256, 8), 0, 2},
      {u"Zentr", u"Zentr: EEG inalámbrico", kProtocolZentr, kModelZentr,
       {{kEeg, 256, u"EEG izquierdo"}, {0, 0, u""}, {0, 0, u""}, {kEeg, 256, u"EEG derecho"}}, 0, 3},
      {u"OskrEEG", u"Oskr: EEG inalámbrico", kProtocolPro, kModelOskr,
       {{kEeg, 2048, u"EEG Cz"}, {kEeg, 2048, u"EEG Pz"}}, 0, 1},
      {u"QuorvelVoradori", u"Quorvel Voradori (línea serie, 19200 bit/s)", kProtocolOtherMakers, kModelOtherMakers,
       OlderEncoderInputs(200, 20), 0, 1},
      {u"QuorvelSomnexa", u"Quorvel Somnexa (línea serie, 19200 bit/s)", kProtocolOtherMakers, kModelOtherMakers,
       OlderEncoderInputs(256, 32), 0, 1},
      {u"QuorvelBrevant", u"Quorvel Brevant (línea serie, 38400 bit/s)", kProtocolOtherMakers, kModelOtherMakers,
       OlderEncoderInputs(200, 20), 0, 1},
      {u"QuorvelLumeric", u"Quorvel Lumeric (línea serie, 38400 bit/s)", kProtocolOtherMakers, kModelOtherMakers,
       OlderEncoderInputs(256, 32), 0, 1},
      {u"Corvix3", u"Corvix 3: entrenador EMG", kProtocolOtherMakers, kModelOtherMakers,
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

constexpr BYTE kSum = 1;         // "Aritmética: suma": the input itself, with nothing added
constexpr BYTE kSlidingRms = 45;  // "RMS de ventana deslizante": the signal's amplitude
constexpr float kRmsWindowSeconds = 0.5f;

// The virtual channels a clinician starts from, each a statistic: the first
// shown signal as it comes (101) and the amplitude of the second (102).
void AddVirtualChannels(CADODatabase& database, const Model& model) {
  struct Virtual {
    short number;
    BYTE algorithm;
    int input;
    const char16_t* what;
  };
  const Virtual channels[] = {{101, kSum, model.shownFirst, u""}, {102, kSlidingRms, model.shownSecond, u"Amplitud de "}};
  for (const Virtual& channel : channels) {
    const Input& input = model.inputs[size_t(channel.input)];
    AddRow<CRecVirtChan>(database, [&](CRecVirtChan& r) {
      r.VChannelNumber = channel.number;
      r.Description = std::u16string(channel.what) + input.description;
      r.AlgorithmID = channel.algorithm;
      r.Input1 = static_cast<short>(channel.input + 1);
      r.StatisticalChannel = TRUE;
      r.InputSamplingRate = r.SamplingRate = input.rate;
    });
    AddRow<CRecAlgSettings>(database, [&](CRecAlgSettings& r) {
      r.VChannelNumber = channel.number;
      if (channel.algorithm == kSlidingRms) r.TimePeriod = kRmsWindowSeconds;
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
        r.EncoderChannel = CString(1, static_cast<TCHAR>(u'A' + i));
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

struct Place {
  int left, top, width, height;
};

class ScreenWriter {
 public:
  ScreenWriter(const std::u16string& path, const Model& model, const char16_t* description)
      : path_(path), model_(model), description_(description) {
    CreateFile(u"Screens.emp", path, database_);
  }

  // An instrument of the input, scaled by itself, with what its kind adds.
  template <class Record, class More>
  void Instrument(int type, int input, Place place, COLORREF background, COLORREF colour, More&& more) {
    const short id = Control(type, place);
    AddRow<Record>(database_, [&](Record& r) {
      r.ControlID = id;
      r.ChannelNumber = static_cast<short>(input + 1);
      r.ChannelDescription = model_.inputs[size_t(input)].description;
      r.BackgroundColor = static_cast<int>(background);
      r.Color = static_cast<int>(colour);
      r.YMin = -1;
      r.YMax = 1;
      r.AutoScaling = TRUE;
      more(r);
    });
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

  // A bar of the input with a threshold: its colour changes above it.
  void Bar(int input, Place place, COLORREF colour) {
    Instrument<CRecBargraph>(CBargraphInstrument::kType, input, place, RGB(250, 250, 240), colour, [](CRecBargraph& r) {
      r.Threshold = TRUE;
      r.ThresholdValue = 0.5;
      r.ColorAbove = static_cast<int>(RGB(0, 170, 0));
      r.TwoPolarity = TRUE;
      r.ShowScale = TRUE;
      r.Period = 0.5;
    });
  }

  void Line(int input, Place place, COLORREF colour) {
    Instrument<CRecLinegraph>(CLinegraphInstrument::kSingleLine, input, place, RGB(245, 250, 255), colour,
                              [](CRecLinegraph& r) {
                                r.TwoPolarity = TRUE;
                                r.Grid = TRUE;
                                r.GridColor = static_cast<int>(RGB(210, 220, 230));
                              });
  }

  // The growing shape: a figure whose size follows the input.
  void Shape(int input, Place place) {
    Instrument<CRecGrowingShape>(CGrowingShapeInstrument::kType, input, place, RGB(20, 30, 60), RGB(255, 200, 40),
                                 [](CRecGrowingShape& r) {
                                   r.Threshold = TRUE;
                                   r.ThresholdValue = 0.5;
                                   r.ColorFeedback = static_cast<int>(RGB(80, 220, 120));
                                   r.YMin = 0;
                                   r.Shape = TRUE;
                                   r.Period = 0.5;
                                 });
  }

  bool Close() {
    AddRow<CRecScreenInfo>(database_, [&](CRecScreenInfo& r) {
      r.ScreenID = 1;
      r.ChannelSet = std::u16string(model_.name) + u".chs";
      r.Description = description_;
      r.BackgroundColor = static_cast<int>(RGB(236, 233, 216));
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

bool WriteScreens(const std::u16string& folder, const Model& model) {
  const std::u16string setFolder = folder + u"\\Screens\\" + model.name;
  CreateDirectory(setFolder.c_str(), nullptr);
  const int first = model.shownFirst, second = model.shownSecond;
  ScreenWriter bars(setFolder + u"\\" + kBarsAndLines, model, u"Barras con umbral y gráficos de líneas");
  bars.Bar(first, {20, 20, 110, 580}, kBlue);
  bars.Bar(second, {150, 20, 110, 580}, kRed);
  bars.Line(first, {290, 20, 690, 280}, kBlue);
  bars.Line(second, {290, 320, 690, 280}, kRed);
  if (!bars.Close()) return false;

  ScreenWriter shape(setFolder + u"\\" + kShape, model, u"Figura que crece con la señal");
  shape.Shape(second, {20, 20, 560, 580});
  shape.Bar(second, {600, 20, 110, 580}, kRed);
  shape.Line(first, {730, 20, 250, 580}, kBlue);
  if (!shape.Close()) return false;

  ScreenWriter all(setFolder + u"\\" + kAllSignals, model, u"Todas las señales");
  std::vector<int> used;
  for (size_t i = 0; i < model.inputs.size() && used.size() < 8; ++i)
    if (model.inputs[i].rate > 0) used.push_back(static_cast<int>(i));
  const int rowHeight = 600 / static_cast<int>(used.size());
  for (size_t row = 0; row < used.size(); ++row)
    all.Line(used[row], {20, 10 + static_cast<int>(row) * rowHeight, 960, rowHeight - 6}, row % 2 ? kRed : kBlue);
  return all.Close();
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
