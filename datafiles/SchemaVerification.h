// Comparing a data file with the empty template of its kind.
//
// Every kind of database file has an empty template (".emp") in the
// application folder with every table and column of the current layout. A
// file is current when it has at least those tables and columns, with
// compatible types and text sizes; extra tables and columns are fine. The
// file is only read.
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// Template kinds.
enum TTemplateKind {
  templateChannelSet = 1,
  templateScript = 2,
  templateFavourite = 3,
  templateScreen = 4,
  templateSessionSettings = 5,
  templateSessionScript = 6,
  templateLabels = 8,
  templateClients = 9,
  templateHomeTrainer = 10,
  templateHrvModule = 11,
};

// Answers of VerifyDatabaseSchema.
enum TSchemaAnswer {
  schemaMatches = 0,
  schemaSettingsOutdated = 1,   // kinds 1 and 5: tables fine, algorithm settings not
  schemaNoFile = 10,
  schemaNoTemplateCopy = 11,    // also: a kind without template
  schemaFileNotOpened = 12,
  schemaTemplateNotOpened = 13,
  schemaTableMissing = 14,
  schemaTemplateTableError = 15,
  schemaFileTableError = 16,
  schemaColumnMissing = 17,
  schemaColumnType = 18,
  schemaTextTooShort = 19,
};

// The template's file name and the work copy below the data root for a kind;
// false for a kind without template.
bool GetTemplateNames(int kind, CString& templateName, CString& workCopy);

int VerifyDatabaseSchema(int kind, const CString& path);
// Whether a column may be a 16-bit integer in one and a 32-bit integer in
// the other (only some columns of the client database).
bool IsToleratedTypeChange(int kind, const CString& table, const CString& column, int templateType, int fileType);
// Whether a template table may be missing from a current file: the input
// connections of screen templates, which screens made before templates
// existed lack and the designer adds to its working copy when it needs them.
bool IsOptionalTemplateTable(int kind, const CString& table);
// Text 1453 with the path, two line breaks and text 1455 with the answer, as
// a warning; the utilities show it, the main program does not.
void ReportSchemaCheckError(HWND owner, const CString& path, int answer);
