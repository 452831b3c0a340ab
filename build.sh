#!/usr/bin/env bash
# Velkaro's one entry point for building, running and testing on Debian 12.
#   ./build.sh run             install what is missing, build, start the game
#   ./build.sh test            install what is missing, build, run every test
#   ./build.sh sanitize-test   the tests again, built with AddressSanitizer and UBSan
#   ./build.sh tsan-test [GROUP...]
#                              the engine, players, coach and computer-seat tests built with
#                              ThreadSanitizer (or only the groups named: engine players coach
#                              computer)
#   ./build.sh fuzz [OPTIONS]  the INI fuzzer for 60 s (clang, libFuzzer; options go to libFuzzer)
#   ./build.sh bench           start-up time and memory against a bare Qt window, the window's
#                              handling of a throw and a booking, the high-score save on a normal
#                              and on a 10 MB configuration file, and the strategy engine's tables,
#                              queries and simulated games, the game records' writes and the
#                              statistics window over 10,000 games, and online tables through a
#                              private prosody (figures printed, nothing asserted)
#   ./build.sh deb             the Debian package, build-deb/velkaro_<version>_<arch>.deb, checked
#                              by lintian
set -euo pipefail
cd "$(dirname "$0")"

# Debian packages the build, the game and the tests need.
PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins
  libqt6sql6-sqlite qt6-charts-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core desktop-file-utils
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  appstream man-db dpkg-dev file lintian
  libstrophe-dev prosody openssl
  libsecret-1-dev gnome-keyring dbus-daemon dbus-bin
)

# Only for ./build.sh bench: an X server without a window manager, and the X client libraries.
BENCH_PACKAGES=(xvfb libx11-dev libxdamage-dev)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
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

configure() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# Warnings in our own sources are errors in the test builds (VELKARO_WERROR=OFF ./build.sh test
# turns that off). Such a build goes on past a failing file, so that one run lists every
# warning that fires.
werror=${VELKARO_WERROR:-ON}

build() {  # dir, extra cmake --build args...
  local dir=$1; shift
  cmake --build "$dir" -j "$(jobs)" "$@" -- -k 0
}

configure_and_build() {  # dir, extra cmake args...
  configure "$@"
  build "$1"
}

run_tests() {  # dir, extra ctest args...; $timeout: seconds a test may take at the most
  local dir=$1; shift
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$(jobs)" --timeout "${timeout:-600}" "$@"
}

case "${1:-}" in
  run)
    install_missing
    configure_and_build build
    exec build/velkaro
    ;;
  test)
    install_missing
    configure_and_build build -DVELKARO_WERROR="$werror"
    run_tests build
    ;;
  sanitize-test)
    install_missing
    configure_and_build build-sanitize -DVELKARO_SANITIZE=ON -DVELKARO_BENCH=OFF -DVELKARO_WERROR="$werror"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
    ;;
  tsan-test)
    # The tests of the code with threads of its own, by group: engine (the strategy engine),
    # players (the computer players' decisions), coach (the coach and the strategy service),
    # computer (the computer seats in the window); all four when none is named. Qt itself is
    # not instrumented: tests/tsan.supp names the reports that come from it.
    install_missing
    groups=("${@:2}")
    [ ${#groups[@]} -gt 0 ] || groups=(engine players coach computer)
    whole=()  # programs whose every test runs
    computer=false
    for group in "${groups[@]}"; do
      case "$group" in
        engine) whole+=(strategy_tests) ;;
        players) whole+=(players_tests) ;;
        coach) whole+=(coach_tests) ;;
        computer) computer=true ;;
        *) echo "tsan-test: unknown group '$group' (engine, players, coach, computer)" >&2; exit 2 ;;
      esac
    done
    targets=(velkaro-strategy "${whole[@]}")
    $computer && targets+=(window_tests)
    configure build-tsan -DVELKARO_TSAN=ON -DVELKARO_WERROR="$werror"
    build build-tsan --target "${targets[@]}"
    export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1"
    timeout=1800  # a bound, not a measure: the players' games take minutes on two cores
    if [ ${#whole[@]} -gt 0 ]; then
      # Computing the whole Triple policy on every core takes minutes under ThreadSanitizer;
      # the fixture velkaro_tables runs the same threads, once, for the tests of this build (the
      # Triple table, and the American table and spread whose threads are the chance's own).
      # The master's games against experts, and the test of a whole Triple card's spread against
      # played cards, compute the Triple spreads on two threads (minutes under ThreadSanitizer);
      # both run in the other builds.
      run_tests build-tsan -L "^($(IFS='|'; echo "${whole[*]}"))\$" \
        -E '^(CommandLineProgress\.NothingWhenEveryTripleFileIsCached|ComputerGames\.MasterSeatsFinishGamesAgainstExperts|ChanceToWin\.TripleCardSpreadAgreesWithPlayedCards)$'
    fi
    if $computer; then
      run_tests build-tsan -L '^window_tests$' -R '^ComputerTest\.'
    fi
    ;;
  fuzz)
    install_missing
    tests/fuzz/run_fuzzer.sh "${@:2}"
    ;;
  bench)
    install_missing "${BENCH_PACKAGES[@]}"
    configure_and_build build-bench -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release
    display=:$((90 + RANDOM % 100))
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null' EXIT
    sleep 1
    config=$(mktemp -d)
    # The game's settings and records in a folder of their own, never the user's.
    (cd build-bench && DISPLAY=$display XDG_CONFIG_HOME=$config XDG_DATA_HOME=$config \
      ./bench/first_frame 20 ./velkaro ./bench/bare_window)
    ./build-bench/bench/window_bench
    ./build-bench/bench/save_bench
    ./build-bench/bench/strategy_bench
    ./build-bench/bench/chance_bench
    ./build-bench/bench/records_bench
    ./build-bench/bench/online_bench
    rm -rf "$config"
    ;;
  deb)
    install_missing
    # Debian's compiler and linker flags (hardening included), as a package build uses them; CMake
    # reads no CPPFLAGS, so they join the compiler flags.
    eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
    configure_and_build build-deb -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
      -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS"
    rm -f build-deb/velkaro_*.deb
    (cd build-deb && cpack -G DEB >/dev/null)
    lintian --fail-on error --tag-display-limit 0 build-deb/velkaro_*.deb
    ls -l build-deb/velkaro_*.deb
    ;;
  *)
    echo "usage: $0 run | test | sanitize-test | tsan-test [GROUP...] | fuzz | bench | deb" >&2
    exit 2
    ;;
esac
