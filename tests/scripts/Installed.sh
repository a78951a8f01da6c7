# The program installed as `cmake --install` installs it: sourced, it installs the
# build folder "build" below the prefix "prefix" (into $DESTDIR when that is set),
# names the installed prefix "installed", and gives the checks the install and package
# tests share. The caller sets "tree" (a folder removed at the end) and "fail".
installed="${DESTDIR:-}$prefix"
cmake --install "$build" --prefix "$prefix" >"$tree/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$tree/install.log")"

readonly kIconSizes="16 22 24 32 48 64 128 256 512"
# The width and height of a PNG file, from its header.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}
# The desktop's files of the prefix: the menu entry, the MIME package, the icons, the
# description and the manual page, each as the validators take it.
check_desktop_files() {
    local root=$1 size icon
    desktop-file-validate "$root/share/applications/org.varnokstudio.VarnokStudio.desktop" ||
        fail "desktop-file-validate refused the menu entry"
    appstreamcli validate --no-net "$root/share/metainfo/org.varnokstudio.VarnokStudio.metainfo.xml" \
        >"$tree/appstream.log" 2>&1 || fail "appstreamcli refused the description: $(cat "$tree/appstream.log")"
    xmllint --noout "$root/share/mime/packages/varnokstudio.xml" || fail "xmllint refused the MIME package"
    for icon in apps/varnokstudio mimetypes/application-x-varnok; do
        for size in $kIconSizes; do
            [ "$(png_size "$root/share/icons/hicolor/${size}x$size/$icon.png")" = "${size}x$size" ] ||
                fail "no ${size} x ${size} PNG icon $icon"
        done
        xmllint --noout "$root/share/icons/hicolor/scalable/$icon.svg" || fail "no scalable icon $icon"
    done
    # The MIME database made from the package knows project files as a kind of JSON.
    mkdir -p "$tree/mime/packages"
    cp "$root/share/mime/packages/varnokstudio.xml" "$tree/mime/packages/"
    XDG_DATA_DIRS="$tree" update-mime-database "$tree/mime" 2>"$tree/mime.log" || fail "update-mime-database failed"
    [ ! -s "$tree/mime.log" ] || fail "update-mime-database warned: $(cat "$tree/mime.log")"
    grep -qx "application/x-varnok:\*\.varnok" "$tree/mime/globs" || fail "no glob *.varnok in the MIME database"
    grep -qx "application/x-varnok application/json" "$tree/mime/subclasses" ||
        fail "project files are no kind of JSON in the MIME database"
}

# The program's own files of the prefix: the program below lib/, with its link on the
# PATH's folder, and below share/ what is the same on every machine (the samples, the
# template, the change log), with no picture below lib/ and no build output.
check_program_files() {
    local root=$1 file
    [ "$(readlink "$root/bin/varnokstudio")" = ../lib/varnokstudio/VarnokStudio ] ||
        fail "bin/varnokstudio is no relative link to the program: $(ls -l "$root/bin")"
    [ -x "$root/lib/varnokstudio/VarnokStudio" ] || fail "no program lib/varnokstudio/VarnokStudio"
    for file in changelog.txt Demo/Gadabout/Gadabout.varnok Demo/Fable/Fable.varnok Template; do
        [ -e "$root/share/varnokstudio/$file" ] || fail "share/varnokstudio/ holds no $file"
    done
    [ "$(ls "$root/lib/varnokstudio")" = VarnokStudio ] ||
        fail "lib/varnokstudio/ holds more than the program: $(ls "$root/lib/varnokstudio" | tr '\n' ' ')"
    [ -z "$(find "$root/share/varnokstudio" -name TEMP -o -name BINARIES)" ] ||
        fail "a sample's build outputs were installed"
}

# lintian on the Debian package: no error, no warning, and none of the tags named.
check_lintian() {
    local deb=$1 tag
    shift
    lintian --display-info --tag-display-limit 0 "$deb" >"$tree/lintian.log" 2>&1 || true
    ! grep -qE '^[EW]: ' "$tree/lintian.log" ||
        fail "lintian found errors or warnings: $(grep -E '^[EW]: ' "$tree/lintian.log" | sort -u | head -n 20)"
    for tag in "$@"; do
        ! grep -q " $tag\b" "$tree/lintian.log" || fail "lintian found $(grep " $tag\b" "$tree/lintian.log" | head -n 5)"
    done
}
