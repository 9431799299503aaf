// The application, its Documents collection, its Options and its window.
#include <algorithm>

#include "WordDispIds.h"
#include "WordObjects.h"
#include "win32/Locale.h"
#include "win32/Path.h"
#include "win32/ShellOpen.h"
#include "win32/Utf.h"

namespace office {
namespace {

constexpr LONG kSaveChanges = -1;  // wdSaveChanges; 0 and the prompt do not save

// The paper of the user's locale.
int LocalePaper() { return win32::LocaleInfo(LOCALE_IPAPERSIZE) == u"1" ? kPaperLetter : kPaperA4; }

}  // namespace

// Takes the document out of the session but leaves the OpenDocument alive for objects that still
// hold its pointer; closed tells them. A second call does nothing. With kSaveChanges a document
// that has a path is written first, while the model still exists, and if ToFile throws, the
// session is unchanged. A document without a path is dropped unsaved.
void CloseDocument(WordSession& session, const DocumentPtr& document, LONG saveChanges) {
  if (document->closed) return;
  if (saveChanges == kSaveChanges && !document->path.empty()) document->model->ToFile(document->path);
  document->closed = true;
  document->model.reset();
  std::erase(session.documents, document);
  // Only closing the active document changes which one is active: with A, B and C open and C
  // active, closing C makes B active, while closing A leaves C.
  if (session.active == document) session.active = session.documents.empty() ? nullptr : session.documents.back();
  // Dropped whichever document was closed, active or not.
  session.selection.reset();
}

// Reads the optional save argument for Quit and for a document's Close. A missing or unreadable
// argument gives 0, which closes without saving.
LONG SaveChoice(com::DispatchCall& call, UINT index) {
  LONG choice = 0;
  if (!call.ArgMissing(index) && FAILED(call.ArgLong(index, &choice))) choice = 0;
  return choice;
}

namespace {

class Application final : public WordObject<Application> {
 public:
  static std::span<const com::DispatchMember<Application>> DispatchMembers(std::type_identity<IDispatch>);
  // Each application starts its own session. The Documents and Window objects it hands out hold
  // the same pointer, so they work on the same state and keep it alive after the application
  // object is gone.
  SessionPtr session = std::make_shared<WordSession>();

  HRESULT Quit(com::DispatchCall& call) {
    return Guarded([&] {
      const LONG choice = SaveChoice(call, 0);
      // A copy, because CloseDocument erases from session->documents, which would invalidate the
      // loop's iterators and the reference passed to it.
      const auto documents = session->documents;
      for (const DocumentPtr& document : documents) CloseDocument(*session, document, choice);
      session->quit = true;
      return S_OK;
    });
  }

  HRESULT Visible(com::DispatchCall& call) {
    if (!call.IsPut()) return ReturnBool(call, session->visible);
    bool visible = false;
    const HRESULT hr = PutBool(call, &visible);
    if (FAILED(hr)) return hr;
    // Shown, the documents open on the desktop as they were last saved.
    if (visible && !session->visible)
      for (const DocumentPtr& document : session->documents)
        if (!document->path.empty() && !win32::OpenWithDesktop(win32::WindowsPath(document->path)))
          return ReportFailure("The document cannot be shown: " + document->path);
    // Reached only when no document failed to open: a failure above returns early and keeps the
    // old value, so a later put of true starts again from the first document. Putting true when
    // already visible opens nothing.
    session->visible = visible;
    return S_OK;
  }

  HRESULT WindowState(com::DispatchCall& call) {
    if (!call.IsPut()) return ReturnLong(call, session->windowState);
    LONG state = 0;
    const HRESULT hr = PutLong(call, &state);
    if (SUCCEEDED(hr)) session->windowState = state;
    return hr;
  }
};

// A row names either a member function in its fourth column or, with nullptr there, a function in
// the fifth that receives the object. Documents, Options and ActiveWindow make a new object at
// each read.
const com::DispatchMember<Application> kApplicationMembers[] = {
    {u"Documents", dispid::kDocuments, DISPATCH_PROPERTYGET, nullptr,
     [](Application& app, com::DispatchCall& call) { return ReturnObject(call, NewDocuments(app.session)); }},
    {u"Options", dispid::kOptions, DISPATCH_PROPERTYGET, nullptr,
     [](Application&, com::DispatchCall& call) { return ReturnObject(call, NewOptions()); }},
    {u"Selection", dispid::kSelection, DISPATCH_PROPERTYGET, nullptr,
     [](Application& app, com::DispatchCall& call) { return ReturnObject(call, NewSelection(app.session)); }},
    {u"ActiveWindow", dispid::kActiveWindow, DISPATCH_PROPERTYGET, nullptr,
     [](Application& app, com::DispatchCall& call) { return ReturnObject(call, NewWindow(app.session)); }},
    {u"Visible", dispid::kVisible, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, &Application::Visible},
    {u"WindowState", dispid::kWindowState, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, &Application::WindowState},
    {u"Quit", dispid::kQuit, DISPATCH_METHOD, &Application::Quit},
};

std::span<const com::DispatchMember<Application>> Application::DispatchMembers(std::type_identity<IDispatch>) {
  return kApplicationMembers;
}

class Documents final : public WordObject<Documents> {
 public:
  explicit Documents(SessionPtr s) : session(std::move(s)) {}
  static std::span<const com::DispatchMember<Documents>> DispatchMembers(std::type_identity<IDispatch>);
  SessionPtr session;

