# Run at every build (cmake -P): writes the commit the sources come from into OUT, and touches the
# file only when that changes, so a build with nothing new compiles and links nothing again.
#   -DSOURCE_DIR=... -DOUT=... -DVERSION=...
# The commit is `git describe` of SOURCE_DIR (with "-dirty" for uncommitted changes), else the
# ORCHARD_COMMIT environment variable (a tarball's packager may set it), else "unknown".
set(commit "")
find_program(GIT git)
if(GIT AND EXISTS ${SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} describe --always --dirty --abbrev=12
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        set(commit "")
    endif()
endif()
if(commit STREQUAL "" AND DEFINED ENV{ORCHARD_COMMIT})
    set(commit "$ENV{ORCHARD_COMMIT}")
endif()
if(commit STREQUAL "")
    set(commit "unknown")
endif()
string(REGEX REPLACE "[^A-Za-z0-9._+-]" "_" commit "${commit}")
set(text "// Written by cmake/BuildCommit.cmake at build time.\n#include \"version/Version.h\"\n\nconst char* const kGameVersion = \"${VERSION}\";\nconst char* const kBuildCommit = \"${commit}\";\n")
set(old "")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUT} "${text}")
endif()
