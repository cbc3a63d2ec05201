#!/usr/bin/env bash
# Builds the bot, installs it into its program folder and starts it: the
# window when a display is there, the terminal front end otherwise.
# The program folder is $ZORVAN_HOME (default ~/Zorvan); the knowledge files
# live beside the programs there, and installing again never overwrites them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
home="${ZORVAN_HOME:-$HOME/Zorvan}"

cmake --preset release >/dev/null
cmake --build --preset release
cmake --install build/release --prefix "$home" >/dev/null

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$home/zorvan" ]; then
  exec "$home/zorvan" "$@"
fi
exec "$home/zorvan-tui" "$@"
