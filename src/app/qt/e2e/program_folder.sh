#!/usr/bin/env bash
# The real program `zorvan`, copied into folders whose names a command line
# cannot carry whole: one named `q\back` (beside a folder q/back holding
# another base) and one whose name is bytes that are not UTF-8. Started under
# another name from another working folder and closed by SIGTERM, it must
# read and write its data files in its own folder and nowhere else: every
# file call naming a data file is traced (strace), and the other base, the
# working folder and the root are left as they were.
# Usage: program_folder.sh <path of zorvan>
set -euo pipefail

program="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/zorvan-folder-e2e.XXXXXX")"
pid=""
tracer=""
cleanup() {
  local status=$?
  for p in "$pid" "$tracer"; do
    if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then kill -KILL "$p" 2>/dev/null || true; fi
  done
  if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "kept for a look: $work" >&2; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Whether process $1 has a handler of its own for signal number $2.
catches() {
  local mask
  mask="$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null)" || return 1
  [ -n "$mask" ] && (((16#$mask >> ($2 - 1)) & 1))
}

data_names='Baza.bzk Iskluchenie.txt Log.txt Log_Istoriya.txt par.ini'
root_before="$(for n in $data_names; do [ -e "/$n" ] && echo "$n"; done || true)"

# Prints every data file name that a traced file call gives outside folder
# $2, from the strace output $1 (strings in hexadecimal, -xx); fails when the
# trace shows no read of the base at all.
stray_calls() {
  perl -e '
    my ($trace, $own) = @ARGV;
    my $names = qr{^(?:Baza\.bzk|Iskluchenie\.txt|Log\.txt|Log_Istoriya\.txt|par\.ini)(?:\..*)?$};
    my $baseRead = 0;
    open(my $in, "<", $trace) or die "no trace";
    while (my $line = <$in>) {
      while ($line =~ /"((?:\\x[0-9a-f]{2})*)"/g) {
        (my $path = $1) =~ s/\\x([0-9a-f]{2})/chr(hex($1))/ge;
        my ($folder, $name) = $path =~ m{^(.*)/([^/]*)$} ? ($1, $2) : (".", $path);
        next unless $name =~ $names;
        if ($folder ne $own) { print "$line"; next; }
        $baseRead = 1 if $name eq "Baza.bzk";
      }
    }
    print "the base was never opened\n" unless $baseRead;
  ' "$1" "$2"
}

separator="$(printf '=%.0s' {1..57})"
mkdir -p "$work/parent/q/back" "$work/elsewhere"
printf '!Other!\r\n' > "$work/parent/q/back/Baza.bzk"

for name in 'q\back' $'bad\xff\xc0\xfe name'; do
  folder="$work/parent/$name"
  mkdir -p "$folder"
  cp "$program" "$folder/zorvan"
  printf '!Hello!\r\n' > "$folder/Baza.bzk"
  others_before="$(cd "$work" && find parent elsewhere | LC_ALL=C grep -a -v -F -- "parent/$name" | LC_ALL=C sort)"
  (
    cd "$work/elsewhere"
    # LeakSanitizer cannot run under a tracer: in a sanitizer build it
    # would abort the program at its end instead of checking.
    exec env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
      strace -f -qq -xx -o "$work/trace" \
      -e trace=open,openat,creat,rename,renameat,renameat2,unlink,unlinkat,truncate,stat,newfstatat,statx,access,faccessat,faccessat2 \
      bash -c 'exec -a zorvan "$0"' "$folder/zorvan" > "$work/output.txt" 2>&1
  ) &
  tracer=$!
  deadline=$((SECONDS + 60))
  pid=""
  # Only the program itself counts: the shell that starts it may catch
  # SIGTERM too, and its exec gives the program the default action until the
  # program sets its own.
  until [ -n "$pid" ] && catches "$pid" 15; do
    pid=""
    for candidate in $(pgrep -P "$tracer" || true); do
      [ "$(cat "/proc/$candidate/comm" 2>/dev/null)" = zorvan ] && pid=$candidate
    done
    kill -0 "$tracer" 2>/dev/null || fail "$name: the program ended by itself"
    [ "$SECONDS" -lt "$deadline" ] || fail "$name: the program never took SIGTERM over"
    sleep 0.1
  done
  kill -TERM "$pid"
  status=0
  wait "$tracer" || status=$?
  tracer=""
  pid=""
  [ "$status" -eq 0 ] || fail "$name: exit status $status, not a clean close"
  for file in Log.txt par.ini Log_Istoriya.txt; do
    [ -f "$folder/$file" ] || fail "$name: $file was not written in the program's folder"
  done
  grep -q -a -F -- "$separator" "$folder/Log_Istoriya.txt" || fail "$name: no history block"
  stray="$(stray_calls "$work/trace" "$folder")"
  [ -z "$stray" ] || fail "$name: data files named outside the program's folder:
$stray"
  others_after="$(cd "$work" && find parent elsewhere | LC_ALL=C grep -a -v -F -- "parent/$name" | LC_ALL=C sort)"
  [ "$others_before" = "$others_after" ] || fail "$name: files appeared beside the program's folder"
  [ "$(cat "$work/parent/q/back/Baza.bzk")" = $'!Other!\r' ] || fail "$name: the other base changed"
  root_after="$(for n in $data_names; do [ -e "/$n" ] && echo "$n"; done || true)"
  [ "$root_before" = "$root_after" ] || fail "$name: data files appeared at the root"
done
echo ok
