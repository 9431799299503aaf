// The text helpers of the report builders: the UTF-8 form every text takes
// on its way into the PDF library, and the Windows code pages a report's
// text needs, from which the PDF builder chooses its fonts.
#pragma once

#include <memory>
#include <vector>

#include "mfc/CString.h"

// The text as UTF-8 with a zero byte behind it; the byte count (without the
// zero) through length when it is not null.
std::unique_ptr<char[]> ToUtf8(const CString& text, int* length);

// The code page that stands for text no Windows code page holds.
inline constexpr int kCodePageUtf8 = 65001;

// The Windows code pages the text needs, in order of first appearance: the
// text is cut into the longest runs that one code page holds whole, and each
// run counts for the first code page of 1252, 1250, 1251, 1253 to 1258, 936,
// 950, 932, 949 and 874 that holds it; a run of characters that none holds
// counts as 65001.
std::vector<int> CollectTextCodePages(const CString& text);

// The first code page of that list that holds the character (65001 when
// none does): 936 for the Chinese ideographs and the full-width forms and
// punctuation that no European page holds.
int CodePageOfCharacter(TCHAR ch);
