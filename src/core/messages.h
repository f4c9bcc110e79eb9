// The message table: error code -> message text.
//
// A table is a text block holding every text NUL-terminated one after another,
// and an offsets array of PM_ERRMSG_SLOTS entries (one per code 0..2751), each
// the position of the code's text in the block or -1 when the code has none.
#pragma once

#include <cstddef>

namespace pm {

// Builds a complete table into the four fields: from the message file at
// `path` when it exists and opens, else from the built-in defaults.
// Returns 0 or PMERR_OUT_OF_MEMORY. On failure the fields hold nothing.
int PMsetErrorMessages(int* capacity, int* used, int** offsets, char** text,
                       const char* path);

// Frees a table built by PMsetErrorMessages and clears the pointers.
void PMfreeErrorMessages(int** offsets, char** text);

// Reads a message file of { number, "text" } entries, placing the k-th entry
// at code k. 0 when read, -1 when the file cannot be opened, 2001 on memory.
int PMreadMessageFile(const char* path, long file_size, int* offsets, char** text,
                      int* capacity, int* used);

// Appends the built-in default texts. 0 or 2001.
int PMloadDefaultMessages(int* capacity, int* used, int* offsets, char** text);

// Appends one text as the text of `code` (growth rule of the text block).
int check_buf_len(char** text, int* offsets, int* capacity, const char* message,
                  int* used, int code);

// Path of the message file an environment uses: $CPEMLO/pmerr.txt when the
// variable is set, else pmerr.txt in the current folder. Returns false when
// the path does not fit `size` bytes.
bool message_file_path(char* out, std::size_t size);

// Copies the text of `code` (0..2750) from a table into `out` (which holds
// PM_MAX_ERRMSG_LENGTH bytes); an empty text when the code has none.
void copy_message(const int* offsets, const char* text, int code, char* out);

}  // namespace pm
