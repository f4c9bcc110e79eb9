// The last model-file error of a model: its text and line number.
#include <cstdio>

#include "model/record/model.h"

extern "C" PM_API int PMgetFileError(pPMmodel pModel, int* pnLine, char* pachMessage) {
  const bool has_error = pModel && pModel->read_error_text;
  if (pnLine) *pnLine = has_error ? pModel->read_error_line : 0;
  if (pachMessage)
    std::snprintf(pachMessage, PM_MAX_ERRMSG_LENGTH, "%s",
                  has_error ? pModel->read_error_text : "");
  return 0;
}
