// Where the tests find the project's sources and the shared data. The folders
// are compiled into test_paths.cpp alone, so no other test object carries an
// absolute path and a clone in another folder reuses them from the compiler
// cache. Every test source gets this header through the build.
#pragma once

extern "C" const char* pemlo_test_source_dir(void);       // the project root
extern "C" const char* pemlo_test_shared_data_dir(void);  // the shared model data

#define PEMLO_SOURCE_DIR (pemlo_test_source_dir())
#define PEMLO_SHARED_DATA_DIR (pemlo_test_shared_data_dir())
