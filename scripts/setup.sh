#!/usr/bin/env bash
# Installs the Debian packages that are missing, and only those. Safe to run
# again; does nothing when all is there.
#
#   bash scripts/setup.sh           # what building and running the bot needs
#   bash scripts/setup.sh --tests   # and what the tests, the Windows build
#                                   # under Wine and the benchmarks need
set -euo pipefail

# Building the two programs and running them: the compiler, Qt 6 Widgets with
# its Russian texts and a font, ncursesw with the descriptions of terminals.
packages=(
  cmake ninja-build g++
  qt6-base-dev qt6-translations-l10n fonts-dejavu-core
  libncurses-dev ncurses-term
)

tests=0
if [ "${1:-}" = "--tests" ]; then
  tests=1
  packages+=(
    clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    tmux procps xxd xvfb xauth locales strace
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine xdotool zip unzip
    python3 python3-markdown
    libstemmer-dev hunspell-ru
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The terminal tests type Cyrillic under a Russian UTF-8 locale when there is one.
if [ "$tests" -eq 1 ] && ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf8$'; then
  if [ "$(id -u)" -eq 0 ] && [ -f /etc/locale.gen ]; then
    sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null || true
  fi
fi
