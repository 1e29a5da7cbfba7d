# Shared helpers for the tests that run the real programs under Xvfb.
# Source it; it defines BUILD, SOURCE and the functions below, and cleans up
# every process it started when the test exits.
set -u
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
WORK=$(mktemp -d)
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
# The tests read the texts in Japanese, as the program always showed them,
# unless they choose a language themselves.
export SNOWLARK_LANGUAGE=ja
chmod 700 "$XDG_RUNTIME_DIR"
PIDS=()

cleanup() {
  local p i
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  # Let the programs leave before their display goes away.
  for p in "${PIDS[@]}"; do
    for i in $(seq 20); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
  done
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK" ${HOSTS:+"$HOSTS"}
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# running PID: true while the process runs. A process whose parent ended
# before reaping it (a hack its daemon killed on the way out, a prompt whose
# saver was killed) stays a zombie until init gets to it, and `kill -0` still
# finds a zombie.
running() {
  local state
  read -r _ _ state _ 2>/dev/null </proc/$1/stat || return 1
  [ "$state" != Z ]
}

# count_failures: from here on `fail` counts the failure and the test goes
# on, so that every check runs; finish_counted NAME ends the test, failed if
# any check failed.
count_failures() {
  failures=0
  fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
}
finish_counted() {
  [ "$failures" = 0 ] && echo "$1: all checks passed"
  exit $((failures > 0))
}

# in_work_folder: the test's own folder as the current directory, where the
# saver's error log folder and anything planted go.
in_work_folder() {
  mkdir -p "$WORK/cwd" && cd "$WORK/cwd"
}

# display_served_by N PID: true when display N's socket is up and its lock
# names PID. A server takes the lock by an atomic link before it listens, so
# of two tests that start a server on one number at once, only the one whose
# server the lock names has a display; the other's server gives up, perhaps
# only after the socket is there, and slowly on a loaded machine.
display_served_by() {
  local owner
  [ -e /tmp/.X11-unix/X$1 ] || return 1
  read -r owner 2>/dev/null </tmp/.X$1-lock || return 1
  [ "$owner" = "$2" ]
}

# start_display WIDTH HEIGHT [XVFB OPTION...]: a private Xvfb on a free
# display number. -noreset: a server that resets as its last client leaves
# refuses the clients that connect meanwhile, and a daemon started beside a
# probe that has just left gives up at once.
start_display() {
  local n i
  for n in $(seq 40 89); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    Xvfb :$n -screen 0 "$1x$2x24" -nolisten tcp -noreset "${@:3}" >/dev/null 2>&1 &
    XVFB_PID=$!
    for i in $(seq 100); do
      if display_served_by $n $XVFB_PID; then
        export DISPLAY=:$n
        return 0
      fi
      kill -0 $XVFB_PID 2>/dev/null || break
      sleep 0.1
    done
    kill $XVFB_PID 2>/dev/null
  done
  fail "no Xvfb display could be started"
}

# wait_window NAME: prints the id of the first window with that name.
wait_window() {
  local i id
  for i in $(seq 100); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# pixel FILE X Y: prints "r g b" of one pixel of a PNG.
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}

# exited_within SECONDS PID: waits for the process; its exit code is in RC.
exited_within() {
  local i
  for i in $(seq $(( $1 * 10 ))); do
    if ! kill -0 "$2" 2>/dev/null; then
      wait "$2"; RC=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# killed_by SIGNAL: true when RC is what a shell gives for a process that
# died by that signal (128 + its number), as a stop signal ends the programs.
killed_by() { [ "${RC:-0}" -eq $(( 128 + $(kill -l "$1") )) ]; }

# middle_brightness: the mean brightness (0..1) of the middle of an 800 x 600
# screen, where a password prompt shows over the dark scene.
middle_brightness() {
  import -window root "$WORK/shot.png"
  convert "$WORK/shot.png" -crop 200x100+300+240 -colorspace gray -format "%[fx:mean]" info:
}

# is_bright VALUE: true for the brightness of a prompt, false for the scene's.
is_bright() { awk -v v="$1" 'BEGIN { exit !(v > 0.75) }'; }

# prompt_up: waits up to 10 s for the prompt to show; a prompt is a program of
# its own and may take a moment to start on a busy machine.
prompt_up() {
  local i
  for i in $(seq 20); do
    is_bright "$(middle_brightness)" && { sleep 0.3; return 0; }
    sleep 0.5
  done
  return 1
}

# set_password_with_a PASSWORD: sets the password through /a as a user types
# it, twice, and ends the test when the switch is not on afterwards.
set_password_with_a() {
  local app switch="$XDG_CONFIG_HOME/snowlark/registry/HKEY_CURRENT_USER/Control Panel/desktop/ScreenSaveUsePassword.value"
  "$BUILD/snowlark" /a &
  app=$!
  PIDS+=($app)
  wait_window "パスワードの変更" >/dev/null || fail "no password dialog"
  sleep 0.5
  xdotool type --delay 20 "$1"
  xdotool key Tab
  xdotool type --delay 20 "$1"
  xdotool key Return
  exited_within 10 $app || fail "/a did not end"
  [ "$(xxd -p "$switch")" = 0400000001000000 ] || { fail "the password was not set"; exit 1; }
}

# scene_lit_and_moving WHAT: waits for the scene to fade in on the root
# window (set-up takes a while on a busy machine), then checks that it is lit
# and moves; the first screenshot stays in $WORK/a.png.
scene_lit_and_moving() {
  local i lit diff
  for i in $(seq 30); do
    import -window root "$WORK/a.png"
    [ "$(convert "$WORK/a.png" -colorspace gray -format '%[fx:mean>0.08]' info:)" = 1 ] && break
    sleep 0.5
  done
  sleep 1
  import -window root "$WORK/a.png"
  lit=$(convert "$WORK/a.png" -colorspace gray -format '%[fx:mean>0.08]' info:)
  [ "$lit" = 1 ] || fail "$1: the screen is dark"
  sleep 1
  import -window root "$WORK/b.png"
  diff=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
  [ "${diff%% *}" -gt 500 ] 2>/dev/null || fail "$1: the scene does not move ($diff pixels changed)"
}

# xscreensaver_host: the real screen saver daemon of X11 desktops runs hacks
# only for an ordinary user, so it runs as nobody (when the test is root)
# with a home of its own, $HOSTS/home, and the program from a copy that user
# can read, $HOSTS/bin/snowlark (on the daemon's PATH).
xscreensaver_host() {
  HOSTS=$(mktemp -d)
  chmod 755 "$HOSTS"
  mkdir -p "$HOSTS/bin" "$HOSTS/home"
  cp "$BUILD/snowlark" "$HOSTS/bin/"
  cp -r "$BUILD/lib" "$HOSTS/bin/lib"
  chmod -R go-w "$HOSTS/bin"
  run_as_user=()
  [ "$(id -u)" -eq 0 ] && run_as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  return 0
}

# as_host_user COMMAND...: runs a command as the daemon's user, in its home.
as_host_user() {
  [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$HOSTS/home"
  "${run_as_user[@]}" env -i DISPLAY="$DISPLAY" HOME="$HOSTS/home" PATH="$HOSTS/bin:/usr/bin:/bin" "$@"
}

# start_xscreensaver: the daemon on $HOSTS/home/.xscreensaver, logging to
# $WORK/daemon.log; its pid in $daemon. A loaded machine may take a while to
# start it as another user.
start_xscreensaver() {
  local i
  [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$HOSTS/home"
  # Started directly, so that $daemon is the daemon's own pid.
  "${run_as_user[@]}" env -i DISPLAY="$DISPLAY" HOME="$HOSTS/home" PATH="$HOSTS/bin:/usr/bin:/bin" \
    xscreensaver -no-splash -verbose > "$WORK/daemon.log" 2>&1 & daemon=$!; PIDS+=($daemon)
  for i in $(seq 150); do
    xscreensaver-command -version >/dev/null 2>&1 && return 0
    running $daemon || break
    sleep 0.2
  done
  fail "the daemon did not come up: $(tail -5 "$WORK/daemon.log")"
}

# start_xorg_dummy: a private Xorg with the dummy driver on a free display
# number, in place of Xvfb, which shows programs a single monitor; for tests
# run as root. Its outputs DUMMY0 and DUMMY1 both know the 800 x 600 mode
# "small", to be made monitors with xrandr. Sets DISPLAY and XVFB_PID (the
# server ends with the test).
start_xorg_dummy() {
  cat > "$WORK/xorg.conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 1600 1200
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
EndSection
CONF
  local n i started=
  for n in $(seq 90 139); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    /usr/lib/xorg/Xorg :$n -config "$WORK/xorg.conf" -noreset -nolisten tcp -logfile "$WORK/xorg.log" >/dev/null 2>&1 &
    XVFB_PID=$!
    for i in $(seq 100); do
      display_served_by $n $XVFB_PID && xdpyinfo -display :$n >/dev/null 2>&1 && break
      kill -0 $XVFB_PID 2>/dev/null || break
      sleep 0.1
    done
    display_served_by $n $XVFB_PID && xdpyinfo -display :$n >/dev/null 2>&1 &&
      { export DISPLAY=:$n; started=1; break; }
    kill $XVFB_PID 2>/dev/null
  done
  [ -n "$started" ] || fail "no Xorg display could be started ($(tail -3 "$WORK/xorg.log" 2>/dev/null))"
  xrandr --newmode small 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
  xrandr --addmode DUMMY0 small
  xrandr --addmode DUMMY1 small
}
