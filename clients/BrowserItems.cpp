/*
 * Compares two rows of the client list or of the session list by one column: the column number
 * picks a field, and the text, date or number comparison that suits it gives the result.
 */
#include "clients/BrowserItems.h"

#include "review/SortOrder.h"

namespace {

// Uses only less-than, so 3 against 5 gives -1 and no subtraction can overflow; a NaN duration
// compares equal to any number.
template <class T>
int CompareNumbers(T first, T second) {
  return first < second ? -1 : (second < first ? 1 : 0);
}

}  // namespace

int CompareClientItems(const ClientListItem& first, const ClientListItem& second, int column) {
  switch (column) {
    case 0: return CompareListTexts(first.sortName, second.sortName);
    case 1: return CompareNumbers(first.clientId, second.clientId);
    case 2: return CompareListTexts(first.clinicId, second.clinicId);
    case 3: return CompareNumbers(first.days, second.days);
    default: return 0;
  }
}

int CompareSessionItems(const SessionListItem& first, const SessionListItem& second, int column) {
  switch (column) {
    case 0: return CompareListDates(first.dateTime, second.dateTime);
    case 1: return CompareListTexts(first.description, second.description);
    // Open-display sessions come first.
    case 2: return CompareNumbers(!first.openDisplay, !second.openDisplay);
    case 3: return CompareNumbers(first.duration, second.duration);
    case 4: return CompareListTexts(first.sessionDescription, second.sessionDescription);
    case 5: return CompareListTexts(first.status, second.status);
    default: return 0;
  }
}
