// The rules both save dialogs apply to a typed file name: characters that
// cannot stand in a file name here, the forced extension and the length.
#pragma once

#include <vector>

#include "mfc/CString.h"
#include "win32/UserTypes.h"

struct SaveNameRule {
  LPCTSTR extension;  // ".scr", ".tlt"
  int maxLength;      // with the extension
  // The part before a typed "." loses its trailing blanks.
  bool trimBeforeDot;
};

struct SaveNameCheck {
  int refusalText = 0;  // 0: accepted
  int refusalLength = 0;  // the limit text 161 is formatted with
  CString name;
  // A typed extension was replaced by another name: the user is told.
  bool renamed = false;
};

// A name containing one of these is refused (text 406): folder separators
// of both kinds, the drive colon, wildcards, quotes, redirections and the
// percent sign.
bool HasForbiddenFileNameCharacter(const CString& name);

SaveNameCheck CheckSaveName(const CString& typed, const SaveNameRule& rule);

// The names of the files of a folder matching the pattern ("*.scr").
std::vector<CString> ListFolderFiles(const CString& folder, LPCTSTR pattern);

// Asks text 129 for every listed name equal to the name ignoring case;
// false when one is answered No.
bool ConfirmOverwrite(HWND owner, const std::vector<CString>& listed, const CString& name);

// The OK of a save dialog: the typed name checked by the rule (a refusal
// told), a replaced extension told with `savedAsText`, the name put back
// into the dialog's field and every overwrite confirmed. True when the
// dialog may end with the name, which `fileName` then holds.
bool AcceptSaveName(HWND dialog, int fieldId, CString& fileName, const SaveNameRule& rule, int savedAsText,
                    const std::vector<CString>& listed);
