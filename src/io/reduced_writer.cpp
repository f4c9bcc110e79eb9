// Export of the presolved model: the reduced model that PMcreatePrepModel
// builds, written as MPS and as Pemlo text beside each other under the
// caller's path with the extensions ".mps" and ".rur".
#include <cstring>
#include <string>
#include <utility>

#include "core/api_guard.h"
#include "io/mps_writer.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace pm {
namespace {

// The longest file name the export writes, terminating NUL included.
constexpr std::size_t kNameBuffer = 255;

// `path` with its extension replaced; false when the result would not fit
// the name buffer.
bool name_with_extension(const char* path, const char* extension, std::string* out) {
  std::string buffer(std::strlen(path) + std::strlen(extension) + 2, '\0');
  pmi_strcpy_newext(buffer.data(), path, extension);
  buffer.resize(std::strlen(buffer.c_str()));
  if (buffer.size() >= kNameBuffer) return false;
  *out = std::move(buffer);
  return true;
}

int write_reduced(ModelRecord* model, const char* path, int format) {
  std::string mps_name, text_name;
  if (!name_with_extension(path, ".mps", &mps_name) ||
      !name_with_extension(path, ".rur", &text_name))
    return PMERR_CANNOT_OPEN_FILE;
  int error = 0;
  ModelRecord* reduced = PMcreatePrepModel(model, &error);
  if (error) return error;
  if (!reduced) return PMERR_INFO_NOT_AVAILABLE;

  PMlogmod(model, 1, "\nExporting reduced model as %s", mps_name.c_str());
  if (PMwriteMPSFile(reduced, mps_name.c_str(), format) != 0)
    PMlogmod(model, 1, "\nFailed to export reduced model in MPS format");
  PMlogmod(model, 1, "\nExporting reduced model as %s", text_name.c_str());
  const int rc = PMwritePEMLOFile(reduced, text_name.c_str());
  if (rc != 0) PMlogmod(model, 1, "\nFailed to export reduced model in PEMLO format");

  // A reduced model that the model holds as its presolved model is released
  // through the model, which would otherwise keep a deleted model.
  if (model->presolved_model == reduced)
    PMfreePresolvMemory(model);
  else
    PMdeleteModel(&reduced);
  return rc;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMwriteReducedMPSFile(pPMmodel pModel, const char* pszFilename, int nFormat,
                                            int nReserved) {
  (void)nReserved;
  if (!pModel || !pszFilename) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::write_reduced(pModel, pszFilename, nFormat); });
}
