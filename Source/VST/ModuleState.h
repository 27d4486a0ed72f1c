// A module's state as one block of bytes, for the formats whose hosts save
// plug-ins that way (VST 3, CLAP). In chunk mode it is the current program's
// chunk, the same bytes a VST 2.4 host gets through effGetChunk and gives back
// through effSetChunk. In parameter mode it is the current program's real
// values in parameter order, each a 32-bit IEEE float, little-endian: since
// parameters are only ever added at the end, an older state with fewer values
// sets those it has and leaves the others as they are.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class TVSTModuleWithPrograms;

std::vector<std::uint8_t> SaveModuleState(TVSTModuleWithPrograms& Module);
// A parameter-mode state that is not a whole number of values, holds more
// values than the module has parameters or a value that is no finite number
// is refused whole: nothing changes. Each value is stored as the host's
// parameter change would store it (its handlers run, clamped into range).
bool LoadModuleState(TVSTModuleWithPrograms& Module, std::span<const std::uint8_t> State);
