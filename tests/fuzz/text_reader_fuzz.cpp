// libFuzzer target of the algebraic text readers: every input is read by
// the LP-format reader and the hand-written Pemlo reader from memory, and by
// the grammar-driven Pemlo reader from a file; a model that was read is
// written back as Pemlo text and read again by both Pemlo readers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "pemlo.h"

namespace {

pPMenv fuzz_env() {
  static pPMenv env = [] {
    int error = 0;
    return PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
  }();
  return env;
}

std::string temp_path(const char* suffix) {
  return "/tmp/pemlo_textfuzz_" + std::to_string(getpid()) + suffix;
}

// Reads back a written model with both Pemlo readers.
void write_back(pPMenv env, pPMmodel model) {
  const std::string out = temp_path("_out.rur");
  if (PMwritePEMLOFile(model, out.c_str()) == 0) {
    for (int grammar = 0; grammar < 2; ++grammar) {
      int error = 0;
      pPMmodel again = PMcreateModel(env, &error);
      if (!again) continue;
      if (grammar) PMsetModelIntParameter(again, PM_IPARAM_COPY_MODE, 0x400);
      PMreadPEMLOFile(again, out.c_str());
      PMdeleteModel(&again);
    }
  }
  std::remove(out.c_str());
}

template <class Read>
void read_one(pPMenv env, Read read) {
  int error = 0;
  pPMmodel model = PMcreateModel(env, &error);
  if (!model) return;
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, 0);
  PMsetModelIntParameter(model, PM_IPARAM_MIP_PRINTLEVEL, 0);
  if (read(model) == 0) {
    write_back(env, model);
  } else {
    int line = 0;
    char text[PM_MAX_ERRMSG_LENGTH];
    PMgetFileError(model, &line, text);
  }
  PMdeleteModel(&model);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pPMenv env = fuzz_env();
  if (!env || size > 0x7fffffff) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  const int length = static_cast<int>(size);
  read_one(env, [&](pPMmodel m) { return PMreadLPStream(m, text, length); });
  read_one(env, [&](pPMmodel m) { return PMreadPEMLOStream(m, text, length); });
  const std::string file = temp_path(".rur");
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  read_one(env, [&](pPMmodel m) { return PMreadPEMLOFileX(m, file.c_str()); });
  std::remove(file.c_str());
  return 0;
}
