#!/bin/bash
# The browser edition. `scripts/web.sh build` installs what is missing,
# builds the core's WebAssembly module in $ETABLI_WEB_BUILD (default
# build-web/) and the static site in its site/ folder; `scripts/web.sh`
# (or `scripts/web.sh serve`) builds, then serves the site on
# http://127.0.0.1:$ETABLI_WEB_PORT/ (default 8000), on the loopback
# address only, until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."

command="${1:-serve}"
case "$command" in
  build | serve) ;;
  *) echo "Usage : scripts/web.sh [build|serve]" >&2; exit 2 ;;
esac

scripts/setup-deps.sh
build="${ETABLI_WEB_BUILD:-build-web}"
site="$(realpath -m "$build/site")"

# Debian's Emscripten finds its Node modules (acorn) in Debian's folder,
# whichever node runs it. Its system libraries are built on first use
# (several minutes) into a cache of the user's own: the cache it ships
# under /usr/share is read-only and frozen.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EM_CACHE="${EM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/etabli/emscripten}"
export EM_FROZEN_CACHE=

emcmake cmake -S . -B "$build" -DETABLI_WEB=ON
cmake --build "$build" -j2

# The page's packages, exactly as the lock file lists them, installed again
# when it changed; no browser is downloaded (the tests use Debian's chromium).
export PUPPETEER_SKIP_DOWNLOAD=1
if [ ! web/node_modules/.package-lock.json -nt web/package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund)
fi

rm -rf "$site"
mkdir -p "$site"
cp "$build/src/web/etabli-core.js" "$build/src/web/etabli-core.wasm" web/index.html web/etabli.css "$site/"
# The sample programs go into the page's bundle, by name.
examples="$(realpath -m "$build/examples.json")"
python3 -c 'import json, pathlib, sys
print(json.dumps({p.name: p.read_text("utf-8") for p in sorted(pathlib.Path("examples").glob("*.as9"))}, ensure_ascii=False))' > "$examples"
# The help's pages, those the desktop program shows, and the index by
# which the page opens them.
help_index="$(realpath -m "$build/aide.json")"
node "$build/tools/etabli-help-site.js" resources/help "$site/aide" "$help_index"
(cd web && ETABLI_SITE="$site" ETABLI_EXAMPLES="$examples" ETABLI_HELP_INDEX="$help_index" npm run --silent bundle)
echo "Site : $site"

if [ "$command" = serve ]; then
  port="${ETABLI_WEB_PORT:-8000}"
  echo "ETABLI dans le navigateur : http://127.0.0.1:$port/ (Ctrl+C pour arrêter)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
