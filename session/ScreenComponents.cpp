/*
 * Asks CCheckScreenComponents about one screen after another and merges the answers into one
 * result.
 */
#include "session/ScreenComponents.h"

#include "datafiles/CCheckScreenComponents.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/TextNumbers.h"

bool GatherScreenComponents(HWND owner, const std::vector<CString>& screens, ScreenComponents& found) {
  int firstMovieKind = 0;
  for (const CString& name : screens) {
    int movies = 0, kind = 0;
    bool audioCd = false, dvd = false, stimulus = false, stimulusAudio = false, dvdZoom = false, video = false;
    if (!CCheckScreenComponents().Check(owner, name, movies, kind, audioCd, dvd, stimulus, stimulusAudio, dvdZoom,
                                        video, true))
      return false;
    // Flags are only ever raised, never reset, so the caller passes in a fresh ScreenComponents.
    found.audioCd |= audioCd;
    found.dvd |= dvd;
    found.dvdZoom |= dvdZoom;
    found.stimulusAudio |= stimulusAudio;
    found.videoStream |= video;
    if (stimulus) {
      if (found.stimulus) {
        ShowWarningMessageId(owner, kTextOneStimulusScreen);
        return false;
      }
      found.stimulus = true;
    }
    if (movies <= 0) continue;
    if (found.cameras == 0) {
      found.cameras = movies;
      firstMovieKind = kind;
    } else if (found.cameras == 1 && kind != firstMovieKind) {
      found.cameras = 2;
      firstMovieKind = 0;
    }
  }
  return true;
}
