#!/usr/bin/env bash
# The program as the user starts it: "Выход" in the start dialog, reached
# with the keyboard, ends the program with status 0.
#   program-leave.sh PATH-TO-TARVIK
set -u
tarvik=$1

# A state of its own: a report another program left unsaved in the user's
# state would be offered before the start dialog.
state=$(mktemp -d)
export XDG_STATE_HOME=$state

"$tarvik" &
pid=$!
trap 'kill -9 $pid 2>/dev/null; rm -rf "$state"' EXIT

# The dialog is named by its UTF-8 title only, which xdotool's name search
# does not match in every locale: look through the program's windows.
window=
for _ in $(seq 1 600); do
  for w in $(xdotool search --onlyvisible --pid $pid 2>/dev/null); do
    [ "$(xdotool getwindowname "$w")" = "Начало работы" ] && window=$w
  done
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "the start dialog did not appear"
  exit 1
fi
# The first link ("Создать новый отчет") has the focus; "Выход" is the last, the sixth.
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --delay 100 Tab Tab Tab Tab Tab space

for _ in $(seq 1 300); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
  echo "the program is still running after \"Выход\""
  exit 1
fi
wait $pid
status=$?
trap - EXIT
rm -rf "$state"
echo "exit status: $status"
[ "$status" -eq 0 ]
