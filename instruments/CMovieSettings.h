// The movie instrument's settings dialog: shows how each of its four
// actions is connected (which only the screen designer, lending its
// connections, changes here) and lets the user
// choose, per action, whether a true input gives the effect or the neutral
// picture, and the effects' transition times.
#pragma once

#include <array>

#include "datafiles/CNumEdit.h"
#include "instruments/CMovieInstrument.h"
#include "mfc/CDialog.h"

class ActionConnections;

class CMovieSettings : public CDialog {
 public:
  enum { IDD = 7047 };
  // The items of one action's panel.
  struct ActionItems {
    int group, connection, none, channel, output, combo, name, trueGroup, effect, neutral, timeLabel, time;
    int groupText, effectText, neutralText;
  };
  static const ActionItems kActionItems[MovieActions::kActions];
  enum : int { kIdLabel = 8485, kInhibitor = 8200, kInhibitorLabel = 8228 };

  CMovieSettings(CMovieInstrument* owner, const MovieActions& actions, ActionConnections* connections = nullptr);

  MovieActions m_actions;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void ShowAction(int action);
  // The designer's handler of an action's three connection buttons: the
  // new source, a channel chosen for a Boolean data channel (none chosen:
  // no source).
  void OnActionSourceChanged(int action);
  void OnSourceSelected(int action);
  // The action's transition time as typed, read with the user's locale.
  double TypedTime(int action) const;

  // The transition-time edits, by action (the first action has none).
  std::array<CNumEdit, MovieActions::kActions> m_times;
  int m_controlId;
  ActionConnections* m_connections;
  // The sources as the dialog last showed them.
  std::array<int, MovieActions::kActions> m_shownSources{};
};
