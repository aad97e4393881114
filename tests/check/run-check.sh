#!/bin/sh
# Runs tunebank-check on DISC as a tour for nothing_written.py: problems found are no failure.
"$TUNEBANK_CHECK" "$1" >/dev/null
test $? -le 1
