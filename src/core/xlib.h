// Outside library selection: the type numbers of the loadable libraries,
// the CommonPam field each type writes, and the platform default names.
#pragma once

#include <cstddef>

struct EnvRecord;

namespace pm {

// Writes the platform defaults of the expression parser, the user-function
// library, the technical-analysis library and the Lua library into the
// environment's CommonPam, by the platform code letter.
void set_default_xlib_names(EnvRecord* env, char platform);

// Platform default file name of a library type into `out` (size bytes);
// false when the type has none.
bool platform_default_name(int type, char* out, std::size_t size);

// CommonPam field index of a type, or -1 for an unknown type.
int xlib_field_of_type(int type);

}  // namespace pm
