// The dispatch ids the word processor's objects answer. Those the suite's
// callers bind to are the word processor's own; the others are ours.
#pragma once

namespace office::dispid {

// Application
constexpr int kActiveWindow = 4;
constexpr int kSelection = 5;
constexpr int kDocuments = 6;
constexpr int kVisible = 23;
constexpr int kWindowState = 91;
constexpr int kOptions = 93;
constexpr int kQuit = 1105;
// Documents
constexpr int kItem = 0;
constexpr int kCount = 2;
constexpr int kAdd = 11;
constexpr int kOpen = 12;
// Document
constexpr int kBookmarks = 4;
constexpr int kParagraphs = 16;
constexpr int kSave = 108;
constexpr int kPageSetup = 1101;
constexpr int kClose = 1105;
constexpr int kContent = 1000;
constexpr int kFullName = 1001;
constexpr int kTables = 1002;
// Bookmarks, Bookmark
constexpr int kExists = 1003;
constexpr int kBookmarkRange = 1;
// Range
constexpr int kText = 0;
constexpr int kStart = 3;
constexpr int kEnd = 4;
constexpr int kInsertBefore = 102;
constexpr int kInsertAfter = 104;
constexpr int kPaste = 121;
constexpr int kBold = 130;
constexpr int kConvertToTable = 162;
constexpr int kInlineShapes = 319;
// Selection
constexpr int kCut = 119;
// Table, Columns, Column, Cell
constexpr int kCell = 17;
constexpr int kColumns = 100;
constexpr int kFirst = 100;
constexpr int kLast = 101;
constexpr int kWidth = 3;
constexpr int kNext = 103;
constexpr int kPrevious = 104;
constexpr int kMerge = 204;
constexpr int kRows = 1004;
constexpr int kRange = 1005;
// Options
constexpr int kCheckSpellingAsYouType = 276;
constexpr int kCheckGrammarAsYouType = 277;
constexpr int kCheckGrammarWithSpelling = 285;
// Window
constexpr int kVerticalPercentScrolled = 24;
// Paragraphs, Paragraph
constexpr int kParagraphsFirst = 3;
constexpr int kParagraphsLast = 4;
constexpr int kParagraphRange = 0;
constexpr int kStyle = 100;
// InlineShapes, InlineShape
constexpr int kShapesCount = 1;
constexpr int kHeight = 8;
constexpr int kShapeWidth = 9;
// PageSetup
constexpr int kOrientation = 107;
constexpr int kPaperSize = 120;

}  // namespace office::dispid
