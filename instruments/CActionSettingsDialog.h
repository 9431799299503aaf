// The settings dialog of the instruments whose six boolean inputs act on a
// player (the video stream and DVD instruments): it shows how each input is
// connected (which only the screen designer, lending its connections,
// changes here) and lets the user choose, per connected input, which of its
// two actions a true input takes and its transition time or volume values.
// Each instrument's dialog gives its own template number, caption and item
// numbers.
#pragma once

#include <array>

#include "datafiles/CNumEdit.h"
#include "instruments/BooleanInputs.h"
#include "mfc/CDialog.h"

class ActionConnections;

// What the dialog edits, in input order: four inputs with a transition time,
// the volume and the play inputs.
struct ActionSettingsValues {
  static constexpr int kActions = 6;
  int controlId = 0;
  std::array<int, kActions> sources{};  // 0 none, 1 boolean channel, 2 instrument output
  std::array<CString, kActions> sourceNames;
  std::array<int, kActions> sourceIds{};
  // The second of the input's two choices under "true" is taken.
  std::array<bool, kActions> secondChoice{};
  // Seconds, of the timed inputs in input order (inputs 0, 1, 4 and 5).
  std::array<int, 4> transitionTimes{};
  int lowVolume = 0;
  int highVolume = 100;
  CString inhibitBy;

  // The inputs' connections and choices into the values, and back (the
  // dialog changes only the choices; the rest comes back as it went).
  void ReadInputs(const std::array<BooleanInput, kActions>& inputs);
  void WriteInputs(std::array<BooleanInput, kActions>& inputs) const;
};

class CActionSettingsDialog : public CDialog {
 public:
  // The items of one input's panel.
  struct ActionItems {
    int group, connection, none, channel, output, combo, name, trueGroup, firstChoice, secondChoice;
    int groupText, firstText, secondText;
  };
  // The transition-time edit and its label of an input (0 for the volume
  // and play inputs, which have none).
  struct TimedItems {
    int edit, label;
  };
  struct Layout {
    UINT templateId;
    int captionText;
    const ActionItems* items;  // kActions of them
    const TimedItems* times;   // kActions of them
    DWORD helpContext;         // the help file's topic; 0: F1 opens nothing
  };
  enum : int {
    kIdLabel = 8485,
    kLowVolume = 8271,
    kHighVolume = 8272,
    kLowVolumeLabel = 8296,
    kHighVolumeLabel = 8294,
    kInhibitor = 8200,
    kInhibitorLabel = 8228,
  };
  static constexpr int kVolumeAction = 2;
  static constexpr int kNumberEdits = 6;

  CActionSettingsDialog(const Layout& layout, CWnd* parent, const ActionSettingsValues& values,
                        ActionConnections* connections = nullptr);

  ActionSettingsValues m_values;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // An input's source has changed (the dialog's panel shows it already).
  virtual void OnSourceChanged(int /*action*/) {}
  const ActionItems& Items(int action) const { return m_layout.items[action]; }
  const TimedItems& Times(int action) const { return m_layout.times[action]; }
  // The connections may be changed.
  bool Editable() const { return m_connections != nullptr; }
  // An input's panel as its values give it.
  void ShowAction(int action);
  // Its "Boolean is TRUE" choices and values offered, its list of
  // instruments hidden.
  void OfferChoices(int action);
  // Its value edits, filled and enabled while connected, else emptied and
  // greyed.
  void ShowValues(int action, bool connected);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()

 private:
  static void RegisterTemplate(const Layout& layout);
  void SetTexts();
  // The designer's handlers of an input's three connection buttons and of
  // its list of sources.
  void OnConnectionNone(int action);
  void OnConnectionChannel(int action);
  void OnConnectionInstrument(int action);
  void OnSourceSelected(int action);
  // The items of the number edits, in their order.
  std::array<int, kNumberEdits> NumberEditIds() const;
  // The edit's number cut to a whole number.
  static int ReadNumber(const CNumEdit& edit);
  bool Refuse(int id, int text);

  const Layout& m_layout;
  ActionConnections* m_connections;
  // The four transition times in the values' order, then the low and the
  // high volume: they take only what can make a number.
  std::array<CNumEdit, kNumberEdits> m_numberEdits;
};
