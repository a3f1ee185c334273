#!/bin/sh
# Makes a ready demo catalogue in the folder given ($1): two volumes already
# catalogued, and two more "disks" (plain folders) waiting to be read. An
# existing demo folder is left as the user left it.
set -eu
dir=$1
if [ -f "$dir/GIF.CFG" ]; then exit 0; fi
mkdir -p "$dir/disks"

# Writes each argument as one quoted line ending in CR LF.
quoted() { for line in "$@"; do printf '"%s"\r\n' "$line"; done; }

# A disk: a folder of picture files of the given sizes (content is not read).
disk() {
  name=$1; shift
  mkdir -p "$dir/disks/$name"
  while [ $# -gt 1 ]; do
    truncate -s "$2" "$dir/disks/$name/$1"
    shift 2
  done
}

disk SUMMER98 BEACH.GIF 345678 SUNSET.GIF 212345 CASTLE.GIF 98765 HARBOUR.GIF 1234 \
     PICNIC.GIF 567890 readme.txt 100
disk WINTER99 SNOWMAN.GIF 45678 SKIING.GIF 734512 FIREPLACE.GIF 23456 ICE.GIF 999

quoted "disks/SUMMER98/" "" "" "27 15" "*.GIF" > "$dir/GIF.CFG"

# Two volumes catalogued already, as reading them would have left them.
{
  quoted "AUTUMN    123k  FAMILY     " "BIRTHDAY  456k  FAMILY     " "GRANDMA    78k  FAMILY     " \
         "PARTY     234k  FAMILY     " "BRIDGE    111k  TRAVEL     " "CHURCH    222k  TRAVEL     " \
         "MOUNTAIN  333k  TRAVEL     " "RIVER      44k  TRAVEL     " "VALLEY    555k  TRAVEL     "
} | LC_ALL=C sort > "$dir/GIF.CAT"
volume() { printf '%-11s  %5d k  %4d' "$1" "$2" "$3"; }
quoted "                          " "$(volume FAMILY 891 4)" "$(volume TRAVEL 1265 5)" > "$dir/GIF.VOL"
echo "Demo catalogue ready in $dir"
