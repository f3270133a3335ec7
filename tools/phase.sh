#!/bin/sh
# Runs one phase of a build quietly: prints a line saying what it does, keeps
# the tools' output in a log file, and on failure prints the log's end and
# its path.
#   tools/phase.sh [--cpu <seconds>] <log file> <what it does> <command> [arguments...]
# --cpu gives the phase's measured processor time; the line then estimates its
# length for the job count ($JOBS, at most the machine's cores). VERBOSE=1
# shows the tools' output as it comes instead.
cpu=""
if [ "$1" = --cpu ]; then cpu=$2; shift 2; fi
log=$1; what=$2; shift 2
if [ -n "$cpu" ]; then
  cores=$(nproc 2>/dev/null || echo 2)
  jobs=${JOBS:-$cores}
  [ "$jobs" -gt "$cores" ] && jobs=$cores
  [ "$jobs" -lt 1 ] && jobs=1
  s=$(( (cpu + jobs - 1) / jobs ))
  if [ $s -lt 90 ]; then
    what="$what (about $(( (s + 9) / 10 * 10 )) s with $jobs jobs)"
  else
    what="$what (about $(( (s + 30) / 60 )) min with $jobs jobs)"
  fi
fi
echo "$what..."
if [ -n "${VERBOSE:-}" ]; then
  "$@"
  exit
fi
mkdir -p "$(dirname "$log")"
if "$@" >"$log" 2>&1; then
  exit 0
else
  status=$?
  tail -n 40 "$log"
  echo "FAILED (status $status): the whole output is in $log"
  exit $status
fi
