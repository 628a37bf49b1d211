# Sourced by the window tests. in_window OUT_DIR COMMAND...: runs COMMAND under a virtual display
# (540 x 960) and returns the command's own status. xvfb-run's is not always that: it answers 5
# when its temporary folder cannot be cleaned up after the command ended. 125: the command's
# status never arrived (the display did not start).
in_window() {
    local status_file="$1/status"
    shift
    rm -f "$status_file"
    xvfb-run -a -s "-screen 0 540x960x24" sh -c '"$@"; echo $? >"$0"' "$status_file" "$@"
    [ -s "$status_file" ] && return "$(cat "$status_file")"
    return 125
}
