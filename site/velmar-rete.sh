#!/bin/sh
# Sample remote-assistance tool of the demonstration site: it notes that it ran and, on a
# display, shows a small window.
log="${TMPDIR:-/tmp}/velmar-sample-tools.log"
echo "$(date '+%Y-%m-%d %H:%M:%S') Controllo rete avviato ($0)" >> "$log"
if [ -n "$DISPLAY" ] && command -v xmessage >/dev/null 2>&1; then
    xmessage -center -timeout 10 "Controllo rete: strumento di esempio avviato" &
fi
exit 0
