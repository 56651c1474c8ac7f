#!/usr/bin/env bash
# Makes the user guide page from the README: the parts between the "<!-- guide -->" and
# "<!-- /guide -->" marks, in order, as one HTML page. Pictures the README takes from docs/
# are taken from beside the page, where the build puts them.
# Usage: make-guide.sh CMARK-GFM README.md OUTPUT.html
set -euo pipefail
cmark="$1" readme="$2" out="$3"

markdown="$(awk '/<!-- \/guide -->/ { keep = 0 } keep { print } /<!-- guide -->/ { keep = 1 }' "$readme")"
if [ -z "$markdown" ]; then
  echo "make-guide.sh: $readme has no part marked <!-- guide --> ... <!-- /guide -->" >&2
  exit 1
fi
body="$(printf '%s\n' "$markdown" | sed 's#](docs/#](#g' | "$cmark" --extension table --to html)"

{
  cat <<'HEAD'
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Quorvel configurator: user guide</title>
<style>
body { font-family: sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.5; color: #1d1d1d; }
h1, h2, h3 { color: #0b3d6e; }
code, pre { font-family: monospace; background: #f2f4f7; }
pre { padding: 0.6em; overflow-x: auto; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #c5ccd5; padding: 0.3em 0.6em; vertical-align: top; text-align: left; }
img { max-width: 100%; border: 1px solid #c5ccd5; }
</style>
</head>
<body>
<h1>Quorvel configurator: user guide</h1>
HEAD
  printf '%s\n' "$body"
  printf '</body>\n</html>\n'
} >"$out.tmp"
mv "$out.tmp" "$out"
