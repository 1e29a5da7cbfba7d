#!/usr/bin/env bash
# The settings store reached through symbolic links, as dotfile managers make
# them: a linked $XDG_CONFIG_HOME, ~/.config or store folder of this user
# works for the saver, the settings dialog and the password change alike; a
# link into another user's folder, or a store folder others may write, is
# refused and nothing is written through it.
set -u
source "$(dirname "$0")/lib.sh"
start_display 800 600
build=$BUILD
work=$WORK
in_work_folder
count_failures
settings_part=snowlark/registry/HKEY_USERS/.Default/ScreenSaver/Snowlark/setupdata.value
switch_part="snowlark/registry/HKEY_CURRENT_USER/Control Panel/desktop/ScreenSaveUsePassword.value"

find_window() {  # name, tenths of a second: prints the id
  local i id
  for i in $(seq $2); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

ends() {  # pid, what
  exited_within 10 $1 || { fail "$2: still running"; kill -KILL $1; wait $1; }
}

# Sets up the case's folders and exports HOME and XDG_CONFIG_HOME; sets real
# to the configuration folder the store must end up in.
arrange() {  # case
  local base=$work/$1
  mkdir -p "$base/home" "$base/real"
  export HOME=$base/home
  unset XDG_CONFIG_HOME
  case $1 in
    xdg_linked)
      ln -s "$base/real" "$base/config"
      export XDG_CONFIG_HOME=$base/config ;;
    xdg_link_to_link)
      ln -s "$base/real" "$base/middle"
      ln -s "$base/middle" "$base/config"
      export XDG_CONFIG_HOME=$base/config ;;
    dot_config_linked)
      ln -s "$base/real" "$HOME/.config" ;;
    store_folder_linked)
      mkdir -p "$base/config" "$base/real/snowlark"
      chmod 700 "$base/real/snowlark"
      ln -s "$base/real/snowlark" "$base/config/snowlark"
      export XDG_CONFIG_HOME=$base/config ;;
    other_users_folder)
      chown nobody "$base/real"
      ln -s "$base/real" "$base/config"
      export XDG_CONFIG_HOME=$base/config ;;
    others_store_folder)
      mkdir -p "$base/real/snowlark"
      chown nobody "$base/real/snowlark"
      export XDG_CONFIG_HOME=$base/real ;;
    store_writable_by_all)
      mkdir -p "$base/real/snowlark"
      chmod 777 "$base/real/snowlark"
      export XDG_CONFIG_HOME=$base/real ;;
  esac
  real=$base/real
}

# case, usable (1: works through the links, 0: refused)
while read -r name usable; do
  [ -z "$name" ] && continue
  case $name in other_users_folder|others_store_folder) [ "$(id -u)" = 0 ] || continue ;; esac
  arrange $name

  # The settings dialog stores on Return, or tells that it cannot.
  "$build/snowlark" /c &
  app=$!
  PIDS+=($app)
  if win=$(find_window "動作の設定" 100); then
    sleep 0.5
    xdotool windowfocus --sync "$win" 2>/dev/null
    xdotool key Return
  else
    fail "$name: no settings dialog"
  fi
  if [ $usable = 1 ]; then
    ends $app "$name: /c"
    [ "$(xxd -p "$real/$settings_part" 2>/dev/null)" = 03000000010002000100 ] ||
      fail "$name: the dialog stored nothing through the links"
  else
    if box=$(find_window "設定値保存エラー" 50); then
      xdotool windowfocus --sync "$box" 2>/dev/null
      xdotool key Return
    else
      fail "$name: a refused store was not reported"
    fi
    ends $app "$name: /c"
    [ -e "$real/$settings_part" ] && fail "$name: a value was written into a refused folder"
  fi

  # The password change stores the switch.
  if [ $usable = 1 ]; then
    "$build/snowlark" /a &
    app=$!
    PIDS+=($app)
    if find_window "パスワードの変更" 100 >/dev/null; then
      sleep 0.5
      xdotool type --delay 20 "tanuki"
      xdotool key Tab
      xdotool type --delay 20 "tanuki"
      xdotool key Return
    else
      fail "$name: no password dialog"
    fi
    ends $app "$name: /a"
    [ "$(xxd -p "$real/$switch_part" 2>/dev/null)" = 0400000001000000 ] ||
      fail "$name: /a did not store the password switch"
    printf '\x04\x00\x00\x00\x00\x00\x00\x00' >"$real/$switch_part"  # off: the saver below ends on a key
  fi

  # The saver covers the screen, or stops with its set-up message.
  "$build/snowlark" /s &
  app=$!
  PIDS+=($app)
  if [ $usable = 1 ]; then
    find_window "Screen Saver" 100 >/dev/null || fail "$name: the saver did not start"
    find_window "初期化エラー" 1 >/dev/null && fail "$name: the saver could not read its settings"
    sleep 1
    xdotool key space
  else
    if box=$(find_window "初期化エラー" 100); then
      xdotool windowfocus --sync "$box" 2>/dev/null
      xdotool key Return
    else
      fail "$name: the saver started on a refused store"
    fi
  fi
  ends $app "$name: /s"
done <<'CASES'
xdg_linked 1
xdg_link_to_link 1
dot_config_linked 1
store_folder_linked 1
other_users_folder 0
others_store_folder 0
store_writable_by_all 0
CASES

finish_counted "settings through links"
