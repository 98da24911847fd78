# Every third-party library comes from Debian's packages (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
# Only the test and benchmark builds need these; a plain release build of the game does not.
if(TILTRALLY_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TILTRALLY_BENCH)
  find_package(benchmark REQUIRED)
endif()

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
# Developer panels only (F2 in --dev windows); its static library carries the SDL2 and OpenGL 3 back-ends.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb REQUIRED)

add_library(tiltrally_glm INTERFACE)
target_include_directories(tiltrally_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(tiltrally_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

add_library(tiltrally_stb INTERFACE)
target_include_directories(tiltrally_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
