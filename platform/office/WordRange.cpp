// Ranges, the selection and the inline pictures of a range.
#include <cairo.h>

#include "WordDispIds.h"
#include "WordObjects.h"
#include "docx/DocxBlank.h"
#include "gdi/Gdi.h"
#include "win32/UserClipboard.h"
#include "win32/Utf.h"

namespace office {
namespace {

// A bitmap 96 pixels wide comes to 96 * 0.75 = 72 points, which is one inch.
constexpr double kPointsPerPixel = 0.75;  // 96 pixels to the inch
constexpr LONG kGridFormat = 16;

// Cairo may call this several times for one picture, so the bytes are appended; `closure` is the
// string given to cairo_surface_write_to_png_stream.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The clipboard's bitmap as PNG bytes and its size in points; false when
// the clipboard holds no bitmap.
bool ClipboardPicture(std::string* png, double* width, double* height) {
  // A clipboard that can't be opened throws before there is anything to close. A missing bitmap or
  // a failed encoding still runs down to CloseClipboard.
  if (!OpenClipboard(nullptr)) throw DocxError("The clipboard cannot be opened.");
  bool found = false;
  if (auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
    if (cairo_surface_t* surface = gdi::BitmapSurface(bitmap)) {
      // Flushing completes pending drawing before the pixels are read. The two sizes are filled in
      // even when the encoding fails, so a caller may use them only when the result is true.
      cairo_surface_flush(surface);
      found = cairo_surface_write_to_png_stream(surface, AppendPng, png) == CAIRO_STATUS_SUCCESS;
      *width = cairo_image_surface_get_width(surface) * kPointsPerPixel;
      *height = cairo_image_surface_get_height(surface) * kPointsPerPixel;
    }
  }
  CloseClipboard();
  return found;
}

// Holds a shared Span, not a copy: an InlineShapes object made from this range sees later changes
// of its Start and End.
class RangeObject final : public WordObject<RangeObject> {
 public:
  RangeObject(DocumentPtr d, SpanPtr s) : document(std::move(d)), span(std::move(s)) {}
  static std::span<const com::DispatchMember<RangeObject>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;
  SpanPtr span;

  // One handler serves Start and End, with the member pointer choosing the edge. A put is clamped
  // to 0..Length(), and the other edge follows if the two have crossed: in a long enough document,
  // a range 5..8 becomes 10..10 with Start = 10, and 3..3 with End = 3. Start therefore never ends
  // up behind End after a put.
  template <int Span::*Edge>
  static HRESULT Position(RangeObject& self, com::DispatchCall& call) {
    return Guarded([&] {
      // Fetched even for a read, which needs only the span, so that a closed document answers with
      // an error instead of an old position.
      DocxDocument& model = Model(self.document);
      if (!call.IsPut()) return ReturnLong(call, (*self.span).*Edge);
      LONG value = 0;
      const HRESULT hr = PutLong(call, &value);
      if (FAILED(hr)) return hr;
      (*self.span).*Edge = std::clamp<int>(value, 0, model.Length());
      if (self.span->end < self.span->start) {
        if constexpr (Edge == &Span::start) self.span->end = self.span->start;
        else self.span->start = self.span->end;
      }
      return S_OK;
    });
  }

  HRESULT InsertBefore(com::DispatchCall& call) {
    std::u16string text;
    // Read outside Guarded because ArgText answers a dispatch error instead of throwing; the
    // document is not touched until the text is there.
    const HRESULT hr = ArgText(call, 0, &text);
    if (FAILED(hr)) return hr;
    return Guarded([&] {
      Model(document).InsertText(span->start, text);
      return S_OK;
    });
  }

