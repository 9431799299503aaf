#include "designer/DesignerCommandLine.h"

#include "mfc/TCharHelpers.h"

DesignerCommandLine ParseDesignerCommandLine(const CString& text) {
  DesignerCommandLine line;
  const int dot = text.Find(u'.');
  if (text.IsEmpty() || dot < 0) return line;
  line.exchangeFileMode = true;
  const int firstBlank = text.Find(u' ', dot);
  if (firstBlank < 0) {
    // Every caller passes three parts; a bare name still names the screen.
    line.screen = text;
    return line;
  }
  line.screen = text.Left(firstBlank);
  const CString rest = text.Mid(firstBlank + 1);
  const int lastBlank = rest.ReverseFind(u' ');
  if (lastBlank < 0) {
    line.channelSet = rest;
    return line;
  }
  line.channelSet = rest.Left(lastBlank);
  line.number = _ttoi(rest.Mid(lastBlank + 1));
  return line;
}
