# The whole third-party stack of the app, found once.
find_package(PkgConfig REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Qml Quick QuickControls2 QuickTest DBus Network NetworkAuth Test)
find_package(QCoro6 REQUIRED COMPONENTS Core)
find_package(CURL REQUIRED)
# Only to free its per-thread state at shutdown (libcurl and libstrophe run TLS over it).
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/reader.h REQUIRED)
pkg_check_modules(TAGLIB REQUIRED IMPORTED_TARGET taglib)
pkg_check_modules(STROPHE REQUIRED IMPORTED_TARGET libstrophe)
pkg_check_modules(GST REQUIRED IMPORTED_TARGET gstreamer-1.0 gstreamer-app-1.0 gstreamer-audio-1.0 gstreamer-pbutils-1.0 gio-2.0)
find_package(Qt6Keychain QUIET)

add_library(corvane_rapidjson INTERFACE)
target_include_directories(corvane_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