  // After the range; a range ending with the document's last paragraph
  // mark takes the text before that mark.
  HRESULT InsertAfter(com::DispatchCall& call) {
    std::u16string text;
    const HRESULT hr = ArgText(call, 0, &text);
    if (FAILED(hr)) return hr;
    return Guarded([&] {
      DocxDocument& model = Model(document);
      // In a document whose Length() is 10, a range 0..10 inserts at 9, while a range 0..4 inserts
      // at 4.
      model.InsertText(std::min(span->end, model.Length() - 1), text);
      return S_OK;
    });
  }

  HRESULT Text(com::DispatchCall& call) {
    return Guarded([&] {
      DocxDocument& model = Model(document);
      if (!call.IsPut()) return ReturnText(call, model.Text(*span));
      std::u16string text;
      const HRESULT hr = PutText(call, &text);
      if (FAILED(hr)) return hr;
      // The start is kept in a local because the two edits may move the span when the model tracks
      // it. Afterwards the range is set to cover just the new text, counted in UTF-16 units: start
      // 4 with "abc" gives 4..7. The value is converted before Delete, so a bad one removes
      // nothing.
      const int start = span->start;
      model.Delete(*span);
      model.InsertText(start, text);
      *span = {start, start + static_cast<int>(text.size())};
      return S_OK;
    });
  }

  // Separator (a tab), NumRows (the rows follow the lines whatever it
  // says), NumColumns, InitialColumnWidth, Format (16 is the grid style);
  // the other arguments change nothing here.
  HRESULT ConvertToTable(com::DispatchCall& call) {
    return Guarded([&] {
      if (!call.ArgMissing(0)) {
        std::u16string separator;
        const HRESULT hr = ArgText(call, 0, &separator);
        if (FAILED(hr)) return hr;
        if (separator != u"\t" && separator != u"1") return ReportFailure("Only tabs separate the cells.");
      }
      // Optional arguments are read by position. Left out, the column count is 1 and the format 0,
      // which leaves the style name empty.
      LONG columns = 1;
      if (!call.ArgMissing(2) && FAILED(call.ArgLong(2, &columns))) return DISP_E_TYPEMISMATCH;
      LONG format = 0;
      if (!call.ArgMissing(4) && FAILED(call.ArgLong(4, &format))) return DISP_E_TYPEMISMATCH;
      const std::string style = format == kGridFormat ? kGridTableStyle : "";
      // The model answers with an id, and the table object uses it to look the table up on each
      // call.
      const int id = Model(document).ConvertToTable(*span, columns, style);
      return ReturnObject(call, NewTable(document, id));
    });
  }

  HRESULT Paste(com::DispatchCall&) {
    return Guarded([&] {
      DocxDocument& model = Model(document);
      // The picture is encoded in full before the document changes, so a clipboard without a
      // bitmap leaves the range as it was.
      std::string png;
      double width = 0, height = 0;
      if (!ClipboardPicture(&png, &width, &height)) return ReportFailure("The clipboard holds no picture.");
      model.InsertPicture(*span, png, width, height);
      return S_OK;
    });
  }

