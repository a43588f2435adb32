#!/usr/bin/env bash
# Builds the opening book data/aligno-livre.bin with our own solver.
#   bash tools/make_book.sh [TOKENS...]         (default: 4 8)
# For each token count in turn, every position of that many tokens is solved and added to the
# book. THREADS (default: at most 8 of the machine's processors, so that other work keeps some)
# sets the threads. The work is journalled in build/livre/: run the script again after an
# interruption and it goes on where it stopped; ASSEMBLE=1 writes the book from what the journals
# already hold, without solving more.
# Measured on 7 threads of a 15-processor Xeon at 2.6 GHz shared with other work: the 568
# positions of 4 tokens take 17 min; the 77,154 of 8 tokens some 10 to 15 per second, about
# 1.5 to 2 h in all (the shipped book holds the first 45,527 of them, centre openings first).
# On 2 processors, count about four times as long.
set -euo pipefail
cd "$(dirname "$0")/.."
cores=$(nproc)
threads=${THREADS:-$((cores < 8 ? cores : 8))}
# The shared table: 2 GiB when the machine has room, 256 MiB otherwise.
mem_mib=$(awk '/MemAvailable/ {print int($2 / 1024)}' /proc/meminfo)
table=$((mem_mib > 6144 ? 2048 : 256))
cmake --preset default >/dev/null
cmake --build --preset default -j "$threads" --target aligno-make-book >/dev/null
mkdir -p build/livre
start=$(date +%s)
# What the shipped book already holds is kept and not solved again.
previous=()
if [ -f data/aligno-livre.bin ]; then
    cp data/aligno-livre.bin build/livre/shipped.bin
    previous=(--merge build/livre/shipped.bin)
fi
for tokens in "${@:-4 8}"; do
    for t in $tokens; do
        out=build/livre/livre-$t.bin
        ./build/tools/aligno-make-book --tokens "$t" --threads "$threads" --table-mio "$table" --out "$out" \
            "${previous[@]}" ${ASSEMBLE:+--assemble}
        previous=(--merge "$out")
    done
done
cp "$out" data/aligno-livre.bin
echo "data/aligno-livre.bin: $(stat -c %s data/aligno-livre.bin) bytes, $(( $(date +%s) - start )) s on $threads threads ($cores processors)"
