// What the copies of content items into a package folder share: the check of
// names read from content files, the messages, and the copy steps.
//
// Names that a content file holds (component files, voice prompts, screens,
// channel sets, pictures) are joined into paths below the data root and
// below the destination root. A name that holds a path separator, or is "."
// or "..", would lead out of those folders; it is refused with the
// copy-error report, like a file that cannot be copied.
#pragma once

#include "mfc/CString.h"

namespace contentcopy {

// A bare file or folder name: no separator, not "." or "..".
bool IsPlainName(const CString& name);
// True (after the copy-error report naming it) when the name is no plain name.
bool RefuseUnsafeName(const CString& name);

// Text 3335 followed by the path, as a warning without owner.
void ShowMissingFile(const CString& path);
// Text 3338: an information table without exactly one row.
void ShowNoInformationRow();

// The operating system's copy, replacing an existing target; a failure is
// reported with its error code and reportedName, and answers false.
bool CopyReplacing(const CString& source, const CString& target, const CString& reportedName);
void ClearReadOnly(const CString& path);
// A content file of that kind (0 channel set, 1 screen, 2 script,
// 3 favourite) copied without asking about a locked target; failures are
// reported with the source path.
bool GuardedCopy(int kind, const CString& source, const CString& target, const CString& name);
// The side file name of the data root's folder, when it exists there, made
// writable and copied to the same folder of the destination root. A missing
// side file is no failure.
bool CopySideFile(const CString& folder, const CString& name, const CString& destinationRoot);
// The data root's channel set file of that name copied to the Channels
// folder of the destination root; a missing one is reported (text 3335) and
// answers false.
bool CopyChannelSetFile(const CString& channelSet, const CString& destinationRoot);

}  // namespace contentcopy
