// A table, its columns and cells.
#include "WordDispIds.h"
#include "WordObjects.h"

namespace office {
namespace {

// Holds the table's id and not a pointer into the model. The table is looked up again in each
// call, so edits made in between can't leave a stale address here.
class TableObject final : public WordObject<TableObject> {
 public:
  TableObject(DocumentPtr d, int i) : document(std::move(d)), id(i) {}
  static std::span<const com::DispatchMember<TableObject>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;
  int id;

  HRESULT Cell(com::DispatchCall& call) {
    LONG row = 0, column = 0;
    HRESULT hr = call.ArgLong(0, &row);
    if (SUCCEEDED(hr)) hr = call.ArgLong(1, &column);
    if (FAILED(hr)) return hr;
    return Guarded([&] {
      Table& table = Model(document).TableById(id);
      // The row is tested first because the column test reads rows[row - 1], and || stops before
      // that for a bad row. The column limit is that row's own cell count, so rows of different
      // lengths have different limits.
      if (row < 1 || row > static_cast<LONG>(table.rows.size()) || column < 1 ||
          column > static_cast<LONG>(table.rows[row - 1].cells.size()))
        return ReportFailure("The requested member of the collection does not exist.");
      return ReturnObject(call, NewCell(document, id, row, column));
    });
  }
};

const com::DispatchMember<TableObject> kTableMembers[] = {
    {u"Columns", dispid::kColumns, DISPATCH_PROPERTYGET, nullptr,
     [](TableObject& self, com::DispatchCall& call) {
       return Guarded([&] {
         // The result is unused; the lookup makes a closed document fail now and not at the first
         // use of the Columns object.
         Model(self.document).TableById(self.id);
         return ReturnObject(call, NewColumns(self.document, self.id));
       });
     }},
    {u"Cell", dispid::kCell, DISPATCH_METHOD, &TableObject::Cell},
    {u"Rows", dispid::kRows, DISPATCH_PROPERTYGET, nullptr,
     [](TableObject& self, com::DispatchCall& call) {
       // Rows answers the row count as a number, not a collection object.
       return Guarded(
           [&] { return ReturnLong(call, static_cast<LONG>(Model(self.document).TableById(self.id).rows.size())); });
     }},
    {u"Range", dispid::kRange, DISPATCH_PROPERTYGET, nullptr,
     [](TableObject& self, com::DispatchCall& call) {
       return Guarded([&] {
         // Track turns the table's current span into a shared one, which the new range then holds
         // as its own.
         DocxDocument& model = Model(self.document);
         return ReturnObject(call, NewRange(self.document, model.Track(model.TableSpan(self.id))));
       });
     }},
};

std::span<const com::DispatchMember<TableObject>> TableObject::DispatchMembers(std::type_identity<IDispatch>) {
  return kTableMembers;
}

class Columns final : public WordObject<Columns> {
 public:
  Columns(DocumentPtr d, int i) : document(std::move(d)), id(i) {}
  static std::span<const com::DispatchMember<Columns>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;
  int id;

  // Counts the stored widths, whereas TableObject::Cell goes by the cells of a row. Throws for a
  // closed document, so callers keep it inside Guarded.
  int Count() { return static_cast<int>(Model(document).TableById(id).widths.size()); }

  // With three widths, First hands out column 1 and Last column 3. Only Last needs the count, so
  // First makes its object without reading the table.
  template <bool Last>
  static HRESULT End(Columns& self, com::DispatchCall& call) {
    return Guarded([&] { return ReturnObject(call, NewColumn(self.document, self.id, Last ? self.Count() : 1)); });
  }

  HRESULT Item(com::DispatchCall& call) {
    LONG index = 0;
    const HRESULT hr = call.ArgLong(0, &index);
    if (FAILED(hr)) return hr;
    return Guarded([&] {
      // Items count from 1. The limit is read from the table as it is now, so an index that worked
      // earlier can be refused once columns are gone.
      if (index < 1 || index > Count()) return ReportFailure("The requested member of the collection does not exist.");
      return ReturnObject(call, NewColumn(document, id, index));
    });
  }
};

const com::DispatchMember<Columns> kColumnsMembers[] = {
    {u"First", dispid::kFirst, DISPATCH_PROPERTYGET, nullptr, &Columns::End<false>},
    {u"Last", dispid::kLast, DISPATCH_PROPERTYGET, nullptr, &Columns::End<true>},
    {u"Count", dispid::kCount, DISPATCH_PROPERTYGET, nullptr,
     [](Columns& self, com::DispatchCall& call) { return Guarded([&] { return ReturnLong(call, self.Count()); }); }},
    {u"Item", dispid::kItem, DISPATCH_METHOD, &Columns::Item},
};

std::span<const com::DispatchMember<Columns>> Columns::DispatchMembers(std::type_identity<IDispatch>) {
  return kColumnsMembers;
}

// A column is a table id and a number counted from 1: an object made for column 2 stands for
// whatever column is second when it is used.
class Column final : public WordObject<Column> {
 public:
  Column(DocumentPtr d, int i, int c) : document(std::move(d)), id(i), column(c) {}
  static std::span<const com::DispatchMember<Column>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;
  int id;
  int column;

