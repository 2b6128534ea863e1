#!/usr/bin/env bash
# Soak of the team server: SLOW (200) connections that trickle their headers ("slowloris", each
# from its own loopback address, reopened when closed) while wrk drives 16 normal clients at
# GET /api/wifi/info with "Connection: close" for SOAK (60 s). Prints the normal clients'
# requests/s and p99, errors, the server's peak resident memory and its peak thread count, and
# how many slow connections the server closed. Writes the lines to bench/results/.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR="${BUILD_DIR:-build-wifi}"
SOAK="${SOAK:-60}"
SLOW="${SLOW:-200}"
CLIENTS="${CLIENTS:-16}"
PORT="${OURS_PORT:-28130}"  # below the client ports that wrk leaves in TIME_WAIT

cmake --build "$BUILD_DIR" --target wifi_bench_server >/dev/null
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null || true; rm -rf "$work"' EXIT
mkfifo "$work/stdin"
"$BUILD_DIR/tests/wifi/wifi_bench_server" "$PORT" <"$work/stdin" >"$work/ours.json" &
server=$!
exec 3>"$work/stdin"
for _ in $(seq 100); do [[ -s "$work/ours.json" ]] && break; sleep 0.05; done
port=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["port"])' "$work/ours.json")

python3 bench/wifi/slowloris.py "$port" "$SLOW" "$((SOAK + 4))" 3 >"$work/slow.txt" &
slow=$!
sleep 2
# Peak threads, sampled every half second while the soak runs (without the server's input, so
# that closing it still stops the server).
(exec 3>&-; peak=0; while kill -0 "$server" 2>/dev/null; do
   t=$(awk '/^Threads:/ {print $2}' "/proc/$server/status" 2>/dev/null || echo 0)
   (( t > peak )) && peak=$t && echo "$peak" >"$work/threads"
   sleep 0.5
 done) &
sampler=$!
wrk -t2 -c"$CLIENTS" -d"${SOAK}s" --latency -H "Connection: close" "http://127.0.0.1:$port/api/wifi/info" >"$work/wrk.txt"
hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$server/status")
wait "$slow"
exec 3>&-
wait "$server" || true
kill "$sampler" 2>/dev/null || true

mkdir -p bench/results
out="bench/results/wifi-soak-$(date -u +%Y%m%dT%H%M%SZ).txt"
python3 - "$work/wrk.txt" "$hwm" "$(cat "$work/threads")" "$(cat "$work/slow.txt")" "$SLOW" "$CLIENTS" "$SOAK" <<'PY' | tee "$out"
import re, sys
text = open(sys.argv[1]).read()
hwm_kib, threads, (opened, closed) = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4].split()
rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
value, unit = re.search(r"^\s+99%\s+([\d.]+)(us|ms|s)\s*$", text, re.M).groups()
p99 = float(value) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]
errors = re.search(r"Socket errors:.*", text)
non2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", text)
print(f"Endurance : {sys.argv[5]} connexions lentes + {sys.argv[6]} clients normaux pendant {sys.argv[7]} s")
print(f"clients normaux : {rps:.0f} req/s, p99 {p99:.2f} ms, erreurs : {errors.group(0) if errors else 'aucune'}, "
      f"non-2xx : {non2xx.group(1) if non2xx else 0}")
print(f"serveur : mémoire résidente max {hwm_kib / 1024:.1f} Mio, threads max {threads}")
print(f"connexions lentes : {opened} ouvertes, {closed} fermées par le serveur")
PY
echo "→ $out"
