# Sourced by the build scripts: how ccache is used.
# - Keys relative to the checkout, so that a clone in another folder (continuous integration's) reuses what
#   a build of the same flags compiled here.
# - The test programs use a precompiled header, which ccache takes only with these sloppiness settings.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
