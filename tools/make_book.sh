#!/usr/bin/env bash
# Builds the opening book data/aligno-livre.bin with our own solver.
#   bash tools/make_book.sh [STEP...]         (default: 4 8 9:0:99 10:0:99 11:0:99 12:0:99 9)
# Each step adds its positions to the book of the steps before it:
#   N       every position of N tokens;
#   N:D:E   the positions of N tokens that games reach when one side plays within D points of the
#           best move and the other within E, each side in turn, with every move of the last
#           level ("10:0:99": the computer at its best against anyone, all that its analyses of
#           9 tokens ask for). The scores of the levels before come from the steps before.
# THREADS (default: at most 8 of the machine's processors, so that other work keeps some) sets the
# threads. The work is journalled in build/livre/: run the script again after an interruption and
# it goes on where it stopped; ASSEMBLE=1 writes the book from what the journals already hold,
# without solving more. What the shipped book holds is never solved again.
# BUILDER names a book builder to use instead of building build/tools/aligno-make-book (a faster
# solver's, say); the script runs a copy of it, so that rebuilding the tree does not disturb a run.
#
# Measured on 8 threads of a 15-processor Xeon at 2.6 GHz shared with other work (thread-seconds
# per position in brackets): 4, 568 positions, 17 min; 8, 77,154, 1.5 to 2 h; 9:0:99, 24,905,
# 5.5 min (0.14); 10:0:99, 94,326, 24 min (0.12); then with a faster search 11:0:99, 144,011,
# 5 min (0.017); 12:0:99, 532,276, 13 min (0.012); 9, the other 209,819 of 9 tokens, 29 min (0.070).
# The book is then 7.6 MB in 7-byte entries, under the 8 MiB the program may carry; left out for
# that reason: every position of 10 tokens (627,283, 2 h more) or of 12 (4,116,273, 29 MB).
# On 2 processors, count four times as long.
set -euo pipefail
cd "$(dirname "$0")/.."
cores=$(nproc)
threads=${THREADS:-$((cores < 8 ? cores : 8))}
# The shared table: 2 GiB when the machine has room, 256 MiB otherwise.
mem_mib=$(awk '/MemAvailable/ {print int($2 / 1024)}' /proc/meminfo)
table=$((mem_mib > 6144 ? 2048 : 256))
mkdir -p build/livre
if [ -z "${BUILDER:-}" ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default -j "$threads" --target aligno-make-book >/dev/null
    BUILDER=build/tools/aligno-make-book
fi
cp "$BUILDER" build/livre/aligno-make-book.new
mv -f build/livre/aligno-make-book.new build/livre/aligno-make-book.run # a run under way keeps its own
start=$(date +%s)
previous=()
if [ -f data/aligno-livre.bin ]; then
    cp data/aligno-livre.bin build/livre/shipped.bin
    previous=(--merge build/livre/shipped.bin)
fi
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(4 8 9:0:99 10:0:99 11:0:99 12:0:99 9)
for step in "${steps[@]}"; do
    IFS=: read -r tokens near other over <<<"$step"
    selection=()
    [ -z "${near:-}" ] || selection=(--near "$near" --other "${other:-$near}")
    [ -z "${over:-}" ] || selection+=(--over "$over")
    out=build/livre/livre-${step//:/-}.bin
    step_start=$(date +%s)
    build/livre/aligno-make-book.run --tokens "$tokens" "${selection[@]}" --threads "$threads" \
        --table-mio "$table" --out "$out" "${previous[@]}" ${ASSEMBLE:+--assemble}
    echo "step $step: $(( $(date +%s) - step_start )) s"
    previous=(--merge "$out")
done
cp "$out" data/aligno-livre.bin
echo "data/aligno-livre.bin: $(stat -c %s data/aligno-livre.bin) bytes, $(( $(date +%s) - start )) s on $threads threads ($cores processors)"
size=$(stat -c %s data/aligno-livre.bin)
[ "$size" -le $((8 << 20)) ] || echo "warning: the book is over 8 MiB, and the program carries it whole" >&2
