# Shared by tools/run and tools/test: installs what is missing, then configures and builds.
# Sourced, not run.

QUORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUORVANE_BUILD="$QUORVANE_ROOT/build"

# What building and running need; the tests need more (see tools/test).
QUORVANE_BUILD_PACKAGES=(
    cmake g++ make pkgconf
    qt6-base-dev qt6-qpa-plugins libgl-dev libegl-dev
    libxcb1-dev libxcb-xtest0-dev
    fonts-liberation
)

# Installs every Debian package named that is not installed yet, through apt-get,
# with sudo when not root.
quorvane_install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
}

# Configures and builds into the folder given (build/ by default), with extra CMake options.
quorvane_build() {
    local dir=$1
    shift
    cmake -S "$QUORVANE_ROOT" -B "$dir" "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}
