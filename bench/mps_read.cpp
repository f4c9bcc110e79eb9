// MPS reading speed: a generated free-form file of 1e6 rows and 5e6
// nonzeros (plain and gzip) read with PMreadMPSFileFR, beside the raw
// decompression speed of `gunzip -c` and Clp's own reading of the file.
// Prints times, peak memory and ratios; never asserts.
//   bench_mps_read [ROWS] [NONZEROS]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pemlo.h"

extern char** environ;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peak_kb(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

// Writes the model to `plain` and `packed` at once: `columns` columns of
// `per_column` entries on distinct random rows, one bound line per tenth
// column, a right-hand side per row.
void generate(const std::string& plain, const std::string& packed, int rows, long nonzeros) {
  const int per_column = 5;
  const long columns = nonzeros / per_column;
  std::FILE* out = std::fopen(plain.c_str(), "w");
  gzFile gz = gzopen(packed.c_str(), "wb1");
  if (!out || !gz) {
    std::fprintf(stderr, "cannot create %s\n", plain.c_str());
    std::exit(1);
  }
  std::string buffer;
  auto flush = [&](bool force) {
    if (!force && buffer.size() < (1u << 20)) return;
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    gzwrite(gz, buffer.data(), static_cast<unsigned>(buffer.size()));
    buffer.clear();
  };
  char line[160];
  buffer += "NAME generated\nROWS\n N obj\n";
  for (int i = 0; i < rows; ++i) {
    std::snprintf(line, sizeof line, " %c r%d\n", i % 3 == 0 ? 'G' : 'L', i);
    buffer += line;
    flush(false);
  }
  buffer += "COLUMNS\n";
  std::uint64_t state = 88172645463325252ull;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (long j = 0; j < columns; ++j) {
    int picked[per_column];
    std::snprintf(line, sizeof line, "    x%ld obj %.6g\n", j, static_cast<double>(next() % 1000) / 7.0);
    buffer += line;
    for (int k = 0; k < per_column; ++k) {
      int r = 0;
      bool again = true;
      while (again) {
        r = static_cast<int>(next() % static_cast<std::uint64_t>(rows));
        again = false;
        for (int q = 0; q < k; ++q) again = again || picked[q] == r;
      }
      picked[k] = r;
      std::snprintf(line, sizeof line, "    x%ld r%d %.9g\n", j, r,
                    static_cast<double>(next() % 200000) / 1000.0 - 100.0);
      buffer += line;
    }
    flush(false);
  }
  buffer += "RHS\n";
  for (int i = 0; i < rows; ++i) {
    std::snprintf(line, sizeof line, "    rhs r%d %d\n", i, i % 17 + 1);
    buffer += line;
    flush(false);
  }
  buffer += "BOUNDS\n";
  for (long j = 0; j < columns; j += 10) {
    std::snprintf(line, sizeof line, " UP bnd x%ld %ld\n", j, j % 50 + 1);
    buffer += line;
    flush(false);
  }
  buffer += "ENDATA\n";
  flush(true);
  std::fclose(out);
  gzclose(gz);
}

// Runs a program with an argument vector; returns its wall time (negative
// when it could not run). With `count_output` its standard output is read
// here and its byte count stored.
double run(const std::vector<std::string>& args, long long* count_output) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return -1;
  }
  long long bytes = 0;
  std::vector<char> chunk(1 << 20);
  for (ssize_t got; (got = read(fds[0], chunk.data(), chunk.size())) > 0;) bytes += got;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const double secs = seconds_since(start);
  if (count_output) *count_output = bytes;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? secs : -secs;
}

double read_with_library(pPMenv env, const std::string& path, int* n, int* m, int* nnz) {
  int error = 0;
  pPMmodel model = PMcreateModel(env, &error);
  const auto start = std::chrono::steady_clock::now();
  const int rc = PMreadMPSFileFR(model, path.c_str(), 0, 0, 0);
  const double secs = seconds_since(start);
  int cones = 0, qc = 0, conennz = 0, nlp = 0, nlpobj = 0, a = 0, b = 0, c = 0;
  if (rc == 0)
    PMgetDimensions(model, n, m, &cones, nnz, &qc, &conennz, &nlp, &nlpobj, &a, &b, &c);
  else
    std::printf("read of %s failed: %d\n", path.c_str(), rc);
  PMdeleteModel(&model);
  return secs;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long nonzeros = argc > 2 ? std::atol(argv[2]) : 5000000;
  const std::string dir = "/tmp/pemlo_bench_mps_" + std::to_string(getpid());
  mkdir(dir.c_str(), 0700);
  const std::string plain = dir + "/generated.mps";
  const std::string packed = plain + ".gz";

  auto start = std::chrono::steady_clock::now();
  generate(plain, packed, rows, nonzeros);
  struct stat info {};
  stat(plain.c_str(), &info);
  const double plain_mb = static_cast<double>(info.st_size) / 1e6;
  stat(packed.c_str(), &info);
  std::printf("generated %d rows, %ld nonzeros: %.1f MB plain, %.1f MB gzip (%.2f s)\n", rows,
              nonzeros, plain_mb, static_cast<double>(info.st_size) / 1e6, seconds_since(start));
  const long rss_before = peak_kb(RUSAGE_SELF);

  int error = 0;
  pPMenv env = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
  if (!env) {
    std::printf("no environment (%d)\n", error);
    return 1;
  }
  int n = 0, m = 0, nnz = 0;
  const double t_plain = read_with_library(env, plain, &n, &m, &nnz);
  const long rss_plain = peak_kb(RUSAGE_SELF);
  const double t_gz = read_with_library(env, packed, &n, &m, &nnz);
  const long rss_gz = peak_kb(RUSAGE_SELF);
  PMdeleteEnv(&env);
  std::printf("PMreadMPSFileFR plain: %8.3f s  (%.1f MB/s)  model %d x %d, %d nonzeros\n", t_plain,
              plain_mb / t_plain, m, n, nnz);
  std::printf("PMreadMPSFileFR gzip:  %8.3f s\n", t_gz);
  std::printf("peak memory: %.1f MB before reading, %.1f MB after the plain read, %.1f MB after "
              "the gzip read\n",
              static_cast<double>(rss_before) / 1024, static_cast<double>(rss_plain) / 1024,
              static_cast<double>(rss_gz) / 1024);

  long long bytes = 0;
  const double t_gunzip = run({"gunzip", "-c", packed}, &bytes);
  if (t_gunzip > 0)
    std::printf("gunzip -c | wc -c:     %8.3f s  (%lld bytes, %.1f MB/s); gzip read / gunzip = %.2f\n",
                t_gunzip, bytes, static_cast<double>(bytes) / 1e6 / t_gunzip, t_gz / t_gunzip);
  else
    std::printf("gunzip not run\n");

  const double t_clp = run({"clp", plain, "-quit"}, nullptr);
  const long clp_kb = peak_kb(RUSAGE_CHILDREN);
  if (t_clp > 0)
    std::printf("clp FILE -quit:        %8.3f s  (peak %.1f MB); plain read / clp = %.2f\n", t_clp,
                static_cast<double>(clp_kb) / 1024, t_plain / t_clp);
  else
    std::printf("clp not run or failed (%.3f s)\n", -t_clp);

  std::remove(plain.c_str());
  std::remove(packed.c_str());
  rmdir(dir.c_str());
  return 0;
}
