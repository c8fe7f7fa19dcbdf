# Every outside library the project uses, found once here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
# The test and benchmark frameworks only when those are built.
if(RONDAFEL_TESTS)
  find_package(GTest REQUIRED)
endif()
if(RONDAFEL_BENCH)
  find_package(benchmark REQUIRED)
endif()
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(Protobuf REQUIRED)
# Standalone Asio is header-only; only the platform's socket layer, the gateway tool and
# the benchmarks include it.
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
# Window, input, audio device and GL (the renderer, UI and audio).
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# XML records (XmlTool).
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
# The texts' font is looked up through fontconfig (DejaVu Sans, else the sans-serif default).
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# Bullet through CMake's own find module: the distribution's CONFIG package has relative
# paths and breaks. Headers live under bullet/.
find_package(Bullet REQUIRED)
# Recast/Detour ship no CMake or pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
