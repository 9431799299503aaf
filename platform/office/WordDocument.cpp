// A document, its bookmarks, paragraphs and page setup.
#include "WordDispIds.h"
#include "WordObjects.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace office {
namespace {


// Handlers that need the model fetch it through Model(document) at each call and do not keep the
// reference, because CloseDocument destroys the model while objects like this one may still hold
// the DocumentPtr.
class Document final : public WordObject<Document> {
 public:
  Document(SessionPtr s, DocumentPtr d) : session(std::move(s)), document(std::move(d)) {}
  static std::span<const com::DispatchMember<Document>> DispatchMembers(std::type_identity<IDispatch>);
  // Needed for Close, which has to take the document out of the session's list.
  SessionPtr session;
  DocumentPtr document;

  HRESULT Save(com::DispatchCall&) {
    return Guarded([&] {
      DocxDocument& model = Model(document);
      if (document->path.empty()) return ReportFailure("The document has no file name: it was never saved.");
      model.ToFile(document->path);
      return S_OK;
    });
  }

  HRESULT Close(com::DispatchCall& call) {
    return Guarded([&] {
      // CloseDocument returns quietly for a document that is already closed, so only this access
      // could report a second Close.
      Model(document);
      CloseDocument(*session, document, SaveChoice(call, 0));
      return S_OK;
    });
  }

  // Getter for the child objects that need nothing but the document. The factory is a template
  // argument, so a further child of this kind needs only a row in the table.
  template <IDispatch* (*Factory)(DocumentPtr)>
  static HRESULT Child(Document& self, com::DispatchCall& call) {
    return Guarded([&] {
      // The result is not used. The factory only stores the pointer and does not look at the
      // model, so a problem with the model shows here and not at the child's first use.
      Model(self.document);
      return ReturnObject(call, Factory(self.document));
    });
  }

  HRESULT Content(com::DispatchCall& call) {
    return Guarded([&] {
      DocxDocument& model = Model(document);
      // The span runs from 0 to the present length, so it covers the whole text. It goes through
      // Track, as a paragraph's span does, while a bookmark's span is passed on as the model
      // returns it.
      return ReturnObject(call, NewRange(document, model.Track({0, model.Length()})));
    });
  }

  HRESULT Tables(com::DispatchCall& call) {
    return Guarded([&] {
      DocxDocument& model = Model(document);
      if (call.ArgCount() == 0) return ReturnLong(call, model.TableCount());
      LONG index = 0;
      const HRESULT hr = call.ArgLong(0, &index);
      if (FAILED(hr)) return hr;
      // Tables are numbered from 1 outside and from 0 in the model, so argument 1 asks for
      // TableIdAt(0). The table object is given the id found there, not the index.
      return ReturnObject(call, NewTable(document, model.TableIdAt(index - 1)));
    });
  }
};

// FullName is the one entry that does not touch the model. It reads the path, which CloseDocument
// leaves in place, so the name can still be read after a close.
const com::DispatchMember<Document> kDocumentMembers[] = {
    {u"Save", dispid::kSave, DISPATCH_METHOD, &Document::Save},
    {u"Close", dispid::kClose, DISPATCH_METHOD, &Document::Close},
    {u"Bookmarks", dispid::kBookmarks, DISPATCH_PROPERTYGET, nullptr, &Document::Child<NewBookmarks>},
    {u"Paragraphs", dispid::kParagraphs, DISPATCH_PROPERTYGET, nullptr, &Document::Child<NewParagraphs>},
    {u"PageSetup", dispid::kPageSetup, DISPATCH_PROPERTYGET, nullptr, &Document::Child<NewPageSetup>},
    {u"Content", dispid::kContent, DISPATCH_PROPERTYGET, &Document::Content},
    {u"FullName", dispid::kFullName, DISPATCH_PROPERTYGET, nullptr,
     [](Document& self, com::DispatchCall& call) { return ReturnText(call, win32::WindowsPath(self.document->path)); }},
    // Without an argument the number of tables, with one the table (from 1).
    {u"Tables", dispid::kTables, DISPATCH_PROPERTYGET | DISPATCH_METHOD, &Document::Tables},
};

std::span<const com::DispatchMember<Document>> Document::DispatchMembers(std::type_identity<IDispatch>) {
  return kDocumentMembers;
}

class Bookmarks final : public WordObject<Bookmarks> {
 public:
  explicit Bookmarks(DocumentPtr d) : document(std::move(d)) {}
  static std::span<const com::DispatchMember<Bookmarks>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;

