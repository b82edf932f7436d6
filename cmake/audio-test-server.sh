#!/usr/bin/env bash
# Starts or stops the sound server that the tests play into: a PulseAudio daemon in user mode whose
# only, default sink is a null sink, with its runtime files, socket and home inside DIR and its log
# in DIR/server.log.
#   audio-test-server.sh start DIR SINK   |   audio-test-server.sh stop DIR
#   audio-test-server.sh serve DIR SINK   (the server in the foreground, as this very process)
set -euo pipefail
action=$1 dir=$2
run=$dir/run
pidfile=$dir/server.pid
export XDG_RUNTIME_DIR=$run PULSE_RUNTIME_PATH=$run/pulse HOME=$dir/home
export PULSE_SERVER=unix:$run/pulse/native

stop_server() {
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  rm -f "$pidfile"
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
}

case $action in
serve)
  sink=$3
  rm -rf "$run"
  mkdir -p -m 700 "$run" "$run/pulse" "$HOME"
  exec </dev/null >"$dir/server.log" 2>&1
  # The listening socket is made here and handed to the server as fd 3 (socket activation): the
  # server's own socket has a backlog of 5, which test programs starting together overflow while the
  # server waits for a loaded CPU, and libpulse gives up at once when its connect is refused.
  # -n: no default script, so nothing probes for hardware; as root it warns but runs in user mode.
  exec perl -MSocket -MPOSIX=dup2 -e '
    my ($path, @command) = @ARGV;
    $^F = 3; # fd 3 stays open across exec
    socket(my $listener, PF_UNIX, SOCK_STREAM, 0) or die "socket: $!\n";
    bind($listener, pack_sockaddr_un($path)) or die "bind $path: $!\n";
    listen($listener, SOMAXCONN) or die "listen: $!\n";
    fileno($listener) == 3 or defined dup2(fileno($listener), 3) or die "dup2: $!\n";
    @ENV{"LISTEN_FDS", "LISTEN_PID"} = (1, $$);
    exec @command or die "exec $command[0]: $!\n";' "$run/pulse/native" \
    pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
    --log-target=stderr \
    -L "module-null-sink sink_name=$sink sink_properties=device.description=TestNullSink" \
    -L "module-native-protocol-unix socket=$run/pulse/native auth-anonymous=1"
  ;;
start)
  sink=$3
  stop_server # one left over from an interrupted run
  mkdir -p "$dir"
  "$0" serve "$dir" "$sink" &
  echo $! >"$pidfile"
  for _ in $(seq 100); do
    if pactl info >/dev/null 2>&1; then
      pactl set-default-sink "$sink"
      echo "sound server ready at $PULSE_SERVER"
      exit 0
    fi
    kill -0 "$(cat "$pidfile")" 2>/dev/null || break
    sleep 0.1
  done
  echo "sound server did not start; its log:" >&2
  cat "$dir/server.log" >&2
  stop_server
  exit 1
  ;;
stop)
  stop_server
  ;;
*)
  echo "usage: $0 start DIR SINK | stop DIR | serve DIR SINK" >&2
  exit 2
  ;;
esac
