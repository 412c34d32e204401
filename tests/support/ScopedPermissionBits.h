// Makes permission bits hold for the calling thread while it exists, also when
// the tests run as root: the thread's effective capabilities that override
// them are dropped and given back afterwards (capabilities are per thread).
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

struct ScopedPermissionBits
{
    ScopedPermissionBits()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;

        if (syscall (SYS_capget, &header, saved) != 0)
            return;

        __user_cap_data_struct reduced[2] = { saved[0], saved[1] };

        for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
            reduced[capability / 32].effective &= ~(1u << (capability % 32));

        dropped = syscall (SYS_capset, &header, reduced) == 0;
    }

    ~ScopedPermissionBits()
    {
        if (dropped)
            syscall (SYS_capset, &header, saved);
    }

    __user_cap_header_struct header {};
    __user_cap_data_struct saved[2] {};
    bool dropped = false;
};
