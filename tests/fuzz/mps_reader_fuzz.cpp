// libFuzzer target of the MPS reader: every input is read as a free-form
// and as a fixed-form file (plain, and gzip-compressed through the stream
// layer); a model that was read is written back in both forms and read
// again, so the writer and the reader meet every shape the fuzzer finds.
#include <unistd.h>
#include <zlib.h>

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
  return "/tmp/pemlo_fuzz_" + std::to_string(getpid()) + suffix;
}

void read_and_write_back(pPMenv env, const std::string& path, int type) {
  int error = 0;
  pPMmodel model = PMcreateModel(env, &error);
  if (!model) return;
  if (PMreadMPSFile(model, path.c_str(), type) == 0) {
    for (int format = 0; format < 2; ++format) {
      const std::string out = temp_path(format ? "_out_fixed.mps" : "_out_free.mps");
      if (PMwriteMPSFile(model, out.c_str(), format) == 0) {
        pPMmodel again = PMcreateModel(env, &error);
        if (again) {
          PMreadMPSFile(again, out.c_str(), format);
          PMdeleteModel(&again);
        }
      }
      std::remove(out.c_str());
    }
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
  if (!env) return 0;
  const std::string plain = temp_path(".mps");
  if (std::FILE* f = std::fopen(plain.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  read_and_write_back(env, plain, 0);
  read_and_write_back(env, plain, 1);
  const std::string packed = temp_path(".mps.gz");
  if (gzFile g = gzopen(packed.c_str(), "wb")) {
    if (size) gzwrite(g, data, static_cast<unsigned>(size));
    gzclose(g);
  }
  read_and_write_back(env, packed, 2);
  std::remove(plain.c_str());
  std::remove(packed.c_str());
  return 0;
}
