// The channel data export (mode 0) of an hour's recording at 2048 samples a
// second, 8 and 40 channels thinned to 256 rows a second: the whole run
// through the export dialog (replay through the channel set, resampling,
// formatting, writing) set against the hour it covers, which has no bare
// side; and the writing alone: the rows of that run, as UTF-16 texts,
// through the export writer and through its bare floor in turns, both
// encoding each row to UTF-8 with CR LF line ends as they write it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BareTextExport.h"
#include "BenchDatabases.h"
#include "SideBySide.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/CEncoderDevice.h"
#include "acquisition/CPhysChannel.h"
#include "acquisition/SessionRecordingLayout.h"
#include "datafiles/CSaveFileDialog.h"
#include "datafiles/DataFileStamping.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/Folders.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "export/CExportData.h"
#include "mfc/CListCtrl.h"
#include "win32/Path.h"
#include "win32/Responder.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRate = 2048;
constexpr uint32_t kBlockRate = 16;
constexpr uint32_t kSeconds = 3600;
constexpr int kSensorType = 9;  // a sensor the export asks no RMS question for

// A data root with one client, one session and its recording of an hour:
// channel c carries a ramp of its own.
class HourSession {
 public:
  explicit HourSession(int channels) : channels_(channels) {
    std::string pattern = (fs::temp_directory_path() / "data-export-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    ::setenv("AURELON_COMMON_APPDATA", base_.c_str(), 1);
    TCHAR root[MAX_PATH] = {};
    GetCommonDataFolder(MAX_PATH, root);
    g_strDataRoot = root;
    g_strAppFolder = SuitePath(AURELON_PROGRAM_DIR);
    root_ = fs::path(win32::NativePath(std::u16string(root)));
    session_ = root_ / "Clients" / "1" / "Sess0001";
    fs::create_directories(session_);
    fs::create_directories(root_ / "Channels");
    fs::create_directories(root_ / "Exports");
    ready_ = MakeChannelSet() && MakeSettings() && OpenClients() && WriteRecording();
    g_nCurrentClientID = 1;
    g_nCurrentSessionID = 1;
    g_bExportHeader = false;
    g_chListSeparator = _T(',');
    g_chDecimalSeparator = _T('.');
    g_nExportCodePage = 65001;
    Program().m_strCurrentChannelSetFile = _T("Bench.chs");
  }
  ~HourSession() {
    Program().m_dbClients.Close();
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }
  bool Ready() const { return ready_; }
  fs::path Output() const { return root_ / "Exports" / "hour.txt"; }
  CString Recording() const { return SuitePath(session_ / "session.dat"); }

  // The recording bound to a channel set as the browser binds it.
  bool Bind(CDBChannelSet& set) const {
    auto encoder = std::make_unique<CEncoderDevice>(1, &set);
    for (int c = 1; c <= channels_; ++c) {
      auto channel = std::make_unique<CPhysChannel>(uint32_t(c), kSensorType, u"input", 0);
      channel->rate = kRate;
      if (!encoder->AddChannel(channel, SensorInfo{})) return false;
    }
    if (!set.SetEncoder(0, std::move(encoder))) return false;
    set.OpenDataFile(Recording());
    if (!set.ParseRecordingHeader()) return false;
    set.SetProcessingMode(acq::kModeStored);
    return set.ConnectEncoders(false) && set.SetDeliveryRate(set.blockRate);
  }

 private:
  bool MakeChannelSet() {
    const fs::path path = root_ / "Channels" / "Bench.chs";
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "ChannelSets.emp", path);
    const CString name = SuitePath(path);
    {
      CADODatabase set;
      if (!set.Open(name)) return false;
      AddRow<CRecChannelSetInfo>(set, [](CRecChannelSetInfo& r) {
        r.Description = _T("Bench");
        r.NumberOfEncoders = 1;
      }, true);
      for (int c = 1; c <= channels_; ++c)
        AddRow<CRecPhysChan>(set, [c](CRecPhysChan& r) {
          r.PChannelNumber = short(c);
          r.EncoderNumber = 1;
          r.SensorType = kSensorType;
          r.Description = _T("input");
        });
    }
    TChannelSetFileInfo info;
    info.Description = _T("Bench");
    info.NumberOfEncoders = 1;
    return WriteChannelSetTrailer(info, name, true);
  }
  bool MakeSettings() {
    const fs::path path = session_ / "Settings.dat";
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Settings.emp", path);
    return WriteSessionFileTrailer(SuitePath(path), false, true);
  }
  bool OpenClients() {
    const fs::path path = root_ / "csdb.qzr";
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / "Main.emp", path);
    if (!Program().m_dbClients.Open(SuitePath(path))) return false;
    AddRow<CRecClients>(Program().m_dbClients, [](CRecClients& r) {
      r.ClientID = 1;
      r.LastName = _T("Bench");
    }, false);
    AddRow<CRecSettings>(Program().m_dbClients, [this](CRecSettings& r) { r.ExportPath = SuitePath(root_ / "Exports"); });
    return true;
  }
  // The recording's layout written directly: header, then block after
  // block every channel's samples of the block.
  bool WriteRecording() const {
    std::ofstream out(session_ / "session.dat", std::ios::binary);
    auto put = [&](int32_t value) { out.write(reinterpret_cast<const char*>(&value), 4); };
    put(1);
    put(channels_);
    for (int c = 1; c <= channels_; ++c) {
      const acq::RecordedChannel record{c, int32_t(kRate), 0, kSensorType, 0};
      out.write(reinterpret_cast<const char*>(&record), sizeof record);
    }
    put(int32_t(kRate) * channels_);
    put(int32_t(kBlockRate));
    std::vector<float> block(size_t(kRate / kBlockRate) * size_t(channels_));
    for (uint32_t b = 0; b < kSeconds * kBlockRate; ++b) {
      for (size_t i = 0; i < block.size(); ++i) block[i] = float((b * 7 + i) % 1000) * 0.25f;
      out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * sizeof(float)));
    }
    return bool(out);
  }

  int channels_;
  fs::path base_, root_, session_;
  bool ready_ = false;
};

