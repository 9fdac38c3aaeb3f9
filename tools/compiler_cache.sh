# Sourced by the build scripts: compiler cache keys relative to the checkout, so that a clone in another
# folder (continuous integration's) reuses what a build of the same flags compiled here. The sanitizer
# build keeps line tables, whose compilation folder would otherwise be part of every key.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=1
