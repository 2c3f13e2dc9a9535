#!/bin/sh
# The pipeline a user builds first, three programs on the same files: a hardware module in C
# writes its raw records into DIRECTORY, the audio service in C++ reads them and converts
# them with CoreUtils, and velmora-audio-inspect shows the same files from the shell and
# converts them back. Without TOOL (velmora-audio-inspect is not installed) the last part
# is left out. CMakeLists.txt runs it as the target run-pipeline:
#   sh pipeline.sh MODULE SERVICE DIRECTORY [TOOL]
set -eu
module=$1 service=$2 directory=$3 tool=${4:-}
mkdir -p "$directory"
tracks=$directory/record_tracks_v7.bin
microphone=$directory/microphone.bin

echo "== The hardware module (C) writes its records"
"$module" "$directory"
echo "== The audio service (C++) reads and converts them"
"$service" "$directory"

if [ -z "$tool" ]; then
    echo "== velmora-audio-inspect was not found (Debian package velmora-audio-inspect): its part is left out"
    exit 0
fi
echo "== velmora-audio-inspect shows the same files"
"$tool" sink from-hal --v7 --raw "$tracks" >"$directory/record_tracks.json"
cat "$directory/record_tracks.json"
"$tool" microphone from-hal --raw "$microphone"
# The interface form back to raw records: the bytes that the module wrote.
"$tool" sink to-hal --v7 --raw "$directory/record_tracks.json" >"$directory/record_tracks_back.bin"
cmp "$tracks" "$directory/record_tracks_back.bin"
echo "== velmora-audio-inspect sink to-hal --v7 --raw gives back the bytes of $tracks"
