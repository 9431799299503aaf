/*
 * Keeps a failure's text and code, and frees itself on request.
 */
#include "db/CADOException.h"

CADOException::CADOException(long errorCode, LPCTSTR description)
    : m_strErrorString(description), m_lErrorCode(errorCode) {}

void CADOException::Delete() { delete this; }
