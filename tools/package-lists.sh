# The Debian packages the game needs to build and run, and the further ones its tests use.
# shellcheck shell=sh disable=SC2034
QUORRIN_BUILD_PACKAGES="g++ make cmake pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  fontconfig fonts-dejavu-core libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0 libx11-dev
  libxrandr-dev libwayland-dev zlib1g-dev"
QUORRIN_TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev xvfb xauth openbox xdotool x11-utils
  libxdamage-dev libxtst-dev x11-apps x11-xkb-utils x11-xserver-utils clang libclang-rt-dev mold
  desktop-file-utils appstream dpkg-dev file man-db lintian xserver-xorg-core xserver-xorg-video-dummy twm
  sway wtype grim jq valgrind i3-wm"
