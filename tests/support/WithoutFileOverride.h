#pragma once

// Tests run as root in CI, and root reads and writes any file whatever its permission bits.
// While one of these lives, the calling thread has the two capabilities that allow that
// switched off, so a file made unreadable with chmod really is unreadable, as for a user.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class WithoutFileOverride {
public:
    WithoutFileOverride() {
        if (capget(&m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = capset(&m_header, reduced) == 0;
    }
    ~WithoutFileOverride() {
        if (m_active)
            capset(&m_header, m_saved);
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    static int capget(__user_cap_header_struct* h, __user_cap_data_struct* d) {
        return int(syscall(SYS_capget, h, d));
    }
    static int capset(__user_cap_header_struct* h, __user_cap_data_struct* d) {
        return int(syscall(SYS_capset, h, d));
    }

    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};
