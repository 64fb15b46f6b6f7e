# Sourced by ./run and ./test: installs what a fresh machine lacks, then configures and builds.
set -euo pipefail

LARKSPAN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LARKSPAN_BUILD="${LARKSPAN_BUILD:-$LARKSPAN_ROOT/build}"

LARKSPAN_PACKAGES=(
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-serialport-dev qt6-svg-dev
    qt6-image-formats-plugins libgtest-dev libgmock-dev libbenchmark-dev
    cmake ninja-build ccache xvfb xauth
    libdbd-xbase-perl libsqlite3-dev sane-utils poppler-utils tidy sqlite3
    desktop-file-utils appstream dpkg-dev
    libssl-dev
    pkg-config libsm-dev libice-dev xdotool
)

larkspan_install_packages() {
    local missing=()
    for package in "${LARKSPAN_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

larkspan_build() {
    if [ ! -f "$LARKSPAN_BUILD/build.ninja" ]; then
        cmake -S "$LARKSPAN_ROOT" -B "$LARKSPAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$LARKSPAN_BUILD" --parallel "$(nproc)"
}
