#!/usr/bin/env bash
# The one list of Debian packages needed to build, run and test KVX Show Control.
# Installs only what is missing; safe to run again; non-interactive.
set -euo pipefail

PACKAGES=(
    # toolchain (lld: links the fifty-odd programs several times faster than ld.bfd)
    build-essential cmake ninja-build ccache pkg-config git lld
    # Qt 6: widgets, network, print support (in base) and serial ports
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
    # audio: decoding, resampling, devices
    libsndfile1-dev libsoxr-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
    libasound2-dev libjack-jackd2-dev jackd2
    # MIDI ports (ALSA sequencer and JACK MIDI)
    librtmidi-dev
    # the legacy media player's MIDI files: rendered by FluidSynth through a GM sound font
    libfluidsynth-dev
    timgm6mb-soundfont
    # the CD player: the disc's tracks and lengths, and the digital read of its audio
    libcdio-dev
    libcdio-paranoia-dev
    # protection of stored secrets
    libsodium-dev
    # tests and benchmarks (poppler-utils reads the printed cue sheet back from PDF)
    libgtest-dev libgmock-dev libbenchmark-dev poppler-utils
    # an outside MIDI program on JACK for the MIDI port tests (sends and listens)
    python3-rtmidi
    # real peers and helpers the tests drive: X server for screenshots, pty pairs,
    # OSC sender/dumper, test-tone generation (with MP3 writing)
    xvfb xauth socat liblo-tools sox libsox-fmt-mp3 python3
    # writes the small .mid files the media player tests play
    python3-mido
    # key presses into the program under Xvfb for the GO check on JACK
    xdotool
    # the stacks of a program under test that stopped making progress, in its report
    gdb
    # screenshots of the running program's windows off the virtual display (import)
    imagemagick
    # makes M4A/AAC/WMA/APE-like test files that sox cannot write
    ffmpeg
    # fonts so offscreen rendering has real glyphs (Arial/Helvetica metric substitutes)
    fontconfig fonts-dejavu-core fonts-liberation2
    # libFuzzer and clang's sanitizer runtimes for fuzz/
    clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable real-time priority; answer once, quietly.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
