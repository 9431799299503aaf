/*
 * Reads a target description into an XML document kept in the object, then answers questions from
 * it. Load must come first; Key and Actions search the kept document at each call and change
 * nothing.
 */
#include "instruments/ConnectionTargetFile.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"

namespace {

// With several children of that name the first one counts.
CString TextOf(const xml::XmlElement& parent, const char16_t* name) {
  const auto found = parent.Children(name);
  return found.empty() ? CString() : CString(found.front().Text().c_str());
}

}  // namespace

CString ConnectionTargetFile::PathOf(const CString& fileName) {
  // A name with a folder part is refused here, so the path built below cannot leave the Externals
  // folder.
  if (!IsBareFileName(fileName)) return CString();
  return g_strDataRoot + u"\\Externals\\" + fileName;
}

bool ConnectionTargetFile::ReadNumber(const CString& token, int& value) {
  std::string narrow;
  for (int i = 0; i < token.GetLength(); ++i) {
    const char16_t c = token[i];
    // Checked before narrowing, since the cast drops the high byte: U+0131 would otherwise turn
    // into the digit 1.
    if (c > 0x7F) return false;
    narrow.push_back(static_cast<char>(c));
  }
  const char* end = narrow.data() + narrow.size();
  const auto [stop, error] = std::from_chars(narrow.data(), end, value);
  // The whole token must be used up, so "12a" fails, as do an empty token, a leading space and a
  // number too large for int. "-3" passes, so callers check the range themselves.
  return !narrow.empty() && error == std::errc() && stop == end;
}

bool ConnectionTargetFile::Load(const CString& fileName) {
  const CString path = PathOf(fileName);
  if (path.IsEmpty()) {
    m_document.LoadXml(u"");
    return false;
  }
  // The check's own reading is the one kept.
  return ValidateXmlFile(path, m_document);
}

CString ConnectionTargetFile::Key(const CString& key) const { return TextOf(m_document.Root(), key.GetString()); }

std::vector<ConnectionTargetFile::Action> ConnectionTargetFile::Actions() const {
  std::vector<Action> actions;
  for (const xml::XmlElement& element : m_document.Root().Children(u"Action")) {
    // Counts the actions taken, not the elements seen, so skipped ones do not use up the limit.
    if (static_cast<int>(actions.size()) == kMostActions) break;
    Action action;
    if (!ReadNumber(TextOf(element, u"ID").Trim(), action.id) || action.id < 0 || action.id >= kMostActions) continue;
    action.description = TextOf(element, u"Description");
    // The element's presence alone sets this. A TransferMode of 7 leaves fixesMode true and the
    // mode at 0.
    action.fixesMode = !element.Children(u"TransferMode").empty();
    int mode = 0;
    if (action.fixesMode && ReadNumber(TextOf(element, u"TransferMode").Trim(), mode) && mode >= 0 &&
        mode <= kHighestMode)
      action.mode = mode;
    actions.push_back(std::move(action));
  }
  return actions;
}

bool ConnectionTargetFile::FixesModes(const std::vector<Action>& actions) {
  // An empty list gives false.
  return std::any_of(actions.begin(), actions.end(), [](const Action& a) { return a.fixesMode; });
}
