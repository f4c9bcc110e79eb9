// Growable array of untyped pointers.
//
// The vector owns only its element array; the elements stay with the caller,
// who frees them before the vector when they are owned. Elements keep the
// order in which they were appended and are shifted down only by deletions.
// A deletion tells the optional move callback of every element it shifts,
// with the element's new index.
//
// The record is allocated zero-filled by the caller (vector_create does that)
// and set up with vector_init; vector_free releases the array and the record.
// Out-of-range indices are ignored (vector_set, vector_delete) or give NULL
// (vector_get); no error code is reported.
#pragma once

namespace pm {

using vector_move_fn = void (*)(void* element, int new_index);

struct vector {
  void** elements;               // slots 0 .. count-1 hold the elements
  int capacity;                  // number of slots of `elements`
  int count;                     // number of elements held
  vector_move_fn move_callback;  // may be NULL
};

// A zero-filled record for vector_init, or NULL when out of memory. Records
// given to vector_free must come from here (or from std::calloc).
vector* vector_create();

// Capacity 4, count 0, a fresh array of 4 slots, the callback stored (any
// previous array is not released: call vector_clear first). Returns the new
// array, or NULL when its allocation failed (the vector is then empty with
// capacity 0).
void** vector_init(vector* v, vector_move_fn move_callback);

int vector_len(const vector* v);

// Appends at index count, doubling the array first when it is full. Returns
// 0, or -1 when the array could not grow (the element is not stored).
int vector_add(vector* v, void* element);

// Replaces the element at 0 <= index < count; otherwise does nothing.
void vector_set(vector* v, int index, void* element);

// The element at the index, or NULL when index < 0 or index >= count.
void* vector_get(const vector* v, int index);

// Removes the element at the index (not freed, no callback for it), shifts
// the later ones down one slot each, calling the move callback for each in
// ascending order, and halves the array when the new count is positive and
// equals capacity / 4 (a failed shrink keeps the old array).
void vector_delete(vector* v, int index);

// Frees the element array and sets capacity and count to 0; the callback
// stays. The vector needs vector_init before its next use.
void vector_clear(vector* v);

// vector_clear, then frees the record and sets *v to NULL. A NULL address or
// a NULL *v does nothing.
void vector_free(vector** v);

}  // namespace pm
