// The word processor's automation objects over the document model: what
// each object holds and how the objects hand each other out. Every member
// is answered by dispatch id (WordDispIds.h); a failing member raises
// DISP_E_EXCEPTION with a description of what went wrong.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/DispatchCall.h"
#include "com/DispatchImpl.h"
#include "com/ErrorInfo.h"
#include "com/Object.h"
#include "docx/DocxModel.h"

namespace office {

// A document opened or added in the application; `path` (native) is empty
// for a document never saved.
struct OpenDocument {
  std::string path;
  std::unique_ptr<DocxDocument> model;
  bool closed = false;
};

// What one application object holds: its documents, the selection of the
// active one, and the window's state.
struct WordSession {
  std::vector<std::shared_ptr<OpenDocument>> documents;
  std::shared_ptr<OpenDocument> active;
  std::shared_ptr<Span> selection;
  int windowState = 0;
  bool visible = false;
  int verticalScrolled = 0;
  bool quit = false;
};

// The user's three proofing options, kept for the process as the word
// processor keeps them for its user.
struct WordOptions {
  bool checkSpellingAsYouType = true;
  bool checkGrammarAsYouType = true;
  bool checkGrammarWithSpelling = true;
};
WordOptions& UserOptions();

// A property read and written.
constexpr WORD kGetPut = DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;

// The base of every object: IDispatch from the class's member table, with
// error information.
template <class T>
class WordObject : public com::Object<com::DispatchImpl<IDispatch, T>, ISupportErrorInfo> {
 public:
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override { return riid == IID_IDispatch ? S_OK : S_FALSE; }
};

using SessionPtr = std::shared_ptr<WordSession>;
using DocumentPtr = std::shared_ptr<OpenDocument>;
using SpanPtr = std::shared_ptr<Span>;

// The objects the members hand out, each with its first reference.
IDispatch* NewApplication();
IDispatch* NewDocuments(SessionPtr session);
IDispatch* NewDocument(SessionPtr session, DocumentPtr document);
IDispatch* NewBookmarks(DocumentPtr document);
IDispatch* NewBookmark(DocumentPtr document, std::string name);
IDispatch* NewRange(DocumentPtr document, SpanPtr span);
IDispatch* NewSelection(SessionPtr session);
IDispatch* NewTable(DocumentPtr document, int tableId);
IDispatch* NewColumns(DocumentPtr document, int tableId);
IDispatch* NewColumn(DocumentPtr document, int tableId, int column);
IDispatch* NewCell(DocumentPtr document, int tableId, int row, int column);
IDispatch* NewOptions();
IDispatch* NewWindow(SessionPtr session);
IDispatch* NewParagraphs(DocumentPtr document);
IDispatch* NewParagraph(DocumentPtr document, int index);
IDispatch* NewInlineShapes(DocumentPtr document, SpanPtr span);
IDispatch* NewInlineShape(DocumentPtr document, int picture);
IDispatch* NewPageSetup(DocumentPtr document);

// Saves the document first when `saveChanges` is -1 (save), then closes it.
void CloseDocument(WordSession& session, const DocumentPtr& document, LONG saveChanges);
// The save choice of a Close or Quit (argument `index`); left out, nothing
// is saved.
LONG SaveChoice(com::DispatchCall& call, UINT index);

// A new object with its first reference.
template <class T, class... Args>
IDispatch* Make(Args&&... args) {
  IDispatch* object = new T(std::forward<Args>(args)...);
  object->AddRef();
  return object;
}

// Helpers of the member handlers.
HRESULT ReportFailure(const std::string& description);
// Runs `body`, turning a document error into DISP_E_EXCEPTION with its text.
template <class Body>
HRESULT Guarded(Body&& body) {
  try {
    return body();
  } catch (const DocxError& error) {
    return ReportFailure(error.what());
  }
}
// The object as the call's result (the call takes the reference).
HRESULT ReturnObject(com::DispatchCall& call, IDispatch* object);
HRESULT ReturnLong(com::DispatchCall& call, LONG value);
HRESULT ReturnFloat(com::DispatchCall& call, float value);
HRESULT ReturnBool(com::DispatchCall& call, bool value);
HRESULT ReturnText(com::DispatchCall& call, const std::u16string& text);
// The value of a property put, or an argument, converted; DocxError-free:
// they answer the dispatch error.
HRESULT PutLong(com::DispatchCall& call, LONG* value);
HRESULT PutFloat(com::DispatchCall& call, float* value);
HRESULT PutBool(com::DispatchCall& call, bool* value);
HRESULT PutText(com::DispatchCall& call, std::u16string* value);
HRESULT ArgText(com::DispatchCall& call, UINT index, std::u16string* value);
// A document that is still open; DocxError when it was closed.
DocxDocument& Model(const DocumentPtr& document);

std::string Utf8Of(const std::u16string& text);

}  // namespace office
