#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the app need.
# Idempotent: does nothing when every package is already present.
# The web engine packages come only when asked, with the argument --webengine or
# CORVANE_WEBENGINE=1 in the environment (the README says why the engine is opt-in).
set -euo pipefail

webengine="${CORVANE_WEBENGINE:-0}"
for arg in "$@"; do
  case "$arg" in
    --webengine) webengine=1 ;;
    *) echo "install-deps: unknown argument $arg" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev git
  # app stack
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-tools-dev-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-dialogs
  qml6-module-qtqml-workerscript qt6-networkauth-dev libqt6opengl6-dev
  qml6-module-qtquick-shapes qml6-module-qt-labs-qmlmodels
  qcoro-qt6-dev qtkeychain-qt6-dev
  rapidjson-dev libcurl4-openssl-dev libstrophe-dev libtag1-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-qt6
  libcpprest-dev libssl-dev
  # tests and benchmarks
  qml6-module-qttest libbenchmark-dev icecast2 prosody ezstream lame sox libsox-fmt-mp3 ffmpeg
  python3 python3-mutagen openssl gnome-keyring dbus-daemon
  playerctl xvfb xauth libgl1-mesa-dri gstreamer1.0-gl libglib2.0-bin
  # the desktop end-to-end tests: real X input, and the screen grabbed after each step
  xdotool
  imagemagick
)
if [ "$webengine" = 1 ] || [ "$webengine" = ON ]; then
  # the engine; certutil trusts the engine tests' certificate in a test user's store
  PACKAGES+=(qml6-module-qtwebengine qt6-webengine-dev libnss3-tools)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo -E)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
