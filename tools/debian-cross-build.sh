# SPDX-License-Identifier: AGPL-3.0-or-later
# shellcheck shell=sh
# Sourced by the scripts that cross-build a library for Windows from Debian's
# own source packages (tools/ghostscript-dll/build, tools/qpdf-dll/build):
# the versions the archive ships, a cache keyed on them, one build per key at
# a time, the fetch, the staged logs and the summary. The sourcing script sets
#   tool        its name, for messages
#   here        its folder (its patches are in $here/patches)
#   cache_root  where its cache lives
#   jobs        parallel jobs per architecture
#   sources     "source-package:binary-package ..." (the binary's candidate
#               version says which source version this machine's archive ships)
#   targets     "name:mingw-w64-target ..."
#   recipe      its recipe revision: bump it with any change that changes what
#               it builds (stages, options, flags), so that caches built before
#               are not taken for the new output
# and defines is_built FOLDER, true when FOLDER holds a whole build.

say() { echo "$tool: $*" >&2; }

# The source version behind each binary package's candidate: its own
# version, unless its Source field names another. One apt-cache call, as each
# reads all package lists.
wanted_versions() {
  binaries=$(for entry in $sources; do echo "${entry#*:}"; done)
  # shellcheck disable=SC2086
  versions=$(apt-cache show --no-all-versions $binaries 2>/dev/null | awk '
    function flush() { if (package != "") print package, (source != "" ? source : version) }
    /^Package:/ { flush(); package = $2; version = ""; source = "" }
    /^Version:/ { version = $2 }
    /^Source:/ && NF == 3 { gsub(/[()]/, "", $3); source = $3 }
    END { flush() }')
  for entry in $sources; do
    version=$(echo "$versions" | awk -v p="${entry#*:}" '$1 == p { print $2; exit }')
    [ -n "$version" ] || { say "apt knows no version of ${entry#*:}; run apt-get update"; exit 1; }
    echo "${entry%%:*} $version"
  done
}

# The key: the leading package's version for the eye, then a digest of every
# source version, the recipe, the patches and the cross compilers.
#   cache_key LEADING-PACKAGE WANTED-VERSIONS
cache_key() {
  {
    echo "$2"
    echo "recipe $recipe"
    cat "$here"/patches/*.patch
    for entry in $targets; do "${entry#*:}-gcc" --version | head -n 1; done
  } | sha256sum | cut -c 1-16 | sed "s/^/$(echo "$2" | awk -v p="$1" '$1 == p { print $2 }' | tr '~:+' '---')-/"
}

# Prints the cached folder and ends the script when the build for the key is
# there; otherwise takes the key's lock (a second caller waits and then finds
# the cache) and sets up logs, a work folder and $out.new for the build.
#   claim_cache LEADING-PACKAGE [--key]
claim_cache() {
  wanted=$(wanted_versions)
  key=$(cache_key "$1" "$wanted")
  if [ "${2:-}" = --key ]; then
    echo "$key"
    exit 0
  fi
  out="$cache_root/$key"
  if is_built "$out"; then
    echo "$out"
    exit 0
  fi
  mkdir -p "$cache_root"
  exec 9>"$cache_root/$key.lock"
  flock 9
  if is_built "$out"; then
    echo "$out"
    exit 0
  fi
  logs="$cache_root/logs/$key"
  rm -rf "$logs"
  mkdir -p "$logs"
  work=$(mktemp -d "$cache_root/work.XXXXXX")
  # The temporary apt configuration lives in the work folder: removing it
  # undoes the deb-src entry, whatever happens.
  trap 'rm -rf "$work" "$out.new"' EXIT
  trap 'exit 130' INT TERM HUP
  rm -rf "$out.new"
  mkdir -p "$out.new"
  start=$(date +%s)
  say "building $key ($(echo "$wanted" | paste -s -d, | sed 's/,/, /g'))"
}

# Runs one stage with its output in its own log; on failure names both.
stage() {
  name=$1
  shift
  say "$name"
  began=$(date +%s)
  # A subshell outside any condition, so that `set -e` holds inside the stage.
  set +e
  (set -e; "$@") >"$logs/$name.log" 2>&1
  status=$?
  set -e
  if [ $status -ne 0 ]; then
    tail -n 20 "$logs/$name.log" >&2
    say "stage '$name' failed; its log is $logs/$name.log"
    exit 1
  fi
  say "$name: $(($(date +%s) - began)) s"
}

# --- fetch -----------------------------------------------------------------
# deb-src entries for the same archives as this machine's deb entries, known
# only to apt calls that pass $apt_options: the system's sources stay as they are.
write_source_entries() {
  apt_dir="$work/apt"
  apt_options="-o Dir::Etc::SourceList=$apt_dir/sources.list -o Dir::Etc::SourceParts=$apt_dir/parts
-o Dir::State::Lists=$apt_dir/lists -o Dir::Cache=$apt_dir/cache -o APT::Sandbox::User=root"
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/parts/$(basename "$file")"
  done
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -n 's/^deb \(.*\)/deb-src \1/p' >"$apt_dir/sources.list"
}

# Downloads and unpacks one source package: the wanted version, or, where the
# archive no longer delivers it, the newest one it does deliver.
fetch_one() {
  package=$1 version=$2
  # shellcheck disable=SC2086
  apt-get $apt_options source -q "$package=$version" && return 0
  # shellcheck disable=SC2086
  for other in $(apt-cache $apt_options showsrc --only-source "$package" |
                   awk '/^Version:/ { print $2 }' | sort -u -V -r); do
    [ "$other" = "$version" ] && continue
    # shellcheck disable=SC2086
    if apt-get $apt_options source -q "$package=$other"; then
      echo "NOTE: $package $version could not be fetched; used $other" >>"$work/fallbacks"
      return 0
    fi
  done
  return 1
}

fetch() {
  write_source_entries
  # shellcheck disable=SC2086
  apt-get $apt_options update
  mkdir -p "$work/src"
  cd "$work/src"
  echo "$wanted" | while read -r package version; do
    fetch_one "$package" "$version"
  done
  for dsc in *.dsc; do
    awk '/^Source:/ { s = $2 } /^Version:/ { v = $2 } END { print s, v }' "$dsc"
  done >"$work/used-versions"
}

unpacked() { find "$work/src" -maxdepth 1 -type d -name "$1-*" | head -n 1; }

# Applies $here/patches to a tree, in name order.
apply_patches() {
  for patch in "$here"/patches/*.patch; do
    echo "applying $(basename "$patch")"
    patch -d "$1" -p1 --forward <"$patch"
  done
}

# --- shared libraries --------------------------------------------------------
# Static libjpeg (libjpeg-turbo, without its assembly) for PREFIX, built in
# $work/jpeg-MINGW-TARGET.
#   configure_jpeg MINGW-TARGET PREFIX
configure_jpeg() {
  cmake -S "$(unpacked libjpeg-turbo)" -B "$work/jpeg-$1" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$1-gcc" -DCMAKE_RC_COMPILER="$1-windres" \
    -DCMAKE_SYSTEM_PROCESSOR="${1%%-*}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DCMAKE_INSTALL_PREFIX="$2"
}

# The library with libjpeg-turbo's programs, installed in PREFIX.
#   jpeg MINGW-TARGET PREFIX
jpeg() {
  configure_jpeg "$1" "$2"
  cmake --build "$work/jpeg-$1" -j "$jobs" --target install
}

# --- build and summary ---------------------------------------------------------
# Runs BUILDER NAME MINGW-TARGET for every target, side by side, so that one's
# serial steps (configure, linking) overlap the other's compiling.
build_targets() {
  builders=""
  trap 'kill $builders 2>/dev/null; exit 130' INT TERM HUP
  for entry in $targets; do
    "$1" "${entry%%:*}" "${entry#*:}" &
    builders="$builders $!"
  done
  failed=0
  for builder in $builders; do
    wait "$builder" || failed=1
  done
  [ $failed -eq 0 ] || exit 1
}

# Writes SOURCES, puts $out.new in the cache as $out and prints it.
publish() {
  {
    echo "Built $(date -u +%Y-%m-%dT%H:%M:%SZ) by tools/$tool/build in $(($(date +%s) - start)) s"
    echo "Source packages (Debian):"
    sed 's/^/  /' "$work/used-versions"
    if [ -f "$work/fallbacks" ]; then cat "$work/fallbacks"; fi
  } >"$out.new/SOURCES"
  if [ -f "$work/fallbacks" ]; then sed "s/^NOTE: /$tool: /" "$work/fallbacks" >&2; fi
  rm -rf "$out"
  mv "$out.new" "$out"
  say "done in $(($(date +%s) - start)) s"
  echo "$out"
}
