// A target description of the data root's "\Externals\" folder: the
// application a connection instrument feeds, its actions and the further
// keys the session reads. The main program and the screen designer read it
// the same way: the suite's check first (which tells the user about a file
// that cannot be used), then the text in either of the suite's text forms.
// The file is never written here.
#pragma once

#include <vector>

#include "mfc/CString.h"
#include "xml/XmlDocument.h"

class ConnectionTargetFile {
 public:
  static constexpr int kMostActions = 64;
  // The transfer modes an action can fix.
  static constexpr int kHighestMode = 3;

  struct Action {
    int id = 0;
    CString description;
    int mode = 0;
    // The file names this action's mode ("TransferMode").
    bool fixesMode = false;
  };

  // "<data root>\Externals\<name>"; empty for a name that is not bare
  // (screen content names the file: it may only name one of that folder).
  static CString PathOf(const CString& fileName);
  // A whole token read as a decimal number; false for anything else.
  static bool ReadNumber(const CString& token, int& value);

  // False when the name is not bare, the file does not pass the check or
  // cannot be parsed.
  bool Load(const CString& fileName);
  bool IsLoaded() const { return static_cast<bool>(m_document.Root()); }
  // The text of a top-level element, empty when there is none.
  CString Key(const CString& key) const;
  // The top-level "Action" elements in file order: one whose ID is not a
  // number from 0 to 63 is skipped, as is every one after the 64th taken.
  std::vector<Action> Actions() const;
  // Some action names its mode: the application fixes every mode.
  static bool FixesModes(const std::vector<Action>& actions);

 private:
  xml::XmlDocument m_document;
};
