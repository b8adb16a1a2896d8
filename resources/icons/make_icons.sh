#!/usr/bin/env bash
# Regenerates the program's icons:
# - copies the chosen Font Awesome 6 Free SVGs (CC BY 4.0) into svg_icons/,
#   coloured with the brand colour or the named one;
# - renders the drawings of drawings/ into the PNG marks, icon.ico and icon.icns.
# Usage: resources/icons/make_icons.sh [FONTAWESOME_DIR]
#   FONTAWESOME_DIR: an unpacked @fortawesome/fontawesome-free@6 package
#   (npm install --prefix /tmp/fa @fortawesome/fontawesome-free@6); without it
#   only the drawings are rendered. Needs rsvg-convert, convert and python3.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fa="${1:-}"

BRAND="#4E9FF0"
MUTED="#94A3B8"
ERROR="#B91C1C"
WARNING="#F59E0B"

# name in the program | Font Awesome file | colour
ICONS=(
  "icon_close.svg solid/xmark.svg $MUTED"
  "eye_open.svg solid/eye.svg $MUTED"
  "eye_close.svg solid/eye-slash.svg $MUTED"
  "icon_logout.svg solid/right-from-bracket.svg $BRAND"
  "icon_account.svg solid/circle-user.svg $BRAND"
  "icon_settings.svg solid/gear.svg $BRAND"
  "icon_guide.svg solid/book-open.svg $BRAND"
  "icon_help.svg solid/circle-question.svg $BRAND"
  "icon_release.svg solid/rocket.svg $BRAND"
  "icon_log.svg solid/clipboard-list.svg $BRAND"
  "open_file_folder.svg solid/folder-open.svg $BRAND"
  "select_files.svg solid/file-circle-plus.svg $BRAND"
  "chatgpt_mapping.svg solid/wand-magic-sparkles.svg $BRAND"
  "square_regular.svg regular/square.svg $MUTED"
  "check_square_regular.svg regular/square-check.svg $BRAND"
  "icon_remove_column.svg solid/circle-minus.svg $ERROR"
  "icon_peg.svg solid/thumbtack.svg $BRAND"
  "icon_unpeg.svg solid/thumbtack-slash.svg $MUTED"
  "icon_rename.svg solid/pen-to-square.svg $BRAND"
  "icon_raw_sheet.svg solid/table.svg $BRAND"
  "icon_origin_column.svg solid/table-columns.svg $BRAND"
  "icon_key.svg solid/key.svg $MUTED"
  "icon_blue_key.svg solid/key.svg $BRAND"
  "icon_top_alignment.svg solid/arrows-up-to-line.svg $BRAND"
  "icon_bottom_alignment.svg solid/arrows-down-to-line.svg $BRAND"
  "icon_show_different_levels.svg solid/layer-group.svg $BRAND"
  "icon_select_all.svg solid/check-double.svg $BRAND"
  "icon_deselect_all.svg solid/square-xmark.svg $MUTED"
  "icon_deselect_files.svg solid/file-circle-xmark.svg $MUTED"
  "icon_not_full_circle.svg solid/circle-half-stroke.svg $BRAND"
  "icon_mapping_tool.svg solid/diagram-project.svg $BRAND"
  "icon_import.svg solid/file-import.svg $BRAND"
  "icon_export.svg solid/file-export.svg $BRAND"
  "icon_file_broken.svg solid/file-circle-exclamation.svg $ERROR"
  "icon_exclamation_mark.svg solid/circle-exclamation.svg $WARNING"
  "icon_empty.svg solid/box-open.svg $MUTED"
  "icon_csv_preview.svg solid/file-csv.svg $BRAND"
  "icon_copy.svg solid/copy.svg $BRAND"
  "icon_add_sign.svg solid/plus.svg $BRAND"
)

if [ -n "$fa" ]; then
  cp "$fa/LICENSE.txt" "$here/LICENSE-fontawesome.txt"
  for row in "${ICONS[@]}"; do
    read -r name file colour <<<"$row"
    sed "s|<svg |<svg fill=\"$colour\" |" "$fa/svgs/$file" >"$here/svg_icons/$name"
  done
fi

# Own drawings: the logo, the flags and the sign-in provider marks.
for svg in icon icon_long china_flag japan_flag us_flag; do
  cp "$here/drawings/$svg.svg" "$here/svg_icons/$svg.svg"
done
for mark in wechat google apple linkedin facebook; do
  rsvg-convert -w 64 -h 64 "$here/drawings/$mark.svg" -o "$here/other_icons/$mark.png"
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for size in 16 32 48 128 256 512; do
  rsvg-convert -w "$size" -h "$size" "$here/drawings/icon.svg" -o "$tmp/icon_$size.png"
done
convert "$tmp/icon_16.png" "$tmp/icon_32.png" "$tmp/icon_48.png" "$tmp/icon_256.png" "$here/other_icons/icon.ico"
# Apple icon container: "icns", total length, then one (type, length, PNG) entry per size.
python3 - "$tmp" "$here/other_icons/icon.icns" <<'PY'
import struct, sys
tmp, out = sys.argv[1], sys.argv[2]
entries = b""
for kind, size in ((b"ic07", 128), (b"ic08", 256), (b"ic09", 512)):
    png = open(f"{tmp}/icon_{size}.png", "rb").read()
    entries += kind + struct.pack(">I", 8 + len(png)) + png
open(out, "wb").write(b"icns" + struct.pack(">I", 8 + len(entries)) + entries)
PY
echo "icons written under $here"
