#!/usr/bin/env bash
# Grid A* against the npm package `pathfinding` on the same 512 x 512 and 1024 x 1024
# grids (20% blocked, fixed seeds), corner to corner: a release build of
# bench_path_finding_npm, the npm package installed from package.json under build/, and
# one run that prints milliseconds per path for both and the ratio.
#
#   bench/path_finding_npm/run.sh [extra arguments for bench_path_finding_npm]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${HOST_BENCH_BUILD_DIR:-$root/build/path_finding_npm-rel}"
npm_dir="$root/build/path_finding_npm-node"

command -v node > /dev/null || { echo "node is needed (Debian: nodejs npm)" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOST_BUILD_BENCH=ON -DHOST_BUILD_TESTS=OFF > /dev/null
cmake --build "$build" --target bench_path_finding_npm

mkdir -p "$npm_dir"
cp "$here/package.json" "$here/package-lock.json" "$npm_dir/"
if [ ! -d "$npm_dir/node_modules/pathfinding" ]; then
  (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

"$build/bench_path_finding_npm" --node-script="$here/astar.js" --node-modules="$npm_dir/node_modules" \
  --work="$build/path_finding_npm" "$@"
