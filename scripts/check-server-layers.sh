#!/usr/bin/env bash
# Keeps the data server's folders layered: a file includes its own folder and the folders
# below it, never one above or beside it, and only http/ speaks HTTP (Beast).
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first. Folders on one line stand side by side: neither includes the other.
layers=(
    "text"           # text helpers that know nothing of HTTP or files
    "store"          # the data directory's files: tables, log, .env
    "paths"          # where things are: platform folders, data directory, server state
    "relay"          # the AI relay, its table of providers, the cover downloads
    "settings"       # the settings routes (their list names each provider's settings)
    "transfer"       # snapshots, the zip export and the move of the data folder
    "sync"           # the data folder watched, its changes streamed, conflict copies settled
    "http"           # everything HTTP
    "app"            # start-up and the command line
)
http_folder="http"

declare -A rank
for level in "${!layers[@]}"; do
    for folder in ${layers[level]}; do
        rank[$folder]=$level
    done
done
top=${#layers[@]} # server/main.cpp stands above every folder

failures=0
fail() {
    echo "server layers: $*" >&2
    failures=$((failures + 1))
}

for dir in server/*/; do
    folder=$(basename "$dir")
    [[ -v rank[$folder] ]] ||
        fail "server/$folder/ is missing from the layer table in scripts/check-server-layers.sh"
done

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"]'
checked=0
while IFS=: read -r file line text; do
    [[ $text =~ $include_pattern ]] || continue
    target=${BASH_REMATCH[2]}
    relative=${file#server/}
    folder=${relative%%/*}
    if [[ $relative == */* ]]; then
        [[ -v rank[$folder] ]] || continue # reported above
        from=${rank[$folder]}
    else
        from=$top
    fi

    if [[ ${BASH_REMATCH[1]} == "<" ]]; then
        if [[ $target == boost/beast* && $folder != "$http_folder" ]]; then
            fail "$file:$line: $text: only $http_folder/ may include Beast"
        fi
        continue
    fi

    to_folder=${target%%/*}
    [[ $target == */* && -v rank[$to_folder] ]] || continue
    checked=$((checked + 1))
    to=${rank[$to_folder]}
    if ((to > from)); then
        fail "$file:$line: $text: $folder/ may not include $to_folder/, a higher layer"
    elif ((to == from)) && [[ $to_folder != "$folder" ]]; then
        fail "$file:$line: $text: $folder/ and $to_folder/ stand side by side and include neither"
    fi
done < <(grep -rnE --include='*.hpp' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' server)

order=""
for level in "${layers[@]}"; do
    order+="${order:+ < }${level// /, }"
done
if ((failures > 0)); then
    echo "server layers: $failures break(s) of the order $order" >&2
    exit 1
fi
echo "server layers: $checked includes of server folders follow the order $order"
