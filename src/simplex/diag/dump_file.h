// Opening of debug dump files. Every dump, trace and profile file the
// library writes on its own account is opened through here: the path is
// opened without following a symbolic link in its last component, so a link
// planted where a dump is expected is refused instead of redirecting the
// write.
#pragma once

#include <cstddef>
#include <cstdio>

namespace pm {

// fopen-like: mode "r", "w" or "a" with optional "+" and "b"/"t"/"x"
// letters. NULL (errno set) when the path is a symbolic link, cannot be
// opened, or the mode is not understood.
std::FILE* dump_fopen(const char* path, const char* mode);

// Runs `write(path)` for a writer that opens its file by name itself (the
// MPS and basis writers): the file is first created (truncated) without
// following a link, and the writer is handed a name that reaches that very
// file. Returns the writer's code, or 2002 when the file cannot be created.
int dump_with_writer(const char* path, int (*write)(const char* path, void* data), void* data);

// The last component of a path ('/' or '\' separated), as a pointer into it.
const char* dump_base_name(const char* path);

}  // namespace pm
