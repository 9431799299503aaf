/*
 * Reads one level of the SMB network per call through libsmbclient and translates its entries into
 * Resource records. Each call opens a context of its own and frees it on return, so no connection
 * or error state passes from one level to the next.
 */
#include "SmbBrowseNetwork.h"

#include <libsmbclient.h>

#include <cstring>
#include <memory>
#include <string>

#include "win32/Utf.h"

namespace {

// Browse lists need no credentials: the anonymous login.
void Anonymous(SMBCCTX*, const char*, const char*, char* workgroup, int workgroupSize, char* user, int userSize,
               char* password, int passwordSize) {
  // The zero needs one byte of room, hence the size checks.
  if (workgroupSize > 0) workgroup[0] = 0;
  if (userSize > 0) user[0] = 0;
  if (passwordSize > 0) password[0] = 0;
}

struct ContextDeleter {
  // The 1 makes the library shut the context down even if files or connections are still open in
  // it.
  void operator()(SMBCCTX* context) const { smbc_free_context(context, 1); }
};
using Context = std::unique_ptr<SMBCCTX, ContextDeleter>;

// The time limit and the login function are set before smbc_init_context makes the context usable.
// On a failed initialisation the unique_ptr frees the half-prepared context and the caller gets
// null.
Context OpenContext() {
  Context context(smbc_new_context());
  if (!context) return nullptr;
  smbc_setTimeout(context.get(), SmbBrowseNetwork::kTimeLimitMs);
  smbc_setFunctionAuthDataWithContext(context.get(), Anonymous);
  if (smbc_init_context(context.get()) == nullptr) return nullptr;
  return context;
}

}  // namespace

// True with no entries added, as for a server, is what ends the descent of FindWorkgroups.
bool SmbBrowseNetwork::Enumerate(const Resource* parent, std::vector<Resource>* entries) {
  // Only the root and the workgroups are browsed: below a computer are its
  // shares, which the dialog never shows.
  if (parent != nullptr && parent->displayType != kDomain) return true;
  Context context = OpenContext();
  if (!context) return false;
  const std::string url = parent == nullptr ? "smb://" : "smb://" + win32::ToUtf8(parent->remoteName.GetString());
  SMBCFILE* folder = smbc_getFunctionOpendir(context.get())(context.get(), url.c_str());
  if (folder == nullptr) return false;
  while (const smbc_dirent* entry = smbc_getFunctionReaddir(context.get())(context.get(), folder)) {
    Resource resource;
    // The entry belongs to the library, so its texts are copied into the resource before the next
    // read.
    const CString name(win32::FromUtf8(entry->name).c_str());
    if (entry->smbc_type == SMBC_WORKGROUP) {
      resource.displayType = kDomain;
      resource.remoteName = name;
    } else if (entry->smbc_type == SMBC_SERVER) {
      resource.displayType = kServer;
      // ListComputers cuts these two backslashes off again with Mid(2); the two places must change
      // together.
      resource.remoteName = u"\\\\" + name;
    } else {
      continue;
    }
    resource.comment = CString(win32::FromUtf8(entry->comment).c_str());
    resource.provider = u"Microsoft Windows Network";
    entries->push_back(resource);
  }
  // The folder has to be closed while its context still exists; the context goes when the function
  // returns.
  smbc_getFunctionClosedir(context.get())(context.get(), folder);
  return true;
}
