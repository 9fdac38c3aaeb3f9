# Sourced by the build scripts: compiler cache keys relative to the checkout, so that a clone in another
# folder (continuous integration's) reuses what a build of the same flags compiled here.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
