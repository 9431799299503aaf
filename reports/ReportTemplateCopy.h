// The working copy of a report template that a Word report writes into.
#pragma once

#include "mfc/CString.h"
#include "win32/UserTypes.h"

// Copies "<program folder>\PrintTemplates\<templateName>" over `target`
// and leaves the copy writable.
// False, after telling the user, when the target is held open by the word
// processor (text 1166 with its path), the template is (text 1167 with its
// path) or the copy fails, a missing template among the reasons (text 596
// with the template's path, then the target's; or with one of the two alone
// where the report names only the document it would have written, or only
// the template it could not copy).
enum class TemplateCopyFailureText { kTemplateThenCopy, kCopyOnly, kTemplateOnly };
bool CopyReportTemplate(HWND owner, const CString& templateName, const CString& target,
                        TemplateCopyFailureText failureText = TemplateCopyFailureText::kTemplateThenCopy);
