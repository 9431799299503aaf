// Whether another script can take the place of the current one for a
// session that already ran with it: the same encoder protocol and hardware
// (encoders, status words, fitting sensors), the same protocol-generator
// (algorithm 64) settings, and the same activities, steps and phases with
// the same timings. The reference is read once and kept open while the
// script selection dialog offers candidates; as it does not change, each
// channel set's hardware is tested once, however many candidates use it.
// Verdicts are kept for later dialogs while their files stay the same
// (scripts/KeptCompatibility.h). When the reference can be, current
// candidates and channel sets are read straight from their files
// (db/SqliteFileReader.h), not opened as databases; the database layer
// reads whatever the reader refuses, with the same verdicts and messages.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/Algorithm64Channels.h"
#include "db/CADODatabase.h"
#include "mfc/CString.h"
#include "scripts/KeptCompatibility.h"
#include "scripts/StoredScriptTables.h"

struct HWND__;
using HWND = HWND__*;
class CRecProtocol;
class CRecActivity;
class CRecStep;
class CRecPrompt;
class CRecChannelSetInfo;

class CScriptCompatibility {
 public:
  // Sensor type of the current channel set that accepts any sensor.
  static constexpr int kAnySensor = 254;

  explicit CScriptCompatibility(HWND owner);
  ~CScriptCompatibility();
  CScriptCompatibility(const CScriptCompatibility&) = delete;
  CScriptCompatibility& operator=(const CScriptCompatibility&) = delete;

  // Reads the current channel set's sensor layout and algorithm-64 channels
  // and opens the current script's tables; false after a message (text 963
  // without sensor layout, 189 for an unopenable script, 583 for an empty
  // Protocol, Activity or Step table, the outdated-file report).
  bool Prepare();

  // True when the candidate (a file name in the data root's Scripts folder)
  // passes every check. The description of the candidate's channel set is
  // given back once its information row has been read, also when a later
  // check fails.
  bool IsScriptCompatible(const CString& candidate, CString* channelSetDescription);
  // The same for a candidate whose information block the caller has read
  // already: the channel set it names and that set's encoder protocol. A
  // candidate whose set does not fit is turned away before its file is
  // opened.
  bool IsScriptCompatible(const CString& candidate, const CString& channelSet, uint8_t channelSetProtocol,
                          CString* channelSetDescription);

  uint8_t EncoderProtocol() const { return m_nEncoderProtocol; }
  // The current script's Protocol row, once Prepare has succeeded.
  const CRecProtocol& ReferenceProtocol() const { return *m_protocol; }

 private:
  // A channel set as the reference sees it: whether its information row
  // could be read, its description, and whether its hardware fits.
  // Also the file as it was read, and whether its test told something.
  struct ChannelSetVerdict {
    bool readable = false;
    CString description;
    bool fits = false;
    compatibility::FileContent content;
    bool reported = false;
  };
  // stored: the candidate's tables when they were read straight from the file.
  bool TestCandidate(const CString& candidate, const CString& channelSet, const StoredScriptTables* stored,
                     bool& described, CString& description);
  // The test from the candidate's Protocol row on, however it was read.
  template <class Structure>
  bool ProtocolRowFits(const CString& channelSetName, int16_t activities, float duration, bool& described,
                       CString& description, Structure&& structureFits);
  bool SetsUnchanged(const compatibility::KeptVerdict& kept);
  // As the dialog first read the file; `read` is taken when it has not yet.
  const compatibility::FileContent& SetContentOf(const CString& path,
                                                 const compatibility::FileContent* read = nullptr);
  // Marks the verdict under test as one that told the user something.
  bool Report() {
    m_bReported = true;
    return false;
  }
  const ChannelSetVerdict& ChannelSetVerdictOf(const CString& channelSetName);
  ChannelSetVerdict TestChannelSet(const CString& channelSetName);
  ChannelSetVerdict ReadChannelSet(const CString& path, const CString& channelSetName);
  // The verdict from the set's tables read straight from the file; none
  // when the reader refuses them.
  std::optional<ChannelSetVerdict> ReadStoredChannelSet(const CString& path);
  bool HardwareFits(CADODatabase& channelSet, const CRecChannelSetInfo& info, CRecVirtChanSett& settings);
  template <class Algorithm64Fits, class SensorsFitOf>
  bool HardwareFitsWith(int encoders, int protocol, const int16_t (&statusWords)[4], Algorithm64Fits&& algorithm64Fits,
                        SensorsFitOf&& sensorsFit);
  bool SensorsFit(CADODatabase& channelSet, int encoder);
  // sensorOf(channel): the sensor type the set gives the channel, if any.
  template <class SensorOf>
  bool SensorsFitWith(int encoder, SensorOf&& sensorOf);
  bool StructureFits(CADODatabase& candidate, const CString& candidateName);
  bool StoredStructureFits(const StoredScriptTables& candidate, const CString& candidateName);
  bool ReportMissingRow(const CString& candidateName);

  HWND m_hOwner;
  uint8_t m_nEncoderProtocol = 255;
  int32_t m_nSensorTypes[40];
  int32_t m_nStatusWords[4] = {};
  int32_t m_nEncoders = 0;
  TAlgorithm64ChannelList m_algorithm64{};
  CADODatabase m_reference;
  std::unique_ptr<CRecProtocol> m_protocol;
  std::unique_ptr<CRecActivity> m_activities;
  std::unique_ptr<CRecStep> m_steps;
  std::unique_ptr<CRecPrompt> m_prompts;
  // The same tables read straight from the reference's file, when the
  // reader took it: then candidates and sets are read that way too.
  bool m_bStoredReference = false;
  StoredScriptTables m_storedReference;
  // Keyed by the set's name in upper case: file names ignore case.
  std::map<CString, ChannelSetVerdict> m_channelSets;
  // By path in upper case, each read once while the dialog lives.
  std::map<CString, compatibility::FileContent> m_setContents;
  // What the reference brings to every verdict (see Prepare).
  std::string m_referenceKey;
  // Of the verdict under test: whether it told something, and the channel
  // set files it read.
  bool m_bReported = false;
  std::vector<std::pair<CString, compatibility::FileContent>> m_setsRead;
};
