#!/usr/bin/env bash
# Runs the update road's benchmarks in a release build, side by side with their peers:
# unzip|openssl, md5sum, curl and nginx. nginx is installed here when missing (this script
# only; the build and the tests never need it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
if ! command -v nginx >/dev/null 2>&1 && [ ! -x /usr/sbin/nginx ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends nginx-light ||
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends nginx
fi

build=${BUILD_DIR:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOST_BUILD_BENCH=ON -DHOST_SANITIZE=OFF \
  -DHOST_BUILD_TESTS=OFF >/dev/null
targets=(bench_update_extract bench_update_version_check bench_update_download bench_update_start_frames)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
for t in "${targets[@]}"; do
  echo "== $t"
  "$build/$t"
done