  HRESULT Bold(com::DispatchCall& call) {
    return Guarded([&] {
      DocxDocument& model = Model(document);
      if (!call.IsPut()) return ReturnLong(call, 0);
      bool bold = false;
      const HRESULT hr = PutBool(call, &bold);
      if (SUCCEEDED(hr)) model.SetBold(*span, bold);
      return hr;
    });
  }
};

// Member functions take the fourth slot. Static handlers and lambdas, which receive the object as
// `self`, take the fifth after a nullptr. A kGetPut entry sends reads and writes to the same
// handler, which tells them apart with IsPut.
const com::DispatchMember<RangeObject> kRangeMembers[] = {
    {u"Text", dispid::kText, kGetPut, &RangeObject::Text},
    {u"Start", dispid::kStart, kGetPut, nullptr, &RangeObject::Position<&Span::start>},
    {u"End", dispid::kEnd, kGetPut, nullptr, &RangeObject::Position<&Span::end>},
    {u"InsertBefore", dispid::kInsertBefore, DISPATCH_METHOD, &RangeObject::InsertBefore},
    {u"InsertAfter", dispid::kInsertAfter, DISPATCH_METHOD, &RangeObject::InsertAfter},
    {u"ConvertToTable", dispid::kConvertToTable, DISPATCH_METHOD, &RangeObject::ConvertToTable},
    {u"Paste", dispid::kPaste, DISPATCH_METHOD, &RangeObject::Paste},
    {u"Bold", dispid::kBold, DISPATCH_PROPERTYPUT, &RangeObject::Bold},
    {u"InlineShapes", dispid::kInlineShapes, DISPATCH_PROPERTYGET, nullptr,
     [](RangeObject& self, com::DispatchCall& call) {
       return Guarded([&] {
         // Called only for its check: a closed document throws here instead of handing out a
         // collection.
         Model(self.document);
         return ReturnObject(call, NewInlineShapes(self.document, self.span));
       });
     }},
};

// The span refers to an array with static lifetime, so it stays valid after the return. The
// definition comes after the table, which in turn needs the complete class for its member
// pointers.
std::span<const com::DispatchMember<RangeObject>> RangeObject::DispatchMembers(std::type_identity<IDispatch>) {
  return kRangeMembers;
}

// The selection of the active document: a span the document tracks.
class Selection final : public WordObject<Selection> {
 public:
  // Keeps the session and not a document, so one Selection object follows whichever document is
  // active at the time of a call.
  explicit Selection(SessionPtr s) : session(std::move(s)) {}
  static std::span<const com::DispatchMember<Selection>> DispatchMembers(std::type_identity<IDispatch>);
  SessionPtr session;

  // Makes the selection on first use, as an empty tracked span at the start of the document, and
  // stores it in the session, where other Selection objects of that session find it too. A stored
  // span is taken to belong to the active document, so code that changes `active` has to replace
  // or clear `selection` as well. Throws when no document is active, so it is called inside
  // Guarded.
  Span& Current() {
    DocxDocument& model = Model(session->active);
    if (!session->selection) session->selection = model.Track({0, 0});
    return *session->selection;
  }

  // Follows the same rules as a range's edges, applied to the session's span: with 2..6 selected,
  // Start = 9 gives 9..9 and End = 1 gives 1..1, as long as the document reaches that far.
  template <int Span::*Edge>
  static HRESULT Position(Selection& self, com::DispatchCall& call) {
    return Guarded([&] {
      Span& span = self.Current();
      if (!call.IsPut()) return ReturnLong(call, span.*Edge);
      LONG value = 0;
      const HRESULT hr = PutLong(call, &value);
      if (FAILED(hr)) return hr;
      span.*Edge = std::clamp<int>(value, 0, Model(self.session->active).Length());
      if constexpr (Edge == &Span::start) span.end = std::max(span.end, span.start);
      else span.start = std::min(span.start, span.end);
      return S_OK;
    });
  }

  // Takes the selected text out of the document.
  HRESULT Cut(com::DispatchCall&) {
    return Guarded([&] {
      Span& span = Current();
      Model(session->active).Delete(span);
      // Leaves an empty selection at the place of the cut, whatever Delete has done to the end of
      // the tracked span.
      span.end = span.start;
      return S_OK;
    });
  }
};

const com::DispatchMember<Selection> kSelectionMembers[] = {
    {u"Start", dispid::kStart, kGetPut, nullptr, &Selection::Position<&Span::start>},
    {u"End", dispid::kEnd, kGetPut, nullptr, &Selection::Position<&Span::end>},
    {u"Cut", dispid::kCut, DISPATCH_METHOD, &Selection::Cut},
};

std::span<const com::DispatchMember<Selection>> Selection::DispatchMembers(std::type_identity<IDispatch>) {
  return kSelectionMembers;
}

// Stores no list of pictures: Count and Item both ask the model for those in the shared span at
// the time of the call, so they follow edits made in between.
class InlineShapes final : public WordObject<InlineShapes> {
 public:
  InlineShapes(DocumentPtr d, SpanPtr s) : document(std::move(d)), span(std::move(s)) {}
  static std::span<const com::DispatchMember<InlineShapes>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;
  SpanPtr span;

