/*
 * Builds a column's ADO attribute mask from its nullability, updatability and type; a type without
 * a case of its own counts as fixed-length.
 */
#include "ado/FieldInfo.h"

namespace ado {

long FieldInfo::Attributes() const {
  long attributes = adFldUnknownUpdatable;
  if (updatable) attributes |= adFldUpdatable;
  if (!notNull) attributes |= adFldIsNullable | adFldMayBeNull;
  switch (type.type) {
    case adLongVarWChar:
    case adLongVarBinary:
      attributes |= adFldLong;
      break;
    case adVarWChar:
    case adVarBinary:
      break;
    default:
      attributes |= adFldFixed;
      break;
  }
  return attributes;
}

}  // namespace ado
