#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the web version of the game and
# serves it on http://127.0.0.1:8000/ (open it in a browser; on a phone,
# through any static host or a tunnel to this address).
#   ./web.sh --port 8080     serve on another port
#   ./web.sh --build-only    write the site folder (build/web/site) and stop
set -euo pipefail
cd "$(dirname "$0")"
port=8000
serve=1
while (($#)); do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --build-only) serve=0; shift ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (--port N, --build-only)" >&2; exit 2 ;;
  esac
done
[[ "$port" =~ ^[0-9]+$ ]] && ((port > 0 && port < 65536)) || { echo "web.sh: bad port '$port'" >&2; exit 2; }
site=$(./tools/web-build.sh)
echo "The site is in $site"
((serve)) || exit 0
echo "Serving the game on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
