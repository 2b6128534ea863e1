#!/usr/bin/env bash
# Team server against nginx on loopback, with wrk and "Connection: close", at 1, 16 and 64
# connections: GET /api/wifi/info and the interface's main script. nginx serves the very same
# bytes (fetched from the team server first). Each point is measured in ROUNDS alternating rounds
# (server then nginx, nginx then server, ...) so that a drift of the machine weighs on both
# sides; prints the median requests/s and p99 latency of each and the ratio of the medians;
# writes the table to bench/results/. Needs wrk and nginx (Debian packages). With --soak, runs
# bench/wifi/soak.sh instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
# "run.sh --soak": the endurance run under slow connections instead (bench/wifi/soak.sh).
if [[ "${1:-}" == "--soak" ]]; then exec bench/wifi/soak.sh; fi
BUILD_DIR="${BUILD_DIR:-build-wifi}"
DURATION="${DURATION:-3s}"
ROUNDS="${ROUNDS:-3}"
# Below the system's range of client ports (32768-60999 on Linux): after a few rounds wrk's
# closed connections hold most of that range in TIME_WAIT, and a listener there fails to bind.
OURS_PORT="${OURS_PORT:-28120}"
NGINX_PORT="${NGINX_PORT:-28121}"

cmake --build "$BUILD_DIR" --target wifi_bench_server >/dev/null
work=$(mktemp -d)
# nginx started by root serves from worker processes running as "nobody": the folder must be
# readable by them, or every answer is a 403 and the comparison is meaningless.
chmod 755 "$work"
cleanup() {
  exec 3>&- 2>/dev/null || true
  [[ -n "${nginx_started:-}" ]] && nginx -p "$work" -c "$work/nginx.conf" -s stop 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The team server, until its standard input closes.
mkfifo "$work/stdin"
"$BUILD_DIR/tests/wifi/wifi_bench_server" "$OURS_PORT" <"$work/stdin" >"$work/ours.json" &
exec 3>"$work/stdin"
for _ in $(seq 100); do [[ -s "$work/ours.json" ]] && break; sleep 0.05; done
port=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["port"])' "$work/ours.json")

script=$(grep -o '/assets/index-[^"]*\.js' ui/dist/index.html | head -n 1)
mkdir -p "$work/www/api/wifi" "$work/www/assets" "$work/logs"
fetch() { python3 -c 'import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1]).read())' "$1"; }
fetch "http://127.0.0.1:$port/api/wifi/info" >"$work/www/api/wifi/info"
fetch "http://127.0.0.1:$port$script" >"$work/www$script"
cmp -s "$work/www$script" "ui/dist$script" || { echo "le script servi diffère de ui/dist" >&2; exit 1; }

cat >"$work/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx.pid;
error_log $work/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_timeout 0;
  server {
    listen 127.0.0.1:$NGINX_PORT;
    root $work/www;
    default_type application/octet-stream;
  }
}
CONF
nginx -p "$work" -c "$work/nginx.conf"
nginx_started=1

measure() {  # url connections -> "requests_per_s p99_ms"
  local threads=$(( $2 < 2 ? 1 : 2 ))
  wrk -t"$threads" -c"$2" -d"$DURATION" --latency -H "Connection: close" "$1" | python3 -c '
import re, sys
text = sys.stdin.read()
if "Non-2xx" in text or "Socket errors" in text:
    sys.exit("réponses en erreur pendant la mesure de " + sys.argv[1] + ":\n" + text)
rps = float(re.search(r"Requests/sec:\s+([\d.]+)", text).group(1))
value, unit = re.search(r"^\s+99%\s+([\d.]+)(us|ms|s)\s*$", text, re.M).groups()
print(rps, float(value) * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit])' "$1"
}

mkdir -p bench/results
out="bench/results/wifi-$(date -u +%Y%m%dT%H%M%SZ).txt"
{
  echo "Serveur d'équipe contre nginx, boucle locale, Connection: close, médianes de $ROUNDS manches de $DURATION ($(nproc) cœurs)"
  printf '%-28s %5s %12s %10s %12s %10s %8s\n' "requête" "conn" "équipe req/s" "p99 ms" "nginx req/s" "p99 ms" "ratio"
  for target in "/api/wifi/info" "$script"; do
    label=$([[ "$target" == /api/* ]] && echo "GET /api/wifi/info" || echo "script principal ($(stat -c %s "$work/www$script") o)")
    for c in 1 16 64; do
      ours=() nginx=()
      for round in $(seq "$ROUNDS"); do
        if (( round % 2 )); then
          ours+=("$(measure "http://127.0.0.1:$port$target" "$c")")
          nginx+=("$(measure "http://127.0.0.1:$NGINX_PORT$target" "$c")")
        else
          nginx+=("$(measure "http://127.0.0.1:$NGINX_PORT$target" "$c")")
          ours+=("$(measure "http://127.0.0.1:$port$target" "$c")")
        fi
      done
      python3 - "$label" "$c" "$(printf '%s;' "${ours[@]}")" "$(printf '%s;' "${nginx[@]}")" <<'PY'
import statistics, sys
label, conns, ours, nginx = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
def medians(rounds):
    pairs = [tuple(map(float, r.split())) for r in rounds.split(";") if r.strip()]
    return statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs)
o_rps, o_p99 = medians(ours)
n_rps, n_p99 = medians(nginx)
print(f"{label:<28} {conns:5d} {o_rps:12.0f} {o_p99:10.2f} {n_rps:12.0f} {n_p99:10.2f} {o_rps / n_rps:7.2f}x")
PY
    done
  done
} | tee "$out"
echo "→ $out"
