#!/bin/sh
# Makes a ready demo catalogue in the folder given ($1): two volumes already
# catalogued, and "disks" (plain folders) of GIF pictures to read: SUMMER98,
# the default drive, not yet catalogued; ZOO2001, more files than one page
# shows; FAMILY, whose label is catalogued already and is refused. The
# pictures are written by makegif ($2, else the one beside the demo folder).
# An existing demo folder is left as the user left it; with --fresh first it
# is made anew, so that what the last session read or deleted is gone.
set -eu
fresh=false
if [ "${1:-}" = --fresh ]; then fresh=true; shift; fi
dir=$1
makegif=${2:-$(dirname "$dir")/makegif}
if $fresh; then
  rm -rf "$dir"
elif [ -f "$dir/GIF.CFG" ]; then
  exit 0
fi
mkdir -p "$dir/disks"

# Writes each argument as one quoted line ending in CR LF.
quoted() { for line in "$@"; do printf '"%s"\r\n' "$line"; done; }

# A disk: a folder of GIF pictures of about the given sizes in bytes.
seed=0
disk() {
  name=$1; shift
  mkdir -p "$dir/disks/$name"
  while [ $# -gt 1 ]; do
    seed=$((seed + 1))
    "$makegif" "$dir/disks/$name/$1" "$2" "$seed"
    shift 2
  done
}

disk SUMMER98 BEACH.GIF 345678 SUNSET.GIF 212345 CASTLE.GIF 98765 HARBOUR.GIF 1234 \
     PICNIC.GIF 567890 LIGHTHSE.GIF 1250000 SHELL.GIF 800
printf 'Pictures of the summer of 1998.\r\n' > "$dir/disks/SUMMER98/readme.txt"
disk WINTER99 SNOWMAN.GIF 45678 SKIING.GIF 734512 FIREPLACE.GIF 23456 ICE.GIF 999
disk FAMILY GRANDPA.GIF 67890 COUSINS.GIF 123456
# 50 pictures: more than the 44 a page of new files shows.
animals="ANT BEAR CAMEL DEER EAGLE FOX GOAT HERON IBIS JACKAL KOALA LION MOOSE NEWT OTTER
PANDA QUAIL RAVEN SEAL TIGER URIAL VIPER WOLF YAK ZEBRA"
n=0
for animal in $animals; do
  for part in 1 2; do
    n=$((n + 1))
    disk ZOO2001 "$animal$part.GIF" $((n * 7919 + 500))
  done
done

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
