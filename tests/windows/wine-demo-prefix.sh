# Sourced by the scripts that run the Windows program under Wine on the demo installation
# (run-wine-window-tests.sh, bench/windows-startup.sh).

# Runs the calling script again under an X server of its own (Xvfb), unless it already is.
#   run_under_xvfb "$@"
run_under_xvfb() {
    if [ -z "${SPRITEGLASS_WINE_XVFB:-}" ]; then
        export SPRITEGLASS_WINE_XVFB=1
        exec xvfb-run -a -s "-screen 0 800x600x24" "$0" "$@"
    fi
}

# Makes a throw-away Wine prefix (WINEPREFIX) with Wine's server kept running, and writes
# the demo installation into $demo with the Linux build's generator, its game folder onto
# the prefix's drive C:, and the game's key ($game_key) into the 32-bit view, where the
# game's installer writes it, naming the folders as that installer does. The prefix gets a
# home of its own (HOME, $wine_home): Wine links the profile's Documents, Desktop and the
# like to the home's folders, and a test that looks through the profile must not walk into
# the user's own.
#   make_demo_prefix LINUX_BUILD_DIR
# remove_demo_prefix ends Wine's server and removes the three folders.
make_demo_prefix() {
    export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer prompts
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/spriteglass-wine.XXXXXX")
    demo=$(mktemp -d "${TMPDIR:-/tmp}/spriteglass-demo.XXXXXX")
    wine_home=$(mktemp -d "${TMPDIR:-/tmp}/spriteglass-wine-home.XXXXXX")
    export HOME=$wine_home
    unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DOCUMENTS_DIR
    local started=$SECONDS
    wineserver -p
    wineboot -i >/dev/null 2>&1
    echo "Wine prefix ready in $((SECONDS - started)) s ($(wine --version 2>/dev/null))"
    "$1/tools/make-demo-install" "$demo" >/dev/null
    cp -r "$demo/drive_c/Games" "$WINEPREFIX/drive_c/"
    game_key='HKLM\Software\Fish Technology Group\RollerCoaster Tycoon Setup'
    wine reg add "$game_key" /v SetupPath /t REG_SZ /d 'C:\Games\RollerCoaster Tycoon\' \
        /reg:32 /f >/dev/null
    wine reg add "$game_key" /v Path /t REG_SZ /d 'C:\Games\RollerCoaster Tycoon' \
        /reg:32 /f >/dev/null
}

remove_demo_prefix() {
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX" "$demo" "${wine_home:-}"
}
