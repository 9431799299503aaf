/*
 * Answers afresh on each call; any other value of the variable falls through to the effective user
 * id.
 */
#include "win32/Administrator.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

BOOL IsUserAnAdmin() {
  const char* stated = std::getenv("AURELON_USER_IS_ADMIN");
  if (stated != nullptr && (std::strcmp(stated, "0") == 0 || std::strcmp(stated, "1") == 0)) return stated[0] == '1';
  return ::geteuid() == 0;
}
