// A report table of 2,000 rows by 4 columns with 300 vertical merges made
// in a document through the word processor's document model, as the
// report sections make it (heading, cut, rows, widths, merges, save), set
// against bare libxml2 writing the same body part into the same package.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <string>

#include "docx/DocxBlank.h"
#include "docx/DocxModel.h"
#include "docx/DocxPackage.h"

namespace {

constexpr int kRows = 2000;
constexpr int kColumns = 4;
constexpr int kMerges = 300;

constexpr const char* kTemplateBody = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>
<w:p><w:bookmarkStart w:id="1" w:name="TableCaption"/><w:bookmarkEnd w:id="1"/></w:p><w:p/>
<w:p><w:bookmarkStart w:id="2" w:name="Table"/><w:bookmarkEnd w:id="2"/></w:p></w:body></w:document>)";

std::string Cell(int row, int column) { return "R" + std::to_string(row) + "C" + std::to_string(column); }

std::u16string Rows() {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) text += Cell(row, column) + (column < kColumns ? "\t" : "\n");
  }
  return std::u16string(text.begin(), text.end());
}

void ThroughTheDocumentModel(benchmark::State& state) {
  const std::string package = office::PackageWithBody(kTemplateBody);
  const std::u16string rows = Rows();
  for (auto _ : state) {
    auto document = office::DocxDocument::FromBytes(package);
    auto heading = document->Bookmark("TableCaption");
    document->InsertText(heading->end, u"A\tB\tC\tD");
    office::Span span = *heading;
    document->ConvertToTable(span, kColumns, office::kGridTableStyle);
    document->Delete({span.end, span.end + 1});
    auto data = document->Bookmark("Table");
    document->InsertText(data->start, rows);
    office::Span body = *data;
    const int id = document->ConvertToTable(body, kColumns, office::kGridTableStyle);
    document->TableById(id).widths = {100, 130, 70, 70};
    for (int merge = 0; merge < kMerges; ++merge) document->MergeCells(id, 1 + merge % 2, 2 + merge * 6, 4 + merge * 6);
    benchmark::DoNotOptimize(document->ToBytes());
  }
}
BENCHMARK(ThroughTheDocumentModel)->Unit(benchmark::kMillisecond);

// The same body written element by element with libxml2 and zipped.
void BareLibxml2(benchmark::State& state) {
  for (auto _ : state) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
    auto start = [&](const char* name) { xmlTextWriterStartElement(writer, BAD_CAST name); };
    auto end = [&] { xmlTextWriterEndElement(writer); };
    auto attribute = [&](const char* name, const std::string& value) {
      xmlTextWriterWriteAttribute(writer, BAD_CAST name, BAD_CAST value.c_str());
    };
    xmlTextWriterStartDocument(writer, nullptr, "UTF-8", "yes");
    start("w:document");
    attribute("xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    start("w:body");
    start("w:tbl");
    start("w:tblGrid");
    for (int width : {2000, 2600, 1400, 1400}) {
      start("w:gridCol");
      attribute("w:w", std::to_string(width));
      end();
    }
    end();
    for (int row = 0; row <= kRows; ++row) {
      start("w:tr");
      for (int column = 1; column <= kColumns; ++column) {
        start("w:tc");
        const int inGroup = (row - 2) % 6;
        if (column <= 2 && row >= 2 && (row - 2) / 6 < kMerges && (row - 2) / 6 % 2 == column - 1 && inGroup <= 2) {
          start("w:tcPr");
          start("w:vMerge");
          if (inGroup == 0) attribute("w:val", "restart");
          end();
          end();
        }
        start("w:p");
        start("w:r");
        start("w:t");
        xmlTextWriterWriteString(writer, BAD_CAST (row == 0 ? std::string(1, 'A' + column - 1) : Cell(row, column)).c_str());
        end();
        end();
        end();
        end();
      }
      end();
    }
    end();
    start("w:p");
    end();
    end();
    end();
    xmlTextWriterEndDocument(writer);
    xmlFreeTextWriter(writer);
    const std::string body(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    benchmark::DoNotOptimize(office::PackageWithBody(body));
  }
}
BENCHMARK(BareLibxml2)->Unit(benchmark::kMillisecond);

}  // namespace
