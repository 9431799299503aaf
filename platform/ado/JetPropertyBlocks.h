// The properties Jet keeps for an object of its catalogue (the LvProp value
// of MSysObjects): the default values, required columns and the rest that a
// designer set. libmdb reads them when it reads the catalogue, trusting each
// length the file gives: a length of nothing sends it round for ever, one
// past the block reads beyond it. This says, before libmdb reads a block,
// whether every length in it keeps inside it.
#pragma once

#include <cstdint>
#include <vector>

namespace ado {

// True unless a length in the block would take libmdb outside it or round
// on the spot. A block without Jet's mark ("KKD" for Jet 3, "MR2" for Jet 4)
// is one libmdb leaves unread, and passes.
bool PropertyBlocksKeepInside(const std::vector<uint8_t>& blocks);

}  // namespace ado
