#!/usr/bin/env bash
# Builds one libFuzzer target per reader of outside input (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), outside CI:   fuzz/build.sh [seeds] [target ...]
# The project's libraries are built with clang in their own CMake folder; the targets are
# fuzz/fuzz_target.cpp linked with one driver of tests/fuzz_regressions each. With "seeds",
# fuzz/seeds/ is made again from what hostpack writes for tests/data/game_min.
# Naming targets links only those. The protocol modules' targets come from
# fuzz/build_proto.sh, which this script runs too when it builds every target.
set -euo pipefail
seeds=0
only=()
for arg in "$@"; do
  if [[ $arg == seeds ]]; then seeds=1; else only+=("$arg"); fi
done
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_OUT:-$root/build/fuzz}
cmake_dir=$out/cmake
cc=${FUZZ_CC:-clang-16}
cxx=${FUZZ_CXX:-clang++-16}
command -v "$cxx" >/dev/null || { echo "fuzz/build.sh: $cxx is missing (scripts/setup.sh installs it)" >&2; exit 1; }
mkdir -p "$out/obj" "$out/bin"

if [[ ! -f $cmake_dir/build.ninja ]]; then
  CC=$cc CXX=$cxx cmake -S "$root" -B "$cmake_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
    -DHOST_SANITIZE=ON -DHOST_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$cmake_dir" -j4 --target engine luabridge hostsys hostpack_lib hostpack

# The libraries the project's own programs link, as CMake found them.
libs=$(cd "$cmake_dir" && ninja -t commands hostpack | tail -n 1 | sed -e 's/.* -o hostpack //' -e 's/&& :$//')
whole=(-Wl,--whole-archive "$cmake_dir/libhostsys.a" "$cmake_dir/libluabridge.a" "$cmake_dir/libengine.a" -Wl,--no-whole-archive)
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" -I"$root/tests" -I"$cmake_dir/generated" -I/usr/include/luajit-2.1 -I/usr/include/stb)

drivers=("$root"/tests/fuzz_regressions/fuzz_world.cpp "$root"/tests/fuzz_regressions/drivers/*.cpp
         "$root"/tests/support/recording_native_layer.cpp "$root"/tests/support/facade_support.cpp)
objs=()
for src in "${drivers[@]}"; do
  obj="$out/obj/$(basename "${src%.cpp}").o"
  if [[ ! -f $obj || $src -nt $obj || -n $(find "$root/tests/fuzz_regressions" -name '*.h' -newer "$obj") ]]; then
    "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
  fi
  objs+=("$obj")
done

targets=$(sed -n 's/^ *{"\([a-z_0-9]*\)", \([A-Za-z]*\)},$/\1:\2/p' "$root/tests/fuzz_regressions/drivers/all_drivers.cpp")
for t in $targets; do
  name=${t%%:*}
  fn=${t##*:}
  if (( ${#only[@]} )) && [[ " ${only[*]} " != *" $name "* ]]; then continue; fi
  (cd "$cmake_dir" && "$cxx" "${flags[@]}" -fsanitize=fuzzer -DHOST_FUZZ_DRIVER="fuzz_drivers::$fn" \
     "$root/fuzz/fuzz_target.cpp" "${objs[@]}" "${whole[@]}" $libs -lpthread -o "$out/bin/fuzz_$name") &
  while (( $(jobs -r | wc -l) >= 4 )); do wait -n; done
done
wait
(( ${#only[@]} )) && { echo "built ${only[*]} in $out/bin"; exit 0; }
(cd "$cmake_dir" && "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link "$root/fuzz/make_seeds.cpp" "${objs[@]}" "${whole[@]}" $libs -lpthread -o "$out/bin/make_seeds")
FUZZ_OUT=$out "$root/fuzz/build_proto.sh" >/dev/null
echo "built the fuzz targets in $out/bin and $out"

if (( seeds )); then
  pack=$out/pack
  rm -rf "$pack"
  ASAN_OPTIONS=detect_leaks=0 "$cmake_dir/hostpack" "$root/tests/data/game_min" "$pack" --server http://127.0.0.1:8080/ >/dev/null
  ASAN_OPTIONS=detect_leaks=0 "$out/bin/make_seeds" "$root" "$pack" "$root/fuzz/seeds"
fi
