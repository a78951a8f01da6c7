# The program installed as `cmake --install` installs it: sourced, it installs the
# build folder "build" below the prefix "prefix" into "$tree/dest", names the
# installed prefix "installed", and gives the checks the install and package tests
# share. The caller sets "tree" (a folder removed at the end) and "fail".
installed="$tree/dest$prefix"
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
