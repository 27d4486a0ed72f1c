// Compiles the CLAP declarations on every target, so that their layout checks
// hold on the Windows build too, where nothing else includes them yet.
#include "CLAP/ClapInterfaces.h"

static_assert(ClapVersionIsCompatible(kClapVersion));