  HRESULT Item(com::DispatchCall& call) {
    std::u16string name;
    const HRESULT hr = ArgText(call, 0, &name);
    if (FAILED(hr)) return hr;
    return Guarded([&] {
      // The span is dropped. The lookup is made so that, if it throws for this name, Item fails at
      // once instead of handing out an object that fails later at Range.
      Model(document).Bookmark(Utf8Of(name));
      return ReturnObject(call, NewBookmark(document, Utf8Of(name)));
    });
  }

  HRESULT Exists(com::DispatchCall& call) {
    std::u16string name;
    const HRESULT hr = ArgText(call, 0, &name);
    if (FAILED(hr)) return hr;
    return Guarded([&] { return ReturnBool(call, Model(document).HasBookmark(Utf8Of(name))); });
  }
};

const com::DispatchMember<Bookmarks> kBookmarksMembers[] = {
    {u"Item", dispid::kItem, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &Bookmarks::Item},
    {u"Exists", dispid::kExists, DISPATCH_METHOD, &Bookmarks::Exists},
    {u"Count", dispid::kCount, DISPATCH_PROPERTYGET, nullptr,
     [](Bookmarks& self, com::DispatchCall& call) {
       return Guarded([&] { return ReturnLong(call, static_cast<LONG>(Model(self.document).Bookmarks().size())); });
     }},
};

std::span<const com::DispatchMember<Bookmarks>> Bookmarks::DispatchMembers(std::type_identity<IDispatch>) {
  return kBookmarksMembers;
}

class Bookmark final : public WordObject<Bookmark> {
 public:
  Bookmark(DocumentPtr d, std::string n) : document(std::move(d)), name(std::move(n)) {}
  static std::span<const com::DispatchMember<Bookmark>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;
  // The name is kept and not the span; Range looks it up again at each read and so gets the
  // bookmark as it is then.
  std::string name;
};

const com::DispatchMember<Bookmark> kBookmarkMembers[] = {
    // The bookmark's own span: what is inserted through the range lands in
    // the bookmark.
    {u"Range", dispid::kBookmarkRange, DISPATCH_PROPERTYGET, nullptr,
     [](Bookmark& self, com::DispatchCall& call) {
       return Guarded([&] { return ReturnObject(call, NewRange(self.document, Model(self.document).Bookmark(self.name))); });
     }},
};

std::span<const com::DispatchMember<Bookmark>> Bookmark::DispatchMembers(std::type_identity<IDispatch>) {
  return kBookmarkMembers;
}

class Paragraphs final : public WordObject<Paragraphs> {
 public:
  explicit Paragraphs(DocumentPtr d) : document(std::move(d)) {}
  static std::span<const com::DispatchMember<Paragraphs>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;

  HRESULT Item(com::DispatchCall& call) {
    LONG index = 0;
    const HRESULT hr = call.ArgLong(0, &index);
    if (FAILED(hr)) return hr;
    return Guarded([&] {
      // The count needs the model, so this test is inside Guarded, unlike the reading of the
      // argument. With 3 paragraphs, 1 to 3 pass and become indexes 0 to 2, while 0 and 4 are
      // refused.
      if (index < 1 || index > Model(document).ParagraphCount())
        return ReportFailure("The requested member of the collection does not exist.");
      return ReturnObject(call, NewParagraph(document, index - 1));
    });
  }
};

const com::DispatchMember<Paragraphs> kParagraphsMembers[] = {
    {u"Item", dispid::kItem, DISPATCH_METHOD, &Paragraphs::Item},
    {u"Count", dispid::kCount, DISPATCH_PROPERTYGET, nullptr,
     [](Paragraphs& self, com::DispatchCall& call) {
       return Guarded([&] { return ReturnLong(call, Model(self.document).ParagraphCount()); });
     }},
    {u"First", dispid::kParagraphsFirst, DISPATCH_PROPERTYGET, nullptr,
     [](Paragraphs& self, com::DispatchCall& call) {
       return Guarded([&] {
         // Index 0 needs no count, so without this call First, unlike Last, would not touch the
         // model.
         Model(self.document);
         return ReturnObject(call, NewParagraph(self.document, 0));
       });
     }},
    {u"Last", dispid::kParagraphsLast, DISPATCH_PROPERTYGET, nullptr,
     [](Paragraphs& self, com::DispatchCall& call) {
       // The count gives the index of the last paragraph: 4 paragraphs give index 3. It is fixed
       // at this moment, so paragraphs appended later do not move the object.
       return Guarded([&] { return ReturnObject(call, NewParagraph(self.document, Model(self.document).ParagraphCount() - 1)); });
     }},
};

std::span<const com::DispatchMember<Paragraphs>> Paragraphs::DispatchMembers(std::type_identity<IDispatch>) {
  return kParagraphsMembers;
}

class ParagraphObject final : public WordObject<ParagraphObject> {
 public:
  ParagraphObject(DocumentPtr d, int i) : document(std::move(d)), index(i) {}
  static std::span<const com::DispatchMember<ParagraphObject>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;
  // Position from 0, set at creation and not adjusted. If paragraphs are added or removed before
  // it, the object means whichever paragraph then has this index.
  int index;

