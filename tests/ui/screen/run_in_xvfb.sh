#!/bin/sh
# Runs a screen test in a virtual X server of its own, drawn by Mesa's software renderer, so that
# the Material style's shadows and elevation are rendered as on a real display.
case " $* " in
*" --gtest_list_tests "*) exec "$@" ;;
esac
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
# The authority file lives in a folder of our own, removed whatever happens to the server.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Parallel runs start their search for a free display at different numbers.
xvfb-run -a -n $((100 + $$ % 800)) -f "$dir/Xauthority" -s "-screen 0 1920x1200x24" "$@"
