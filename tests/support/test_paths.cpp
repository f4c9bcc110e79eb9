// The folders of test_paths.h, as the build configured them.
#include "test_paths.h"

extern "C" const char* pemlo_test_source_dir(void) { return PEMLO_TEST_SOURCE_DIR; }
extern "C" const char* pemlo_test_shared_data_dir(void) { return PEMLO_TEST_SHARED_DATA_DIR; }
