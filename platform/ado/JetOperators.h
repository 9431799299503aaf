// Jet's operators where SQLite gives another answer:
// - "a & b" joins the texts of any two values, a NULL joining as empty text
//   (NULL only when both are NULL);
// - "a + b" joins two texts, adds a number to a numeric text (a text that
//   is no number is a type mismatch) and propagates NULL;
// - a comparison (LIKE, IN, IS and BETWEEN among them) used as a value (in
//   the select list, a VALUES list or what SET assigns) is -1 or 0, Jet's
//   True and False, not 1 or 0; AND, OR and NOT used as values work bit by
//   bit on whole numbers, which on True and False is their logic.
// The operands are found by Jet's precedence (arithmetic before "&" before
// comparisons before NOT before AND before OR), and each operator becomes a
// call of a function of ours or a negated truth.
#pragma once

#include <vector>

#include "ado/SqlLexer.h"

struct sqlite3;

namespace ado {

std::vector<Token> RewriteOperators(std::vector<Token> tokens);

// The functions the rewritten statements call.
void RegisterOperatorFunctions(sqlite3* db);

}  // namespace ado
