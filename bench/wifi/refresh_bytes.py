#!/usr/bin/env python3
"""Bytes a phone's refresh costs at 20,000 tickets: the whole copy, an idle conditional refresh,
and a refresh after one change, over the team server driven as the principal drives it
(build/tests/wifi/wifi_team_server_for_tests). Usage: refresh_bytes.py [build folder] [tickets]
[phones]."""
import http.client
import json
import subprocess
import sys
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
tickets = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
phones = int(sys.argv[3]) if len(sys.argv) > 3 else 20

server = subprocess.Popen([f"{build}/tests/wifi/wifi_team_server_for_tests", "0"], stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE, text=True)
port = json.loads(server.stdout.readline())["port"]
rows = [{"id": f"T-{i}", "numero_ticket": f"T-{i}", "nom_client": "Cabinet Mavoungou", "equipement": "HP ProBook 450",
         "panne": "Écran noir au démarrage, vérifier la nappe", "montant": 15000, "version_enregistrement": 1,
         "op_uuid": f"op-{i}", "cree_le": "2026-12-01T08:00:00.000Z", "modifie_le": "2026-12-01T08:00:00.000Z"}
        for i in range(tickets)]
snapshot = {"comptes": [{"id": f"c-{n}", "identifiant": f"tech{n}", "role": "gestionnaire", "actif": True,
                          "pin_hash_hex": "p"} for n in range(phones)], "tables": {"interventions_it": rows}}
server.stdin.write("snapshot " + json.dumps(snapshot) + "\n")
server.stdin.flush()
server.stdout.readline()


def request(method, path, token=None, body=None):
    c = http.client.HTTPConnection("127.0.0.1", port)
    headers = {"Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    c.request(method, path, body=json.dumps(body) if body is not None else None, headers=headers)
    r = c.getresponse()
    raw = r.read()
    head = sum(len(k) + len(v) + 4 for k, v in r.getheaders()) + 17
    c.close()
    return json.loads(raw), len(raw) + head


tokens = [request("POST", "/api/wifi/login", body={"identifiant": f"tech{n}", "pin_hash_hex": "p"})[0]["token"]
          for n in range(phones)]
whole, whole_bytes = request("GET", "/api/wifi/snapshot", tokens[0])
assert whole.get("ok"), {k: whole[k] for k in whole if k != "tables"}
revision = whole["revision"]
start = time.process_time()
t0 = time.time()
idle = [request("GET", f"/api/wifi/snapshot?depuis={revision}", t)[1] for t in tokens]
idle_s = time.time() - t0
request("POST", "/api/wifi/mutate", tokens[0], {"type": "upsert", "table": "interventions_it", "op_uuid": "op-new",
                                                  "record": dict(rows[5], nom_client="Grâce")})
changed, changed_bytes = request("GET", f"/api/wifi/snapshot?depuis={revision}", tokens[1])
print(f"{tickets} tickets, {phones} phones")
print(f"whole copy: {whole_bytes} bytes")
print(f"idle conditional refresh: {max(idle)} bytes (target <= 1024); {phones} of them in {idle_s * 1000:.1f} ms")
print(f"refresh after one change: {changed_bytes} bytes, rows {sum(len(v) for v in changed['lignes'].values())}")
server.stdin.close()
server.wait()
