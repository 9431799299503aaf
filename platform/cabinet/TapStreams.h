// GIO streams that pass everything to a file stream and tell the cabinet
// code what went through: libgcab reports no progress of its own, so the
// writer watches the bytes it writes and the reader the bytes it reads.
#pragma once

#include <gio/gio.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace cabinet {

using WriteTap = std::function<void(const uint8_t* data, size_t length)>;
using ReadTap = std::function<void(uint64_t position)>;

// A seekable output stream over inner (taking its reference). tap sees
// every byte written until the first seek, after which libgcab only
// rewrites headers.
GOutputStream* NewOutputTap(GOutputStream* inner, WriteTap tap);
// Whether a write to the inner stream of an output tap failed.
bool OutputTapFailed(GOutputStream* tap);
// A seekable input stream over inner (taking its reference); tap gets the
// position after each read.
GInputStream* NewInputTap(GInputStream* inner, ReadTap tap);

}  // namespace cabinet
