// The program's channel set as a channel-set file (".chs") describes it,
// with the session settings of its virtual channels and the files of its
// session recording: "Session.dat" mapped whole into memory while a live
// session writes it or a replay reads it, and the continuation segments
// that take over when it is full.
#pragma once

#include "acquisition/CChannelSet.h"
#include "acquisition/SessionRecordingLayout.h"
#include "datafiles/SessionChannelSet.h"
#include "mfc/CString.h"

class CADODatabase;
class CRecVirtChanSett;

class CDBChannelSet : public CChannelSet, public ISessionChannelSet {
 public:
  CDBChannelSet() = default;
  ~CDBChannelSet() override;

  // ---- Connecting for a session ----
  // Loads the set from the channel-set file and makes it ready to run: the
  // client's age for Z-scores in a replay, the library's options, the unit
  // options, the inputs replaced by constants (at most kReplacedInputEntries,
  // ended by a channel of -1), the encoders' connection, the channels'
  // activation and their buffers at the block rate. False after a message;
  // the set is then left as far as it got and must be emptied.
  bool ConnectChannelSet(const CString& path, bool celsius, HWND owner,
                         const TReplacedInput* replacedInputs) override;

  // ---- Loading from a channel-set file ----
  // Encoders with their physical channels (ranges and criteria from the
  // unit database's sensors), the general constants and, unless skipVirtual
  // or the stored-session mode says otherwise, the virtual channels with
  // the settings of the working copy "SettingsTemp.dat". False after a
  // message when a file cannot be read or holds rows the set cannot take;
  // the set then keeps what it had made and must be emptied before a new
  // load.
  bool LoadChannels(const CString& path, bool skipVirtual);
  // The settings blocks, constants and bands of a session settings file.
  // The working copy may name channels the set lacks (skipped); any other
  // file must not. dropPendingSettings leaves the blocks unmarked and drops
  // waiting changes (a replay re-applies them itself).
  bool LoadChannelSettings(const CString& path, bool dropPendingSettings) override;
  // The general constants of the settings file reach the set, and the
  // Constant2 of every settings row whose channel takes a general constant
  // as second input is rewritten with that constant's value (the file is
  // the working copy; the channel set is the current one).
  bool SyncGeneralConstants(const CString& settingsPath, HWND owner);
  // ---- Settings and values while a session runs ----
  // Each answers false when the channel is missing or its work fails.
  // Above 500 a general constant's value, else a virtual channel's constant.
  bool SetChannelValue(int number, float value) override;
  // Queues the block (when given) as the channel's next settings; a block
  // for a channel without settings is refused.
  bool SetVirtChannelSettings(int number, const TVirtChannelSettings* block, bool setConstant, float constant);
  // The settings in force or waiting (no unit, no changed mark; bands as
  // far as the algorithm uses them); block is left alone without settings.
  bool GetVirtChannelSettings(int number, TVirtChannelSettings& block, int& algorithm);
  bool GetVirtChannelValue(int number, float& value);
  bool GetConstantValue(int number, float& value) override;
  // The channel's rate; 0 when it is not found (general constants too).
  int GetChannelRate(int number);
  // Of the virtual channel that feeds input 1 of number: its spectrum's
  // bins and their width; 0 when a channel is missing (inputs resolved).
  int GetSpectrumBins(int number, double& binWidth);
  // The input option of the virtual channel feeding input 1 or 2, read
  // through index 1; false otherwise (inputs resolved).
  bool GetInputSettingsFlag(int number, int input, int index, uint8_t& flag);
  // The seed the computation library keeps for evoked-potential generator index.
  int GetEPGeneratorSeed(int index);

  bool IsLoaded() const { return loaded != 0; }
  uint8_t HasOutputType4() const { return hasOutputType4; }
  uint8_t HasHeartRespirationChannel() const { return hasHeartRespiration; }
  uint8_t HasReactionTimeChannel() const { return hasReactionTime; }
  // A stored session shown through the devices' playback: no virtual
  // channels are loaded and the session time is the fixed time.
  void SetStoredSessionMode(bool on) { skipVirtualChannels = fixedTimeMode = on ? 1 : 0; }

