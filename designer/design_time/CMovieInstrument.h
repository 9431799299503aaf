// The movie instrument on the canvas: the shared class with the
// design-time operations of the action instruments in front of it. A
// screen holds two movies at most, one per camera: a second one takes the
// other camera, and the tool bar offers no third. The designer clears an
// inhibit setting a loaded row still holds, since the movie has none.
#pragma once

#include "designer/design_time/DesignOffer.h"
#include "instruments/CMovieInstrument.h"

namespace design {

class CMovieInstrument : public ::CMovieInstrument {
 public:
  using ::CMovieInstrument::CMovieInstrument;
  static constexpr UINT kToolButton = 32841;
  static constexpr int kMostMovies = 2;

  int LoadFromDatabase(int controlId) override;
  int CreateAtDesignTime() override;
  bool ChooseInputs() override;
  bool DeleteAtDesignTime() override;
  void DeleteOwnRows(CADODatabase& screen) override;
  // The designer writes the whole row, and a new instrument gets one.
  bool SaveToDatabase() override;
  bool HasInputsConnected() override { return true; }
  bool IsIndependentOf(int controlId) override;
  void OnSourceRenamed(int controlId, const CString& name) override;
  // The add-movie button follows the canvas's count of movies.
  static void UpdateToolButton(CScreen& canvas);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  DesignOffer Offer() {
    DesignOffer offer;
    offer.withoutBackground = true;
    return offer;
  }
  // The row without its inhibit columns; true when it held one.
  bool ClearStoredInhibit(int controlId);
  // The camera the first other movie of the screen leaves free; the first
  // camera when there is none.
  int FreeCameraFlag();
  bool OnDesignCommand(UINT command);
};

}  // namespace design
