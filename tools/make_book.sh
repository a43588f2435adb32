#!/usr/bin/env bash
# Builds the opening book data/aligno-livre.bin with our own solver.
#   bash tools/make_book.sh [STEP...]
#   (default: 4 8 9:0:99 10:0:99 11:0:99 12:0:99 9 10:1:1 11:1:1 12:1:1 13:1:1 14:1:1 15:1:1:2 10:2:2
#   11:2:2 12:2:2:3)
# Each step adds its positions to the book of the steps before it:
#   N       every position of N tokens;
#   N:D:E   the positions of N tokens that games reach when one side plays within D points of the
#           best move and the other within E, each side in turn, with every move of the last
#           level ("10:0:99": the computer at its best against anyone, all that its analyses of
#           9 tokens ask for; "13:1:1": all that the analysis of a game of near-best moves asks
#           for at 12 tokens). The scores of the levels before come from the steps before.
#   N:D:E:MS  the same, but only the positions whose search took at least MS milliseconds go in
#           the book: the hardest (the journal keeps every time; ASSEMBLE=1 after changing MS
#           needs the journal under the new step's name).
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
# Then on 6 threads of a 15-core AMD EPYC at load 11-34 (25 December 2026), the positions not
# held already: 10:1:1, 6,635 of 14,247, 91 s (0.081); 11:1:1, 18,106 of 36,837, 118 s (0.038);
# 12:1:1, 47,472 of 90,480, 140 s (0.018); 13:1:1, 226,612, 336 s (0.009); 14:1:1, 541,639,
# 475 s (0.005); 15:1:1:2, 1,277,185 solved in 741 s (0.003), the 454,968 that took 2 ms or more
# kept. The book: 2,378,490 entries in 6,071,483 bytes (2 to 2.6 bytes an entry with the
# directory), under the 8 MiB the program may carry. Every position of 10 tokens (627,283 worth
# an entry) would fit in the room left, but is hours of solving; every position of 12 (4,116,273)
# would not fit.
# Then on 4 threads of the same machine at load 8-22 (3 January 2027), for the analysis of games
# two points from the best, which leave those lines: 10:2:2, 125,580 of 186,827 not held already,
# 448 s (0.014); 11:2:2, 364,767 of 472,369, 820 s (0.009); 12:2:2:3 on 3 threads, stopped after
# 864,000 of 1,235,812 positions in 26 min (0.005) for want of time, the 353,652 that took 3 ms or
# more kept. The book: 3,222,489 entries in 7,948,681 bytes. Running that step again solves the
# rest (and again those under 3 ms, which only the local journal kept); at the same share kept,
# the whole level would bring the book near 8.3 MB, just under the 8 MiB.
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
[ ${#steps[@]} -gt 0 ] || steps=(4 8 9:0:99 10:0:99 11:0:99 12:0:99 9 10:1:1 11:1:1 12:1:1 13:1:1 14:1:1 15:1:1:2 10:2:2 11:2:2 12:2:2:3)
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
