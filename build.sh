#!/usr/bin/env bash
# Velkaro's one entry point for building, running and testing on Debian 12.
#   ./build.sh run             install what is missing, build, start the game
#   ./build.sh test            install what is missing, build, run every test
#   ./build.sh sanitize-test   the tests again, built with AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"

# Debian packages the build, the game and the tests need.
PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core desktop-file-utils
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

configure_and_build() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs)"
}

run_tests() {  # dir
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$(jobs)" --timeout 600
}

case "${1:-}" in
  run)
    install_missing
    configure_and_build build
    exec build/velkaro
    ;;
  test)
    install_missing
    configure_and_build build
    run_tests build
    ;;
  sanitize-test)
    install_missing
    configure_and_build build-sanitize -DVELKARO_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
    ;;
  *)
    echo "usage: $0 run | test | sanitize-test" >&2
    exit 2
    ;;
esac
