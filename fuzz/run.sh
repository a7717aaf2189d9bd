#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, at most four at once, and prints for each the
# executions, the corpus size and the findings. Not part of CI.
#   fuzz/run.sh [--seconds N] [--runs N] [--jobs N] [target ...]   (build first: fuzz/build.sh)
# A target stops at whichever comes first: N seconds (60 by default) or N executions.
# A target's corpus starts from fuzz/seeds/<target>/ and grows in build/fuzz/corpus/<target>/;
# findings land in build/fuzz/findings/<target>/ (copy a fixed one to fuzz/crashers/<target>/).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_OUT:-$root/build/fuzz}
seconds=60
runs=-1
parallel=4
wanted=()
while (( $# )); do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) parallel=$2; shift 2 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) wanted+=("$1"); shift ;;
  esac
done
(( parallel > $(nproc) )) && parallel=$(nproc)
# The targets that write files (the zip extraction) run much faster on a memory file system.
tmp=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && tmp=/dev/shm

# Named targets run in the order given (put the slow ones first); otherwise every one built.
targets=()
bins=("$out"/bin/fuzz_* "$out"/fuzz_sproto_decode "$out"/fuzz_pb_decode)
if (( ${#wanted[@]} )); then
  for name in "${wanted[@]}"; do
    for bin in "${bins[@]}"; do
      [[ -x $bin && ${bin##*/fuzz_} == "$name" ]] && targets+=("$name:$bin")
    done
  done
else
  for bin in "${bins[@]}"; do
    [[ -x $bin ]] && targets+=("${bin##*/fuzz_}:$bin")
  done
fi
(( ${#targets[@]} )) || { echo "fuzz/run.sh: no targets built (run fuzz/build.sh)" >&2; exit 1; }

run_one() {
  local name=$1 bin=$2
  local corpus=$out/corpus/$name findings=$out/findings/$name log=$out/logs/$name.log
  mkdir -p "$corpus" "$findings" "$out/logs"
  local seeds=()
  [[ -d $root/fuzz/seeds/$name ]] && seeds=("$root/fuzz/seeds/$name")
  if [[ $name == sproto_decode || $name == pb_decode ]] && [[ -z $(ls -A "$corpus") ]]; then
    FUZZ_WRITE_SEEDS="$corpus" "$bin" -runs=0 "$corpus" >/dev/null 2>&1 || true
  fi
  # LuaJIT keeps type tags in the high bits of the pointers it stores, so the leak checker
  # cannot follow the Lua heap: the targets that hold a Lua state run without it.
  local leaks=1
  case $name in sdk_message|sdk_order|web_view_js|sproto_decode|pb_decode) leaks=0 ;; esac
  # The sound decoders of the system library print every complaint to stderr: closed for
  # the target (libFuzzer and the sanitizers keep their own copy of it for reports).
  local quiet=0
  [[ $name == audio_decode ]] && quiet=2
  TMPDIR=$tmp ASAN_OPTIONS="detect_leaks=$leaks:allocator_may_return_null=0" UBSAN_OPTIONS=print_stacktrace=1 \
    "$bin" -max_total_time="$seconds" -runs="$runs" -timeout=25 -rss_limit_mb=2048 -max_len=65536 -detect_leaks=$leaks \
      -print_final_stats=1 -close_fd_mask=$quiet -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" 2>&1 | tail -c 4000000 >"$log"
  local execs corpus_size found
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  corpus_size=$(ls -A "$corpus" | wc -l)
  # Slow-unit reports are not faults (a loaded machine makes them); crashes, leaks,
  # time-outs and out-of-memory inputs are.
  found=$(ls -A "$findings" | grep -vc '^slow-unit-')
  printf '%-20s executions %12s  corpus %6s  findings %3s\n' "$name" "${execs:-?}" "$corpus_size" "$found"
}

for t in "${targets[@]}"; do
  run_one "${t%%:*}" "${t#*:}" &
  while (( $(jobs -r | wc -l) >= parallel )); do wait -n; done
done
wait
