// The system call numbers with every call the traced save test takes as
// optional taken away. The test is compiled once more against this list
// (tests/screens/CMakeLists.txt), so that it builds on kernels that lack
// some of them (riscv64 has no renameat, some 32-bit ones no truncate).
#include_next <sys/syscall.h>

#undef SYS_writev
#undef SYS_pwrite64
#undef SYS_pwritev
#undef SYS_pwritev2
#undef SYS_fsync
#undef SYS_fdatasync
#undef SYS_renameat
#undef SYS_renameat2
#undef SYS_unlinkat
#undef SYS_ftruncate
#undef SYS_ftruncate64
#undef SYS_truncate
#undef SYS_truncate64
#undef SYS_fallocate
#undef SYS_copy_file_range
#undef SYS_sendfile
#undef SYS_sendfile64
#undef SYS_linkat
#undef SYS_open
#undef SYS_creat
#undef SYS_rename
#undef SYS_unlink
#undef SYS_link
