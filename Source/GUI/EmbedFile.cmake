# Writes OUTPUT, a C++ unit defining the bytes of INPUT as the array SYMBOL and
# its size as SYMBOL_Size. Run with cmake -P at build time.
file(READ "${INPUT}" Hex HEX)
string(LENGTH "${Hex}" Length)
math(EXPR Size "${Length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," Bytes "${Hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" Bytes "${Bytes}")
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n"
  "extern const unsigned char ${SYMBOL}[] = {\n${Bytes}};\n"
  "extern const std::size_t ${SYMBOL}_Size = ${Size};\n")
