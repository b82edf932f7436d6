# The Debian package of both programs: `cpack -G DEB` in the build folder, after a build. It holds
# what `cmake --install` puts under /usr; its Depends come from the shared libraries its programs,
# modules and decoding library use (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME brisko-orvello)
set(CPACK_PACKAGE_VENDOR "Tarvane Computing")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MPEG audio to WAV batch decoder and WAV to Layer-3 encoder")
set(CPACK_PACKAGE_DESCRIPTION "Brisko decodes MP3, MP2 and MP1 files, playlists and folder trees to WAV \
files, in its window or from the command line; Orvello encodes PCM wave files to MPEG Layer-3.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarvane Computing <support@tarvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tarvane.example/brisko/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The windows' pictures are SVG files, which Qt reads through its SVG plugins: no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# The windows draw text with whatever fonts are installed; a minimal system has none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