  // The style by its name or id; a style the document does not define is
  // refused, as the word processor refuses it.
  HRESULT Style(com::DispatchCall& call) {
    return Guarded([&] {
      DocxDocument& model = Model(document);
      if (!call.IsPut()) return ReturnText(call, win32::FromUtf8(model.ParagraphStyle(index)));
      std::u16string name;
      const HRESULT hr = PutText(call, &name);
      if (FAILED(hr)) return hr;
      // StyleId turns the name into an id before SetParagraphStyle is entered, so if it throws,
      // the paragraph keeps its style.
      model.SetParagraphStyle(index, model.StyleId(Utf8Of(name)));
      return S_OK;
    });
  }

  HRESULT Range(com::DispatchCall& call) {
    return Guarded([&] {
      DocxDocument& model = Model(document);
      // The span is worked out from the index at each read, so a range taken after an edit gets
      // the bounds the paragraph has by then.
      return ReturnObject(call, NewRange(document, model.Track(model.ParagraphSpan(index))));
    });
  }
};

const com::DispatchMember<ParagraphObject> kParagraphMembers[] = {
    {u"Style", dispid::kStyle, kGetPut, &ParagraphObject::Style},
    {u"Range", dispid::kParagraphRange, DISPATCH_PROPERTYGET, &ParagraphObject::Range},
};

std::span<const com::DispatchMember<ParagraphObject>> ParagraphObject::DispatchMembers(std::type_identity<IDispatch>) {
  return kParagraphMembers;
}

class PageSetupObject final : public WordObject<PageSetupObject> {
 public:
  explicit PageSetupObject(DocumentPtr d) : document(std::move(d)) {}
  static std::span<const com::DispatchMember<PageSetupObject>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;

  // One getter and setter for both page settings, with the field chosen at compile time. Every
  // field other than paper falls to the orientation check, so a third setting would need a branch
  // of its own.
  template <int PageSetup::*Field>
  static HRESULT Value(PageSetupObject& self, com::DispatchCall& call) {
    return Guarded([&] {
      PageSetup& page = Model(self.document).Page();
      if (!call.IsPut()) return ReturnLong(call, page.*Field);
      LONG value = 0;
      const HRESULT hr = PutLong(call, &value);
      if (FAILED(hr)) return hr;
      if constexpr (Field == &PageSetup::paper) {
        if (value != kPaperLetter && value != kPaperA4) return ReportFailure("This paper size is not available.");
      } else {
        if (value != kPortrait && value != kLandscape) return ReportFailure("The orientation is out of range.");
      }
      // Reached only with an accepted value; a refused one leaves the page as it was. Since page
      // is a reference, this changes the model itself.
      page.*Field = value;
      return S_OK;
    });
  }
};

const com::DispatchMember<PageSetupObject> kPageSetupMembers[] = {
    {u"PaperSize", dispid::kPaperSize, kGetPut, nullptr, &PageSetupObject::Value<&PageSetup::paper>},
    {u"Orientation", dispid::kOrientation, kGetPut, nullptr, &PageSetupObject::Value<&PageSetup::orientation>},
};

std::span<const com::DispatchMember<PageSetupObject>> PageSetupObject::DispatchMembers(std::type_identity<IDispatch>) {
  return kPageSetupMembers;
}

}  // namespace

IDispatch* NewDocument(SessionPtr session, DocumentPtr document) {
  return Make<Document>(std::move(session), std::move(document));
}
// This factory, NewParagraphs and NewPageSetup have the signature that Document::Child takes; with
// another parameter their rows in the table would no longer compile.
IDispatch* NewBookmarks(DocumentPtr document) { return Make<Bookmarks>(std::move(document)); }
IDispatch* NewBookmark(DocumentPtr document, std::string name) {
  return Make<Bookmark>(std::move(document), std::move(name));
}
IDispatch* NewParagraphs(DocumentPtr document) { return Make<Paragraphs>(std::move(document)); }
IDispatch* NewParagraph(DocumentPtr document, int index) { return Make<ParagraphObject>(std::move(document), index); }
IDispatch* NewPageSetup(DocumentPtr document) { return Make<PageSetupObject>(std::move(document)); }

}  // namespace office
