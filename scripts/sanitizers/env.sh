# Sanitizer options for running the programs and tests of a sanitized build (source it). Building
# needs them too: test discovery runs the test programs.
sanitizers=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# A memory error, a leak or undefined behaviour ends the process with status 23, which no program
# of ours uses, so that a test that checks a child's exit status sees a failure it does not expect.
export ASAN_OPTIONS="exitcode=23:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=23:suppressions=$sanitizers/ubsan.supp"
export LSAN_OPTIONS="exitcode=23:suppressions=$sanitizers/lsan.supp:print_suppressions=0"
unset sanitizers
