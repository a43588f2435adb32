#!/usr/bin/env bash
# Builds the opening book data/aligno-livre.bin with our own solver.
#   bash tools/make_book.sh [TOKENS] [THREADS]
# TOKENS (4) is the number of tokens of the positions it holds; THREADS defaults to at most 8 of
# the machine's processors, so that other work keeps some. The work is journalled in
# build/livre/: run the script again after an interruption and it goes on where it stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
tokens=${1:-4}
cores=$(nproc)
threads=${2:-$((cores < 8 ? cores : 8))}
# The shared table: 2 GiB when the machine has room, 256 MiB otherwise.
mem_mib=$(awk '/MemAvailable/ {print int($2 / 1024)}' /proc/meminfo)
table=$((mem_mib > 6144 ? 2048 : 256))
cmake --preset default >/dev/null
cmake --build --preset default -j "$threads" --target aligno-make-book >/dev/null
mkdir -p build/livre
start=$(date +%s)
./build/tools/aligno-make-book --tokens "$tokens" --threads "$threads" --table-mio "$table" \
    --out build/livre/aligno-livre.bin
cp build/livre/aligno-livre.bin data/aligno-livre.bin
echo "data/aligno-livre.bin: $(stat -c %s data/aligno-livre.bin) bytes, $(( $(date +%s) - start )) s on $threads threads ($cores processors)"
