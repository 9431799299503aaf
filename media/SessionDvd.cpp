/*
 * Holds the one shared record, created on the first call.
 */
#include "media/SessionDvd.h"

SessionDvd& TheSessionDvd() {
  static SessionDvd dvd;
  return dvd;
}
