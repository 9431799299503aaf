// Z-score state: the z-score library and the session this channel started
// in it. Both outlive re-initialisation (the next start ends the session
// first); the object ends the session and releases the library when it
// goes.
#pragma once

#include "vcl/TPrivateData.h"
#include "vcl/ZScoreLibrary.h"

#include <array>

class TPrivateData11 : public TPrivateData {
 public:
  TPrivateData11() { TPrivateData11::Init(); }
  ~TPrivateData11() override { EndSession(); }
  void Init() override {
    TPrivateData::Init();
    ready = false;
    heldSamples.fill(0.0f);
  }

  void EndSession() {
    if (session >= 1) {
      if (const vcl::ZScoreFinal final = module.Final(sessionTwoChannels)) final(session);
    }
    session = 0;
  }

  vcl::ZScoreModule module;
  int32_t session = 0;
  bool sessionTwoChannels = true;  // the family the session was started in
  vcl::ZScoreCompute compute = nullptr;
  // This channel's last session start succeeded: a channel whose start
  // failed must not call the entry it never found, and must not silence
  // the others.
  bool ready;
  // The last valid sample of each channel, which a held sample repeats.
  std::array<float, 4> heldSamples;
};