  HRESULT Item(com::DispatchCall& call) {
    LONG index = 0;
    const HRESULT hr = call.ArgLong(0, &index);
    if (FAILED(hr)) return hr;
    return Guarded([&] {
      // Item counts from 1 and the vector from 0. If PicturesIn gives {3, 7}, Item(2) makes a
      // shape for picture 7, while Item(0) and Item(3) are refused.
      const std::vector<int> pictures = Model(document).PicturesIn(*span);
      if (index < 1 || index > static_cast<LONG>(pictures.size()))
        return ReportFailure("The requested member of the collection does not exist.");
      return ReturnObject(call, NewInlineShape(document, pictures[index - 1]));
    });
  }
};

const com::DispatchMember<InlineShapes> kInlineShapesMembers[] = {
    {u"Count", dispid::kShapesCount, DISPATCH_PROPERTYGET, nullptr,
     [](InlineShapes& self, com::DispatchCall& call) {
       return Guarded(
           [&] { return ReturnLong(call, static_cast<LONG>(Model(self.document).PicturesIn(*self.span).size())); });
     }},
    {u"Item", dispid::kItem, DISPATCH_METHOD, &InlineShapes::Item},
};

std::span<const com::DispatchMember<InlineShapes>> InlineShapes::DispatchMembers(std::type_identity<IDispatch>) {
  return kInlineShapesMembers;
}

class InlineShape final : public WordObject<InlineShape> {
 public:
  InlineShape(DocumentPtr d, int p) : document(std::move(d)), picture(p) {}
  static std::span<const com::DispatchMember<InlineShape>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;
  int picture;

  // Height and Width share this handler. A read takes the Picture field directly, but a write goes
  // through the document's setter, and zero or negative sizes are refused before it is reached.
  template <double Picture::*Extent, void (DocxDocument::*Set)(int, double)>
  static HRESULT Size(InlineShape& self, com::DispatchCall& call) {
    return Guarded([&] {
      DocxDocument& model = Model(self.document);
      if (!call.IsPut()) return ReturnFloat(call, static_cast<float>(model.PictureAt(self.picture).*Extent));
      float points = 0;
      const HRESULT hr = PutFloat(call, &points);
      if (FAILED(hr)) return hr;
      if (points <= 0) return ReportFailure("The value is out of range.");
      (model.*Set)(self.picture, points);
      return S_OK;
    });
  }
};

const com::DispatchMember<InlineShape> kInlineShapeMembers[] = {
    {u"Height", dispid::kHeight, kGetPut, nullptr,
     &InlineShape::Size<&Picture::height, &DocxDocument::SetPictureHeight>},
    {u"Width", dispid::kShapeWidth, kGetPut, nullptr, &InlineShape::Size<&Picture::width, &DocxDocument::SetPictureWidth>},
};

std::span<const com::DispatchMember<InlineShape>> InlineShape::DispatchMembers(std::type_identity<IDispatch>) {
  return kInlineShapeMembers;
}

}  // namespace

// Objects made by these functions share ownership of their document or session record, so the
// pointer they hold stays valid after a close and Model can still report it.
IDispatch* NewRange(DocumentPtr document, SpanPtr span) { return Make<RangeObject>(std::move(document), std::move(span)); }
IDispatch* NewSelection(SessionPtr session) { return Make<Selection>(std::move(session)); }
IDispatch* NewInlineShapes(DocumentPtr document, SpanPtr span) {
  return Make<InlineShapes>(std::move(document), std::move(span));
}
IDispatch* NewInlineShape(DocumentPtr document, int picture) { return Make<InlineShape>(std::move(document), picture); }

}  // namespace office
