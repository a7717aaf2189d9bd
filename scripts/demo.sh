#!/usr/bin/env bash
# Runs the demo game end to end: builds the release programs, starts hostserve on a free
# loopback port, packs examples/demo for that address, and runs the host until the game's
# scripts quit. The data folder (cache, preferences, log file) stays under build/demo, so
# a second run finds the cache current: no extraction and no download.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOST_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target host hostpack hostserve

work=build/demo
mkdir -p "$work/pack/server" "$work/data"
rm -f "$work/port"

"$build/hostserve" "$work/pack/server" --port-file "$work/port" >"$work/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  [ -s "$work/port" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/serve.log"; exit 1; }
  sleep 0.05
done
[ -s "$work/port" ] || { echo "demo: hostserve did not start" >&2; exit 1; }
port=$(cat "$work/port")

# The game's addresses point at this run's server; the bundles are the same every run.
"$build/hostpack" examples/demo "$work/pack" --server "http://127.0.0.1:$port"
cp examples/demo/native_rules.json "$work/pack/streaming/"

echo "demo: serving on 127.0.0.1:$port; running the host"
"$build/host" --game "$work/pack/streaming" --data "$work/data" --seconds 30
