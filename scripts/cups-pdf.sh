#!/usr/bin/env bash
# A CUPS server of a test run's own with one CUPS-PDF queue, its default, that
# writes each job as a PDF file into a folder of the run: the report window's
# printing tests print on it through Wine (winspool reads CUPS's queues through
# libcups, which finds this server by CUPS_SERVER).
#
#   cups-pdf.sh start DIR QUEUE OUT   starts cupsd over DIR (a new folder) and adds
#                                     QUEUE, writing into OUT; prints cupsd's pid
#   cups-pdf.sh stop DIR QUEUE PID    stops that cupsd and removes DIR and the
#                                     queue's CUPS-PDF settings
#
# Clients reach the server at DIR/cups.sock. Several runs can have servers at
# once: each has its own folder, socket and queue name. CUPS-PDF reads its
# settings only from /etc/cups, per queue from cups-pdf-QUEUE.conf (the name in
# the device address), so those are written there; it runs as root, which the
# set-up script's packages and CI give.
set -euo pipefail
action=${1:?usage: cups-pdf.sh start DIR QUEUE OUT | stop DIR QUEUE PID}
dir=${2:?}
queue=${3:?}
settings=/etc/cups/cups-pdf-$queue.conf

if [ "$action" = stop ]; then
    pid=${4:?}
    kill "$pid" >/dev/null 2>&1 || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -rf "$dir" "$settings"
    exit 0
fi

out=${4:?}
mkdir -p "$dir/etc/ppd" "$dir/log" "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp" "$out"
# The filters run as the server's user (lp): they must reach the folder and
# write their temporary files.
chmod 755 "$dir"
chmod 1777 "$dir/tmp"
cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
SystemGroup root
EOF
cat >"$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$settings" <<EOF
Out $out
AnonDirName $out
Label 2
EOF
cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
pid=$!
for _ in $(seq 100); do [ -S "$dir/cups.sock" ] && break; sleep 0.1; done
[ -S "$dir/cups.sock" ] || { cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null; exit 1; }
export CUPS_SERVER=$dir/cups.sock
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd \
    2>&1 | grep -v 'drivers are deprecated' >&2 || true
lpadmin -d "$queue"
lpstat -d | grep -q "$queue" || { echo "cups-pdf: queue $queue is not the default" >&2; exit 1; }
echo "$pid"
