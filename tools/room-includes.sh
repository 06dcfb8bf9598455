#!/bin/sh
# The include graph of the platform's rooms (src/platform/: forms, window_system, window_system/x11,
# window_system/wayland, opengl, devices, process): a line for each room that includes another, with how many include
# lines do. forms/ is the top of the platform, and the rooms under it include it only where the
# include line itself says why, in a comment after it; those lines are listed under the graph.
# With --check it prints only the includes of forms/ from the rooms under it that give no reason,
# and ends with status 1 when there is one.
# An include is followed as the compiler follows it: a quoted name from the including file's folder
# first, then from src/ (the one include folder of the program's code); a name in <> from src/.
# usage: room-includes.sh [--check] [source folder, default: this repository's src/]
set -eu
check=0
if [ "${1-}" = --check ]; then
  check=1
  shift
fi
[ $# -le 1 ] || { echo "usage: $0 [--check] [source folder]" >&2; exit 2; }
src=$(cd "${1:-$(dirname "$0")/../src}" && pwd -P)
platform=$src/platform
[ -d "$platform/forms" ] || { echo "$0: $platform/forms is not there" >&2; exit 2; }

# The room of a path relative to src/platform: its first folder, with window_system/x11 and
# window_system/wayland rooms of their own.
room_of() {
  case $1 in
    window_system/x11/*) echo window_system/x11 ;;
    window_system/wayland/*) echo window_system/wayland ;;
    */*) echo "${1%%/*}" ;;
    *) echo . ;;
  esac
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
edges=$scratch/edges  # from, to, whether a reason is given, file:line, the line
: >"$edges"
files=0
find "$platform" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \
  -o -name '*.inc' \) | sort >"$scratch/files"
while read -r file; do
  files=$((files + 1))
  relative=${file#"$platform"/}
  from=$(room_of "$relative")
  grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]*"|<[^>]*>)' "$file" >"$scratch/lines" || true
  while IFS= read -r hit; do
    number=${hit%%:*}
    text=${hit#*:}
    name=$(printf '%s\n' "$text" | sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/')
    after=$(printf '%s\n' "$text" | sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]*"|<[^>]*>)//')
    case $text in
      *include*'"'*) if [ -e "$(dirname "$file")/$name" ]; then target=$(dirname "$file")/$name; else target=$src/$name; fi ;;
      *) target=$src/$name ;;
    esac
    target=$(realpath -m "$target")
    case $target in "$platform"/*) ;; *) continue ;; esac
    to=$(room_of "${target#"$platform"/}")
    [ "$to" != "$from" ] || continue
    reason=no
    if printf '%s\n' "$after" | grep -q -E '^[[:space:]]*//[[:space:]]*[^[:space:]]'; then reason=yes; fi
    printf '%s\t%s\t%s\t%s\t%s\n' "$from" "$to" "$reason" "platform/$relative:$number" "$text" >>"$edges"
  done <"$scratch/lines"
done <"$scratch/files"
[ "$files" -gt 0 ] || { echo "$0: no sources under $platform" >&2; exit 2; }

# The includes of forms/ from the rooms under it.
awk -F '\t' '$2 == "forms" && $1 != "forms"' "$edges" >"$scratch/up"
if [ $check -eq 1 ]; then
  awk -F '\t' '$3 == "no" { print $4 ": includes forms/ without a line saying why: " $5 }' "$scratch/up" >"$scratch/bad"
  if [ -s "$scratch/bad" ]; then
    cat "$scratch/bad"
    exit 1
  fi
  echo "the rooms under forms/ include it only with a reason: $(wc -l <"$scratch/up") include lines in $files files"
  exit 0
fi
cut -f 1,2 "$edges" | sort | uniq -c | awk '{ printf "%-21s -> %-21s %3d\n", $2, $3, $1 }'
if [ -s "$scratch/up" ]; then
  echo
  echo "The rooms under forms/ that include it, and why:"
  awk -F '\t' '{ print "  " $4 ": " $5 }' "$scratch/up"
fi