// One export of the whole hour through the dialog: every channel chosen at
// 256 rows a second, OK, the file named, the size question answered.
bool ExportHour(const HourSession& hour, CDBChannelSet& set) {
  win32::ScriptedResponder responder;
  responder.OnCommonDialog(u"Save As", [&](HWND) -> win32::ModalAnswer {
    CSaveFileDialog::Active()->SetTypedFileName(SuitePath(hour.Output()));
    return IDOK;
  });
  // The size question is answered yes; any other box means the export
  // failed, and the dialog is cancelled.
  HWND shown = nullptr;
  responder.OnMessageBox(u"", [&]() -> INT_PTR {
    if ((responder.Requests().back().type & MB_TYPEMASK) == MB_YESNO) return IDYES;
    ::PostMessage(shown, WM_COMMAND, IDCANCEL, 0);
    return IDOK;
  });
  responder.OnDialog(CExportData::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    shown = dialog;
    CListCtrl list;
    list.m_hWnd = ::GetDlgItem(dialog, CExportData::kChannelList);
    for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    list.Detach();
    ::SendMessage(::GetDlgItem(dialog, CExportData::kRate256), BM_CLICK, 0, 0);
    ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    return std::nullopt;
  });
  CExportData dialog(true, CExportData::kModeChannelData, true, &set, nullptr);
  dialog.m_dSessionDuration = kSeconds;
  return dialog.DoModal() == IDOK;
}

void BM_ChannelDataExportOfAnHour(benchmark::State& state) {
  const int channels = int(state.range(0));
  HourSession hour(channels);
  if (!hour.Ready()) return state.SkipWithError("the session could not be laid out");
  CDBChannelSet set;
  if (!hour.Bind(set)) return state.SkipWithError("the recording could not be bound");
  for (auto _ : state) {
    if (!ExportHour(hour, set)) return state.SkipWithError("the export did not complete");
    state.PauseTiming();
    fs::remove(hour.Output());
    state.ResumeTiming();
  }
  set.CloseDataFile(false, false);
  // Seconds of recording exported per second of run: above 1 the export is
  // faster than the hour it covers.
  state.counters["x_realtime"] =
      benchmark::Counter(double(state.iterations()) * kSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChannelDataExportOfAnHour)->Arg(8)->Arg(40)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The rows an hour gives at 256 a second, formatted as the export formats
// its cells.
std::vector<CString> HourRows(int channels, int rows) {
  std::vector<CString> texts;
  texts.reserve(size_t(rows));
  for (int m = 0; m < rows; ++m) {
    CString text;
    for (int c = 0; c < channels; ++c) {
      CString cell;
      cell.Format(_T("%.3f"), double(float((m * 7 + c) % 1000) * 0.25f));
      text += cell;
      text += c + 1 < channels ? _T(",") : _T("\n");
    }
    texts.push_back(text);
  }
  return texts;
}

constexpr int kRowsPerHour = 256 * int(kSeconds);

// The rows written through the export writer and by its bare floor
// (BareTextExport.h) in turns, each side encoding every row, byte order
// mark first.
void BM_WriterRowsOfAnHour(benchmark::State& state) {
  const auto rows = HourRows(int(state.range(0)), kRowsPerHour);
  const fs::path path = fs::temp_directory_path() / "data-export-writer.txt";
  const fs::path barePath = fs::temp_directory_path() / "data-export-bare.txt";
  g_nExportCodePage = 65001;
  bool opened = true;
  side_by_side::Compare(
      state, [] {},
      [&] {
        ExportFileCloser closer;
        opened = opened && OpenExportFile(nullptr, SuitePath(path));
        WriteExportByteOrderMark();
        for (const CString& row : rows) WriteExportText(row);
      },
      [&] {
        BareExportFile file(barePath);
        file.Write(u"\uFEFF");
        for (const CString& row : rows) file.Write(std::u16string_view(row.GetString(), size_t(row.GetLength())));
      });
  if (!opened || fs::file_size(path) != fs::file_size(barePath)) state.SkipWithError("the writer wrote other bytes");
  state.counters["MB"] = double(fs::file_size(path)) / 1e6;
  fs::remove(path);
  fs::remove(barePath);
}
BENCHMARK(BM_WriterRowsOfAnHour)->Arg(8)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
