# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAME=<symbol> -P EmbedBytes.cmake
# Writes the bytes of a file as a C++ array (and its size) for a library to
# carry, as a program carries its resources.
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," array "${bytes}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" array "${array}")
file(WRITE ${OUTPUT} "// Made at build time from ${INPUT}.\n#include <cstddef>\n"
     "extern const unsigned char ${NAME}[] = {\n${array}\n};\nextern const std::size_t ${NAME}Size = ${size};\n")
