// The MIDI splitter (type 13): plays one MIDI file through the hidden
// Midiforge player during a live session and mutes and unmutes the file's
// parts by the output state of up to ten other instruments of the screen,
// so that the client hears more of the music the more inputs succeed.
#pragma once

#include <array>
#include <cstdint>

#include "instruments/CCQZMidiforge.h"
#include "instruments/CInstrument.h"

class CMenu;

class CSplitterInstrument : public CInstrument {
 public:
  static constexpr UINT kTemplateId = 7011;
  static constexpr int kType = 13;
  static constexpr int kPlayerId = 8015;
  static constexpr int kTextId = 8305;
  static constexpr int kPictureId = 8306;
  static constexpr int kInputs = 10;
  static constexpr int kPartsPerInput = 10;
  enum Command : int { kShowConnections = 8055, kHide = 8066, kMuteSound = 8589 };

  explicit CSplitterInstrument(CScreen* host);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int LoadFromDatabase(int controlId) override;
  void UpdateFromInputs() override;
  void StartDisplay() override;
  void StopDisplay() override;
  void PauseDisplay() override;
  void ResumeDisplay() override;
  int GetInstrumentType() override { return kType; }
  bool IsNonVisual() override { return true; }
  bool RegisterMediaFiles() override;
  bool GetDataInput(int index, InputDescriptor& input) override;

  // Reads every row of [SplitterInputs]: the parts each input owns. Rows
  // naming an input outside 1 to 10 or more than ten parts are refused.
  void LoadSplitterInputs();
  void OnMuteSound();
  // The file and, per input, the names of the parts it owns.
  void OnShowConnectedChannels();
  HMENU BuildContextMenu(CMenu& loaded);

  // The stored control ids of the inputs (0 none) and, from the first
  // start, the instruments found for them.
  std::array<int, kInputs> m_inputIds{};
  std::array<CInstrument*, kInputs> m_inputInstruments{};
  std::array<CString, kInputs> m_inputNames;
  bool m_loop = false;
  CString m_midiFileName;
  int m_trackCount = 0;
  bool m_fileOpened = false;
  std::array<std::array<std::int32_t, kPartsPerInput>, kInputs> m_voiceTable;
  std::array<std::int32_t, kInputs> m_voiceCounts{};
  std::array<bool, kInputs> m_inputMuted{};
  CCQZMidiforge m_player;
  bool m_fileLoaded = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static void SplitterDataCallback(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  CString MidiFilePath() const;
  bool OpenMidiFile();
  void ResolveInputs();
  void Mute(int part, bool muted);
  void UnmuteAllParts();
  void OnContextMenu(LPARAM position);
};
