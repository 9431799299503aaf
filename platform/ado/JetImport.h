// The conversion of a file in Jet's own format into a database of this
// engine, as Jet's compaction wrote a file of an older format as Jet 4:
// each user table made through the layer's own DDL with the types Jet gave
// its columns (so the fields report what Jet's provider reported), its
// required columns and defaults, its rows, its primary key and indexes
// under their names; auto-numbers go on after their largest value.
#pragma once

#include <string>

namespace ado {

// Writes destination, which must not exist; raises on any failure and then
// leaves no destination behind. The source is read in a child process
// (JetFileProcess), so a file that crashes or hangs libmdb fails the
// conversion as unreadable and leaves the caller running.
void ImportJetFile(const std::u16string& source, const std::u16string& destination);

}  // namespace ado