  // 0 created and mapped, 1 a file is mapped already, 2 the file, 3 the
  // mapping, 4 the view could not be made (systemError and systemMessage
  // then tell why).
  int CreateSessionDataFile(int& systemError, CString& systemMessage, LPCTSTR path);
  bool CreateDataFile(LPCTSTR path, uint64_t size);
  // Maps an existing recording read-only; callers test IsMapped afterwards.
  void OpenDataFile(const CString& path) override;
  // True when nothing had to be reported. truncate cuts the file to the
  // recorded length; reportEmpty reports a recording that never started.
  bool CloseDataFile(bool truncate, bool reportEmpty) override;
  int StartNextSegment() override;
  bool IsMapped() const { return mappedView != nullptr; }
  bool HasMappedRecording() override { return IsMapped(); }

  // ---- Downloads of sessions recorded away from the computer ----
  // Both run on a set made for the purpose (live mode, loaded without its
  // virtual channels) and use its encoder number encoderNumber (1 the
  // first).
  // Plays the card's session file through the device bridge and acquires
  // it block by block into a new recording at recordingPath, sized
  // beforehand from the encoder protocol's input rates. A session that ends
  // early is kept when acceptIncomplete is 1, or when the user agrees (which
  // sets it); duration then becomes the seconds recorded. The recording is
  // closed whatever the outcome.
  bool DownloadCardSession(int encoderNumber, const CString& sourceFile, const CString& recordingPath,
                           double& duration, uint8_t& acceptIncomplete, HWND owner);
  // The bytes per second of the current channel-set file's physical
  // channels at the current protocol's input rates, their count and the
  // largest rate; false after a message.
  bool ComputeRecordingRates(uint32_t& bytesPerSecond, int& channelCount, int& maxRate, HWND owner);
  // The wearable recorder's session file exported by the device bridge
  // into recordingPath, followed by a progress box.
  bool DownloadWearableSession(int encoderNumber, const CString& sourceFile, const CString& recordingPath,
                               HWND owner);
  // The export's progress: moves the bar of the progress box (its
  // window) given as progressBox, when there is one.
  static void ReportDownloadProgress(int32_t position, void* progressBox);

  // ---- The rest of what the session helpers ask of the set ----
  using CChannelSet::FindVirtChannel;
  bool FindVirtChannel(int number, TVirtChannelView& view) override;
  bool FindPhysChannelHandle(int number, int32_t& deviceHandle) override;
  bool StoreVirtChannelSettings(int number, const TVirtChannelSettings& block) override {
    return CChannelSet::StoreVirtChannelSettings(number, block);
  }
  void SetProcessingMode(int32_t newMode) override { CChannelSet::SetProcessingMode(newMode); }
  void RemoveAll(bool closeDevices) override { CChannelSet::RemoveAll(closeDevices); }

  // Size of new recording files; tests make it small to see segments roll over.
  uint64_t segmentFileSize = acq::kSessionFileSize;

 private:
  int MapNewFile(LPCTSTR path, uint64_t size, int& systemError);
  bool LoadPhysicalChannels(CADODatabase& channelSet, const CString& path);
  bool LoadConstants(CADODatabase& channelSet, const CString& path);
  bool TakeBlockRate();
  bool LoadVirtualChannels(CADODatabase& channelSet, const CString& path);
  bool AddVirtualRow(const CRecVirtChanSett& row, bool hasSettings);
  void NoteContent(int algorithm, int outputType);
  void ReapplyRecordedChanges();
  void TakeReplacedInputs(const TReplacedInput* replacedInputs);
  bool StartDownload(CEncoderDevice& encoder, const CString& sourceFile);
  enum class DownloadEnd { kReached, kEnded, kFailed };
  DownloadEnd CopyPlayedBlocks(CEncoderDevice& encoder, uint64_t expectedEnd, HWND progressBox);

  uint8_t loaded = 0;
  uint8_t hasOutputType4 = 0;
  uint8_t hasHeartRespiration = 0;
  uint8_t hasReactionTime = 0;
  uint8_t skipVirtualChannels = 0;

  uint8_t* mappedView = nullptr;
  HANDLE file = INVALID_HANDLE_VALUE;
  HANDLE mapping = nullptr;
};