  HRESULT Width(com::DispatchCall& call) {
    return Guarded([&] {
      // Taken by reference, so a put writes straight into the model's table. Column 2 is
      // widths[1].
      std::vector<double>& widths = Model(document).TableById(id).widths;
      // The table may have fewer columns than when this object was made; without this test the
      // index would run past the vector.
      if (column > static_cast<int>(widths.size())) return ReportFailure("The column no longer exists.");
      if (!call.IsPut()) return ReturnFloat(call, static_cast<float>(widths[column - 1]));
      float points = 0;
      const HRESULT hr = PutFloat(call, &points);
      if (FAILED(hr)) return hr;
      if (points <= 0) return ReportFailure("The value is out of range.");
      widths[column - 1] = points;
      return S_OK;
    });
  }

  // The neighbour; past either end there is none (a null object).
  template <int Step>
  static HRESULT Neighbour(Column& self, com::DispatchCall& call) {
    return Guarded([&] {
      const int count = static_cast<int>(Model(self.document).TableById(self.id).widths.size());
      // With three columns, Next on column 3 gives 4 and Previous on column 1 gives 0, both
      // outside 1..3.
      const int next = self.column + Step;
      if (next < 1 || next > count) {
        // Built by hand because ReturnObject calls AddRef on its pointer, which must not be null.
        // A Basic client sees this result as Nothing and can end a loop over the columns with it.
        VARIANT none;
        VariantInit(&none);
        none.vt = VT_DISPATCH;
        none.pdispVal = nullptr;
        call.SetResult(none);
        return S_OK;
      }
      return ReturnObject(call, NewColumn(self.document, self.id, next));
    });
  }
};

const com::DispatchMember<Column> kColumnMembers[] = {
    {u"Width", dispid::kWidth, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, &Column::Width},
    {u"Next", dispid::kNext, DISPATCH_PROPERTYGET, nullptr, &Column::Neighbour<1>},
    {u"Previous", dispid::kPrevious, DISPATCH_PROPERTYGET, nullptr, &Column::Neighbour<-1>},
};

std::span<const com::DispatchMember<Column>> Column::DispatchMembers(std::type_identity<IDispatch>) {
  return kColumnMembers;
}

// Row and column are the numbers, counted from 1, that TableObject::Cell accepted; they stay as
// they were when the object was made.
class CellObject final : public WordObject<CellObject> {
 public:
  CellObject(DocumentPtr d, int i, int r, int c) : document(std::move(d)), id(i), row(r), column(c) {}
  static std::span<const com::DispatchMember<CellObject>> DispatchMembers(std::type_identity<IDispatch>);
  DocumentPtr document;
  int id;
  int row;
  int column;

  // Only cells above each other in one column of the same table merge.
  HRESULT Merge(com::DispatchCall& call) {
    VARIANT other;
    const HRESULT hr = call.Arg(0, VT_DISPATCH, &other);
    if (FAILED(hr)) return hr;
    // Borrowed from `other`, so it may be used only until the VariantClear below. The cast gives
    // null for a null object and for one of another class, such as a range, and the first test
    // rejects both.
    auto* target = dynamic_cast<CellObject*>(other.pdispVal);
    HRESULT result = Guarded([&] {
      // Ids are looked up within a document, so equal ids mean the same table only if both cells
      // share the same document record.
      if (target == nullptr || target->document != document || target->id != id)
        return ReportFailure("The cells to merge are not of the same table.");
      if (target->column != column) return ReportFailure("Only cells of one column are merged.");
      // The column goes before the two rows: merging cell (1, 2) with cell (3, 2) calls
      // MergeCells(id, 2, 1, 3).
      Model(document).MergeCells(id, column, row, target->row);
      return S_OK;
    });
    // The result is held back until here so that the argument's reference is also released after a
    // refusal or a document error.
    VariantClear(&other);
    return result;
  }
};

const com::DispatchMember<CellObject> kCellMembers[] = {
    {u"Merge", dispid::kMerge, DISPATCH_METHOD, &CellObject::Merge},
};

std::span<const com::DispatchMember<CellObject>> CellObject::DispatchMembers(std::type_identity<IDispatch>) {
  return kCellMembers;
}

}  // namespace

IDispatch* NewTable(DocumentPtr document, int id) { return Make<TableObject>(std::move(document), id); }
IDispatch* NewColumns(DocumentPtr document, int id) { return Make<Columns>(std::move(document), id); }
IDispatch* NewColumn(DocumentPtr document, int id, int column) { return Make<Column>(std::move(document), id, column); }
IDispatch* NewCell(DocumentPtr document, int id, int row, int column) {
  return Make<CellObject>(std::move(document), id, row, column);
}

}  // namespace office
