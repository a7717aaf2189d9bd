#!/usr/bin/env bash
# Builds the libFuzzer targets of the protocol modules (outside CI) and, with "run",
# runs each for a while:  fuzz/build_proto.sh [run [seconds]]
# Crashing inputs belong in fuzz/crashers/ as sproto_<name> or pb_<name>; the test
# program test_lua_modules replays them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_OUT:-$root/build/fuzz}
mkdir -p "$out/obj"
common=(-g -O1 -fno-omit-frame-pointer -I"$root/src" -I"$root/tests" -I/usr/include/luajit-2.1)
san=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
objs=()
for src in sproto/sproto_schema sproto/sproto_core pb/pb_schema pb/pb; do
  obj="$out/obj/$(basename "$src").o"
  clang -std=gnu11 "${common[@]}" "${san[@]}" -fsanitize=fuzzer-no-link -c "$root/src/lua/bridge/modules/$src.c" -o "$obj"
  objs+=("$obj")
done
for target in sproto_decode pb_decode; do
  clang++ -std=c++20 "${common[@]}" "${san[@]}" -fsanitize=fuzzer "$root/fuzz/$target.cpp" "${objs[@]}" \
    /usr/lib/x86_64-linux-gnu/libluajit-5.1.a -ldl -lm -lpthread -o "$out/fuzz_$target"
done
echo "built $out/fuzz_sproto_decode $out/fuzz_pb_decode"

if [[ "${1:-}" == "run" ]]; then
  seconds=${2:-180}
  for target in sproto_decode pb_decode; do
    corpus="$out/corpus_$target"
    mkdir -p "$corpus" "$out/artifacts_$target"
    FUZZ_WRITE_SEEDS="$corpus" "$out/fuzz_$target" -runs=0 "$corpus" >/dev/null 2>&1 || true
    # LuaJIT keeps type tags in the high bits of the pointers it stores, so the leak
    # checker cannot follow them: leaks are left to the unit tests, which close their states.
    ASAN_OPTIONS=detect_leaks=0 "$out/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 \
      -artifact_prefix="$out/artifacts_$target/" "$corpus" 2>&1 | tail -n 5
  done
fi
