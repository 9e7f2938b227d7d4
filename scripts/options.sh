# shellcheck shell=bash
# Sourced by the scripts that take at most one option: only_options "--a --b" "$@" ends the script
# with status 2 and one line on what it takes, unless it was given nothing or one of those options.
only_options() {
  local accepted=$1 script takes option
  script=$(basename "$0")
  shift
  [ $# -eq 0 ] && return
  takes="accepted: ${accepted// /, }"
  [ -n "$accepted" ] || takes="it takes no options"
  for option in $accepted; do
    [ "$1" = "$option" ] || continue
    [ $# -eq 1 ] && return
    echo "$script: '$2' after '$1': one option at most ($takes)" >&2
    exit 2
  done
  echo "$script: unknown option '$1' ($takes)" >&2
  exit 2
}
