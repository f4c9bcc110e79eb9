/* A C99 host that includes the public header and calls into the library. */
#include <stdio.h>
#include <string.h>

#include "pemlo.h"

int main(void) {
  char text[PM_MAX_ERRMSG_LENGTH];
  int rc = PMgetErrorMessage(NULL, PMERR_NULL_POINTER, text);
  if (rc != PMERR_OK || strcmp(text, "Illegal NULL pointer as argument.") != 0) {
    fprintf(stderr, "unexpected: %d '%s'\n", rc, text);
    return 1;
  }
  return 0;
}
