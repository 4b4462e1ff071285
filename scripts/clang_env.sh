# Sourced by sanitize.sh and fuzz.sh: what the two clang builds share.
# Every sanitizer finding (memory error, undefined behaviour, leak) stops the
# program with a symbolised stack trace and a non-zero exit, so it fails the
# test or the fuzz run it happened in. Options the caller already set are
# kept and win over these.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# kw_clang_configure DIR [CMAKE-ARGS...]: configures DIR with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, without the benchmarks.
# -O1 with line tables only, as sanitizer builds are usually made: reports
# keep every function, file and line, and the build takes far less time.
kw_clang_configure() {
  local dir=$1
  shift
  local flags="-O1 -gline-tables-only -DNDEBUG"
  CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DKW_BENCH=OFF \
    -DKW_SANITIZE=address,undefined "$@" >/dev/null
}
