// The zip container of an Office Open XML package: part name -> bytes.
#pragma once

#include <map>
#include <string>

namespace office {

using PackageParts = std::map<std::string, std::string>;

// DocxError when the bytes are no zip archive or a part cannot be read.
PackageParts UnzipPackage(const std::string& bytes);
// "[Content_Types].xml" first, as readers of the format expect.
std::string ZipPackage(const PackageParts& parts);

}  // namespace office
