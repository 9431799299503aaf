// The connection instrument (type 30): streams the blocks, scales and
// thresholds of up to 64 instruments of its screen (its targets) to outside
// programs through the link's connection server, with the session's client
// id, mode and state. It shows only a picture of its connection state (off,
// waiting for clients, clients connected). The targets forward each block
// they show to it; once per delivery tick it sends every target's newest
// block, resampled to 128 values per second of block length.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "datafiles/CPictureCtrlEx.h"
#include "instruments/CInstrument.h"

class CMenu;

class CConnectionInstrument : public CInstrument, public OutputForwarder {
 public:
  static constexpr int kType = 30;
  static constexpr UINT kTemplateId = 7028;
  static constexpr int kPictureId = 8075;
  static constexpr int kEntryCount = 64;
  static constexpr int kSendRate = 128;  // values per second of block length
  static constexpr int kDefaultPort = 1000;
  // Connection type flags.
  enum Direction : int { kSend = 1, kReceive = 2, kStartTarget = 4 };
  // What an entry sends of its target.
  enum Kind : int { kFullValues = 1, kPercentage = 2, kBoolean = 3 };
  // The connection states the picture shows.
  enum State : int { kStateOn = 1, kStateOff = 2, kStateWaiting = 3 };
  // Session packets and the values of the session state packet.
  enum PacketType : int { kValues = 3, kThreshold1 = 4, kThreshold2 = 5, kClientId = 6, kScaleMinimum = 7,
                          kScaleMaximum = 8, kSessionState = 13, kSessionMode = 14 };
  enum SessionState : int { kRunning = 1, kPaused = 2, kStopped = 3, kFrozen = 4 };
  enum Command : int { kListen = 8098, kCloseConnection = 8099, kRunTarget = 8100, kShowClients = 8067,
                       kShowTargets = 8055, kHide = 8066 };

  struct Entry {
    CInstrument* instrument = nullptr;
    int controlId = 0;  // 0: the entry is unused
    int kind = 0;
  };
  using Entries = std::array<Entry, kEntryCount>;

  explicit CConnectionInstrument(CScreen* host);
  ~CConnectionInstrument() override;

  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  void StartDisplay() override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override;
  void RefreshFromSettings() override {}
  int GetInstrumentType() override { return kType; }
  bool IsNonVisual() override { return true; }
  bool GetDataInput(int index, InputDescriptor& input) override;
  void QueueOutputBlock(CInstrument* source, const float* values, const BlockHeader& header, int count) override;

  // Reads the target list text "<< index id kind ... >>" into entries.
  // Reading ends at the closing marker, at the end of the text, at a token
  // that is not a number and at an index outside 0..63, keeping the entries
  // read before.
  static void ParseInputInstruments(const CString& text, Entries& entries);
  // Resamples count values to n: invalid values first take the last valid
  // value before them (seed for the first ones); then every k-th value
  // (shrinking), a copy, or each value repeated n / count times with the
  // places left over at the end filled with the last value (stretching).
  static void ResampleBlock(std::vector<float>& values, int n, float seed);

  // The text of a top-level element of the target file, empty when the file
  // fails its check or has no such element.
  CString ReadTargetXmlKey(const CString& key) const;
  // The server's port from the target file: 1000 when missing or below 1.
  int TargetPort() const;
  void ResolveTargets();
  void ListenToCalls();
  void CloseConnection();
  // While the screen designer is started the server stops, keeping the
  // targets and the outside program; afterwards it listens again on the
  // same port. False when the port takes the link no more.
  void SuspendLink();
  bool ReestablishLink();
  void SendTick();
  void SendScaleAndThresholds();
  void SetConnectionState(int state);
  void OnTick();

  // The target application: the program the target file names (or the one
  // named after the target file), which must lie in the target folder or
  // the application folder; started without a shell, and asked to end as
  // its user would close it.
  void RunTargetApplication();
  void CloseTargetApplication();
  // The program to start and its working folder; false (nothing to start)
  // when the target file names a program outside the two folders.
  bool TargetProgram(CString& program, CString& folder) const;
  // Warns when the animation player that runs shows another movie than
  // the target file names.
  void CheckPlayerMovie();
  // The description of an entry in the target file, empty when it has none.
  CString GetActionDescription(int index) const;
  // The texts of the two listing commands: the connected computers, and
  // each used entry with its action, kind and target.
  CString ConnectedClientsText() const;
  CString ConnectedTargetsText();
  HMENU BuildContextMenu(CMenu& menu);
  const CPictureCtrlEx* StatePicture() const { return m_picture.get(); }
  bool TargetRunning() const { return m_process != nullptr; }
  DWORD TargetProcessId() const { return m_processId; }

  Entries m_entries{};
  // The values last sent per entry; -1 = nothing sent yet.
  std::array<double, kEntryCount> m_sentThreshold1{}, m_sentThreshold2{}, m_sentMinimum{}, m_sentMaximum{};
  CString m_targetApplication;
  int m_connectionType = kSend;
  int m_connectionState = 0;
  bool m_pauseReported = false;

 protected:
  // What the screen designer's half of the class reuses.
  CString TargetFilePath() const;
  void DoDataExchange(CDataExchange*) override {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct QueuedBlock {
    std::vector<float> values;
    int controlId = 0;
    std::uint32_t rate = 0;
  };
  static void OnClock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  void ForgetSentValues();
  void SendSessionPackets();
  static void SendInteger(int type, std::int32_t value);
  int SessionStateNow() const;
  void SendEntryBlock(int index, const Entry& entry, const ThresholdInfo& info);
  // Sends value as one float of type for entry index when it differs from
  // the one last sent, remembering it when the send succeeds.
  static void SendChanged(int index, int type, double value, double& sent);
  void FitPicture();
  void OnContextMenu(CPoint point);

  std::list<QueuedBlock> m_queue;
  HANDLE m_process = nullptr;
  HANDLE m_thread = nullptr;
  DWORD m_processId = 0;
  // The arguments the running target was started with.
  CString m_startedArguments;
  std::unique_ptr<CPictureCtrlEx> m_picture;
  static constexpr UINT_PTR kStateTimer = 1;
};
