#!/bin/bash
# The core library works without windows: none of the symbols it needs from elsewhere comes from
# the Qt GUI or Widgets libraries (message boxes, file dialogs, the desktop belong in src/ui).
# Usage: nucleo_sem_janelas.sh LIBRARY QT_LIBRARY...
set -euo pipefail
biblioteca=$1
shift
pedidos=$(mktemp)
ofertas=$(mktemp)
trap 'rm -f "$pedidos" "$ofertas"' EXIT
nm --undefined-only --format=just-symbols "$biblioteca" 2>/dev/null | sort -u >"$pedidos"
for qt in "$@"; do nm -D --defined-only --format=just-symbols "$qt"; done | sed 's/@.*//' | sort -u >"$ofertas"
[ -s "$pedidos" ] || { echo "nenhum símbolo lido de $biblioteca"; exit 1; }
[ -s "$ofertas" ] || { echo "nenhum símbolo lido das bibliotecas do Qt"; exit 1; }
comuns=$(comm -12 "$pedidos" "$ofertas")
if [ -n "$comuns" ]; then
  echo "$biblioteca usa símbolos de janelas:"
  echo "$comuns" | c++filt | head -20
  exit 1
fi
echo "ok: $(wc -l <"$pedidos") símbolos pedidos, nenhum do Qt GUI/Widgets"
