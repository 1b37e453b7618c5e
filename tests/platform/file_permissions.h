// Makes file permission bits count for this test process even when it runs as
// root: drops the capabilities that override them (from the permitted set too,
// since access() consults that one). A no-op for ordinary users.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

inline bool HonourFilePermissions()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    data[0].effective &= ~mask;
    data[0].permitted &= ~mask;
    data[0].inheritable &= ~mask;
    return syscall(SYS_capset, &header, data) == 0;
}
