# Wine environment for running the win32 build's programs; source it once per
# run from bash (scripts/test.sh, later scripts/demo.sh) after setting WINE_ROOT
# (normally build/win32, whose wineprefix scripts/wine-run also defaults to). It
#   - uses the prefix $WINE_ROOT/wineprefix (32-bit), created on first use with
#     fonts and a 1024x768 virtual desktop,
#   - points HOME at $WINE_ROOT/home, whose .asoundrc sends the default ALSA
#     device to the raw file $AUDIO_OUT (Wine then has one working sound device),
#   - starts Xvfb if DISPLAY is unset,
#   - keeps one persistent wineserver for the whole run,
#   - installs an EXIT trap that stops the wineserver and Xvfb.
: "${WINE_ROOT:?set WINE_ROOT before sourcing wine-env.sh}"
mkdir -p "$WINE_ROOT"
WINE_ROOT=$(cd "$WINE_ROOT" && pwd)
export WINEPREFIX="$WINE_ROOT/wineprefix" WINEARCH=win32 WINEDEBUG="${WINEDEBUG:--all}"
export AUDIO_OUT="$WINE_ROOT/audio-out.raw"
mkdir -p "$WINE_ROOT/home"
export HOME="$WINE_ROOT/home"
printf 'pcm.!default {\n type file\n slave.pcm "null"\n file "%s"\n format "raw"\n}\n' "$AUDIO_OUT" > "$HOME/.asoundrc"

XVFB_PID=
_swf_wine_cleanup() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}
trap _swf_wine_cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  rm -f "$WINE_ROOT/xvfb.display"
  exec 7> "$WINE_ROOT/xvfb.display"
  Xvfb -displayfd 7 -screen 0 1024x768x24 -nolisten tcp </dev/null >"$WINE_ROOT/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 7>&-
  for _ in $(seq 100); do [ -s "$WINE_ROOT/xvfb.display" ] && break; sleep 0.1; done
  if [ ! -s "$WINE_ROOT/xvfb.display" ]; then
    echo "wine-env: Xvfb did not start (see $WINE_ROOT/xvfb.log)" >&2
    return 1
  fi
  export DISPLAY=":$(head -n 1 "$WINE_ROOT/xvfb.display")"
fi

mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1 || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f </dev/null >/dev/null 2>&1
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  # Restart so the registry is flushed and the next server starts clean.
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  wineserver -p </dev/null >/dev/null 2>&1 || true
fi
# Start services/explorer now, detached from the caller's stdio.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
