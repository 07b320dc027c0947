#!/usr/bin/env bash
# Installs what the build needs on Debian 12: the Debian packages listed in the design notes and
# luabind 0.9.1 built from Debian's source package against Lua 5.1 (Debian's binary targets 5.2).
# Quiet and fast when everything is already present. Usage: install-deps.sh <deps-dir>
set -euo pipefail

deps_dir=${1:-build/deps}
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libegl-mesa0 libegl1 libgl1-mesa-dri libx11-dev
  xvfb xauth libxtst-dev
  xfonts-base
  libstb-dev
  libopenal-dev libsndfile1-dev libxmp-dev
  liblua5.1-0-dev
  libboost-dev libboost-thread-dev
  libtinyxml-dev
  libtheora-dev libogg-dev libvorbis-dev
  zlib1g-dev libminizip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev
)

die() { echo "install-deps: $*" >&2; exit 1; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq || die "apt-get update failed"
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || die "apt-get install failed for: ${missing[*]}"
fi

# luabind: a static library built once into the deps folder of the build tree.
lib="$deps_dir/luabind/lib/libluabind.a"
[ -f "$lib" ] && exit 0

echo "install-deps: building luabind for Lua 5.1 into $deps_dir/luabind"
mkdir -p "$deps_dir"
deps_dir=$(cd "$deps_dir" && pwd)
src_root="$deps_dir/luabind-src"

if ! ls "$src_root"/luabind-*/CMakeLists.txt >/dev/null 2>&1; then
  # apt-get source needs deb-src entries: mirror the system's Debian sources as deb-src, from the
  # deb822 stanzas or else from the one-line list.
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
        | as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    elif grep -qs '^deb ' /etc/apt/sources.list; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    else
      die "no Debian package sources found to mirror as deb-src"
    fi
    as_root apt-get update -qq || die "apt-get update (deb-src) failed"
  fi
  rm -rf "$src_root" && mkdir -p "$src_root"
  # Quiet on success; on failure apt's own message (no network, no deb-src entry) is what helps.
  if ! apt_output=$(cd "$src_root" && apt-get source -qq luabind 2>&1); then
    printf '%s\n' "$apt_output" >&2
    die "apt-get source luabind failed (apt's message above)"
  fi
fi
src=$(ls -d "$src_root"/luabind-*/ | head -n 1)

# Wrapped as a subproject so luabind skips its docs, whose git lookup trips over an enclosing repo.
wrap="$deps_dir/luabind-wrap"
mkdir -p "$wrap"
cat >"$wrap/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.13)
project(luabind_wrap C CXX)
add_subdirectory("$src" luabind)
CMAKE
build="$deps_dir/luabind-build"
rm -rf "$build"
cmake -S "$wrap" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_STANDARD=17 \
  -DCMAKE_CXX_FLAGS="-DLUABIND_USE_CXX11 -DBOOST_BIND_GLOBAL_PLACEHOLDERS -fPIC -w" \
  -DLUABIND_LUA_VERSION=51 -DBUILD_TESTING=OFF -DLUABIND_DYNAMIC_LINK=OFF \
  -DLUABIND_INSTALL=ON -DLUABIND_APPEND_VERSION_SUFFIX=OFF -DCMAKE_INSTALL_LIBDIR=lib \
  -DCMAKE_INSTALL_PREFIX="$deps_dir/luabind" >"$deps_dir/luabind-build.log" 2>&1 \
  || die "configuring luabind failed, see $deps_dir/luabind-build.log"
cmake --build "$build" -j"$(nproc)" >>"$deps_dir/luabind-build.log" 2>&1 \
  || die "building luabind failed, see $deps_dir/luabind-build.log"
cmake --install "$build" >>"$deps_dir/luabind-build.log" 2>&1 \
  || die "installing luabind failed, see $deps_dir/luabind-build.log"
[ -f "$lib" ] || lib=$(find "$deps_dir/luabind" -name 'libluabind*.a' | head -n 1)
[ -n "$lib" ] && [ -f "$lib" ] || die "luabind built but no static library found under $deps_dir/luabind"
echo "install-deps: luabind ready"