  // Common end of Add and Open. Both build the model before the call, so when loading throws, the
  // session has gained no document. The new document goes last in the list and becomes the active
  // one.
  HRESULT Adopt(com::DispatchCall& call, std::unique_ptr<DocxDocument> model, std::string path) {
    auto document = std::make_shared<OpenDocument>();
    document->model = std::move(model);
    document->path = std::move(path);
    session->documents.push_back(document);
    session->active = document;
    session->selection.reset();
    return ReturnObject(call, NewDocument(session, document));
  }

  HRESULT Add(com::DispatchCall& call) {
    // The empty path marks a document that was never saved; CloseDocument and Visible test for it
    // before they write or open a file.
    return Guarded([&] { return Adopt(call, DocxDocument::CreateBlank(LocalePaper()), std::string()); });
  }

  HRESULT Open(com::DispatchCall& call) {
    std::u16string name;
    const HRESULT hr = ArgText(call, 0, &name);
    if (FAILED(hr)) return hr;
    return Guarded([&] {
      const std::string path = win32::NativePath(name);
      return Adopt(call, DocxDocument::FromFile(path), path);
    });
  }

  // Callers count from 1, the vector from 0: with two documents, 1 and 2 give elements 0 and 1,
  // while 0 and 3 are refused.
  HRESULT Item(com::DispatchCall& call) {
    LONG index = 0;
    const HRESULT hr = call.ArgLong(0, &index);
    if (FAILED(hr)) return hr;
    if (index < 1 || index > static_cast<LONG>(session->documents.size()))
      return ReportFailure("The requested member of the collection does not exist.");
    return ReturnObject(call, NewDocument(session, session->documents[index - 1]));
  }
};

const com::DispatchMember<Documents> kDocumentsMembers[] = {
    {u"Add", dispid::kAdd, DISPATCH_METHOD, &Documents::Add},
    {u"Open", dispid::kOpen, DISPATCH_METHOD, &Documents::Open},
    {u"Item", dispid::kItem, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &Documents::Item},
    {u"Count", dispid::kCount, DISPATCH_PROPERTYGET, nullptr,
     [](Documents& documents, com::DispatchCall& call) {
       return ReturnLong(call, static_cast<LONG>(documents.session->documents.size()));
     }},
};

std::span<const com::DispatchMember<Documents>> Documents::DispatchMembers(std::type_identity<IDispatch>) {
  return kDocumentsMembers;
}

class Options final : public WordObject<Options> {
 public:
  static std::span<const com::DispatchMember<Options>> DispatchMembers(std::type_identity<IDispatch>);

  // The member pointer is a template argument, so each flag gets its own plain function for the
  // table, and a further flag in WordOptions needs only a row there. The values live in
  // UserOptions(), so this class holds no session.
  template <bool WordOptions::*Flag>
  static HRESULT Option(Options&, com::DispatchCall& call) {
    if (!call.IsPut()) return ReturnBool(call, UserOptions().*Flag);
    return PutBool(call, &(UserOptions().*Flag));
  }
};


const com::DispatchMember<Options> kOptionsMembers[] = {
    {u"CheckSpellingAsYouType", dispid::kCheckSpellingAsYouType, kGetPut, nullptr,
     &Options::Option<&WordOptions::checkSpellingAsYouType>},
    {u"CheckGrammarAsYouType", dispid::kCheckGrammarAsYouType, kGetPut, nullptr,
     &Options::Option<&WordOptions::checkGrammarAsYouType>},
    {u"CheckGrammarWithSpelling", dispid::kCheckGrammarWithSpelling, kGetPut, nullptr,
     &Options::Option<&WordOptions::checkGrammarWithSpelling>},
};

std::span<const com::DispatchMember<Options>> Options::DispatchMembers(std::type_identity<IDispatch>) {
  return kOptionsMembers;
}

class Window final : public WordObject<Window> {
 public:
  explicit Window(SessionPtr s) : session(std::move(s)) {}
  static std::span<const com::DispatchMember<Window>> DispatchMembers(std::type_identity<IDispatch>);
  SessionPtr session;

  HRESULT Scrolled(com::DispatchCall& call) {
    if (!call.IsPut()) return ReturnLong(call, session->verticalScrolled);
    LONG percent = 0;
    const HRESULT hr = PutLong(call, &percent);
    // Values out of range are moved to the nearest end, not refused: 150 is stored as 100 and -5
    // as 0.
    if (SUCCEEDED(hr)) session->verticalScrolled = std::clamp<LONG>(percent, 0, 100);
    return hr;
  }
};

const com::DispatchMember<Window> kWindowMembers[] = {
    {u"VerticalPercentScrolled", dispid::kVerticalPercentScrolled, kGetPut, &Window::Scrolled},
};

std::span<const com::DispatchMember<Window>> Window::DispatchMembers(std::type_identity<IDispatch>) {
  return kWindowMembers;
}

}  // namespace

// Other files create the objects through these factories, since the classes themselves sit in the
// unnamed namespace.
IDispatch* NewApplication() { return Make<Application>(); }
IDispatch* NewDocuments(SessionPtr session) { return Make<Documents>(std::move(session)); }
IDispatch* NewOptions() { return Make<Options>(); }
IDispatch* NewWindow(SessionPtr session) { return Make<Window>(std::move(session)); }

}  // namespace office
