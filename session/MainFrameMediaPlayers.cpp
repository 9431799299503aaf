// The script's media players in the session window: the session's DVD
// player and the shown screen's video-stream instruments pause when an
// activity ends (behind their place mats when asked to hide), play on when
// the next phase shows the same screen, and stop when the script ends. The
// movie instruments show the cameras, which the camera operations drive.
#include "instruments/CVideoStreamInstrument.h"
#include "session/CMainFrame.h"
#include "session/CameraRecording.h"
#include "session/SessionDvdPlayer.h"

std::vector<CInstrument*> CMainFrame::VideoStreamInstruments() {
  std::vector<CInstrument*> players;
  for (CInstrument* instrument : Instruments())
    if (instrument->GetInstrumentType() == CVideoStreamInstrument::kType) players.push_back(instrument);
  return players;
}

void CMainFrame::PauseMediaWindow(bool hide) {
  if (dvd::HasDvdPlayer()) dvd::PauseDvd(hide, this);
  for (CInstrument* player : VideoStreamInstruments()) {
    // A hidden stream keeps its place in its bookmark and shows its mat.
    if (hide)
      player->StopDisplay();
    else
      player->PauseDisplay();
  }
}

void CMainFrame::RestartMediaPlayers() {
  if (dvd::HasDvdPlayer()) dvd::PlayDvd();
  for (CInstrument* player : VideoStreamInstruments()) {
    player->ResumeDisplay();
    player->StartDisplay();
  }
}

void CMainFrame::CloseMediaPlayers() {
  if (dvd::HasDvdPlayer()) dvd::StopDvd();
  for (CInstrument* player : VideoStreamInstruments()) player->StopDisplay();
}

// A replay or review at a new time: the recorded videos stand there, and
// play from there when asked.
void CMainFrame::SetVideoPosition(double time, bool play) {
  if (InLiveSession()) return;
  cameras::SeekAllCameras(time);
  if (play) cameras::ResumeCameras();
}
