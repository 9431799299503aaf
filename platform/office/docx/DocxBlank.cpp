/*
 * Builds an empty Word document in memory from fixed XML parts. BlankParts lays out the package
 * around a given main part, PackageWithBody zips it, and CreateBlank loads the bytes through
 * FromBytes, so a new document is set up by the loading code and not by hand. The parts refer to
 * each other by name, so renaming one means changing the content types and relationships too.
 */
#include "docx/DocxBlank.h"

#include "docx/DocxModel.h"

namespace office {
namespace {

// The png default lets picture parts be added without an entry for each, while the document and
// styles parts need their own because other xml parts count as plain application/xml. The literal
// opens directly with the XML declaration, since not even a line break may come before it.
constexpr const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="png" ContentType="image/png"/><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/><Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/></Types>)";

constexpr const char* kPackageRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)";

// Targets are relative to the part that owns the relations: styles.xml here means word/styles.xml,
// while the package's own relations have to say word/document.xml.
constexpr const char* kDocumentRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";

// Font sizes are in half-points and paragraph spacing in twentieths of a point: the default size
// 20 is 10 pt, Title's 32 is 16 pt, and the 120 after it is 6 pt. Title, the heading and the graph
// styles are based on Normal, so a change there reaches them unless they override it.
constexpr const char* kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Liberation Sans" w:hAnsi="Liberation Sans" w:cs="Liberation Sans"/><w:sz w:val="20"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="0"/></w:pPr></w:pPrDefault></w:docDefaults>
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Title"/><w:basedOn w:val="Normal"/><w:pPr><w:jc w:val="center"/><w:spacing w:after="120"/></w:pPr><w:rPr><w:b/><w:sz w:val="32"/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/><w:basedOn w:val="Normal"/><w:pPr><w:keepNext/><w:spacing w:before="240" w:after="120"/></w:pPr><w:rPr><w:b/><w:sz w:val="26"/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="GraphCaption"><w:name w:val="GraphCaption"/><w:basedOn w:val="Normal"/><w:pPr><w:keepNext/><w:spacing w:before="120"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="GraphNormal"><w:name w:val="GraphNormal"/><w:basedOn w:val="Normal"/><w:pPr><w:spacing w:after="60"/></w:pPr></w:style>
<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/><w:tblPr><w:tblCellMar><w:left w:w="108" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>
<w:style w:type="table" w:styleId="TableGrid1"><w:name w:val="Table Grid 1"/><w:basedOn w:val="TableNormal"/><w:rPr><w:sz w:val="18"/></w:rPr><w:tblPr><w:tblBorders><w:top w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:left w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:bottom w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:right w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:insideH w:val="single" w:sz="4" w:space="0" w:color="000000"/><w:insideV w:val="single" w:sz="4" w:space="0" w:color="000000"/></w:tblBorders></w:tblPr></w:style>
</w:styles>)";

// Holds a single empty paragraph and no section settings, so the paper size has to be set after
// loading.
constexpr const char* kBlankBody =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p/></w:body></w:document>)";

}  // namespace

// `documentXml` is the complete main part with its declaration and root element, not just the
// body's content.
PackageParts BlankParts(const std::string& documentXml) {
  return {{"[Content_Types].xml", kContentTypes},
          {"_rels/.rels", kPackageRelations},
          {"word/_rels/document.xml.rels", kDocumentRelations},
          {"word/styles.xml", kStyles},
          {"word/document.xml", documentXml}};
}

std::string PackageWithBody(const std::string& documentXml) { return ZipPackage(BlankParts(documentXml)); }

std::unique_ptr<DocxDocument> DocxDocument::CreateBlank(int paper) {
  auto document = FromBytes(PackageWithBody(kBlankBody));
  // Every value other than kPaperA4 becomes Letter, so an unknown paper number never gets into the
  // page settings.
  document->page_.paper = paper == kPaperA4 ? kPaperA4 : kPaperLetter;
  return document;
}

}  // namespace office
