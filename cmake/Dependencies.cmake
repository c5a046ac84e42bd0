# Every outside library, found once and exposed as an imported target named deps::<name>.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
if(GAME_BENCH AND NOT GAME_FUZZ)
  find_package(benchmark REQUIRED)
endif()

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)

# Bullet's headers are not ours: keep their warnings out of the build.
add_library(deps::bullet INTERFACE IMPORTED)
target_link_libraries(deps::bullet INTERFACE PkgConfig::BULLET)
get_target_property(_bullet_inc PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(deps::bullet PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_bullet_inc}")

add_library(deps::zip ALIAS PkgConfig::LIBZIP)
add_library(deps::sndfile ALIAS PkgConfig::SNDFILE)
add_library(deps::mpg123 ALIAS PkgConfig::MPG123)
add_library(deps::kissfft ALIAS PkgConfig::KISSFFT)

# The reference server's HTTP layer: Boost.Beast on Boost.Asio, header-only (server/README.md says why).
find_package(Boost 1.74 REQUIRED)
add_library(deps::beast INTERFACE IMPORTED)
target_link_libraries(deps::beast INTERFACE Boost::headers Threads::Threads)
