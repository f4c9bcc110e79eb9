# Every outside library the library links against, found once here.
# Outside solvers (Ipopt, NLopt, muParser, Clp/Cbc/Osi) are not linked: the
# library loads them at run time; their presence is only reported.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenMP REQUIRED COMPONENTS C CXX)
find_package(LAPACK REQUIRED)
find_package(BLAS REQUIRED)
find_package(PkgConfig)

find_path(LUA51_INCLUDE_DIR lua.h PATH_SUFFIXES lua5.1 REQUIRED)
find_library(LUA51_LIBRARY NAMES lua5.1 REQUIRED)
find_library(LUABITOP_LIBRARY NAMES lua5.1-bitop REQUIRED)
find_library(ARPACK_LIBRARY NAMES arpack REQUIRED)
find_path(SUITESPARSE_INCLUDE_DIR ldl.h PATH_SUFFIXES suitesparse REQUIRED)
find_library(LDL_LIBRARY NAMES ldl REQUIRED)
find_library(UMFPACK_LIBRARY NAMES umfpack)
find_library(F2C_LIBRARY NAMES f2c REQUIRED)
find_path(CMINPACK_INCLUDE_DIR cminpack.h PATH_SUFFIXES cminpack-1 REQUIRED)
find_library(CMINPACK_LIBRARY NAMES cminpack REQUIRED)

add_library(pemlo_deps INTERFACE)
target_include_directories(pemlo_deps SYSTEM INTERFACE
  ${LUA51_INCLUDE_DIR} ${SUITESPARSE_INCLUDE_DIR} ${CMINPACK_INCLUDE_DIR})
target_link_libraries(pemlo_deps INTERFACE
  ZLIB::ZLIB OpenMP::OpenMP_CXX OpenMP::OpenMP_C
  ${LUABITOP_LIBRARY} ${LUA51_LIBRARY}
  ${ARPACK_LIBRARY} ${LDL_LIBRARY} ${CMINPACK_LIBRARY} ${F2C_LIBRARY}
  ${LAPACK_LIBRARIES} ${BLAS_LIBRARIES}
  Threads::Threads ${CMAKE_DL_LIBS})

# Path of the public models used by tests and benchmarks (skipped when absent).
set(PEMLO_SHARED_DATA_DIR "${CMAKE_SOURCE_DIR}/../shared/data" CACHE PATH
    "Folder of the public test models")
